// A module profile: every setting a technician commissions, as the register words the module
// holds, plus the hardware identifier and module temperature kept as information. Saved and
// opened as a JSON file ("format": "tqm4820-profile", "version": 1).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "console/model_input_types.h"

namespace tqm {

enum class SettingKind {
  Station, Rate, StopBits, Parity,  // the communication settings
  Backlight, InputType, Enable, Offset, RelayMode, RelaySource, RelayUpper, RelayLower,
};

struct SettingInfo {
  SettingKind kind;
  int index;              // channel 0..5 or relay 0..1; 0 for the others
  std::uint16_t address;  // its register
  const char* name;       // row name in the window ("CH1偏移值")
  const char* jsonPath;   // where the file keeps it ("settings.channels[0].offset")
  bool communication() const { return kind <= SettingKind::Parity; }
};

// Every setting of a profile, in the window's row order: 4 communication settings, backlight,
// input type, six enables, six offsets, then mode, source, upper and lower of each relay.
std::span<const SettingInfo> ProfileSettings();
inline constexpr std::size_t kProfileSettingCount = 26;
// Where a setting stands in that order (and in Profile::words): `index` is the channel or relay.
std::size_t SettingRow(SettingKind kind, int index = 0);

// Text of a register word as the window shows that setting ("9600", "1.5", "开启", "-12.5",
// "K型热电偶"); `model` names input types (null: the code). Unknown values show their number.
std::string SettingText(const SettingInfo& setting, std::uint16_t word, const ModuleModel* model);
// Whether two words mean the same setting: list positions and codes compare their low byte, as
// the module's replies are read; tenths compare the whole word.
bool SameSetting(const SettingInfo& setting, std::uint16_t a, std::uint16_t b);

struct Profile {
  std::string model;  // "TQM4820K"; a name of ModuleModels()
  std::string readAt; // ISO 8601 with offset; "" when unknown
  std::optional<std::uint16_t> hardwareId;
  std::optional<std::int16_t> moduleTemperature;  // tenths; nullopt also for a faulty sensor
  std::array<std::uint16_t, kProfileSettingCount> words{};  // in ProfileSettings() order
};

// The file text (pretty-printed JSON, UTF-8, ending in a newline).
std::string ProfileToJson(const Profile& profile);

struct ProfileError {
  std::string message;  // Chinese, names the first bad entry
};
// Profile files are small (about 2 KB); a larger text than this is refused unread.
inline constexpr std::size_t kProfileFileLimit = 1024 * 1024;
// "文件过大 …": what a file above the limit gets.
std::string ProfileTooLargeText();

// Parses a profile file; any fault gives the message for the first bad entry, quoting at most a
// short excerpt of a bad value, numbers as written. Unknown keys are ignored; a key twice in one
// object, nesting deeper than a profile's, a number beyond a double and a text above
// kProfileFileLimit are faults. An input-type code that the file's own model lacks is a fault.
std::variant<Profile, ProfileError> ProfileFromJson(std::string_view text);

// The model of that name, or null.
const ModuleModel* ModelNamed(const std::string& name);

}  // namespace tqm
