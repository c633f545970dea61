// What a commissioning record keeps of a profile session's work, as JSON text: the settings read
// (by the command line's names, the values as the profile file writes them), and the state of
// each setting a write planned.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "profiles/profile_session.h"

namespace tqm {

// {"settings": {"station": 1, "ch1.offset": -12.5, ...}, "module_temperature": 31.2}
std::string SettingsReadJson(const ProfileSession& session);
// A failed request's result word in a record, as the command line words its exit code there:
// "no_answer", "exception" (the module refused), "bad_reply", "interrupted" (stopped),
// "port_failed"; "ok" for an answer.
std::string RecordResultWord(SeqOutcome outcome);
// A recorded setting ("backlight", "true", "TQM4820K") as the window's row shows it, in the chosen
// language: ("背光", "开启"); nullopt for a key, value or model that no setting of a model has.
std::optional<std::pair<std::string, std::string>> RecordedSettingShown(const std::string& key, const std::string& valueJson,
                                                                        const std::string& model);
// {"file": "p.json", "sha256": "...", "settings": {"ch1.offset": {"state": "已验证", "verified": true}, ...}}
// with the state of each row the write planned.
std::string ApplyDetailsJson(const ProfileSession& session, const std::string& file, const std::string& sha256);

}  // namespace tqm
