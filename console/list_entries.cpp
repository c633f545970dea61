#include "console/list_entries.h"

#include "protocol/input_types.h"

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
  static const std::vector<std::string> kChannelEnable{"关闭", "使能"};
  static const std::vector<std::string> kBacklight{"关闭", "开启"};
  static const std::vector<std::string> kRelayModes{"报警模式", "温控模式"};
  static const std::vector<std::string> kRelaySources{"远程控制", "CH1温度", "CH2温度", "CH3温度",
                                                      "CH4温度",  "CH5温度", "CH6温度"};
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
