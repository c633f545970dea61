#include "console/list_entries.h"

#include "protocol/input_types.h"
#include "texts/catalogue.h"

namespace tqm {
namespace {

std::vector<std::string> RateEntries() {
  std::vector<std::string> entries;
  for (const std::int32_t rate : kModuleRates) entries.push_back(std::to_string(rate));
  return entries;
}

std::vector<std::string> ModelEntries() {
  std::vector<std::string> entries;
  for (const ModuleModel& model : ModuleModels()) entries.emplace_back(model.name);
  return entries;
}

}  // namespace

std::vector<std::int32_t> ScanRates() {
  std::vector<std::int32_t> rates;
  for (const std::int32_t rate : kModuleRates) {
    if (rate != kModuleRates[kRatePosition43000]) rates.push_back(rate);
  }
  return rates;
}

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
  // The language is chosen before the first list is made, and stays for the run.
  static const std::vector<std::string> kChannelEnable{Say(txt::kListOff), Say(txt::kListEnabled)};
  static const std::vector<std::string> kBacklight{Say(txt::kListOff), Say(txt::kListOn)};
  static const std::vector<std::string> kRelayModes{Say(txt::kListAlarmMode), Say(txt::kListControlMode)};
  static const std::vector<std::string> kRelaySources{
      Say(txt::kListRemoteControl),         Say(txt::kListChannelTemperature, {"1"}),
      Say(txt::kListChannelTemperature, {"2"}), Say(txt::kListChannelTemperature, {"3"}),
      Say(txt::kListChannelTemperature, {"4"}), Say(txt::kListChannelTemperature, {"5"}),
      Say(txt::kListChannelTemperature, {"6"})};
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
    case C::CH_EN: return kChannelEnable;
    case C::LED_ON: return kBacklight;
    case C::relay_mode: return kRelayModes;
    case C::DACOUT_Type1: return kRelaySources;
    default: return kNone;
  }
}

}  // namespace tqm
