// The watch of a whole bus: the six temperatures of every station, one station after another,
// cycle after cycle, on the whole-reply path. A station that stops answering keeps the time it
// was last seen and comes back by itself; the cycle time achieved is told after each cycle. Its
// log is the live readout's CSV with a station column first.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "live/live_sample.h"
#include "serial/event.h"
#include "serial/runtime.h"
#include "survey/held_line.h"

namespace tqm {

struct WatchedStation {
  std::uint8_t station = 0;
  LiveSample last;                     // the last reading, answered or not
  std::optional<SampleTime> lastSeen;  // when it last answered
};

enum class WatchEnd { Stopped, PortClosed };

class BusWatch {
 public:
  BusWatch(ConsoleCore& console, IRuntime& runtime, std::function<SampleTime()> wallClock);
  ~BusWatch();
  BusWatch(const BusWatch&) = delete;
  BusWatch& operator=(const BusWatch&) = delete;

  bool Start(const std::vector<std::uint8_t>& stations);
  std::string Refusal() const { return line_.Refusal(); }
  void Stop();
  bool Running() const { return running_; }

  const std::vector<WatchedStation>& Stations() const { return stations_; }
  std::uint32_t LastCycleMs() const { return lastCycleMs_; }
  long Cycles() const { return cycles_; }

  Event<std::size_t> Sampled;             // the station's position in Stations()
  Event<std::uint32_t> CycleDone;         // the cycle's time in ms
  Event<WatchEnd> Ended;

 private:
  void Read();
  void OnRead(SeqEnd end, const SeqResult& result, SampleTime at);

  HeldLine line_;
  IRuntime& runtime_;
  std::function<SampleTime()> wallClock_;
  std::vector<WatchedStation> stations_;
  std::size_t next_ = 0;
  bool running_ = false;
  std::uint32_t cycleStartedAt_ = 0;
  std::uint32_t lastCycleMs_ = 0;
  long cycles_ = 0;
};

// The watch's CSV: "station," and the live readout's columns; one record per station and sample.
std::string WatchCsvHeader();
std::string WatchCsvRecord(std::uint8_t station, const LiveSample& sample);

}  // namespace tqm
