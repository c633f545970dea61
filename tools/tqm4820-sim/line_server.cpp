/*
 * Runs one loop in Serve() that reads bytes, lets the framer cut them into frames and passes each
 * to HandleFrame(), which asks the bus for reply pieces and writes them after their delays.
 * Reading, sleeping and writing share that thread, so nothing is read while an answer goes out.
 * Stop() sets an atomic flag and writes a byte to a pipe that the loop polls beside the line. That
 * byte is never read back, so later waits on the pipe return at once too. The first module's
 * settings give the frame gap and, on a device, the port's settings.
 */
#include "tools/tqm4820-sim/line_server.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <utility>

namespace tqm::sim {
namespace {

constexpr std::uint64_t kNsPerUs = 1000;
constexpr std::uint64_t kNsPerMs = 1'000'000;
constexpr std::uint64_t kBitsPerByte = 10;  // start, eight data bits, stop
// How long to wait before looking again when nobody holds the other end of the line.
constexpr int kHangupRetryMs = 50;

// SleepUntilNs() sleeps on this same clock, so deadlines computed from this value are valid there;
// setting the wall clock moves neither.
std::uint64_t MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1'000'000'000ull + static_cast<std::uint64_t>(now.tv_nsec);
}

// Searched in both directions, since a termios speed code need not equal its bit rate.
constexpr std::array<std::pair<speed_t, std::int32_t>, 19> kSpeeds{{
    {B50, 50},       {B75, 75},       {B110, 110},       {B134, 134},       {B150, 150},
    {B300, 300},     {B600, 600},     {B1200, 1200},     {B1800, 1800},     {B2400, 2400},
    {B4800, 4800},   {B9600, 9600},   {B19200, 19200},   {B38400, 38400},   {B57600, 57600},
    {B115200, 115200}, {B230400, 230400}, {B460800, 460800}, {B921600, 921600},
}};

std::optional<speed_t> RateToSpeed(std::int32_t rate) {
  for (const auto& [speed, bps] : kSpeeds) {
    if (bps == rate) return speed;
  }
  return std::nullopt;
}

// 1,234,567,890 ns gives "[    1.235] "; the fixed width keeps log lines aligned.
std::string Stamp(std::uint64_t elapsedNs) {
  char text[32];
  std::snprintf(text, sizeof text, "[%9.3f] ", static_cast<double>(elapsedNs) / 1e9);
  return text;
}

}  // namespace

std::int32_t SpeedToRate(unsigned speed) {
  for (const auto& [code, bps] : kSpeeds) {
    if (code == speed) return bps;
  }
  return 0;
}

namespace {
std::unique_ptr<Bus> BusOf(Module& module, Responder& responder) {
  auto bus = std::make_unique<Bus>();
  bus->Attach(module, responder);
  return bus;
}
}  // namespace

LineServer::LineServer(int fd, Module& module, Responder& responder, LineConfig config)
    : LineServer(fd, BusOf(module, responder), nullptr, std::move(config)) {}

LineServer::LineServer(int fd, Bus& bus, LineConfig config) : LineServer(fd, nullptr, &bus, std::move(config)) {}

// Exactly one of `own` and `bus` is set. Members are initialised in the order the class declares
// them, so ownBus_ must stay before bus_, and bus_ before module_. A bus passed in by the caller
// is only referenced and must outlive the server.
LineServer::LineServer(int fd, std::unique_ptr<Bus> own, Bus* bus, LineConfig config)
    : fd_(fd),
      ownBus_(std::move(own)),
      bus_(bus != nullptr ? *bus : *ownBus_),
      module_(bus_.First()),
      config_(std::move(config)),
      framer_(FrameGapUs(module_.ActiveRate())),
      startNs_(MonotonicNs()) {
  // Only the write end is non-blocking, so Stop() cannot hang on a full pipe inside a signal
  // handler. If pipe() fails, both ends stay -1 and Serve() refuses to start.
  if (pipe(wakePipe_) == 0) {
    fcntl(wakePipe_[1], F_SETFL, O_NONBLOCK);
  }
}

// Closes the pipe only; fd_ remains the caller's to close.
LineServer::~LineServer() {
  for (int end : wakePipe_) {
    if (end >= 0) close(end);
  }
}

void LineServer::Stop() {
  // Set before the byte is written, so the loop finds the flag set when the byte wakes it.
  stopped_.store(true);
  const char wake = 1;
  // Nothing to do if the pipe is full: a wake-up is already waiting.
  [[maybe_unused]] const auto written = write(wakePipe_[1], &wake, 1);
}

int LineServer::Serve() {
  if (wakePipe_[0] < 0) return EMFILE;
  if (config_.kind == LineKind::Device && !ApplyDeviceSettings()) return errno;
  std::array<std::uint8_t, 4096> chunk{};
  std::int32_t frameRate = 0;  // the master's rate when the pending frame began
  while (!stopped_.load()) {
    int timeoutMs = -1;
    if (const auto deadline = framer_.GapDeadlineUs()) {
      const std::uint64_t nowUs = MonotonicNs() / kNsPerUs;
      // Rounded up to whole milliseconds: 1500 us left gives 2 ms. Rounding down would wake the
      // loop before the deadline and make it spin through the last fraction. Without a deadline,
      // -1 waits until the line or the pipe has something.
      timeoutMs = *deadline > nowUs ? static_cast<int>((*deadline - nowUs + 999) / 1000) : 0;
    }
    std::array<pollfd, 2> fds{{{fd_, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}}};
    // After EINTR the revents are still zero from the fresh array, so the turn falls through to
    // the stop and idle checks.
    if (poll(fds.data(), fds.size(), timeoutMs) < 0 && errno != EINTR) return errno;
    if (stopped_.load()) break;
    if (fds[0].revents & POLLIN) {
      const ssize_t n = read(fd_, chunk.data(), chunk.size());
      if (n > 0) {
        const std::int32_t lineRate = LineRateNow();
        // A frame is judged by the rate at which it began, even if the master changes speed before
        // its end is recognised.
        if (!framer_.Pending()) frameRate = lineRate;
        const auto frames = framer_.Feed({chunk.data(), static_cast<std::size_t>(n)}, MonotonicNs() / kNsPerUs);
        for (const Bytes& frame : frames) HandleFrame(frame, frameRate);
        // The chunk completed a frame and left a remainder, so the pending frame began in this
        // chunk and takes its rate.
        if (framer_.Pending() && !frames.empty()) frameRate = lineRate;
      } else if (n < 0 && errno != EINTR && errno != EAGAIN && errno != EIO) {
        return errno;
      } else if (n <= 0) {
        // End of file, EINTR, EAGAIN and EIO come here. On Linux a pty master reads EIO while no
        // program has the slave open, so it means waiting, not failure.
        WaitForWake(kHangupRetryMs);
      }
    } else if (fds[0].revents & (POLLHUP | POLLERR)) {
      // No program holds the other end just now; look again shortly instead of spinning.
      WaitForWake(kHangupRetryMs);
    }
    // Asked on every turn, because a frame ended by silence brings no further byte to announce it.
    if (auto frame = framer_.Idle(MonotonicNs() / kNsPerUs)) HandleFrame(*frame, frameRate);
  }
  return 0;
}

// On a device this is the first module's own rate, as the port is set from it. On a pty, 0 stands
// for an unreadable or unlisted speed.
std::int32_t LineServer::LineRateNow() const {
  if (config_.kind == LineKind::Device) return module_.ActiveRate();
  termios settings{};
  if (tcgetattr(fd_, &settings) != 0) return 0;
  return SpeedToRate(cfgetospeed(&settings));
}

void LineServer::HandleFrame(const Bytes& frame, std::int32_t heardAtRate) {
  const std::int32_t moduleRate = module_.ActiveRate();
  if (!bus_.AnyAt(heardAtRate)) {
    Log("rx " + GetHEXString(frame) + "  (line at " + std::to_string(heardAtRate) +
        " bit/s, module at " + std::to_string(moduleRate) + ": not heard)");
    return;
  }
  Log("rx " + GetHEXString(frame));
  // A copy, since a request may change the active settings during Respond() and the old values are
  // compared afterwards.
  const LineSettings before = module_.State().active;
  const std::uint64_t nowMs = config_.moduleClockMs ? config_.moduleClockMs() : 0;
  const auto pieces = bus_.Respond(frame, nowMs, heardAtRate);
  if (pieces.empty()) Log("-- no answer");
  std::uint64_t lineFreeNs = MonotonicNs();
  for (const ReplyPiece& piece : pieces) {
    // Each delay counts from the end of the previous piece: with delays of 5 and 3 ms, the second
    // piece starts 3 ms after the first has been written.
    SleepUntilNs(lineFreeNs + piece.delayMs * kNsPerMs);
    if (stopped_.load()) return;
    Log("tx " + GetHEXString(piece.bytes));
    if (config_.paced) {
      SendPaced(piece.bytes, heardAtRate);
    } else {
      SendAtOnce(piece.bytes);
    }
    lineFreeNs = MonotonicNs();
  }
  const LineSettings& after = module_.State().active;
  if (after == before) return;
  Log("-- now station " + std::to_string(after.station) + ", " + std::to_string(module_.ActiveRate()) +
      " bit/s, parity " + std::to_string(after.parity) + ", stop bits " + std::to_string(after.stopBits));
  // New settings take effect here only after the whole answer has gone out, so the master gets it
  // at the rate it asked with.
  framer_.SetGap(FrameGapUs(module_.ActiveRate()));
  if (config_.kind == LineKind::Device) ApplyDeviceSettings();
}

void LineServer::SendPaced(const Bytes& bytes, std::int32_t rate) {
  // At 9600 bit/s a byte takes 1,041,666 ns, so eight bytes take about 8.3 ms. Deadlines count
  // from one start time, so late wake-ups do not add up.
  const std::uint64_t byteNs = kBitsPerByte * 1'000'000'000ull / static_cast<std::uint64_t>(rate > 0 ? rate : 9600);
  const std::uint64_t startNs = MonotonicNs();
  for (std::size_t i = 0; i < bytes.size() && !stopped_.load(); ++i) {
    // Byte i is complete on the line i + 1 byte times after the first start bit.
    SleepUntilNs(startNs + (i + 1) * byteNs);
    while (write(fd_, &bytes[i], 1) < 0 && (errno == EINTR || errno == EAGAIN)) {
      if (stopped_.load()) return;
    }
  }
}

void LineServer::SendAtOnce(const Bytes& bytes) {
  std::size_t done = 0;
  while (done < bytes.size() && !stopped_.load()) {
    // write() may take only part of the piece; the next turn continues after the bytes already
    // accepted.
    const ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
      return;
    }
  }
}

void LineServer::SleepUntilNs(std::uint64_t deadlineNs) const {
  const timespec until{static_cast<time_t>(deadlineNs / 1'000'000'000ull),
                       static_cast<long>(deadlineNs % 1'000'000'000ull)};
  // The deadline is absolute, so sleeping again after a signal does not lengthen the wait.
  while (!stopped_.load() && clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

void LineServer::WaitForWake(int timeoutMs) const {
  pollfd wake{wakePipe_[0], POLLIN, 0};
  poll(&wake, 1, timeoutMs);
}

bool LineServer::ApplyDeviceSettings() {
  termios settings{};
  if (tcgetattr(fd_, &settings) != 0) return false;
  // Raw mode turns off echo, line editing and character translation, which would alter binary
  // frames, and sets eight data bits.
  cfmakeraw(&settings);
  const LineSettings& line = module_.State().active;
  // 43000 and 56000 have no termios speed: such a module is heard by nobody, so the port keeps
  // its last speed.
  if (const auto speed = RateToSpeed(module_.ActiveRate())) cfsetspeed(&settings, *speed);
  settings.c_cflag &= ~static_cast<tcflag_t>(PARENB | PARODD | CSTOPB);
  // Parity 0 is none, 1 is odd, and other values leave PARENB alone, which means even.
  if (line.parity != 0) settings.c_cflag |= PARENB;
  if (line.parity == 1) settings.c_cflag |= PARODD;
  // termios knows no 1.5 stop bits; two is the nearest a receiver accepts.
  if (line.stopBits != 0) settings.c_cflag |= CSTOPB;
  // CLOCAL ignores the modem control lines, and CREAD enables the receiver.
  settings.c_cflag |= CLOCAL | CREAD;
  return tcsetattr(fd_, TCSANOW, &settings) == 0;
}

void LineServer::Log(const std::string& text) const {
  if (config_.log) config_.log(Stamp(MonotonicNs() - startNs_) + text);
}

}  // namespace tqm::sim
