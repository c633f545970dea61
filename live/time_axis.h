// The chart's time axis with ticks on round local clock times (every 1, 2, 5, 10, 15 or 30
// seconds or minutes, or 1, 2, 3, 6 or 12 hours, or a day): the axis of Qt Charts places its
// ticks evenly over its range, so the range itself starts and ends on a tick.
#pragma once

#include <cstdint>

namespace tqm {

struct TimeAxisLayout {
  std::int64_t firstMs = 0;  // UTC, on a tick
  std::int64_t lastMs = 0;   // UTC, on a tick, at least one step after firstMs
  int tickCount = 2;
  std::int64_t stepMs = 1000;
};

// At most `maxSteps` steps cover [fromMs, toMs]; `offsetMinutes` is the local offset from UTC,
// so that hour and day ticks fall on the local clock's hours.
TimeAxisLayout RoundTimeAxis(std::int64_t fromMs, std::int64_t toMs, std::int32_t offsetMinutes, int maxSteps = 8);

}  // namespace tqm
