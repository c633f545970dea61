/*
 * Lays out a setting's line for a terminal: widths are counted in columns rather than bytes, and
 * the name column is sized from the names in the language in use.
 */
#include "cli/cli_text.h"

#include <algorithm>

#include "texts/catalogue.h"

namespace tqm::cli {

std::size_t DisplayWidth(const std::string& text) {
  std::size_t width = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The UTF-8 lead byte alone gives the length, so the text must be well-formed and start on a
    // character boundary.
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // A three-byte character such as 温 counts as two columns, a two-byte one such as é as one.
    width += length >= 3 ? 2 : 1;
    i += length;
  }
  return width;
}

std::string Padded(const std::string& text, std::size_t width) {
  const std::size_t shown = DisplayWidth(text);
  return text + std::string(shown < width ? width - shown : 1, ' ');
}

std::string SettingName(const SettingInfo& s) { return Say(TableText("ProfileSetting", s.name)); }
std::string ModuleTemperatureName() { return Say(TableText("ProfileSetting", "模块温度")); }

// Wide enough for a space after the widest name too (the English names are longer than the
// Chinese ones).
std::size_t NameColumn(std::size_t least) {
  std::size_t widest = std::max(DisplayWidth(ModuleTemperatureName()), DisplayWidth(Say(txt::kCliHardwareId)));
  for (const SettingInfo& s : ProfileSettings()) widest = std::max(widest, DisplayWidth(SettingName(s)));
  // With `least` 12, a widest name of 11 columns gives 12 and one of 14 gives 15.
  return std::max(least, widest + 1);
}

std::string Row(const std::string& name, const std::string& key, const std::string& value) {
  // A key of 20 columns or more pushes its value out of line.
  return Padded(name, NameColumn(12)) + Padded(key, 20) + value + "\n";
}

}  // namespace tqm::cli
