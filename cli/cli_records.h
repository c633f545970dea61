// The command line's commissioning records: the runner calls one of these at the end of each
// action on a module (a read of all settings, a write, a profile applied, a batch station, a
// restart or a communication reset), and this fills the event (port, station, model, hardware
// identifier, the result and its details) and hands it to the recorder. The recorder sends it on
// without waiting; the work on the module goes on whatever the database does.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "cli/cli_options.h"
#include "records/recorder.h"

namespace tqm {
class ProfileSession;
}

namespace tqm::cli {

class ActionRecords {
 public:
  // `digest`: the SHA-256 of a file's bytes, as 64 hex digits.
  ActionRecords(records::Recorder& recorder, const Options& options, std::function<std::string(const std::string&)> digest);

  // The profile file being applied: its name and digest go into the apply and batch records.
  void ProfileFile(const std::string& name, const std::string& bytes);
  // `session` holds what was read; `exitCode` how the read ended.
  void ReadAll(const ProfileSession& session, int station, int exitCode);
  // `details`: the JSON object the command printed (with --json) for the action.
  void Wrote(int station, std::optional<std::int64_t> hardwareId, int exitCode, const std::string& settingsJson);
  void Applied(std::string_view action, int station, std::optional<std::int64_t> hardwareId, int exitCode,
               const std::string& stationJson);
  void Confirmed(std::string_view action, int station, std::optional<std::int64_t> hardwareId, int exitCode);

  // Any other action (a bus survey's station, an address assigned: records::action::kSurvey,
  // kAssignAddress): `details` is a JSON object's text.
  void Record(std::string_view action, int station, std::optional<std::int64_t> hardwareId, int exitCode,
              std::string details);
  // The same with the result word given (a survey's station: ok, slow, conflict, exception).
  void RecordResult(std::string_view action, int station, std::optional<std::int64_t> hardwareId, std::string result,
                    std::string details);

  // The exit code's word in the event's result column ("ok", "differs", "no_answer" ...).
  static std::string ResultWord(int exitCode);

 private:
  records::Recorder& recorder_;
  const Options& options_;
  std::function<std::string(const std::string&)> digest_;
  std::string fileName_;
  std::string fileDigest_;
};

}  // namespace tqm::cli
