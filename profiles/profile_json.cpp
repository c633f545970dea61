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
  bool unholdable = false;  // of the right kind, but outside what the module holds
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
  if (!word) throw Bad{path + " (" + name + ") 的值 " + Shown(value) + " 超出范围 -3276.8~3276.7", true};
  return *word;
}

const Json& Entries(const Json& object, const char* key, const std::string& path, std::size_t count) {
  const Json& list = Member(object, key, path);
  if (!list.is_array() || list.size() != count) {
    throw Bad{path + " 应为 " + std::to_string(count) + " 项的列表"};
  }
  return list;
}

std::uint16_t StationWord(const Json& value) {
  const long long station = Whole(value, "station");
  if (station < 1 || station > 254) {
    throw Bad{"station (站地址) 的值 " + std::to_string(station) + " 超出范围 1~254", true};
  }
  return static_cast<std::uint16_t>(station);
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
  profile.words[0] = StationWord(Member(root, "station", "station"));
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
  throw Bad{"settings.rate (波特率) 的值 " + std::to_string(rate) + " 不是模块可用的波特率", true};
}

std::uint16_t ReadInputType(const Json& settings, const std::string& modelName) {
  const long long code = Whole(Member(settings, "input_type", "settings.input_type"), "settings.input_type");
  if (code < 0 || code > 255 || InputTypeOf(ModelNamed(modelName), static_cast<std::uint8_t>(code)) == nullptr) {
    throw Bad{"settings.input_type (输入类型) 的值 " + std::to_string(code) + " 不是 " + modelName + " 的输入类型代码",
              true};
  }
  return static_cast<std::uint16_t>(code);
}

// The file's key of a setting inside its object ("offset" of "settings.channels[0].offset").
std::string LastKey(const SettingInfo& s) {
  const std::string path = s.jsonPath;
  return path.substr(path.rfind('.') + 1);
}

// One setting's word from its value in the file.
std::uint16_t WordFrom(const SettingInfo& s, const Json& value, const Json& settings, const std::string& modelName) {
  const std::string path = s.jsonPath;
  switch (s.kind) {
    case K::Station: return StationWord(value);
    case K::Rate: return ReadRate(settings);
    case K::StopBits: return Choice(value, kStopTexts, path);
    case K::Parity: return Choice(value, kParityNames, path);
    case K::Backlight:
    case K::Enable: return Flag(value, path) ? 1 : 0;
    case K::InputType: return ReadInputType(settings, modelName);
    case K::Offset:
    case K::RelayUpper:
    case K::RelayLower: return Tenths(value, path, s.name);
    case K::RelayMode: return Choice(value, kModeNames, path);
    case K::RelaySource: return Choice(value, kSourceNames, path);
  }
  return 0;
}

// Each setting's word from the file, in table order.
void ReadSettings(const Json& root, Profile& profile) {
  const Json& settings = Member(root, "settings", "settings");
  if (!settings.is_object()) throw Bad{"settings 应为对象"};
  const Json& channels = Entries(settings, "channels", "settings.channels", reg::kChannels);
  const Json& relays = Entries(settings, "relays", "settings.relays", reg::kRelays);
  for (std::size_t i = 1; i < ProfileSettings().size(); ++i) {
    const SettingInfo& s = ProfileSettings()[i];
    const auto at = static_cast<std::size_t>(s.index);
    const bool inChannel = s.kind == K::Enable || s.kind == K::Offset;
    const bool inRelay = s.kind >= K::RelayMode;
    const Json& container = inChannel ? channels[at] : inRelay ? relays[at] : settings;
    const std::string key = LastKey(s);
    profile.words[i] = WordFrom(s, Member(container, key.c_str(), s.jsonPath), settings, profile.model);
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

std::string SettingKey(const SettingInfo& setting) {
  std::string key = setting.jsonPath;
  if (key.starts_with("settings.")) key.erase(0, std::string_view("settings.").size());
  for (const auto& [list, shortName] : {std::pair{"channels[", "ch"}, std::pair{"relays[", "relay"}}) {
    if (!key.starts_with(list)) continue;
    const std::size_t close = key.find(']');
    const int index = std::stoi(key.substr(std::string_view(list).size(), close));
    key = shortName + std::to_string(index + 1) + key.substr(close + 1);
  }
  return key;
}

const SettingInfo* SettingByKey(std::string_view key) {
  for (const SettingInfo& s : ProfileSettings()) {
    if (SettingKey(s) == key) return &s;
  }
  return nullptr;
}

std::string SettingJson(const SettingInfo& setting, std::uint16_t word) {
  switch (setting.kind) {
    case K::Station: return Json(LowByte(word)).dump();
    case K::Rate: return RateValue(word).dump();
    case K::StopBits: return Name(kStopTexts, word).dump();
    case K::Parity: return Name(kParityNames, word).dump();
    case K::Backlight:
    case K::Enable: return Json(LowByte(word) != 0).dump();
    case K::InputType: return Json(LowByte(word)).dump();
    case K::Offset:
    case K::RelayUpper:
    case K::RelayLower: return Json(Degrees(word)).dump();
    case K::RelayMode: return Name(kModeNames, word).dump();
    case K::RelaySource: return Name(kSourceNames, word).dump();
  }
  return "null";
}

std::variant<std::uint16_t, SettingValueError> SettingFromText(const SettingInfo& setting, std::string_view text,
                                                               const ModuleModel& model) {
  using Kind = SettingValueError::Kind;
  const bool named = setting.kind == K::StopBits || setting.kind == K::Parity || setting.kind == K::RelayMode ||
                     setting.kind == K::RelaySource;
  Json value = Json(std::string(text));
  if (!named) {
    value = Json::parse(text, nullptr, false);
    if (value.is_discarded()) value = Json(std::string(text));
  }
  const bool tenths = setting.kind == K::Offset || setting.kind == K::RelayUpper || setting.kind == K::RelayLower;
  const std::string name = SettingKey(setting) + " (" + setting.name + ")";
  if (tenths && value.is_number() && std::isfinite(value.get<double>())) {
    const double scaled = value.get<double>() * 10.0;
    if (std::abs(scaled - std::round(scaled)) > 1e-6) {
      return SettingValueError{Kind::Unholdable, name + " 的值 " + std::string(text) + " 超过一位小数, 模块只保存一位小数"};
    }
  }
  try {
    Json settings;
    settings[LastKey(setting)] = value;
    return WordFrom(setting, value, settings, model.name);
  } catch (const Bad& bad) {
    return SettingValueError{bad.unholdable ? Kind::Unholdable : Kind::NotOfKind, bad.message};
  }
}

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
