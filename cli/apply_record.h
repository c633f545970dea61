// What each station's JSON line of `apply` says: a record of the module (its hardware identifier,
// the model it was taken for, when, and the values read from it) and what was written to it,
// verified, read back otherwise, failed and never tried, so a line's log shows which module took
// which values even when a station stopped half-way.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "profiles/profile_session.h"

namespace tqm::cli {

// A request's outcome as the JSON output words it: "ok", "no_answer", "exception", "bad_check",
// "mismatch", "interrupted", "port_closed", "not_tried".
std::string OutcomeWord(SeqOutcome outcome);

// {"hardware_id", "model", "time", "values": {name: value read}}; the values are the module
// column's (the read before the writes, then each read-back), `hardware_id` null when unread.
nlohmann::ordered_json ModuleRecord(const ProfileSession& session, const ModuleModel& model, const std::string& time);

// {"station", "result", "module", "written", "verified", "differs", "failed", "not_tried"} of
// the session's last write (its Planned() rows).
nlohmann::ordered_json StationRecord(const ProfileSession& session, std::uint8_t station, int code,
                                     const ModuleModel& model, const std::string& time);

// {"station", "result", "dry_run": true, "module", "would_write": {name: value from the file}}.
nlohmann::ordered_json DryRunRecord(const ProfileSession& session, std::uint8_t station, int code,
                                    const std::vector<std::size_t>& rows, const ModuleModel& model,
                                    const std::string& time);

}  // namespace tqm::cli
