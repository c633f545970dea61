// One commissioning record: an action on a module (a read of all settings, a write, a profile
// applied, a batch station, a restart ...), who did it, where and when, and how it ended. Plain
// values: the command line and the window fill them, the stores keep them as they stand.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tqm::records {

// The action kinds, as stored in the event table's `action` column. New kinds (a bus survey, an
// address assignment) add a name here; the stores keep any text.
namespace action {
inline constexpr std::string_view kReadAll = "read_all";
inline constexpr std::string_view kWrite = "write";
inline constexpr std::string_view kApply = "apply";
inline constexpr std::string_view kBatchStation = "batch_station";
inline constexpr std::string_view kSurvey = "survey";
inline constexpr std::string_view kAssignAddress = "assign_address";
inline constexpr std::string_view kRestart = "restart";
inline constexpr std::string_view kResetLine = "reset_line";
}  // namespace action

struct RecordEvent {
  // Unique across all PCs: a record sent twice (a spool resent after a lost answer) is stored once.
  std::string uid;
  std::int64_t utcMs = 0;     // when, in UTC
  int offsetMinutes = 0;      // the PC's offset from UTC at that time
  std::string toolVersion;
  std::string host;           // the PC's name
  std::string operatorName;
  std::string port;           // "COM3", "/dev/ttyUSB0", a network port's URL
  std::optional<int> station;
  std::string model;          // "TQM4820R"
  std::optional<std::int64_t> hardwareId;
  std::string action;         // one of action::
  std::string result;         // "ok", "differs", "no_answer" ... (the command line's JSON words)
  std::string details = "{}";  // JSON text: what was written, read back, the file and its digest

  bool operator==(const RecordEvent&) const = default;
};

// A module's 16-bit hardware identifier as an event keeps it; none when it was not read.
inline std::optional<std::int64_t> EventHardwareId(std::optional<std::uint16_t> id) {
  return id ? std::optional<std::int64_t>(*id) : std::nullopt;
}

// The same event with every NUL character in its text fields shown as U+2400 (␀): PostgreSQL's
// text holds no NUL, and a record must read back the same from either database.
RecordEvent WithoutNul(RecordEvent event);
std::string WithoutNul(std::string text);

// A fresh unique id: 32 hex digits from the system's random source.
std::string NewUid();

}  // namespace tqm::records
