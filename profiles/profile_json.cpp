// The profile file both ways: JSON text from a profile, and a profile from JSON text.
#include <array>
#include <cmath>
#include <limits>
#include <new>
#include <nlohmann/json.hpp>

#include "console/field_numbers.h"
#include "console/list_entries.h"
#include "profiles/profile.h"
#include "profiles/json_tree.h"
#include "profiles/profile_fields.h"
#include "protocol/registers.h"
#include "texts/catalogue.h"

namespace tqm {
namespace {

using K = SettingKind;
using Json = nlohmann::ordered_json;

// Written by ProfileToJson and compared exactly by ReadHeader; changing it makes existing files
// unreadable.
constexpr const char* kFormat = "tqm4820-profile";
// The newest version ReadHeader accepts, and the one written.
constexpr int kVersion = 1;


// The file's words for list positions (the window's texts come from the list catalogue).
constexpr std::array<const char*, 3> kStopTexts{"1.0", "1.5", "2.0"};
// In these tables the position is the register value: Choice returns it and Name looks it up, so
// "even" is 2. Reordering a table would change what existing files mean.
constexpr std::array<const char*, 3> kParityNames{"none", "odd", "even"};
constexpr std::array<const char*, 2> kModeNames{"alarm", "control"};
// With "remote" at 0, the position of "chN" is N itself.
constexpr std::array<const char*, 7> kSourceNames{"remote", "ch1", "ch2", "ch3", "ch4", "ch5", "ch6"};

// The cast to signed must come before the division: 0xFF83 is 65411 unsigned but -125 signed,
// which gives -12.5.
double Degrees(std::uint16_t word) { return static_cast<std::int16_t>(word) / 10.0; }

// ---- reading the file ----------------------------------------------------------------------

using Node = JsonNode;
using Kind = JsonNode::Kind;

// The readers below throw this at the first bad entry, so none of them returns a partial result.
// ProfileFromJson keeps only the message; SettingFromText also passes on whether the value was
// unholdable.
struct Bad {
  std::string message;
  bool unholdable = false;  // of the right kind, but outside what the module holds
};

// The path serves only the message; the lookup uses the key. A parent that is no object also ends
// here, because Find gives null for it: a channel written as 5 is reported as missing its
// "enabled". A member that is present but null is returned, and the caller's kind check refuses
// it.
const Node& Member(const Node& object, const char* key, const std::string& path) {
  const Node* member = object.Find(key);
  if (member == nullptr) throw Bad{Say(txt::kJsonMissing, {path})};
  return *member;
}

// A member that may be left out or null.
const Node* Optional(const Node& object, const char* key) {
  const Node* member = object.Find(key);
  return member != nullptr && member->kind != Kind::Null ? member : nullptr;
}

std::string Text(const Node& value, const std::string& path) {
  if (value.kind != Kind::String) throw Bad{Say(txt::kJsonNotText, {path, Quoted(value)})};
  return value.text;
}

// Only true and false pass; 0, 1 and "true" are refused.
bool Flag(const Node& value, const std::string& path) {
  if (value.kind != Kind::Boolean) throw Bad{Say(txt::kJsonNotFlag, {path, Quoted(value)})};
  return value.boolean;
}

// Digits with an optional minus, as a whole number is written: no fraction, no exponent.
bool WrittenWhole(const std::string& text) {
  // A lone "-" has no digit after the sign and fails the size test.
  const std::size_t digits = text.starts_with('-') ? 1 : 0;
  return text.size() > digits && text.find_first_not_of("0123456789", digits) == std::string::npos;
}

// A whole number. One beyond 64 bits reads as the largest (or smallest) such number, which
// every caller refuses; messages show the number as written (Quoted).
long long Whole(const Node& value, const std::string& path) {
  if (value.kind == Kind::Integer) return value.integer;
  // 9223372036854775808, one above the 64-bit maximum, comes as a Number written in digits and is
  // clamped to that maximum. 1.0 and 1e3 are Numbers too, but their written form has a point or an
  // exponent, so they are refused.
  if (value.kind == Kind::Number && WrittenWhole(value.text)) {
    return value.text.starts_with('-') ? std::numeric_limits<long long>::min() : std::numeric_limits<long long>::max();
  }
  throw Bad{Say(txt::kJsonNotWhole, {path, Quoted(value)})};
}

template <std::size_t N>
std::uint16_t Choice(const Node& value, const std::array<const char*, N>& names, const std::string& path) {
  // Only strings can match: for the stop bits "1.5" gives 1, while the number 1.5 is refused.
  const std::string text = value.kind == Kind::String ? value.text : std::string{};
  for (std::size_t i = 0; i < N; ++i) {
    if (text == names[i]) return static_cast<std::uint16_t>(i);
  }
  std::string allowed;
  for (const char* name : names) allowed += (allowed.empty() ? "\"" : ", \"") + std::string(name) + "\"";
  throw Bad{Say(txt::kJsonNotAChoice, {path, Quoted(value), allowed})};
}

// Degrees with one decimal, as the offset and limit fields take them: -3276.8 ... 3276.7. A second
// decimal is refused: the module cannot hold it, and rounding would write another value.
std::uint16_t Tenths(const Node& value, const std::string& path, const char* name) {
  const std::string named = Say(TableText("ProfileSetting", name));
  if (!value.IsNumber()) throw Bad{Say(txt::kJsonNotNumber, {path, named, Quoted(value)})};
  // Multiplying a decimal fraction by 10 can miss the whole number by a tiny binary error, hence
  // the tolerance below. 12.3 passes; 12.34 gives 123.4, which is 0.4 away from 123, and is
  // refused.
  const double tenths = value.number * 10.0;
  // A huge value can overflow to infinity when multiplied, and infinity minus infinity is no
  // number; such a value skips this test and is left to the range check.
  if (std::isfinite(tenths) && std::abs(tenths - std::round(tenths)) > 1e-6) {
    throw Bad{Say(txt::kJsonOneDecimal, {path, named, Quoted(value)}), true};
  }
  // TenthsWord takes degrees, not the product computed above.
  const std::optional<std::uint16_t> word = TenthsWord(value.number);
  if (!word) throw Bad{Say(txt::kJsonTenthsRange, {path, named, Quoted(value)}), true};
  return *word;
}

// The exact count is what lets ReadSettings index the items by channel or relay without a further
// check.
const Node& Entries(const Node& object, const char* key, const std::string& path, std::size_t count) {
  const Node& list = Member(object, key, path);
  if (list.kind != Kind::Array || list.items.size() != count) {
    throw Bad{Say(txt::kJsonListOf, {path, std::to_string(count)})};
  }
  return list;
}

// Format and version are checked before anything else, so a file of another kind or a newer
// version is reported as that and not as one with some entry missing. The model must be known
// before ReadSettings runs, since the input type is checked against it.
void ReadHeader(const Node& root, Profile& profile) {
  // Uses Find instead of Member so that a missing format gets the same message as a wrong one.
  const Node* format = root.Find("format");
  if (format == nullptr || format->kind != Kind::String || format->text != kFormat) {
    throw Bad{Say(txt::kJsonNotAProfile)};
  }
  const Node& versionNode = Member(root, "version", "version");
  const long long version = Whole(versionNode, "version");
  // With kVersion 1, a 2 is reported as newer, while 0 and negative numbers fail the next test.
  if (version > kVersion) {
    throw Bad{Say(txt::kJsonNewerVersion, {Quoted(versionNode), std::to_string(kVersion)})};
  }
  if (version < 1) throw Bad{Say(txt::kJsonBadVersion, {Quoted(versionNode)})};
  profile.model = Text(Member(root, "model", "model"), "model");
  if (ModelNamed(profile.model) == nullptr) {
    throw Bad{Say(txt::kJsonUnknownModel, {Quoted(Member(root, "model", "model"))})};
  }
  const Node& stationNode = Member(root, "station", "station");
  const long long station = Whole(stationNode, "station");
  if (station < 1 || station > 254) throw Bad{Say(txt::kJsonStationRange, {Quoted(stationNode)}), true};
  // Row 0 of the settings table is the station, which the file keeps at its top level and not
  // under "settings".
  profile.words[0] = static_cast<std::uint16_t>(station);
  if (const Node* readAt = Optional(root, "read_at")) profile.readAt = Text(*readAt, "read_at");
  if (const Node* idNode = Optional(root, "hardware_id")) {
    const long long id = Whole(*idNode, "hardware_id");
    if (id < 0 || id > 65535) throw Bad{Say(txt::kJsonHardwareIdRange, {Quoted(*idNode)})};
    profile.hardwareId = static_cast<std::uint16_t>(id);
  }
  if (const Node* temperature = Optional(root, "module_temperature")) {
    // Tenths gives the two's complement word, and the cast brings the sign back: -0.5 becomes
    // 65531 and then -5.
    profile.moduleTemperature = static_cast<std::int16_t>(Tenths(*temperature, "module_temperature", TQM_TABLE_TEXT("ProfileSetting", "模块温度")));
  }
}

// Takes the enclosing object and finds "rate" itself, so WordFrom must pass an object holding that
// key.
std::uint16_t ReadRate(const Node& settings) {
  const Node& rateNode = Member(settings, "rate", "settings.rate");
  const long long rate = Whole(rateNode, "settings.rate");
  // The range is tested before narrowing to 32 bits; otherwise 4294976896, which is 2^32 + 9600,
  // would turn into 9600.
  const bool inList = rate >= 0 && rate <= kModuleRates.back();
  const int position = inList ? ModuleRatePosition(static_cast<std::int32_t>(rate)) : -1;
  // These two positions are found in the rate list but refused all the same, with the message an
  // unlisted rate gets.
  if (position >= 0 && position != kRatePosition43000 && position != kRatePosition56000) {
    return static_cast<std::uint16_t>(position);
  }
  throw Bad{Say(txt::kJsonRateNotOfModule, {Quoted(rateNode)}), true};
}

std::uint16_t ReadInputType(const Node& settings, const std::string& modelName) {
  const Node& codeNode = Member(settings, "input_type", "settings.input_type");
  const long long code = Whole(codeNode, "settings.input_type");
  // The range test must come before the cast to a byte, which would turn 257 into code 1.
  if (code < 0 || code > 255 || InputTypeOf(ModelNamed(modelName), static_cast<std::uint8_t>(code)) == nullptr) {
    throw Bad{Say(txt::kJsonInputTypeNotOfModel, {Quoted(codeNode), modelName}), true};
  }
  return static_cast<std::uint16_t>(code);
}

// Each setting's word from the file, in table order.
void ReadSettings(const Node& root, Profile& profile) {
  const Node& settings = Member(root, "settings", "settings");
  if (settings.kind != Kind::Object) throw Bad{Say(txt::kJsonSettingsNotObject)};
  // Both lists are checked for length before the loop, so a wrong count is reported ahead of a bad
  // value in any setting.
  const Node& channels = Entries(settings, "channels", "settings.channels", reg::kChannels);
  const Node& relays = Entries(settings, "relays", "settings.relays", reg::kRelays);
  // Starts at 1 because ReadHeader has already filled the station's word; the Station case below
  // only completes the switch.
  for (std::size_t i = 1; i < ProfileSettings().size(); ++i) {
    const SettingInfo& s = ProfileSettings()[i];
    const std::string path = s.jsonPath;
    const auto at = static_cast<std::size_t>(s.index);
    // The lambdas delay the indexing until a case needs it: `at` is a channel number for some rows
    // and a relay number for others.
    const auto channel = [&]() -> const Node& { return channels.items[at]; };
    const auto relay = [&]() -> const Node& { return relays.items[at]; };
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

// The file's key of a setting inside its object ("offset" of "settings.channels[0].offset").
std::string LastKey(const SettingInfo& s) {
  // For "station" there is no dot: rfind gives npos, adding 1 wraps to 0, and the whole path is
  // the key.
  const std::string path = s.jsonPath;
  return path.substr(path.rfind('.') + 1);
}

// One setting's word from its value as the file writes it; `settings` holds it under its key.
std::uint16_t WordFrom(const SettingInfo& s, const Node& value, const Node& settings, const std::string& modelName) {
  const std::string path = s.jsonPath;
  switch (s.kind) {
    case K::Station: {
      const long long station = Whole(value, path);
      if (station < 1 || station > 254) throw Bad{Say(txt::kJsonStationRange, {Quoted(value)}), true};
      return static_cast<std::uint16_t>(station);
    }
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
  // Not reached for a kind of the enum, as each case above returns or throws.
  return 0;
}

Profile ReadProfile(const Node& root) {
  if (root.kind != Kind::Object) throw Bad{Say(txt::kJsonNotAProfile)};
  Profile profile;
  ReadHeader(root, profile);
  ReadSettings(root, profile);
  return profile;
}

// ---- writing the file ----------------------------------------------------------------------

template <std::size_t N>
Json Name(const std::array<const char*, N>& names, std::uint16_t word) {
  // Only the low byte counts, so 0x0102 as stop bits gives "2.0". A position past the table is
  // written as a bare number: parity 5 gives 5.
  return LowByte(word) < N ? Json(names[LowByte(word)]) : Json(LowByte(word));
}

Json RateValue(std::uint16_t word) {
  // A position outside the rate list has no baud rate to write and becomes null.
  return LowByte(word) < kModuleRates.size() ? Json(kModuleRates[LowByte(word)]) : Json(nullptr);
}

}  // namespace

// Turns a file path into a short key with numbers counted from 1: "settings.channels[0].offset"
// becomes "ch1.offset", "settings.relays[1].upper" becomes "relay2.upper", and "station" stays as
// it is.
std::string SettingKey(const SettingInfo& setting) {
  std::string key = setting.jsonPath;
  if (key.starts_with("settings.")) key.erase(0, std::string_view("settings.").size());
  for (const auto& [list, shortName] : {std::pair{"channels[", "ch"}, std::pair{"relays[", "relay"}}) {
    if (!key.starts_with(list)) continue;
    const std::size_t close = key.find(']');
    // The second argument of substr is a length, not an end, so the piece may run on past the
    // bracket; stoi stops at the "]" anyway.
    const int index = std::stoi(key.substr(std::string_view(list).size(), close));
    key = shortName + std::to_string(index + 1) + key.substr(close + 1);
  }
  return key;
}

// Compares with the key SettingKey builds for each row, so the two cannot drift apart. The match
// is exact, and the pointer refers to the constant table.
const SettingInfo* SettingByKey(std::string_view key) {
  for (const SettingInfo& s : ProfileSettings()) {
    if (SettingKey(s) == key) return &s;
  }
  return nullptr;
}

// Gives one value in the same form ProfileToJson writes it, strings with their quotes. Keep the
// two in step when a kind's form changes.
std::string SettingJson(const SettingInfo& setting, std::uint16_t word) {
  switch (setting.kind) {
    case K::Station: return Json(LowByte(word)).dump();
    case K::Rate: return RateValue(word).dump();
    case K::StopBits: return Name(kStopTexts, word).dump();
    case K::Parity: return Name(kParityNames, word).dump();
    case K::Backlight:
    // Any non-zero low byte counts as on; the high byte is ignored, so 0x0100 is false.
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
  using ErrorKind = SettingValueError::Kind;
  // These kinds are matched by name, so their text is taken as it stands, without quotes. Parsed
  // as JSON, 1.5 for the stop bits would become a number, which Choice refuses.
  const bool named = setting.kind == K::StopBits || setting.kind == K::Parity || setting.kind == K::RelayMode ||
                     setting.kind == K::RelaySource;
  // A value as the file writes it; text that is no JSON value is taken as a string.
  Node value;
  value.kind = Kind::String;
  value.text = std::string(text);
  if (!named) {
    auto parsed = ReadJsonTree(text);
    // When parsing fails the string set above remains, so "abc" for an offset reaches Tenths and
    // gets its message for a value that is no number.
    if (auto* node = std::get_if<Node>(&parsed)) value = std::move(*node);
  }
  // ReadRate and ReadInputType look their value up by key, so it is wrapped in an object with that
  // single member. It is copied in, not moved, because WordFrom also receives the value itself.
  Node settings;
  settings.kind = Kind::Object;
  settings.keys.push_back(LastKey(setting));
  settings.items.push_back(value);
  try {
    return WordFrom(setting, value, settings, model.name);
  } catch (const Bad& bad) {
    // For an offset, 9999 is a number beyond the range and gives Unholdable, while "abc" gives
    // NotOfKind.
    return SettingValueError{bad.unholdable ? ErrorKind::Unholdable : ErrorKind::NotOfKind, bad.message};
  }
}

// The JSON type keeps insertion order, so the order of the assignments is the order in the file.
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
  // Written for information: ReadSettings takes only the code. It is null when the model or the
  // code is unknown.
  settings["input_type_name"] = input != nullptr ? Json(input->text) : Json(nullptr);
  Json channels = Json::array();
  // A channel is identified by its place in the list alone, so all are written, in index order;
  // the relays follow the same rule.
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
  // Optional treats null as absent, so unknown values here and in the next two entries read back
  // as unknown.
  root["read_at"] = profile.readAt.empty() ? Json(nullptr) : Json(profile.readAt);
  root["hardware_id"] = profile.hardwareId ? Json(*profile.hardwareId) : Json(nullptr);
  root["module_temperature"] =
      profile.moduleTemperature ? Json(*profile.moduleTemperature / 10.0) : Json(nullptr);
  root["settings"] = settings;
  return root.dump(2) + "\n";
}

std::string ProfileTooLargeText() { return Say(txt::kJsonTooLarge); }

// Bounded: the size is checked first, the tree has a depth limit and grows linearly, and no
// fault of the text or of memory escapes as an exception.
std::variant<Profile, ProfileError> ProfileFromJson(std::string_view text) {
  // The size is compared before any parsing; a text of exactly the limit is still read.
  if (text.size() > kProfileFileLimit) return ProfileError{ProfileTooLargeText()};
  try {
    std::variant<JsonNode, JsonFault> tree = ReadJsonTree(text);
    if (const JsonFault* fault = std::get_if<JsonFault>(&tree)) return ProfileError{fault->message};
    return ReadProfile(std::get<JsonNode>(tree));
  } catch (const Bad& bad) {
    return ProfileError{bad.message};
  } catch (const std::bad_alloc&) {
    return ProfileError{Say(txt::kJsonOutOfMemory)};
  } catch (const std::exception& e) {
    return ProfileError{Say(txt::kJsonCannotRead, {Excerpt(e.what(), 80)})};
  }
}

}  // namespace tqm
