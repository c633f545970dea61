// The port and rate scanner under arbitrary interleavings: ports that are missing, refuse to open
// or fail their set-up, modules that answer at some rate after any delay and in pieces, noise from
// other devices at any time, ports that vanish mid-scan, and pumps that let time pass so ticks and
// OnComm land inside a step. The scan must always end with one AllOK, end every attempt once (an
// attempt that timed out may be answered in the pause after it, and then ends a second time, as
// answered), credit every answer to the attempt that stands, and leave the port closed and the
// timer stopped.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "codec/frame.h"
#include "console/list_entries.h"
#include "discovery/auto_comm.h"
#include "fuzz/fuzz_check.h"
#include "serial/comm.h"
#include "tests/support/fake_serial.h"
#include "tests/support/virtual_runtime.h"

namespace {

using tqm::fuzz::Require;
using tqm::Bytes;
using tqm::cAutoComm;
using tqm::test::FakeSerialLib;
using tqm::test::VirtualRuntime;

constexpr int kPorts = cAutoComm::kLastPort;
// Every attempt ends within its longest wait plus the pauses; an hour of virtual time is far more
// than a scan of 16 ports at 11 rates can take, even with every answer asking to go on.
constexpr std::uint64_t kScanLimitMs = 3'600'000;

struct Attempt {
  std::int32_t port = 0;
  std::int32_t rate = 0;
};

// One module per port, as the input describes it.
struct PortScript {
  bool present = false;
  std::optional<std::int32_t> answerRate;  // nullopt: answers at any rate
  bool answers = false;
  std::uint64_t delayMs = 0;
  Bytes answer;
  std::uint64_t splitGapMs = 0;  // 0: in one piece
};

class ScannerHarness {
 public:
  explicit ScannerHarness(FuzzedDataProvider& in)
      : in_(in), runtime_(in.ConsumeIntegral<std::uint32_t>()), sio_(&runtime_),
        pollTimer_(runtime_.CreateTimer()), timer1_(runtime_.CreateTimer()), comm_(sio_, runtime_) {
    static constexpr std::uint64_t kPumpAdvances[] = {0, 0, 1, 10, 50, 120};
    runtime_.SetPumpAdvance(in_.PickValueInArray(kPumpAdvances));
    comm_.InitObject(*pollTimer_);
    // The window's handlers come first: on its reply timer it stops the timer and, while a scan
    // runs, does nothing more; it ignores OnComm.
    ownerTick_ = timer1_->Tick.Subscribe([this] { timer1_->Stop(); });
    for (int port = 1; port <= kPorts; ++port) ScriptPort(port);
    ScheduleDisturbances();
  }

  void Run() {
    // A scan may start with the port open and bytes left from before.
    if (sio_.Has(1) && in_.ConsumeBool()) {
      comm_.OpenComm(1, 9600, 0, 0);
      sio_.Feed(1, in_.ConsumeBytes<std::uint8_t>(in_.ConsumeIntegralInRange(0, 8)));
      runtime_.AdvanceBy(in_.ConsumeIntegralInRange(0, 200));
    }
    scanner_ = std::make_unique<cAutoComm>(runtime_, tqm::ScanRates());
    scanner_->InitComm(comm_, *timer1_, tqm::AppendCheck({0x00, 0x03, 0x00, 0x00, 0x00, 0x05}));
    Subscribe();
    scanner_->StartAutoDetect();
    while (!ended_ && runtime_.Now() < kScanLimitMs) runtime_.AdvanceBy(1000);
    Require(ended_, "every scan ends with AllOK");
    Require(!timer1_->IsRunning(), "the step timer is left stopped");
    Require(!comm_.PortOpen(), "the port is left closed");
    if (clean_ && expected_) CheckCleanScanFound();
  }

 private:
  void ScriptPort(int port) {
    PortScript& s = scripts_[static_cast<std::size_t>(port - 1)];
    const std::uint8_t kind = in_.ConsumeIntegral<std::uint8_t>();
    s.present = (kind & 3) != 0;
    if (!s.present) return;
    FakeSerialLib::Port& p = sio_.AddPort(port);
    if ((kind & 3) == 2) p.openFails = true;
    if ((kind & 3) == 3) {
      static constexpr const char* kCalls[] = {"sio_ioctl", "sio_flowctrl", "sio_DTR", "sio_RTS"};
      p.failing.insert(in_.PickValueInArray(kCalls));
    }
    s.answers = (kind & 4) != 0;
    if (!s.answers) return;
    static constexpr std::int32_t kRates[] = {300,   600,   1200,  2400,  4800,  9600,
                                              19200, 38400, 56000, 57600, 115200};
    if ((kind & 8) == 0) s.answerRate = in_.PickValueInArray(kRates);
    s.delayMs = in_.ConsumeBool() ? in_.ConsumeIntegralInRange<std::uint64_t>(0, 20)
                                  : in_.ConsumeIntegralInRange<std::uint64_t>(0, 2000);
    s.answer = in_.ConsumeBytes<std::uint8_t>(in_.ConsumeIntegralInRange(1, 20));
    if (s.answer.empty()) s.answer.push_back(0x00);
    if ((kind & 16) != 0 && s.answer.size() > 1) s.splitGapMs = in_.ConsumeIntegralInRange(1, 250);
    p.responder = [s](const Bytes&, std::int32_t rate) {
      std::vector<FakeSerialLib::Piece> pieces;
      if (s.answerRate && *s.answerRate != rate) return pieces;
      if (s.splitGapMs == 0) return std::vector<FakeSerialLib::Piece>{{s.delayMs, s.answer}};
      const auto half = static_cast<std::ptrdiff_t>(s.answer.size() / 2);
      pieces.push_back({s.delayMs, Bytes(s.answer.begin(), s.answer.begin() + half)});
      pieces.push_back({s.delayMs + s.splitGapMs, Bytes(s.answer.begin() + half, s.answer.end())});
      return pieces;
    };
    NoteExpectedAnswer(port, s, (kind & 3) == 1);
  }

  // The first port that opens and answers promptly at a rate the channel knows (56000 it cannot
  // open): a scan without disturbances must find it there.
  void NoteExpectedAnswer(int port, const PortScript& s, bool opens) {
    if (expected_ || !opens) {
      if (s.answers) clean_ = clean_ && !opens;  // a second answering port makes it unclean
      return;
    }
    const std::int32_t rate = s.answerRate.value_or(300);
    if (rate == 56000 || s.delayMs > 20 || s.splitGapMs > 40) {
      clean_ = false;
      return;
    }
    expected_ = Attempt{port, rate};
  }

  // Noise from a second device, ports vanishing and coming back, open failures appearing.
  void ScheduleDisturbances() {
    const int count = in_.ConsumeIntegralInRange(0, 12);
    if (count > 0) clean_ = false;
    for (int i = 0; i < count; ++i) {
      const auto at = in_.ConsumeIntegralInRange<std::uint64_t>(0, 60000);
      const int port = in_.ConsumeIntegralInRange(1, kPorts);
      switch (in_.ConsumeIntegralInRange(0, 3)) {
        case 0:
          sio_.FeedAfter(port, at, in_.ConsumeBytes<std::uint8_t>(in_.ConsumeIntegralInRange(1, 64)));
          break;
        case 1: runtime_.PostAt(at, [this, port] { sio_.RemovePort(port); }); break;
        case 2: runtime_.PostAt(at, [this, port] { sio_.AddPort(port); }); break;
        default:
          runtime_.PostAt(at, [this, port] {
            if (auto* p = sio_.Find(port)) p->openFails = !p->openFails;
          });
          break;
      }
    }
  }

  void Subscribe() {
    subscriptions_.push_back(scanner_->StartDetect.Subscribe([this](std::int32_t port, std::int32_t rate) {
      Require(!ended_, "no attempt after AllOK");
      Require(!current_, "every attempt ends before the next one starts");
      justEnded_.reset();
      Require(port >= 1 && port <= kPorts, "attempts are on ports 1 to 16");
      const auto& rates = scanner_->BaudList();
      Require(std::find(rates.begin(), rates.end(), rate) != rates.end(), "rates come from the list");
      current_ = Attempt{port, rate};
    }));
    subscriptions_.push_back(scanner_->EndDetect.Subscribe([this](std::int32_t port, std::int32_t rate, bool ok) {
      Require(current_.has_value(), "every end belongs to a started attempt");
      Require(port == current_->port && rate == current_->rate, "an attempt ends with its own port and rate");
      Require(ok == answered_, "an attempt ends as answered exactly after its RecvData");
      if (ok) found_.push_back(*current_);
      if (!ok) justEnded_ = current_;
      current_.reset();
      answered_ = false;
    }));
    subscriptions_.push_back(scanner_->RecvData.Subscribe([this](const Bytes& data, bool& isContinue) {
      if (!current_) {
        // The pause after a timeout: the answer is the ended attempt's, which now ends answered.
        Require(justEnded_.has_value(), "an answer belongs to a running or just-ended attempt");
        current_ = justEnded_;
        justEnded_.reset();
      }
      Require(!data.empty(), "an answer holds bytes");
      Require(scanner_->ComPort() == current_->port && scanner_->Baudrate() == current_->rate,
              "an answer is credited to the attempt that stands");
      answered_ = true;
      isContinue = in_.ConsumeBool();
      if (isContinue) clean_ = false;
    }));
    subscriptions_.push_back(scanner_->AllOK.Subscribe([this] {
      Require(!ended_, "AllOK comes once");
      Require(!current_, "the scan ends after its last attempt ended");
      ended_ = true;
      subscriptions_.clear();
      scanner_.reset();  // the window releases its scanner from inside this handler
    }));
  }

  void CheckCleanScanFound() {
    Require(found_.size() == 1, "an undisturbed scan finds its one prompt module");
    Require(found_.front().port == expected_->port && found_.front().rate == expected_->rate,
            "an undisturbed scan credits the module's own port and rate");
  }

  FuzzedDataProvider& in_;
  VirtualRuntime runtime_;
  FakeSerialLib sio_;
  std::unique_ptr<tqm::ITimer> pollTimer_;
  std::unique_ptr<tqm::ITimer> timer1_;
  tqm::cComm comm_;
  tqm::Subscription ownerTick_;
  std::unique_ptr<cAutoComm> scanner_;
  std::vector<tqm::Subscription> subscriptions_;
  std::array<PortScript, kPorts> scripts_{};

  std::optional<Attempt> current_;
  std::optional<Attempt> justEnded_;  // the attempt that ended unanswered, until the next starts
  bool answered_ = false;
  bool ended_ = false;
  std::vector<Attempt> found_;
  std::optional<Attempt> expected_;
  bool clean_ = true;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  ScannerHarness harness(in);
  harness.Run();
  return 0;
}
