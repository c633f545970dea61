/*
 * Supplies the entry texts of the window's lists and the rates a scan tries. The rate lists and
 * the scan share kModuleRates, and the model list follows ModuleModels(), so a position in the
 * window can serve as an index into those tables. Entries that are the same in every language are
 * built once; worded ones are picked by the current text lookup on each call. ListEntries hands
 * out references into storage that lasts for the whole run, so callers copy nothing.
 */
#include "console/list_entries.h"

#include <map>

#include "protocol/input_types.h"
#include "texts/catalogue.h"

namespace tqm {
namespace {

std::vector<std::string> RateEntries() {
  std::vector<std::string> entries;
  for (const std::int32_t rate : kModuleRates) entries.push_back(std::to_string(rate));
  return entries;
}

// Keeps the order of ModuleModels(), because SelectedModel uses the list position directly as an
// index into that span.
std::vector<std::string> ModelEntries() {
  std::vector<std::string> entries;
  for (const ModuleModel& model : ModuleModels()) entries.emplace_back(model.name);
  return entries;
}

}  // namespace

std::vector<std::int32_t> ScanRates() {
  std::vector<std::int32_t> rates;
  for (const std::int32_t rate : kModuleRates) {
    // Compares by rate value, so the other rates keep their order but move up: behind the gap, a
    // position in this result is no longer a position in Combt or bt.
    if (rate != kModuleRates[kRatePosition43000]) rates.push_back(rate);
  }
  return rates;
}

namespace {

// The lists whose entries are words, in the chosen language.
struct WordedLists {
  std::vector<std::string> channelEnable{Say(txt::kListOff), Say(txt::kListEnabled)};
  std::vector<std::string> backlight{Say(txt::kListOff), Say(txt::kListOn)};
  std::vector<std::string> relayModes{Say(txt::kListAlarmMode), Say(txt::kListControlMode)};
  // Remote control comes first, so the position of a channel entry equals its channel number:
  // position 3 is channel 3.
  std::vector<std::string> relaySources{
      Say(txt::kListRemoteControl),             Say(txt::kListChannelTemperature, {"1"}),
      Say(txt::kListChannelTemperature, {"2"}), Say(txt::kListChannelTemperature, {"3"}),
      Say(txt::kListChannelTemperature, {"4"}), Say(txt::kListChannelTemperature, {"5"}),
      Say(txt::kListChannelTemperature, {"6"})};
};

// One set per language, made when first asked for and kept for the run, so the references handed
// out stay valid (the tool chooses once at start; tests change the language between windows).
const WordedLists& Worded() {
  static std::map<TextLookup, WordedLists> byLanguage;
  const TextLookup lookup = CurrentTextLookup();
  auto it = byLanguage.find(lookup);
  // WordedLists{} calls Say while it is being built, so the texts must be made while the lookup
  // used as key is still the current one. A map leaves its existing elements in place when another
  // language is added.
  if (it == byLanguage.end()) it = byLanguage.emplace(lookup, WordedLists{}).first;
  return it->second;
}

}  // namespace

const std::vector<std::string>& ListEntries(Control list) {
  using C = Control;
  static const std::vector<std::string> kNone;
  static const std::vector<std::string> kRates = RateEntries();
  static const std::vector<std::string> kModels = ModelEntries();
  static const std::vector<std::string> kStopBits{"1", "2"};
  static const std::vector<std::string> kParities{"None", "Odd", "Even"};
  static const std::vector<std::string> kInputTypes{"PT100", "PT1000"};
  static const std::vector<std::string> kChannels{"CH1", "CH2", "CH3", "CH4", "CH5", "CH6"};
  static const std::vector<std::string> kRelays{"RY1", "RY2"};
  static const std::vector<std::string> kModuleStopBits{"1.0", "1.5", "2.0"};
  static const std::vector<std::string> kModuleParities{"NONE", "ODD", "EVEN"};
  // Fetched on every call, unlike the statics above, so a change of language shows at the next
  // call; a reference obtained earlier keeps its old words.
  const WordedLists& worded = Worded();
  switch (list) {
    case C::Combt:
    case C::bt: return kRates;
    case C::StopBit: return kStopBits;
    case C::Parity: return kParities;
    case C::Model: return kModels;
    case C::IN_Type: return kInputTypes;
    case C::CHx: return kChannels;
    case C::DACch: return kRelays;
    case C::usart_stop: return kModuleStopBits;
    case C::usart_PS: return kModuleParities;
    case C::CH_EN: return worded.channelEnable;
    case C::LED_ON: return worded.backlight;
    case C::relay_mode: return worded.relayModes;
    case C::DACOUT_Type1: return worded.relaySources;
    default: return kNone;
  }
}

}  // namespace tqm
