/*
 * Turns the end of each command-line action into one event and hands it to the recorder. Every
 * entry point except ProfileFile ends in RecordResult, which takes the port and model from the
 * options and the rest from its arguments; those given an exit code have it turned into a word on
 * the way. ProfileFile stores the file's name and digest, so it has to run before Applied, which
 * copies both into its details.
 */
#include "cli/cli_records.h"

#include <nlohmann/json.hpp>

#include "profiles/profile_record.h"

namespace tqm::cli {

using Json = nlohmann::ordered_json;

// The recorder and the options are held by reference, so both must outlive this object.
ActionRecords::ActionRecords(records::Recorder& recorder, const Options& options,
                             std::function<std::string(const std::string&)> digest)
    : recorder_(recorder), options_(options), digest_(std::move(digest)) {}

std::string ActionRecords::ResultWord(int exitCode) {
  switch (exitCode) {
    case kOk: return "ok";
    case kPortFailed: return "port_failed";
    case kNoAnswer: return "no_answer";
    case kException: return "exception";
    case kDiffers: return "differs";
    case kBadValue: return "bad_value";
    case kBadReply: return "bad_reply";
    case kInterrupted: return "interrupted";
    // Codes without a word of their own keep their number: kUsage gives "exit_1", kTargetAnswers
    // "exit_8".
    default: return "exit_" + std::to_string(exitCode);
  }
}

void ActionRecords::Record(std::string_view action, int station, std::optional<std::int64_t> hardwareId,
                           int exitCode, std::string details) {
  RecordResult(action, station, hardwareId, ResultWord(exitCode), std::move(details));
}

void ActionRecords::RecordResult(std::string_view action, int station, std::optional<std::int64_t> hardwareId,
                                 std::string result, std::string details) {
  records::RecordEvent e;
  e.port = options_.port;
  e.station = station;
  e.model = options_.model != nullptr ? options_.model->name : "";
  e.hardwareId = hardwareId;
  e.action = std::string(action);
  e.result = std::move(result);
  e.details = std::move(details);
  recorder_.Record(std::move(e));
}

void ActionRecords::ProfileFile(const std::string& name, const std::string& bytes) {
  fileName_ = name;
  fileDigest_ = digest_ ? digest_(bytes) : std::string{};
}

// The settings as read, by the command line's names: what the report shows as last verified.
void ActionRecords::ReadAll(const ProfileSession& session, int station, int exitCode) {
  const auto id = session.ModuleHardwareId();
  Record(records::action::kReadAll, station, records::EventHardwareId(id), exitCode,
         SettingsReadJson(session));
}

void ActionRecords::Wrote(int station, std::optional<std::int64_t> hardwareId, int exitCode, const std::string& settingsJson) {
  // Parsed and nested, so that the record holds the settings as JSON values and not as one quoted
  // string; text that is not JSON makes parse throw.
  Record(records::action::kWrite, station, hardwareId, exitCode, Json{{"settings", Json::parse(settingsJson)}}.dump());
}

void ActionRecords::Applied(std::string_view action, int station, std::optional<std::int64_t> hardwareId, int exitCode,
                            const std::string& stationJson) {
  Json details{{"file", fileName_}, {"sha256", fileDigest_}, {"include_line_settings", options_.includeLineSettings}};
  details["outcome"] = Json::parse(stationJson);
  Record(action, station, hardwareId, exitCode, details.dump());
}

void ActionRecords::Confirmed(std::string_view action, int station, std::optional<std::int64_t> hardwareId, int exitCode) {
  Record(action, station, hardwareId, exitCode, "{}");
}

}  // namespace tqm::cli
