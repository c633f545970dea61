// Command-line options of the virtual module, parsed into its starting state. Kept apart from
// the program's I/O so every option can be checked by a test.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/line_pace.h"
#include "sim/module.h"
#include "sim/responder.h"

namespace tqm::sim {

// --late STATION:MS: the module(s) at this station answer after MS instead of the response delay.
struct LateStation {
  std::uint16_t station = 0;
  std::uint32_t delayMs = 0;
};

struct SimConfig {
  ModuleState module;
  ResponderOptions responder;
  // --stations: one module per address on the same line, each with `module`'s other settings.
  std::vector<std::uint16_t> stations;
  std::vector<LateStation> late;
  // --plug-in N: factory-fresh modules plugged in one at a time at station 1, the next one
  // `plugInAfterMs` after the one before left it (its restart after an address write).
  int plugIns = 0;
  std::uint32_t plugInAfterMs = 1000;
  std::string device;  // empty: create a pseudo-terminal pair
  // --modbus-tcp HOST:PORT: act as a Modbus TCP gateway in front of the modules instead of
  // serving a line (PORT 0: one the system picks); empty: serve a line.
  std::string modbusTcpHost;
  std::uint16_t modbusTcpPort = 0;
  bool modbusTcp = false;
  bool quiet = false;
  Pacing pacing = Pacing::Answers;  // --no-pacing: None; --wire-paced: Wire
};

struct ParsedOptions {
  std::optional<SimConfig> config;  // set when the options were valid and --help was not asked
  bool help = false;
  std::string error;  // why the options were refused
};

// `args` without the program name.
ParsedOptions ParseOptions(const std::vector<std::string_view>& args);
std::string HelpText(std::string_view program);

}  // namespace tqm::sim
