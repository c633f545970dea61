// A scripted serial library for tests: ports that exist or not, calls that fail on demand, a call
// log, and a device per port that answers what is written after a virtual delay.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "codec/frame.h"
#include "serial/sio.h"
#include "tests/support/virtual_runtime.h"

namespace tqm::test {

class FakeSerialLib : public ISerialLib {
 public:
  // A device's answer to one write: the bytes and when they arrive, in pieces if wanted.
  struct Piece {
    std::uint64_t delayMs;  // after the write
    Bytes bytes;
  };
  // Called for every write on the port with the bytes and the port's current rate.
  using Responder = std::function<std::vector<Piece>(const Bytes& request, std::int32_t rate)>;

  struct Port {
    bool openFails = false;          // sio_open refuses (busy, no permission)
    std::set<std::string> failing;   // names of calls that fail while open ("sio_ioctl", ...)
    // State the channel set.
    bool open = false;
    int baudCode = -1;
    int mode = -1;
    int flow = -1;
    int dtr = -1;
    int rts = -1;
    std::uint32_t writeTimeoutMs = 500;
    std::vector<std::uint32_t> writeTimeoutsDuringWrites;  // timeout in force at each write
    std::deque<std::uint8_t> rx;     // queued for sio_read; emptied by sio_close
    Bytes written;                   // everything written
    std::vector<Bytes> writes;       // each sio_write's bytes
    Responder responder;
  };

  // `runtime` schedules the responders' answers; without one, answers arrive at once.
  explicit FakeSerialLib(VirtualRuntime* runtime = nullptr) : runtime_(runtime) {}

  Port& AddPort(int number) { return ports_[number]; }
  void AddPorts(std::initializer_list<int> numbers) {
    for (int number : numbers) AddPort(number);
  }
  void RemovePort(int number) { ports_.erase(number); }
  Port* Find(int number);
  bool Has(int number) const { return ports_.count(number) != 0; }

  // Bytes readable from now on; dropped when the port is not open at that moment.
  void Feed(int port, const Bytes& bytes);
  void FeedAfter(int port, std::uint64_t delayMs, const Bytes& bytes);

  // Every call, as "sio_open(3)", "sio_ioctl(3,12,3)" ...; clear it with calls.clear().
  std::vector<std::string> calls;

  int sio_open(int port) override;
  int sio_close(int port) override;
  int sio_ioctl(int port, int baudCode, int mode) override;
  int sio_flowctrl(int port, int mode) override;
  int sio_DTR(int port, int mode) override;
  int sio_RTS(int port, int mode) override;
  long sio_getbaud(int port) override;
  int sio_GetWriteTimeouts(int port, std::uint32_t& timeoutMs) override;
  int sio_SetWriteTimeouts(int port, std::uint32_t timeoutMs) override;
  int sio_write(int port, const std::uint8_t* buf, int len) override;
  int sio_read(int port, std::uint8_t* buf, int len) override;

 protected:
  // Called after bytes were queued on an open port (a subclass may tell a reader).
  virtual void BytesQueued(int /*port*/) {}

 private:
  // The open port, or null; logs the call.
  Port* OpenPort(int port, const std::string& call);
  int Result(Port* p, const std::string& name) const;
  // A call that sets one mode of the open port (`state`), unless it fails.
  int SetMode(int port, const char* call, int mode, int Port::*state);

  VirtualRuntime* runtime_;
  std::map<int, Port> ports_;
};

// The scripted library that can also wake a reader, keeping the contract of IRxWake: one call per
// arming, when bytes are queued on the open port; at once (posted, on the virtual clock's current
// millisecond) when bytes are already queued as the wake is armed; forgotten on close.
class WakingFakeSerialLib : public FakeSerialLib, public IRxWake {
 public:
  explicit WakingFakeSerialLib(VirtualRuntime* runtime) : FakeSerialLib(runtime), clock_(*runtime) {}

  void SetRxWake(int port, std::function<void()> wake) override;
  void ClearRxWake(int port) override { wakes_.erase(port); }
  int sio_close(int port) override;
  // Wakes armed now, by port.
  bool Armed(int port) const { return wakes_.count(port) != 0; }

 protected:
  void BytesQueued(int port) override;

 private:
  struct Wake {
    std::uint64_t arming;
    std::function<void()> call;
  };
  // Calls the wake armed as `arming` on `port`, if it is still the one armed.
  void Fire(int port, std::uint64_t arming);

  VirtualRuntime& clock_;
  std::map<int, Wake> wakes_;
  std::uint64_t armings_ = 0;
};

// A responder that answers every write with `reply` (pieces, timed from the write's end).
FakeSerialLib::Responder AnswerWith(std::vector<FakeSerialLib::Piece> reply);
// A responder that answers only at `rate`, with `reply` after `delayMs`.
FakeSerialLib::Responder AnswerAtRate(std::int32_t rate, Bytes reply, std::uint64_t delayMs);

}  // namespace tqm::test
