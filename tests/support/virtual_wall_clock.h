// Wall-clock time on the virtual clock, for the live readout's samples: a fixed start plus the
// virtual runtime's milliseconds, in China's time zone (UTC+8).
#pragma once

#include <cstdint>

#include "live/live_readout.h"
#include "tests/support/virtual_runtime.h"

namespace tqm::test {

struct VirtualWallClock : IWallClock {
  VirtualWallClock(VirtualRuntime& r, std::int64_t startUtcMs) : runtime(r), startMs(startUtcMs) {}
  SampleTime Now() override { return {startMs + static_cast<std::int64_t>(runtime.Now()), 480}; }
  VirtualRuntime& runtime;
  std::int64_t startMs;
};

}  // namespace tqm::test
