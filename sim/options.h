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

struct SimConfig {
  ModuleState module;
  ResponderOptions responder;
  // --stations: one module per address on the same line, each with `module`'s other settings.
  std::vector<std::uint16_t> stations;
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
