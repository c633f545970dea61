// The virtual module behind a Modbus TCP gateway: MBAP frames from each client become the
// line's frames (check appended) for the bus, and the bus's answer goes back as an MBAP frame
// with the request's transaction id. As a gateway does: a broadcast (unit 0) is carried out and
// not answered, silence stays silence, and an answer that fails its check (the bad-check and
// garbage faults) is passed on as the bytes it was, which no master takes for an answer. One
// client at a time; POSIX only.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "sim/bus.h"

namespace tqm::sim {

class GatewayServer {
 public:
  GatewayServer(Bus& bus, std::function<std::uint64_t()> moduleClockMs, std::function<void(const std::string&)> log);
  // Listens on `host`:`port` (0: a free one); false with errno set when it cannot.
  bool Listen(const std::string& host, std::uint16_t port);
  std::uint16_t Port() const { return port_; }
  // Serves until Stop(); 0, or errno of a failure.
  int Serve();
  void Stop() { stopped_ = true; }

 private:
  void ServeClient(int client);
  Bus& bus_;
  std::function<std::uint64_t()> moduleClockMs_;
  std::function<void(const std::string&)> log_;
  int listener_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stopped_{false};
};

}  // namespace tqm::sim
