// The profile file both ways: JSON text from a profile, and a profile from JSON text.
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>

#include "console/field_numbers.h"
#include "console/list_entries.h"
#include "profiles/profile.h"
#include "profiles/profile_fields.h"
#include "protocol/registers.h"

namespace tqm {
namespace {

using K = SettingKind;
using Json = nlohmann::ordered_json;

constexpr const char* kFormat = "tqm4820-profile";
constexpr int kVersion = 1;


// The file's words for list positions (the window's texts come from the list catalogue).
constexpr std::array<const char*, 3> kStopTexts{"1.0", "1.5", "2.0"};
constexpr std::array<const char*, 3> kParityNames{"none", "odd", "even"};
constexpr std::array<const char*, 2> kModeNames{"alarm", "control"};
constexpr std::array<const char*, 7> kSourceNames{"remote", "ch1", "ch2", "ch3", "ch4", "ch5", "ch6"};

double Degrees(std::uint16_t word) { return static_cast<std::int16_t>(word) / 10.0; }

// ---- reading the file ----------------------------------------------------------------------

struct Bad {
  std::string message;
};

std::string Shown(const Json& value) { return value.dump(); }

const Json& Member(const Json& object, const char* key, const std::string& path) {
  if (!object.is_object() || !object.contains(key)) throw Bad{"缺少 " + path};
  return object.at(key);
}

std::string Text(const Json& value, const std::string& path) {
  if (!value.is_string()) throw Bad{path + " 应为文字, 而不是 " + Shown(value)};
  return value.get<std::string>();
}

bool Flag(const Json& value, const std::string& path) {
  if (!value.is_boolean()) throw Bad{path + " 应为 true 或 false, 而不是 " + Shown(value)};
  return value.get<bool>();
}

long long Whole(const Json& value, const std::string& path) {
  if (!value.is_number_integer()) throw Bad{path + " 应为整数, 而不是 " + Shown(value)};
  return value.get<long long>();
}

template <std::size_t N>
std::uint16_t Choice(const Json& value, const std::array<const char*, N>& names, const std::string& path) {
  const std::string text = value.is_string() ? value.get<std::string>() : std::string{};
  for (std::size_t i = 0; i < N; ++i) {
    if (text == names[i]) return static_cast<std::uint16_t>(i);
  }
  std::string allowed;
  for (const char* name : names) allowed += (allowed.empty() ? "\"" : ", \"") + std::string(name) + "\"";
  throw Bad{path + " 的值 " + Shown(value) + " 无效, 应为 " + allowed + " 之一"};
}

// Degrees with one decimal, as the offset and limit fields take them: -3276.8 ... 3276.7. A second
// decimal is refused: the module cannot hold it, and rounding would write another value.
std::uint16_t Tenths(const Json& value, const std::string& path, const char* name) {
  if (!value.is_number()) throw Bad{path + " (" + name + ") 应为数值, 而不是 " + Shown(value)};
  const double tenths = value.get<double>() * 10.0;
  if (std::isfinite(tenths) && std::abs(tenths - std::round(tenths)) > 1e-6) {
    throw Bad{path + " (" + name + ") 的值 " + Shown(value) + " 只能有一位小数"};
  }
  const std::optional<std::uint16_t> word = TenthsWord(value.get<double>());
  if (!word) throw Bad{path + " (" + name + ") 的值 " + Shown(value) + " 超出范围 -3276.8~3276.7"};
  return *word;
}

const Json& Entries(const Json& object, const char* key, const std::string& path, std::size_t count) {
  const Json& list = Member(object, key, path);
  if (!list.is_array() || list.size() != count) {
    throw Bad{path + " 应为 " + std::to_string(count) + " 项的列表"};
  }
  return list;
}

void ReadHeader(const Json& root, Profile& profile) {
  if (!root.is_object() || !root.contains("format") || root["format"] != kFormat) {
    throw Bad{"不是模块参数文件 (缺少 \"format\": \"tqm4820-profile\")"};
  }
  const long long version = Whole(Member(root, "version", "version"), "version");
  if (version > kVersion) {
    throw Bad{"文件版本为 " + std::to_string(version) + ", 本软件只能打开版本 " + std::to_string(kVersion) +
              " 的文件, 请使用新版软件"};
  }
  if (version < 1) throw Bad{"version 的值 " + std::to_string(version) + " 无效"};
  profile.model = Text(Member(root, "model", "model"), "model");
  if (ModelNamed(profile.model) == nullptr) {
    throw Bad{"model 的值 \"" + profile.model + "\" 不是已知型号 (TQM4820R, TQM4820P, TQM4820K)"};
  }
  const long long station = Whole(Member(root, "station", "station"), "station");
  if (station < 1 || station > 254) throw Bad{"station (站地址) 的值 " + std::to_string(station) + " 超出范围 1~254"};
  profile.words[0] = static_cast<std::uint16_t>(station);
  if (root.contains("read_at") && !root["read_at"].is_null()) profile.readAt = Text(root["read_at"], "read_at");
  if (root.contains("hardware_id") && !root["hardware_id"].is_null()) {
    const long long id = Whole(root["hardware_id"], "hardware_id");
    if (id < 0 || id > 65535) throw Bad{"hardware_id 的值 " + std::to_string(id) + " 超出范围 0~65535"};
    profile.hardwareId = static_cast<std::uint16_t>(id);
  }
  if (root.contains("module_temperature") && !root["module_temperature"].is_null()) {
    profile.moduleTemperature =
        static_cast<std::int16_t>(Tenths(root["module_temperature"], "module_temperature", "模块温度"));
  }
}

std::uint16_t ReadRate(const Json& settings) {
  const long long rate = Whole(Member(settings, "rate", "settings.rate"), "settings.rate");
  const bool inList = rate >= 0 && rate <= kModuleRates.back();
  const int position = inList ? ModuleRatePosition(static_cast<std::int32_t>(rate)) : -1;
  if (position >= 0 && position != kRatePosition43000 && position != kRatePosition56000) {
    return static_cast<std::uint16_t>(position);
  }
  throw Bad{"settings.rate (波特率) 的值 " + std::to_string(rate) + " 不是模块可用的波特率"};
}

std::uint16_t ReadInputType(const Json& settings, const std::string& modelName) {
  const long long code = Whole(Member(settings, "input_type", "settings.input_type"), "settings.input_type");
  if (code < 0 || code > 255 || InputTypeOf(ModelNamed(modelName), static_cast<std::uint8_t>(code)) == nullptr) {
    throw Bad{"settings.input_type (输入类型) 的值 " + std::to_string(code) + " 不是 " + modelName + " 的输入类型代码"};
  }
  return static_cast<std::uint16_t>(code);
}

// Each setting's word from the file, in table order.
void ReadSettings(const Json& root, Profile& profile) {
  const Json& settings = Member(root, "settings", "settings");
  if (!settings.is_object()) throw Bad{"settings 应为对象"};
  const Json& channels = Entries(settings, "channels", "settings.channels", reg::kChannels);
  const Json& relays = Entries(settings, "relays", "settings.relays", reg::kRelays);
  for (std::size_t i = 1; i < ProfileSettings().size(); ++i) {
    const SettingInfo& s = ProfileSettings()[i];
    const std::string path = s.jsonPath;
    const auto at = static_cast<std::size_t>(s.index);
    const auto channel = [&]() -> const Json& { return channels[at]; };
    const auto relay = [&]() -> const Json& { return relays[at]; };
    std::uint16_t& word = profile.words[i];
    switch (s.kind) {
      case K::Station: break;
      case K::Rate: word = ReadRate(settings); break;
      case K::StopBits: word = Choice(Member(settings, "stop_bits", path), kStopTexts, path); break;
      case K::Parity: word = Choice(Member(settings, "parity", path), kParityNames, path); break;
      case K::Backlight: word = Flag(Member(settings, "backlight", path), path) ? 1 : 0; break;
      case K::InputType: word = ReadInputType(settings, profile.model); break;
      case K::Enable: word = Flag(Member(channel(), "enabled", path), path) ? 1 : 0; break;
      case K::Offset: word = Tenths(Member(channel(), "offset", path), path, s.name); break;
      case K::RelayMode: word = Choice(Member(relay(), "mode", path), kModeNames, path); break;
      case K::RelaySource: word = Choice(Member(relay(), "source", path), kSourceNames, path); break;
      case K::RelayUpper: word = Tenths(Member(relay(), "upper", path), path, s.name); break;
      case K::RelayLower: word = Tenths(Member(relay(), "lower", path), path, s.name); break;
    }
  }
}

// ---- writing the file ----------------------------------------------------------------------

template <std::size_t N>
Json Name(const std::array<const char*, N>& names, std::uint16_t word) {
  return LowByte(word) < N ? Json(names[LowByte(word)]) : Json(LowByte(word));
}

Json RateValue(std::uint16_t word) {
  return LowByte(word) < kModuleRates.size() ? Json(kModuleRates[LowByte(word)]) : Json(nullptr);
}

}  // namespace

std::string ProfileToJson(const Profile& profile) {
  const auto word = [&profile](K kind, int index = 0) { return profile.words[SettingRow(kind, index)]; };
  const ModuleModel* model = ModelNamed(profile.model);
  const InputTypeEntry* input = InputTypeOf(model, LowByte(word(K::InputType)));
  Json settings;
  settings["rate"] = RateValue(word(K::Rate));
  settings["parity"] = Name(kParityNames, word(K::Parity));
  settings["stop_bits"] = Name(kStopTexts, word(K::StopBits));
  settings["backlight"] = LowByte(word(K::Backlight)) != 0;
  settings["input_type"] = LowByte(word(K::InputType));
  settings["input_type_name"] = input != nullptr ? Json(input->text) : Json(nullptr);
  Json channels = Json::array();
  for (int c = 0; c < reg::kChannels; ++c) {
    Json channel;
    channel["enabled"] = LowByte(word(K::Enable, c)) != 0;
    channel["offset"] = Degrees(word(K::Offset, c));
    channels.push_back(channel);
  }
  settings["channels"] = channels;
  Json relays = Json::array();
  for (int r = 0; r < reg::kRelays; ++r) {
    Json relay;
    relay["mode"] = Name(kModeNames, word(K::RelayMode, r));
    relay["source"] = Name(kSourceNames, word(K::RelaySource, r));
    relay["upper"] = Degrees(word(K::RelayUpper, r));
    relay["lower"] = Degrees(word(K::RelayLower, r));
    relays.push_back(relay);
  }
  settings["relays"] = relays;

  Json root;
  root["format"] = kFormat;
  root["version"] = kVersion;
  root["model"] = profile.model;
  root["station"] = LowByte(word(K::Station));
  root["read_at"] = profile.readAt.empty() ? Json(nullptr) : Json(profile.readAt);
  root["hardware_id"] = profile.hardwareId ? Json(*profile.hardwareId) : Json(nullptr);
  root["module_temperature"] =
      profile.moduleTemperature ? Json(*profile.moduleTemperature / 10.0) : Json(nullptr);
  root["settings"] = settings;
  return root.dump(2) + "\n";
}

std::variant<Profile, ProfileError> ProfileFromJson(const std::string& text) {
  Json root;
  try {
    root = Json::parse(text);
  } catch (const Json::parse_error& e) {
    return ProfileError{"不是有效的 JSON 文件 (第 " + std::to_string(e.byte) + " 个字节处有误)"};
  }
  try {
    Profile profile;
    ReadHeader(root, profile);
    ReadSettings(root, profile);
    return profile;
  } catch (const Bad& bad) {
    return ProfileError{bad.message};
  }
}

}  // namespace tqm
