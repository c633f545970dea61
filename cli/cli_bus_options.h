// The bus commands' options: survey [--stations LIST] [--window-ms N] [--all-rates],
// assign --from N [--count K] [--at STATION], live --stations LIST.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "cli/cli_options.h"

namespace tqm::cli {

// nullopt when `name` is none of the bus options of `o.command`; else the fault of its value, or
// nullopt inside when it was taken.
std::optional<std::optional<ParseError>> ParseBusOption(Options& o, const std::string& name,
                                                        const std::function<std::optional<std::string>()>& value);
// What the bus commands need once all options are read (assign's --from; the survey's stations).
std::optional<ParseError> CheckBusOptions(Options& o);

}  // namespace tqm::cli
