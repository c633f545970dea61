// Serves the virtual module on a line: on POSIX systems a file descriptor (the master side of a
// pseudo-terminal, or a serial device), on Windows an open COM port. Cuts requests out of the
// byte stream, stays deaf while the master's line rate differs from the module's, and sends
// answers after the response delay, paced as a real line would deliver them (sim/line_pace.h). line_server.cpp holds what every system shares, and
// line_server_posix.cpp or line_server_win.cpp the line's own I/O.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "sim/bus.h"
#include "sim/framer.h"
#include "sim/line_pace.h"
#include "sim/module.h"
#include "sim/responder.h"

namespace tqm::sim {

#ifdef _WIN32
using LineHandle = void*;  // a HANDLE of a COM port opened for synchronous I/O
#else
using LineHandle = int;  // a file descriptor
#endif

enum class LineKind {
  // The master of a pty: it sees the rate the program on the slave side set (tcgetattr), which
  // is compared with the module's own. Parity does not travel over a pty and is not compared.
  PtyMaster,
  // A real port: the module sets its own line settings on it, and the hardware does the rest.
  // The only kind on Windows.
  Device,
};

struct LineConfig {
  LineKind kind = LineKind::PtyMaster;
  // The module's clock in ms (reset window, drift); tests pass one they move themselves.
  std::function<std::uint64_t()> moduleClockMs;
  // Receives one line per request, answer and event; unset: no log.
  std::function<void(const std::string&)> log;
  // How the answer's pieces take their time on the line.
  Pacing pacing = Pacing::Answers;
  // The line's clock in ns and a sleep until a time on it; unset: the system's steady clock.
  // Tests pass a virtual one to check when each byte leaves.
  std::function<std::uint64_t()> nowNs;
  std::function<void(std::uint64_t)> sleepUntilNs;
};

#ifndef _WIN32
// Bits per second for a termios speed; 0 when it has no number.
std::int32_t SpeedToRate(unsigned speed);
#endif

class LineServer {
 public:
  // The modules on the line (one, or a bus); the first one's settings are the port's own on a
  // device.
  LineServer(LineHandle line, Bus& bus, LineConfig config);
  ~LineServer();
  LineServer(const LineServer&) = delete;
  LineServer& operator=(const LineServer&) = delete;

  // Serves until Stop(). Returns 0, or the system's error code (errno, GetLastError) of a setup
  // or read failure.
  int Serve();
  // Ends Serve() soon; safe from another thread and from a signal handler.
  void Stop();

 private:
  // Shared by every system (line_server.cpp).
  void Received(const std::uint8_t* bytes, std::size_t n);
  void CheckIdle();
  // How long the line may stay silent before a pending frame ends; -1: no frame pending.
  int MsUntilGapEnds() const;
  void HandleFrame(const Bytes& frame, std::int32_t heardAtRate);
  // The piece's bytes, the first leaving at `startNs`, then one every `byteNs` (0: all at once).
  void SendPiece(const Bytes& bytes, std::uint64_t startNs, std::uint64_t byteNs);
  std::uint64_t NowNs() const;
  void SleepUntilNs(std::uint64_t deadlineNs) const;
  void Log(const std::string& text) const;

  // The line's own I/O, one file per system.
  void SetUpWake();  // what Stop() uses to end a wait
  void TearDownWake();
  std::int32_t LineRateNow() const;
  // False when the line failed for good; bytes left unwritten when stopped.
  bool WriteAll(const std::uint8_t* bytes, std::size_t n);
  bool ApplyDeviceSettings();

  LineHandle line_;
  Bus& bus_;
  Module& module_;  // the first module on the line
  LineConfig config_;
  RequestFramer framer_;
#ifdef _WIN32
  void* wakeEvent_ = nullptr;
#else
  int wakePipe_[2] = {-1, -1};
  void WaitForWake(int timeoutMs) const;
#endif
  std::atomic<bool> stopped_{false};
  std::uint64_t startNs_;
  std::int32_t frameRate_ = 0;  // the master's rate when the pending frame began
};

}  // namespace tqm::sim
