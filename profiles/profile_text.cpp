// How each profile setting reads as text in the window, and when two words mean the same.
#include <string>
#include <vector>

#include "console/decoder.h"
#include "console/list_entries.h"
#include "profiles/profile.h"
#include "profiles/profile_fields.h"
#include "texts/catalogue.h"

namespace tqm {
namespace {

using K = SettingKind;

// The entry of a window list at a position, as the window would show the setting.
std::string Entry(Control list, std::uint8_t position) {
  const std::vector<std::string>& entries = ListEntries(list);
  return position < entries.size() ? entries[position] : Say(txt::kProfilePosition, {std::to_string(position)});
}

}  // namespace

std::string SettingText(const SettingInfo& setting, std::uint16_t word, const ModuleModel* model) {
  const std::uint8_t low = LowByte(word);
  switch (setting.kind) {
    case K::Station: return std::to_string(low);
    case K::Rate: return Entry(Control::bt, low);
    case K::StopBits: return Entry(Control::usart_stop, low);
    case K::Parity: return Entry(Control::usart_PS, low);
    case K::Backlight: return Entry(Control::LED_ON, low);
    case K::Enable: return Entry(Control::CH_EN, low);
    case K::InputType: {
      const InputTypeEntry* entry = InputTypeOf(model, low);
      return entry != nullptr ? Say(TableText("InputType", entry->text)) : Say(txt::kProfileCode, {std::to_string(low)});
    }
    case K::Offset: return FormatGeneral(static_cast<std::int16_t>(word));
    case K::RelayMode: return Entry(Control::relay_mode, low);
    case K::RelaySource: return Entry(Control::DACOUT_Type1, low);
    case K::RelayUpper:
    case K::RelayLower: return FormatOneDecimal(static_cast<std::int16_t>(word));
  }
  return {};
}

bool SameSetting(const SettingInfo& setting, std::uint16_t a, std::uint16_t b) {
  switch (setting.kind) {
    case K::Offset:
    case K::RelayUpper:
    case K::RelayLower: return a == b;
    default: return LowByte(a) == LowByte(b);
  }
}

}  // namespace tqm
