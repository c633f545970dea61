/*
 * Turns a ProfileSession into JSON objects, reading it without changing it. Rows() and
 * ProfileSettings() run parallel, so one index gives both a setting's state and its description.
 * StationRecord and DryRunRecord embed ModuleRecord and add what was, or would be, written. The
 * ordered JSON type keeps keys in the order they are added here.
 */
#include "cli/apply_record.h"

namespace tqm::cli {
namespace {

using Json = nlohmann::ordered_json;

// Parses SettingJson's text so that a value goes in as JSON rather than as a quoted string; text
// that is not valid JSON throws.
Json Raw(const std::string& jsonText) { return Json::parse(jsonText); }

}  // namespace

std::string OutcomeWord(SeqOutcome outcome) {
  switch (outcome) {
    case SeqOutcome::Value: return "ok";
    case SeqOutcome::Silence: return "no_answer";
    case SeqOutcome::Exception: return "exception";
    case SeqOutcome::BadCheck: return "bad_check";
    case SeqOutcome::Mismatch: return "mismatch";
    case SeqOutcome::Cancelled: return "interrupted";
    case SeqOutcome::PortClosed: return "port_closed";
    case SeqOutcome::NotTried: return "not_tried";
  }
  // Reached only by a value outside the enumerators above.
  return {};
}

Json ModuleRecord(const ProfileSession& session, const ModuleModel& model, const std::string& time) {
  Json values = Json::object();
  for (std::size_t i = 0; i < kProfileSettingCount; ++i) {
    const ProfileRow& row = session.Rows()[i];
    const SettingInfo& s = ProfileSettings()[i];
    // A setting not read from the module is left out, not written as null.
    if (row.module) values[SettingKey(s)] = Raw(SettingJson(s, *row.module));
  }
  const auto id = session.ModuleHardwareId();
  return Json{{"hardware_id", id ? Json(*id) : Json(nullptr)}, {"model", model.name}, {"time", time},
              {"values", values}};
}

Json StationRecord(const ProfileSession& session, std::uint8_t station, int code, const ModuleModel& model,
                   const std::string& time) {
  Json written = Json::array();
  Json verified = Json::array();
  Json differs = Json::object();
  Json failed = Json::object();
  Json notTried = Json::array();
  // One row may enter several lists: read back and found different, it stands in both written and
  // differs.
  for (std::size_t i : session.Planned()) {
    const ProfileRow& row = session.Rows()[i];
    const SettingInfo& s = ProfileSettings()[i];
    const std::string key = SettingKey(s);
    // Written: the module acknowledged the write, whether or not its read-back came or matched.
    if (row.step == RowStep::Acknowledged || row.step == RowStep::ReadBack) written.push_back(key);
    if (row.step == RowStep::ReadBack && row.mark == RowMark::Verified) verified.push_back(key);
    if (row.step == RowStep::NotTried) notTried.push_back(key);
    // The value given is the module's, not the one sent.
    if (row.differs && row.module) differs[key] = Raw(SettingJson(s, *row.module));
    if (row.fault) failed[key] = OutcomeWord(*row.fault);
  }
  return Json{{"station", station}, {"result", code}, {"module", ModuleRecord(session, model, time)},
              {"written", written}, {"verified", verified}, {"differs", differs}, {"failed", failed},
              {"not_tried", notTried}};
}

Json DryRunRecord(const ProfileSession& session, std::uint8_t station, int code, const std::vector<std::size_t>& rows,
                  const ModuleModel& model, const std::string& time) {
  Json wouldWrite = Json::object();
  for (std::size_t i : rows) {
    const SettingInfo& s = ProfileSettings()[i];
    // The rows are the caller's choice, not Planned(), and the session must already hold values.
    wouldWrite[SettingKey(s)] = Raw(SettingJson(s, session.Values()->words[i]));
  }
  return Json{{"station", station}, {"result", code}, {"dry_run", true},
              {"module", ModuleRecord(session, model, time)}, {"would_write", wouldWrite}};
}

}  // namespace tqm::cli
