/*
 * Picks the finest step from a table that covers the span in at most maxSteps steps, working in
 * local time and converting back to UTC at the end.
 */
#include "live/time_axis.h"

#include <algorithm>
#include <array>

namespace tqm {
namespace {

constexpr std::int64_t kSecond = 1000;
constexpr std::int64_t kMinute = 60 * kSecond;
constexpr std::int64_t kHour = 60 * kMinute;

constexpr std::array<std::int64_t, 18> kSteps = {
    kSecond,     2 * kSecond,  5 * kSecond,  10 * kSecond, 15 * kSecond, 30 * kSecond,
    kMinute,     2 * kMinute,  5 * kMinute,  10 * kMinute, 15 * kMinute, 30 * kMinute,
    kHour,       2 * kHour,    3 * kHour,    6 * kHour,    12 * kHour,   24 * kHour};

// Division truncates toward zero, so negative values need a correction: -1500 with step 1000 gives
// q = -1, then -2, hence -2000.
std::int64_t FloorTo(std::int64_t v, std::int64_t step) {
  const std::int64_t q = v / step;
  return (q * step > v ? q - 1 : q) * step;
}

}  // namespace

TimeAxisLayout RoundTimeAxis(std::int64_t fromMs, std::int64_t toMs, std::int32_t offsetMinutes, int maxSteps) {
  const std::int64_t offset = static_cast<std::int64_t>(offsetMinutes) * kMinute;
  const std::int64_t from = fromMs + offset;
  const std::int64_t to = std::max(toMs, fromMs) + offset;
  TimeAxisLayout layout;
  for (std::int64_t step : kSteps) {
    const std::int64_t first = FloorTo(from, step);
    std::int64_t last = FloorTo(to, step);
    if (last < to || last == first) last += step;
    layout = {first - offset, last - offset, static_cast<int>((last - first) / step) + 1, step};
    // From 10:00:03 to 10:01:10, 5 s needs 14 steps, but 10 s needs 7 and is taken. A span too
    // long even for day steps keeps the day step and exceeds maxSteps.
    if (layout.tickCount - 1 <= maxSteps) break;
  }
  return layout;
}

}  // namespace tqm
