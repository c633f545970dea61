// The serial channel fed arbitrary byte chunks at arbitrary virtual times, between opens, closes,
// failing ports, writes and GetData calls. Whatever arrives, the channel must keep every byte it
// read in order (up to its 20,480-byte buffer), hand out exactly DataLen bytes, and raise OnComm
// once per burst and only after more than 100 ms without a read.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>

#include "fuzz/fuzz_check.h"
#include "serial/comm.h"
#include "tests/support/fake_serial.h"
#include "tests/support/virtual_runtime.h"

namespace {

using tqm::fuzz::Require;
using tqm::Bytes;
using tqm::cComm;
using tqm::test::FakeSerialLib;
using tqm::test::VirtualRuntime;

constexpr int kPorts = 3;  // ports 1..3 exist, 4 does not
constexpr std::int32_t kRates[] = {300, 9600, 115200, 921600, 56000, 0, -1};

// The scripted library, recording what each successful read handed to the channel and when.
class RecordingSerialLib : public FakeSerialLib {
 public:
  explicit RecordingSerialLib(VirtualRuntime& runtime) : FakeSerialLib(&runtime), runtime_(runtime) {}

  int sio_read(int port, std::uint8_t* buf, int len) override {
    const int n = FakeSerialLib::sio_read(port, buf, len);
    if (n > 0) {
      delivered.insert(delivered.end(), buf, buf + n);
      lastReadAt = runtime_.Now();
      unreported = true;
    }
    return n;
  }

  Bytes delivered;  // read since the last GetData
  std::uint64_t lastReadAt = 0;
  bool unreported = false;  // bytes read since the last OnComm

 private:
  VirtualRuntime& runtime_;
};

class ChannelHarness {
 public:
  explicit ChannelHarness(FuzzedDataProvider& in)
      : in_(in), runtime_(in.ConsumeIntegral<std::uint32_t>()), sio_(runtime_),
        timer_(runtime_.CreateTimer()) {
    for (int port = 1; port <= kPorts; ++port) sio_.AddPort(port);
    CreateChannel();
  }

  void Step() {
    switch (in_.ConsumeIntegralInRange(0, 18)) {
      case 0: case 1: case 2: case 3: case 4: Feed(); break;
      case 5: case 6: case 7: case 8: case 9:
        runtime_.AdvanceBy(in_.ConsumeIntegralInRange<std::uint64_t>(0, 400));
        break;
      case 10: case 11: Open(); break;
      case 12: comm_->CloseComm(); break;
      case 13: case 14: TakeData(); break;
      case 15: Send(); break;
      case 16: case 17: BreakPort(); break;
      default: CreateChannel(); break;
    }
    Require(comm_->DataLen() >= 0 && comm_->DataLen() <= static_cast<std::int32_t>(cComm::kRxCapacity),
            "DataLen stays within the buffer");
  }

  // With the poll running and the line quiet, every burst is reported in the end.
  void Drain() {
    for (int i = 0; i < 200 && timer_->IsRunning(); ++i) {
      runtime_.AdvanceBy(1000);
      if (runtime_.Now() - sio_.lastReadAt > 1000 && !sio_.unreported) return;
    }
    Require(!timer_->IsRunning() || !sio_.unreported, "a quiet line ends every burst with OnComm");
  }

 private:
  void CreateChannel() {
    comm_.reset();  // closes the old port, as a window being unloaded would
    comm_ = std::make_unique<cComm>(sio_, runtime_);
    comm_->InitObject(*timer_);
    onComm_ = comm_->OnComm.Subscribe([this] { OnComm(); });
    sio_.delivered.clear();
    sio_.unreported = false;
  }

  void OnComm() {
    Require(sio_.unreported, "OnComm only after bytes were read");
    Require(runtime_.Now() - sio_.lastReadAt > cComm::kSilenceMs,
            "OnComm only after more than 100 ms without a read");
    sio_.unreported = false;
    // An owner may take the data right inside the handler.
    if (in_.ConsumeBool()) TakeData();
  }

  void Feed() {
    const int port = in_.ConsumeIntegralInRange(1, kPorts + 1);
    const auto delay = in_.ConsumeIntegralInRange<std::uint64_t>(0, 300);
    // Mostly short chunks; now and then a flood bigger than one read and than the whole buffer.
    const std::size_t length = in_.ConsumeBool() ? in_.ConsumeIntegralInRange<std::size_t>(0, 64)
                                                 : in_.ConsumeIntegralInRange<std::size_t>(0, 24000);
    Bytes bytes = in_.ConsumeBytes<std::uint8_t>(length);
    // Floods come from a small input by padding, within a budget that keeps each run fast.
    const std::size_t padding = std::min(length - bytes.size(), padBudget_);
    padBudget_ -= padding;
    bytes.resize(bytes.size() + padding, static_cast<std::uint8_t>(length));
    sio_.FeedAfter(port, delay, bytes);
  }

  void Open() {
    const int port = in_.ConsumeIntegralInRange(0, kPorts + 1);
    const std::int32_t rate = in_.PickValueInArray(kRates);
    const int stop = in_.ConsumeIntegralInRange(-1, 2);
    const int parity = in_.ConsumeIntegralInRange(-1, 3);
    const bool wasOpen = comm_->PortOpen();
    const std::int32_t result = comm_->OpenComm(port, rate, stop, parity);
    Require(result >= cComm::kOpened && result <= cComm::kBadRate, "OpenComm gives 0 to 3");
    Require(comm_->PortOpen() == (wasOpen || result == cComm::kOpened),
            "only a successful open opens the port");
    if (wasOpen) Require(result == cComm::kAlreadyOpen, "a second open answers 2");
  }

  void TakeData() {
    const auto before = static_cast<std::size_t>(comm_->DataLen());
    const Bytes data = comm_->GetData();
    Require(data.size() == before, "GetData hands out DataLen bytes");
    Require(comm_->DataLen() == 0, "GetData empties the buffer");
    // The first bytes read since the last GetData, in order, as many as the buffer holds.
    const std::size_t kept = std::min(sio_.delivered.size(), cComm::kRxCapacity);
    Require(data.size() == kept && std::equal(data.begin(), data.end(), sio_.delivered.begin()),
            "GetData returns the bytes read, in order");
    sio_.delivered.clear();
  }

  void Send() {
    if (!comm_->PortOpen()) return;
    const Bytes frame = in_.ConsumeBytes<std::uint8_t>(in_.ConsumeIntegralInRange(0, 300));
    comm_->SendData(frame);
  }

  // A port that vanishes, comes back, refuses opens or fails single calls.
  void BreakPort() {
    const int port = in_.ConsumeIntegralInRange(1, kPorts);
    static constexpr const char* kCalls[] = {"sio_read", "sio_ioctl", "sio_flowctrl", "sio_DTR",
                                             "sio_RTS", "sio_getbaud", "sio_write"};
    switch (in_.ConsumeIntegralInRange(0, 3)) {
      case 0: sio_.RemovePort(port); break;
      case 1: sio_.AddPort(port); break;
      case 2:
        if (auto* p = sio_.Find(port)) p->openFails = !p->openFails;
        break;
      default:
        if (auto* p = sio_.Find(port)) {
          const char* call = in_.PickValueInArray(kCalls);
          if (!p->failing.erase(call)) p->failing.insert(call);
        }
        break;
    }
  }

  FuzzedDataProvider& in_;
  VirtualRuntime runtime_;
  RecordingSerialLib sio_;
  std::unique_ptr<tqm::ITimer> timer_;
  std::unique_ptr<cComm> comm_;
  tqm::Subscription onComm_;
  std::size_t padBudget_ = 100000;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  ChannelHarness harness(in);
  while (in.remaining_bytes() > 0) harness.Step();
  harness.Drain();
  return 0;
}
