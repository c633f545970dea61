// One reading of the live readout: when it was taken and what the module answered. Values are
// the module's own tenths of a degree; the fault value stays as the module sent it, so every
// consumer decides how to show it (a gap and "错误" on the chart, an empty CSV cell).
#pragma once

#include <array>
#include <cstdint>

#include "protocol/registers.h"

namespace tqm {

inline constexpr int kLiveChannels = reg::kChannels;
inline constexpr std::int16_t kFaultTenths = reg::kSensorFault;  // a faulty sensor reads this

// Wall-clock time of a sample: milliseconds since 1970-01-01 UTC, and the local offset then
// (kept per sample, so a run across a daylight-saving change writes correct local times).
struct SampleTime {
  std::int64_t utcMs = 0;
  std::int32_t offsetMinutes = 0;
};

struct LiveSample {
  SampleTime time;
  bool answered = false;      // false: silence or a damaged reply; no value below counts
  bool moduleRead = false;    // the module temperature was asked for and answered
  std::array<std::int16_t, kLiveChannels> channels{};
  std::int16_t module = 0;

  // The value of channel `c` (0-based) when there is one: answered and not the fault value.
  bool HasValue(int c) const { return answered && channels[static_cast<std::size_t>(c)] != kFaultTenths; }
  bool IsFault(int c) const { return answered && channels[static_cast<std::size_t>(c)] == kFaultTenths; }
  bool HasModule() const { return answered && moduleRead && module != kFaultTenths; }
};

}  // namespace tqm
