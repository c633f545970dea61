// A module's commissioning report as an HTML page in the chosen language: its identity, the
// settings as last verified, the history of actions, the operator and a signature line. The
// window prints it to PDF (and saves it as HTML); so does the command line. Every recorded text
// is escaped: a record shows as text, whatever it holds.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "records/record_store.h"

namespace tqm::records {

// A recorded setting (its key, its value as JSON text, the record's model) as the UI shows it:
// its name and value in the chosen language ("背光", "开启"); nullopt keeps key and value as stored.
using SettingShown = std::function<std::optional<std::pair<std::string, std::string>>(
    const std::string& key, const std::string& valueJson, const std::string& model)>;

struct ReportContext {
  std::string toolVersion;
  std::string madeAt;  // local time of the report, as shown
  SettingShown settingShown;  // none: keys and values as stored
};

// `history` newest first, as IRecordHistory gives it.
std::string ReportHtml(const ModuleRecord& module, const std::vector<RecordEvent>& history, const ReportContext& context);

// The action's name in the chosen language ("读取全部参数"); an unknown kind as stored.
std::string ActionName(const std::string& action);

// The result word's name in the chosen language ("no_answer": "无应答"); an unknown word as stored.
std::string ResultName(const std::string& result);

// &, <, >, " and ' as HTML entities.
std::string HtmlEscaped(const std::string& text);

}  // namespace tqm::records
