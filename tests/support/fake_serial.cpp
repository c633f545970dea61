/*
 * Plays a serial driver in memory: calls change a port's record in the map, and written bytes go
 * to the port's responder, whose pieces come back through FeedAfter into the queue that sio_read
 * drains. Calls other than open, close and read pass through OpenPort, which logs them and checks
 * the port, and then Result, which picks the return code. The waking variant hooks BytesQueued, so
 * bytes arriving on the same path also fire a one-shot wake. A port has to be added and opened
 * before bytes can reach it.
 */
#include "tests/support/fake_serial.h"

#include <algorithm>

#include "serial/rates.h"

namespace tqm::test {
namespace {

std::string Call(const std::string& name, std::initializer_list<long> args) {
  std::string s = name + "(";
  bool first = true;
  for (long a : args) {
    if (!first) s += ",";
    s += std::to_string(a);
    first = false;
  }
  return s + ")";
}

}  // namespace

FakeSerialLib::Port* FakeSerialLib::Find(int number) {
  auto it = ports_.find(number);
  return it == ports_.end() ? nullptr : &it->second;
}

void FakeSerialLib::Feed(int port, const Bytes& bytes) {
  // Like a real line: what arrives while nobody has the port open is lost.
  Port* p = Find(port);
  if (p == nullptr || !p->open) return;
  p->rx.insert(p->rx.end(), bytes.begin(), bytes.end());
  // An empty feed queues nothing, so it must not use up a one-shot wake.
  if (!bytes.empty()) BytesQueued(port);
}

void FakeSerialLib::FeedAfter(int port, std::uint64_t delayMs, const Bytes& bytes) {
  if (runtime_ == nullptr || delayMs == 0) {
    Feed(port, bytes);
    return;
  }
  // The port is looked up again when the delay ends: if it is closed or removed by then the bytes
  // are lost, if it was reopened it gets them. The post holds a plain pointer to this object,
  // which must still exist when it runs.
  runtime_->PostAfter(delayMs, [this, port, bytes] { Feed(port, bytes); });
}

FakeSerialLib::Port* FakeSerialLib::OpenPort(int port, const std::string& call) {
  // Logged before the lookup, so calls on an unknown or closed port appear in the log too.
  calls.push_back(call);
  Port* p = Find(port);
  return (p != nullptr && p->open) ? p : nullptr;
}

int FakeSerialLib::Result(Port* p, const std::string& name) const {
  // Checked first, so a scripted failure shows only on an open port.
  if (p == nullptr) return sio::kBadPort;
  return p->failing.count(name) != 0 ? sio::kOsError : sio::kOk;
}

int FakeSerialLib::sio_open(int port) {
  calls.push_back(Call("sio_open", {port}));
  Port* p = Find(port);
  if (p == nullptr) return sio::kBadPort;
  // A second open without a close is refused like a busy port and leaves the port open.
  if (p->openFails || p->open) return sio::kOsError;
  p->open = true;
  return sio::kOk;
}

int FakeSerialLib::sio_close(int port) {
  calls.push_back(Call("sio_close", {port}));
  Port* p = Find(port);
  if (p == nullptr || !p->open) return sio::kBadPort;
  // The rate, line states and recorded writes are kept, for tests to inspect and for the next
  // open.
  p->open = false;
  // A closed port's driver queue is gone; a later open starts with an empty line.
  p->rx.clear();
  return sio::kOk;
}

int FakeSerialLib::sio_ioctl(int port, int baudCode, int mode) {
  Port* p = OpenPort(port, Call("sio_ioctl", {port, baudCode, mode}));
  const int r = Result(p, "sio_ioctl");
  // A failed call leaves the earlier rate and mode in force.
  if (r == sio::kOk) {
    p->baudCode = baudCode;
    p->mode = mode;
  }
  return r;
}

// One body serves flow, dtr and rts through the pointer to member. `call` is both the logged name
// and the key looked up in `failing`, so it must be the name a test scripts.
int FakeSerialLib::SetMode(int port, const char* call, int mode, int Port::*state) {
  Port* p = OpenPort(port, Call(call, {port, mode}));
  const int r = Result(p, call);
  if (r == sio::kOk) p->*state = mode;
  return r;
}

int FakeSerialLib::sio_flowctrl(int port, int mode) { return SetMode(port, "sio_flowctrl", mode, &Port::flow); }
int FakeSerialLib::sio_DTR(int port, int mode) { return SetMode(port, "sio_DTR", mode, &Port::dtr); }
int FakeSerialLib::sio_RTS(int port, int mode) { return SetMode(port, "sio_RTS", mode, &Port::rts); }

long FakeSerialLib::sio_getbaud(int port) {
  Port* p = OpenPort(port, Call("sio_getbaud", {port}));
  if (Result(p, "sio_getbaud") != sio::kOk) return sio::kBadPort;
  return CodeToBaud(p->baudCode);
}

int FakeSerialLib::sio_GetWriteTimeouts(int port, std::uint32_t& timeoutMs) {
  Port* p = OpenPort(port, Call("sio_GetWriteTimeouts", {port}));
  const int r = Result(p, "sio_GetWriteTimeouts");
  if (r == sio::kOk) timeoutMs = p->writeTimeoutMs;
  return r;
}

int FakeSerialLib::sio_SetWriteTimeouts(int port, std::uint32_t timeoutMs) {
  Port* p = OpenPort(port, Call("sio_SetWriteTimeouts", {port, static_cast<long>(timeoutMs)}));
  const int r = Result(p, "sio_SetWriteTimeouts");
  if (r == sio::kOk) p->writeTimeoutMs = timeoutMs;
  return r;
}

int FakeSerialLib::sio_write(int port, const std::uint8_t* buf, int len) {
  Port* p = OpenPort(port, Call("sio_write", {port, len}));
  const int r = Result(p, "sio_write");
  if (r != sio::kOk) return r;
  const Bytes bytes(buf, buf + std::max(len, 0));
  p->written.insert(p->written.end(), bytes.begin(), bytes.end());
  p->writes.push_back(bytes);
  // Pushed together with `writes`, so the same index in both lists means the same write.
  p->writeTimeoutsDuringWrites.push_back(p->writeTimeoutMs);
  if (p->responder) {
    // Each delay counts from the write, not from the piece before: pieces at 10 and 30 arrive 20
    // ms apart. A piece without delay is queued, and may fire a wake, before sio_write returns.
    for (const auto& piece : p->responder(bytes, CodeToBaud(p->baudCode))) {
      FeedAfter(port, piece.delayMs, piece.bytes);
    }
  }
  return len;
}

int FakeSerialLib::sio_read(int port, std::uint8_t* buf, int len) {
  // Reads are too frequent to log.
  Port* p = Find(port);
  if (p == nullptr || !p->open) return sio::kBadPort;
  if (p->failing.count("sio_read") != 0) return sio::kOsError;
  // Never waits: with 10 bytes queued and len 4 it returns 4 and leaves 6, and an empty queue
  // gives 0.
  const int n = std::min<int>(len, static_cast<int>(p->rx.size()));
  std::copy_n(p->rx.begin(), n, buf);
  p->rx.erase(p->rx.begin(), p->rx.begin() + n);
  return n;
}

void WakingFakeSerialLib::SetRxWake(int port, std::function<void()> wake) {
  Port* p = Find(port);
  if (p == nullptr || !p->open) return;
  // A new number for each arming lets Fire tell a post made for an earlier wake from the current
  // one.
  const std::uint64_t arming = ++armings_;
  wakes_[port] = Wake{arming, std::move(wake)};
  // Bytes already queued raise no further arrival; never call back from inside the arming.
  if (!p->rx.empty()) clock_.PostAfter(0, [this, port, arming] { Fire(port, arming); });
}

int WakingFakeSerialLib::sio_close(int port) {
  // A Fire already posted for this port then finds no wake and does nothing.
  wakes_.erase(port);
  return FakeSerialLib::sio_close(port);
}

void WakingFakeSerialLib::BytesQueued(int port) {
  if (const auto it = wakes_.find(port); it != wakes_.end()) Fire(port, it->second.arming);
}

void WakingFakeSerialLib::Fire(int port, std::uint64_t arming) {
  const auto it = wakes_.find(port);
  // If arming 1 was posted and arming 2 has replaced it since, the numbers differ and the newer
  // wake stays armed.
  if (it == wakes_.end() || it->second.arming != arming) return;
  // Taken out of the map before the call, because the wake may arm the port again; erasing
  // afterwards would remove the new one.
  auto call = std::move(it->second.call);
  wakes_.erase(it);
  call();
}

FakeSerialLib::Responder AnswerWith(std::vector<FakeSerialLib::Piece> reply) {
  return [reply](const Bytes&, std::int32_t) { return reply; };
}

FakeSerialLib::Responder AnswerAtRate(std::int32_t rate, Bytes reply, std::uint64_t delayMs) {
  return [=](const Bytes&, std::int32_t current) {
    // No pieces means nothing is queued, so at another rate the device stays silent rather than
    // sending garbled bytes.
    if (current != rate) return std::vector<FakeSerialLib::Piece>{};
    return std::vector<FakeSerialLib::Piece>{{delayMs, reply}};
  };
}

}  // namespace tqm::test
