// The command line's text output: columns that line up on a terminal (a CJK character takes two)
// and the settings' names in the chosen language.
#pragma once

#include <cstddef>
#include <string>

#include "profiles/profile.h"

namespace tqm::cli {

std::size_t DisplayWidth(const std::string& text);
// `text` and spaces up to `width` columns (at least one space).
std::string Padded(const std::string& text, std::size_t width);
// Names in the chosen language: the profile's rows, and the module temperature it only reports.
std::string SettingName(const SettingInfo& s);
std::string ModuleTemperatureName();
// A name column at least `least` wide that holds the widest name of the chosen language.
std::size_t NameColumn(std::size_t least);
// One line of a setting: its name, its key and a value, in columns.
std::string Row(const std::string& name, const std::string& key, const std::string& value);

}  // namespace tqm::cli
