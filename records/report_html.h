// A module's commissioning report as an HTML page in the chosen language: its identity, the
// settings as last verified, the history of actions, the operator and a signature line. The
// window prints it to PDF (and saves it as HTML); so does the command line. Every recorded text
// is escaped: a record shows as text, whatever it holds.
#pragma once

#include <string>
#include <vector>

#include "records/record_store.h"

namespace tqm::records {

struct ReportContext {
  std::string toolVersion;
  std::string madeAt;  // local time of the report, as shown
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
