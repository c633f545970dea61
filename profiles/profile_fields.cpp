// The profile's settings table: every setting, its register, row name and place in the file.
#include "profiles/profile.h"

#include <array>

#include "profiles/profile_fields.h"
#include "protocol/registers.h"
#include "texts/text.h"

namespace tqm {
namespace {

using K = SettingKind;

// Row order is a contract: Profile::words uses the same positions, ReadHeader stores the station
// in word 0 and ReadSettings starts at row 1. Indexes count from 0 while the row names count from
// 1, and a channel's or relay's register is the base address plus its index. The paths are parsed
// as well as shown: LastKey takes what follows the last dot, and SettingKey expects the
// "channels[" and "relays[" forms. A row too few would still compile and leave a last entry with
// null texts.
constexpr std::array<SettingInfo, kProfileSettingCount> kSettings{{
    {K::Station, 0, reg::kStationAddress, TQM_TABLE_TEXT("ProfileSetting", "站地址"), "station"},
    {K::Rate, 0, reg::kLineRate, TQM_TABLE_TEXT("ProfileSetting", "波特率"), "settings.rate"},
    {K::StopBits, 0, reg::kStopBits, TQM_TABLE_TEXT("ProfileSetting", "停止位"), "settings.stop_bits"},
    {K::Parity, 0, reg::kParity, TQM_TABLE_TEXT("ProfileSetting", "校验"), "settings.parity"},
    {K::Backlight, 0, reg::kBacklight, TQM_TABLE_TEXT("ProfileSetting", "背光"), "settings.backlight"},
    {K::InputType, 0, reg::kInputType, TQM_TABLE_TEXT("ProfileSetting", "输入类型"), "settings.input_type"},
    {K::Enable, 0, reg::kChannelEnable + 0, TQM_TABLE_TEXT("ProfileSetting", "CH1使能"), "settings.channels[0].enabled"},
    {K::Enable, 1, reg::kChannelEnable + 1, TQM_TABLE_TEXT("ProfileSetting", "CH2使能"), "settings.channels[1].enabled"},
    {K::Enable, 2, reg::kChannelEnable + 2, TQM_TABLE_TEXT("ProfileSetting", "CH3使能"), "settings.channels[2].enabled"},
    {K::Enable, 3, reg::kChannelEnable + 3, TQM_TABLE_TEXT("ProfileSetting", "CH4使能"), "settings.channels[3].enabled"},
    {K::Enable, 4, reg::kChannelEnable + 4, TQM_TABLE_TEXT("ProfileSetting", "CH5使能"), "settings.channels[4].enabled"},
    {K::Enable, 5, reg::kChannelEnable + 5, TQM_TABLE_TEXT("ProfileSetting", "CH6使能"), "settings.channels[5].enabled"},
    {K::Offset, 0, reg::kChannelOffset + 0, TQM_TABLE_TEXT("ProfileSetting", "CH1偏移值"), "settings.channels[0].offset"},
    {K::Offset, 1, reg::kChannelOffset + 1, TQM_TABLE_TEXT("ProfileSetting", "CH2偏移值"), "settings.channels[1].offset"},
    {K::Offset, 2, reg::kChannelOffset + 2, TQM_TABLE_TEXT("ProfileSetting", "CH3偏移值"), "settings.channels[2].offset"},
    {K::Offset, 3, reg::kChannelOffset + 3, TQM_TABLE_TEXT("ProfileSetting", "CH4偏移值"), "settings.channels[3].offset"},
    {K::Offset, 4, reg::kChannelOffset + 4, TQM_TABLE_TEXT("ProfileSetting", "CH5偏移值"), "settings.channels[4].offset"},
    {K::Offset, 5, reg::kChannelOffset + 5, TQM_TABLE_TEXT("ProfileSetting", "CH6偏移值"), "settings.channels[5].offset"},
    {K::RelayMode, 0, reg::kRelayMode + 0, TQM_TABLE_TEXT("ProfileSetting", "RY1模式"), "settings.relays[0].mode"},
    {K::RelaySource, 0, reg::kRelaySource + 0, TQM_TABLE_TEXT("ProfileSetting", "RY1输入源"), "settings.relays[0].source"},
    {K::RelayUpper, 0, reg::kRelayUpper + 0, TQM_TABLE_TEXT("ProfileSetting", "RY1上限"), "settings.relays[0].upper"},
    {K::RelayLower, 0, reg::kRelayLower + 0, TQM_TABLE_TEXT("ProfileSetting", "RY1下限"), "settings.relays[0].lower"},
    {K::RelayMode, 1, reg::kRelayMode + 1, TQM_TABLE_TEXT("ProfileSetting", "RY2模式"), "settings.relays[1].mode"},
    {K::RelaySource, 1, reg::kRelaySource + 1, TQM_TABLE_TEXT("ProfileSetting", "RY2输入源"), "settings.relays[1].source"},
    {K::RelayUpper, 1, reg::kRelayUpper + 1, TQM_TABLE_TEXT("ProfileSetting", "RY2上限"), "settings.relays[1].upper"},
    {K::RelayLower, 1, reg::kRelayLower + 1, TQM_TABLE_TEXT("ProfileSetting", "RY2下限"), "settings.relays[1].lower"},
}};

}  // namespace

// The span views the constant table, so it and pointers to its entries stay valid for the whole
// run.
std::span<const SettingInfo> ProfileSettings() { return kSettings; }

// Scans for the row where both kind and index match. Rows 0..5 hold the single settings, 6..11 the
// enables and 12..17 the offsets, so Offset with index 2 gives 14; the relays follow in blocks of
// four, so RelayUpper with index 1 gives 24.
std::size_t SettingRow(SettingKind kind, int index) {
  for (std::size_t i = 0; i < kSettings.size(); ++i) {
    if (kSettings[i].kind == kind && kSettings[i].index == index) return i;
  }
  // That is 26, also the size of Profile::words, so it must not be used as an index there.
  return kSettings.size();  // no such setting: past the end, as find does
}

// The comparison is exact and case-sensitive; ReadHeader relies on the null to refuse a file's
// unknown model.
const ModuleModel* ModelNamed(const std::string& name) {
  for (const ModuleModel& model : ModuleModels()) {
    if (name == model.name) return &model;
  }
  return nullptr;
}

const InputTypeEntry* InputTypeOf(const ModuleModel* model, std::uint8_t code) {
  // A null model takes the same way out as a code the model lacks: position -1, so the model is
  // not dereferenced below.
  const int position = model != nullptr ? InputTypeListIndex(*model, code) : -1;
  return position < 0 ? nullptr : &model->inputTypes[static_cast<std::size_t>(position)];
}

}  // namespace tqm
