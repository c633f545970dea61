// Serves the virtual module on a file descriptor: the master side of a pseudo-terminal, or a
// serial device. Cuts requests out of the byte stream, stays deaf while the master's line rate
// differs from the module's, and sends answers after the response delay, paced at the module's
// rate (10 bit times per byte) as a real line would deliver them.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include <memory>

#include "tools/tqm4820-sim/bus.h"
#include "tools/tqm4820-sim/framer.h"
#include "tools/tqm4820-sim/module.h"
#include "tools/tqm4820-sim/responder.h"

namespace tqm::sim {

enum class LineKind {
  // The master of a pty: it sees the rate the program on the slave side set (tcgetattr), which
  // is compared with the module's own. Parity does not travel over a pty and is not compared.
  PtyMaster,
  // A real port: the module sets its own line settings on it, and the hardware does the rest.
  Device,
};

struct LineConfig {
  LineKind kind = LineKind::PtyMaster;
  // The module's clock in ms (reset window, drift); tests pass one they move themselves.
  std::function<std::uint64_t()> moduleClockMs;
  // Receives one line per request, answer and event; unset: no log.
  std::function<void(const std::string&)> log;
  // Answers take 10 bit times per byte at the module's rate; false: one write per piece.
  bool paced = true;
};

// Bits per second for a termios speed; 0 when it has no number.
std::int32_t SpeedToRate(unsigned speed);

class LineServer {
 public:
  LineServer(int fd, Module& module, Responder& responder, LineConfig config);
  // Several modules on the line; the first one's settings are the port's own on a device.
  LineServer(int fd, Bus& bus, LineConfig config);
  ~LineServer();
  LineServer(const LineServer&) = delete;
  LineServer& operator=(const LineServer&) = delete;

  // Serves until Stop(). Returns 0, or the errno of a setup or read failure.
  int Serve();
  // Ends Serve() soon; safe from another thread and from a signal handler.
  void Stop();

 private:
  LineServer(int fd, std::unique_ptr<Bus> own, Bus* bus, LineConfig config);
  std::int32_t LineRateNow() const;
  void HandleFrame(const Bytes& frame, std::int32_t heardAtRate);
  void SendAtOnce(const Bytes& bytes);
  void SendPaced(const Bytes& bytes, std::int32_t rate);
  void SleepUntilNs(std::uint64_t deadlineNs) const;
  bool ApplyDeviceSettings();
  void Log(const std::string& text) const;
  void WaitForWake(int timeoutMs) const;

  int fd_;
  std::unique_ptr<Bus> ownBus_;  // the single module's, when constructed with one
  Bus& bus_;
  Module& module_;  // the first module on the line
  LineConfig config_;
  RequestFramer framer_;
  int wakePipe_[2] = {-1, -1};
  std::atomic<bool> stopped_{false};
  std::uint64_t startNs_;
};

}  // namespace tqm::sim
