// Network servers the tests start on 127.0.0.1 only, at ports chosen when they run (so parallel
// runs never collide): ser2net in front of a pty, with a raw and an RFC 2217 accepter from a
// configuration of the test's own, and a proxy that delays every segment by a fixed time each way.
// POSIX only.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace tqm::test {

// A TCP port on 127.0.0.1 that nothing listens on at this moment.
std::uint16_t FreeLoopbackPort();

class Ser2NetProcess {
 public:
  // Serves `ptyPath` (9600n81, no modem lines) on a raw and on an RFC 2217 accepter.
  explicit Ser2NetProcess(const std::string& ptyPath);
  ~Ser2NetProcess();  // Stop()
  Ser2NetProcess(const Ser2NetProcess&) = delete;
  Ser2NetProcess& operator=(const Ser2NetProcess&) = delete;

  // Both accepters listen.
  bool ok() const { return listening_; }
  std::uint16_t RawPort() const { return rawPort_; }
  std::uint16_t Rfc2217Port() const { return telnetPort_; }
  // Ends ser2net (its connections close, as a server switched off does).
  void Stop();

 private:
  pid_t pid_ = -1;
  std::string dir_;
  std::uint16_t rawPort_ = 0;
  std::uint16_t telnetPort_ = 0;
  bool listening_ = false;
};

// A listener on 127.0.0.1 whose queue of connections is full and never accepted from: a further
// connect to Port() gets no answer at all, as from a host that is down.
class StalledListener {
 public:
  StalledListener();
  ~StalledListener();
  StalledListener(const StalledListener&) = delete;
  StalledListener& operator=(const StalledListener&) = delete;
  std::uint16_t Port() const { return port_; }

 private:
  int listener_ = -1;
  int filler_ = -1;
  std::uint16_t port_ = 0;
};

// Forwards one connection at a time from Port() to `targetPort`, each segment `delayMs` later
// than it came, in both directions.
class DelayingProxy {
 public:
  DelayingProxy(std::uint16_t targetPort, int delayMs);
  ~DelayingProxy();
  DelayingProxy(const DelayingProxy&) = delete;
  DelayingProxy& operator=(const DelayingProxy&) = delete;
  std::uint16_t Port() const { return port_; }

 private:
  void Run();
  std::uint16_t targetPort_;
  int delayMs_;
  int listener_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// A raw TCP server on a line full of noise: to each connection it sends `bytes` random bytes
// every `everyMs` for `forMs`, then stays silent with the connection open (what it is sent is
// read and dropped). One connection at a time.
class JunkServer {
 public:
  JunkServer(int bytes, int everyMs, int forMs);
  ~JunkServer();
  JunkServer(const JunkServer&) = delete;
  JunkServer& operator=(const JunkServer&) = delete;
  std::uint16_t Port() const { return port_; }

 private:
  void Run();
  int bytes_;
  int everyMs_;
  int forMs_;
  int listener_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace tqm::test
