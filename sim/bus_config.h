// The modules a configuration puts on the line: one module, or a bus (--stations, where a station
// listed twice is two modules sharing it), modules that answer late (--late), and factory-fresh
// modules plugged in one at a time at station 1 (--plug-in).
#pragma once

#include "sim/bus.h"
#include "sim/options.h"

namespace tqm::sim {

// Each module of a bus has its own hardware identifier: --hw-id for the first, one more for each
// next one (the plugged-in modules after those of --stations).
void FillBus(const SimConfig& config, Bus& bus);

}  // namespace tqm::sim
