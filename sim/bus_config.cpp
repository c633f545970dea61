/*
 * Builds the bus's modules as copies of one configured state, changing at most the line settings
 * and the hardware identifier, and picks the answer delay by station.
 */
#include "sim/bus_config.h"

#include <algorithm>

namespace tqm::sim {
namespace {

ResponderOptions AnswerOf(const SimConfig& config, std::uint16_t station) {
  ResponderOptions options = config.responder;
  // If a station is listed twice as late, its first entry counts.
  const auto late = std::find_if(config.late.begin(), config.late.end(),
                                 [station](const LateStation& l) { return l.station == station; });
  if (late != config.late.end()) options.responseDelayMs = late->delayMs;
  return options;
}

}  // namespace

void FillBus(const SimConfig& config, Bus& bus) {
  if (config.stations.empty() && config.plugIns == 0) {
    bus.Add(config.module, AnswerOf(config, config.module.active.station));
  }
  // One counter runs through both loops: from 100, two stations get 100 and 101 and the first
  // plugged-in module 102. Past 65535 it wraps to 0.
  std::uint16_t hardwareId = config.module.hardwareId;
  for (const std::uint16_t station : config.stations) {
    ModuleState state = config.module;
    state.stored.station = state.active.station = station;
    state.hardwareId = hardwareId++;
    bus.Add(state, AnswerOf(config, station));
  }
  if (config.plugIns == 0) return;
  std::vector<ModuleState> fresh;
  for (int i = 0; i < config.plugIns; ++i) {
    ModuleState state = config.module;
    state.stored = state.active = LineSettings{};  // as from the factory: station 1, 9600, 8N1
    state.hardwareId = hardwareId++;
    fresh.push_back(state);
  }
  bus.PlugInOneAtATime(fresh, AnswerOf(config, LineSettings{}.station), config.plugInAfterMs);
}

}  // namespace tqm::sim
