// The entries of every list in the window, in list order: one catalogue for the window that shows
// them, the core that reads and selects positions in them, and the tests that stand in for the
// window. Many module settings are stored as the position of their entry, so the order is part
// of the protocol.
#pragma once

#include <string>
#include <vector>

#include "protocol/module_rates.h"
#include "console/console_view.h"

namespace tqm {

// The entries a list holds when the window is created; empty for the port list, which the load
// fills, and for controls that are not lists. IN_Type starts with placeholders that the model's
// entries replace at load.
const std::vector<std::string>& ListEntries(Control list);

// Positions in the two rate lists (Combt, bt), which show the module's rates.
inline constexpr int kRatePosition9600 = ModuleRatePosition(9600);
inline constexpr int kRatePosition43000 = ModuleRatePosition(43000);
inline constexpr int kRatePosition56000 = ModuleRatePosition(56000);

// The rates a scan tries, in order: the rate lists' entries but 43000, which the tool does not
// support (the monitor's first line says so). 56000 stays: the channel refuses it, so its attempt
// ends as a timeout.
std::vector<std::int32_t> ScanRates();

}  // namespace tqm
