/*
 * Turns a profile session's rows into the JSON text of a record, and one recorded setting back
 * into display text. Rows and the settings table share one index, which pairs each value with its
 * key. The session is only read here, so the output reflects its rows at the moment of the call.
 */
#include "profiles/profile_record.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <variant>

#include "texts/catalogue.h"

namespace tqm {

using Json = nlohmann::ordered_json;

std::string SettingsReadJson(const ProfileSession& session) {
  Json settings = Json::object();
  for (std::size_t i = 0; i < kProfileSettingCount; ++i) {
    const ProfileRow& row = session.Rows()[i];
    // A row without a module word is left out. Parsing the setting's text nests it as a JSON value
    // instead of a quoted string.
    if (row.module) settings[SettingKey(ProfileSettings()[i])] = Json::parse(SettingJson(ProfileSettings()[i], *row.module));
  }
  Json details{{"settings", settings}};
  // The session holds signed tenths, so 312 is written as 31.2.
  if (const auto temperature = session.ModuleTemperature()) details["module_temperature"] = *temperature / 10.0;
  return details.dump();
}

std::optional<std::pair<std::string, std::string>> RecordedSettingShown(const std::string& key, const std::string& valueJson,
                                                                        const std::string& model) {
  const SettingInfo* setting = SettingByKey(key);
  const auto models = ModuleModels();
  const auto named = std::find_if(models.begin(), models.end(), [&model](const ModuleModel& m) { return m.name == model; });
  // With exceptions off, malformed text yields a discarded value, tested below.
  const Json value = Json::parse(valueJson, nullptr, false);
  if (setting == nullptr || named == models.end() || value.is_discarded()) return std::nullopt;
  // A string is passed without its JSON quotes, which dump() would add; -12.5 goes in as its own
  // text.
  const auto word = SettingFromText(*setting, value.is_string() ? value.get<std::string>() : value.dump(), *named);
  if (!std::holds_alternative<std::uint16_t>(word)) return std::nullopt;
  return std::pair{Say(TableText("ProfileSetting", setting->name)), SettingText(*setting, std::get<std::uint16_t>(word), &*named)};
}

namespace {

// {"ch1.offset": {"state": "已验证", "verified": true}, ...} for the planned rows.
Json PlannedStates(const ProfileSession& session) {
  Json states = Json::object();
  for (std::size_t i : session.Planned()) {
    const ProfileRow& row = session.Rows()[i];
    // A write acknowledged but not read back records false, as does a read-back that differs.
    states[SettingKey(ProfileSettings()[i])] =
        Json{{"state", row.state}, {"verified", row.step == RowStep::ReadBack && row.mark == RowMark::Verified}};
  }
  return states;
}

}  // namespace

std::string ApplyDetailsJson(const ProfileSession& session, const std::string& file, const std::string& sha256) {
  // dump() throws on invalid UTF-8, so the file name must be UTF-8.
  return Json{{"file", file}, {"sha256", sha256}, {"settings", PlannedStates(session)}}.dump();
}

std::string RecordResultWord(SeqOutcome outcome) {
  // An outcome without a case here would be recorded as "ok".
  switch (outcome) {
    case SeqOutcome::Silence: return "no_answer";
    case SeqOutcome::Exception: return "exception";
    case SeqOutcome::BadCheck:
    case SeqOutcome::Mismatch: return "bad_reply";
    case SeqOutcome::Cancelled: return "interrupted";
    case SeqOutcome::PortClosed: return "port_failed";
    case SeqOutcome::Value:
    case SeqOutcome::NotTried: break;
  }
  return "ok";
}

}  // namespace tqm
