/*
 * Turns bytes read from the line into frames, has the bus answer them and sends each answer at its
 * due times. The Serve loop passes what it reads to Received and calls CheckIdle for frames that
 * end by silence, with MsUntilGapEnds as its longest wait; both lead to HandleFrame. Times are
 * absolute nanoseconds of one clock, cut to microseconds for the framer.
 */
#include "sim/line_server.h"

#include <chrono>
#include <cstdio>
#include <thread>
#include <utility>

namespace tqm::sim {
namespace {

constexpr std::uint64_t kNsPerUs = 1000;

std::uint64_t MonotonicNs() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

std::string Stamp(std::uint64_t elapsedNs) {
  char text[32];
  std::snprintf(text, sizeof text, "[%9.3f] ", static_cast<double>(elapsedNs) / 1e9);
  return text;
}

}  // namespace

// The bus must already hold a module, since its first one is bound here for good. Members are
// initialised in the order the class declares them: the gap needs module_, and NowNs needs
// config_.
LineServer::LineServer(LineHandle line, Bus& bus, LineConfig config)
    : line_(line),
      bus_(bus),
      module_(bus_.First()),
      config_(std::move(config)),
      framer_(FrameGapUs(module_.ActiveRate())),
      startNs_(NowNs()) {
  SetUpWake();
}

LineServer::~LineServer() { TearDownWake(); }

void LineServer::Received(const std::uint8_t* bytes, std::size_t n) {
  const std::int32_t lineRate = LineRateNow();
  // The rate is taken when a frame begins and kept while it is pending, so a master that switches
  // rate midway does not change how that frame is judged.
  if (!framer_.Pending()) frameRate_ = lineRate;
  const auto frames = framer_.Feed({bytes, n}, NowNs() / kNsPerUs);
  for (const Bytes& frame : frames) HandleFrame(frame, frameRate_);
  // Bytes left over after a finished frame began a new one in this read, so they take the current
  // rate.
  if (framer_.Pending() && !frames.empty()) frameRate_ = lineRate;
}

void LineServer::CheckIdle() {
  if (auto frame = framer_.Idle(NowNs() / kNsPerUs)) HandleFrame(*frame, frameRate_);
}

int LineServer::MsUntilGapEnds() const {
  const auto deadline = framer_.GapDeadlineUs();
  if (!deadline) return -1;
  const std::uint64_t nowUs = NowNs() / kNsPerUs;
  // Rounded up: with 300 µs left, 0 would make the wait return at once again and again, while 1 ms
  // lasts past the gap.
  return *deadline > nowUs ? static_cast<int>((*deadline - nowUs + 999) / 1000) : 0;
}

void LineServer::HandleFrame(const Bytes& frame, std::int32_t heardAtRate) {
  const std::int32_t moduleRate = module_.ActiveRate();
  if (!bus_.AnyAt(heardAtRate)) {
    Log("rx " + GetHEXString(frame) + "  (line at " + std::to_string(heardAtRate) +
        " bit/s, module at " + std::to_string(moduleRate) + ": not heard)");
    return;
  }
  Log("rx " + GetHEXString(frame));
  const std::uint64_t heardNs = NowNs();
  // A copy, because the request may change the settings while its answer is still paced with the
  // old framing.
  const LineSettings before = module_.State().active;
  const std::uint64_t nowMs = config_.moduleClockMs ? config_.moduleClockMs() : 0;
  const auto pieces = bus_.Respond(frame, nowMs, heardAtRate);
  if (pieces.empty()) Log("-- no answer");
  const auto times = PaceAnswer(config_.pacing, frame.size(), pieces, heardAtRate, before);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const std::uint64_t startNs = heardNs + times[i].startNs;
    SleepUntilNs(startNs);
    if (stopped_.load()) return;
    Log("tx " + GetHEXString(pieces[i].bytes));
    SendPiece(pieces[i].bytes, startNs, times[i].byteNs);
  }
  const LineSettings& after = module_.State().active;
  if (after == before) return;
  Log("-- now station " + std::to_string(after.station) + ", " + std::to_string(module_.ActiveRate()) +
      " bit/s, parity " + std::to_string(after.parity) + ", stop bits " + std::to_string(after.stopBits));
  framer_.SetGap(FrameGapUs(module_.ActiveRate()));
  // Comes after the answer, which must still leave at the settings the request came in with.
  if (config_.kind == LineKind::Device) ApplyDeviceSettings();
}

void LineServer::SendPiece(const Bytes& bytes, std::uint64_t startNs, std::uint64_t byteNs) {
  if (byteNs == 0) {
    WriteAll(bytes.data(), bytes.size());
    return;
  }
  for (std::size_t i = 0; i < bytes.size() && !stopped_.load(); ++i) {
    // Byte i is complete on the line i + 1 byte times after the first start bit.
    SleepUntilNs(startNs + (i + 1) * byteNs);
    if (!WriteAll(&bytes[i], 1)) return;
  }
}

std::uint64_t LineServer::NowNs() const { return config_.nowNs ? config_.nowNs() : MonotonicNs(); }

void LineServer::SleepUntilNs(std::uint64_t deadlineNs) const {
  if (stopped_.load()) return;
  if (config_.sleepUntilNs) {
    config_.sleepUntilNs(deadlineNs);
    return;
  }
  // Needs deadlines from MonotonicNs: a configuration that sets nowNs must set sleepUntilNs too,
  // or the two clocks would not match.
  std::this_thread::sleep_until(std::chrono::steady_clock::time_point(std::chrono::nanoseconds(deadlineNs)));
}

void LineServer::Log(const std::string& text) const {
  if (config_.log) config_.log(Stamp(NowNs() - startNs_) + text);
}

}  // namespace tqm::sim
