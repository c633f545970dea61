/*
 * Builds the report page as one string from a module record and its events. ReportHtml writes the
 * identity table and the closing lines itself and inserts the finished tables of SettingsSection
 * and HistorySection between them. The history must come newest first: its front supplies the last
 * operator, its back the oldest time offset, and the first usable read in it counts as the current
 * settings. Texts are translated and filled in first and escaped last, on their way into the
 * markup.
 */
#include "records/report_html.h"

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "texts/catalogue.h"

namespace tqm::records {
namespace {

using Json = nlohmann::ordered_json;

// Takes raw text: a caller that escaped it beforehand would make "<" appear on the page as "&lt;".
std::string Cell(const std::string& text) { return "<td>" + HtmlEscaped(text) + "</td>"; }
std::string Head(const Text& text) { return "<th>" + HtmlEscaped(Say(text)) + "</th>"; }

std::string When(std::int64_t utcMs, int offsetMinutes) {
  // The local time with its offset, to the second.
  using namespace std::chrono;
  // The offset is added to the instant itself, so the calendar arithmetic below yields local clock
  // time. With utcMs 0 and an offset of 480 the result is "1970-01-01 08:00:00 +08:00".
  const sys_time<milliseconds> local{milliseconds{utcMs} + minutes{offsetMinutes}};
  // floor rounds towards the past, which keeps the time of day non-negative before 1970 too: utcMs
  // 0 with offset -90 gives 1969-12-31 and 22:30.
  const auto day = floor<days>(local);
  const year_month_day date{day};
  const hh_mm_ss<milliseconds> time{local - day};
  // The sign is printed separately, as dividing -90 directly would give -1 and -30 instead of
  // "-01:30".
  const int offset = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d %c%02d:%02d", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()), offsetMinutes < 0 ? '-' : '+', offset / 60, offset % 60);
  return text;
}

// The newest complete read of all settings: the settings as last verified on the module.
std::string SettingsSection(const std::vector<RecordEvent>& history, const SettingShown& settingShown) {
  std::string html = "<h2>" + HtmlEscaped(Say(txt::kReportSettings)) + "</h2>\n";
  // Returns at the first read that can be used; events that fail a test are passed over in favour
  // of older ones.
  for (const RecordEvent& e : history) {
    if (e.action != action::kReadAll || e.result != "ok") continue;
    // The false turns exceptions off: unreadable details come back as a discarded value and cost
    // only this event, not the whole report.
    const Json details = Json::parse(e.details, nullptr, false);
    // The order of the tests matters: on a const object, operator[] may only be used for a key
    // that exists.
    if (details.is_discarded() || !details.is_object() || !details.contains("settings") || !details["settings"].is_object()) continue;
    // Time, station and operator are those of this read, which may be older than the newest event.
    html += "<p>" + HtmlEscaped(Say(txt::kReportSettingsRead, {When(e.utcMs, e.offsetMinutes),
                                                               e.station ? std::to_string(*e.station) : "-", e.operatorName})) +
            "</p>\n<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n<tr>" + Head(txt::kReportSetting) +
            Head(txt::kReportValue) + "</tr>\n";
    // ordered_json keeps the order in which the keys were stored, and so do the rows.
    for (const auto& [key, value] : details["settings"].items()) {
      // An empty std::function would throw when called, hence the test. The value is passed as
      // JSON text, so a string arrives with its quotes.
      const auto shown = settingShown ? settingShown(key, value.dump(), e.model) : std::nullopt;
      // Without a display form the key stays as stored; a string value loses its JSON quotes,
      // while numbers, booleans and nested values appear as JSON text.
      html += "<tr>" + (shown ? Cell(shown->first) + Cell(shown->second)
                              : Cell(key) + Cell(value.is_string() ? value.get<std::string>() : value.dump())) +
              "</tr>\n";
    }
    return html + "</table>\n";
  }
  return html + "<p>" + HtmlEscaped(Say(txt::kReportNoSettings)) + "</p>\n";
}

// An empty history gives a table with only its heading row.
std::string HistorySection(const std::vector<RecordEvent>& history) {
  std::string html = "<h2>" + HtmlEscaped(Say(txt::kReportHistory)) + "</h2>\n"
                     "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n<tr>" +
                     Head(txt::kReportTime) + Head(txt::kReportAction) + Head(txt::kReportResult) +
                     Head(txt::kReportStation) + Head(txt::kReportPort) + Head(txt::kReportOperator) +
                     Head(txt::kReportHost) + Head(txt::kReportVersion) + "</tr>\n";
  for (const RecordEvent& e : history) {
    // The cells must stay in the order of the headings above. Each time is shown with the offset
    // recorded in its own event, so rows may differ in offset.
    html += "<tr>" + Cell(When(e.utcMs, e.offsetMinutes)) + Cell(ActionName(e.action)) + Cell(ResultName(e.result)) +
            Cell(e.station ? std::to_string(*e.station) : "-") + Cell(e.port) + Cell(e.operatorName) + Cell(e.host) +
            Cell(e.toolVersion) + "</tr>\n";
  }
  return html + "</table>\n";
}

}  // namespace

// Works in one pass over the input, so the '&' of an entity just written is not escaped again:
// "a<b" becomes "a&lt;b". The bytes of multi-byte UTF-8 characters match no case and pass
// unchanged.
std::string HtmlEscaped(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string ActionName(const std::string& action) {
  // The parameter `action` does not hide the `action` before "::", because such a name is looked
  // up only among namespaces and types.
  const std::pair<std::string_view, const Text*> names[] = {
      {action::kReadAll, &txt::kActionReadAll},     {action::kWrite, &txt::kActionWrite},
      {action::kApply, &txt::kActionApply},         {action::kBatchStation, &txt::kActionBatchStation},
      {action::kSurvey, &txt::kActionSurvey},       {action::kAssignAddress, &txt::kActionAssignAddress},
      {action::kRestart, &txt::kActionRestart},     {action::kResetLine, &txt::kActionResetLine}};
  for (const auto& [key, text] : names) {
    if (action == key) return Say(*text);
  }
  return action;
}

// Translates for display only; the stored word stays the one to compare with, as SettingsSection
// does with "ok".
std::string ResultName(const std::string& result) {
  const std::pair<std::string_view, const Text*> names[] = {
      {"ok", &txt::kResultOk},
      {"differs", &txt::kResultDiffers},
      {"no_answer", &txt::kResultNoAnswer},
      {"exception", &txt::kResultException},
      {"bad_value", &txt::kResultBadValue},
      {"bad_reply", &txt::kResultBadReply},
      {"port_failed", &txt::kResultPortFailed},
      {"interrupted", &txt::kResultInterrupted},
      {"slow", &txt::kResultSlow},
      {"conflict", &txt::kResultConflict},
      {"failed", &txt::kResultFailed}};
  for (const auto& [word, text] : names) {
    if (result == word) return Say(*text);
  }
  return result;
}

std::string ReportHtml(const ModuleRecord& module, const std::vector<RecordEvent>& history, const ReportContext& context) {
  const std::string title = Say(txt::kReportTitle);
  // front() is undefined on an empty history, so a module without events gets an empty operator.
  const std::string lastOperator = history.empty() ? std::string{} : history.front().operatorName;
  std::string html = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + HtmlEscaped(title) +
                     "</title></head><body>\n<h1>" + HtmlEscaped(title) + "</h1>\n<h2>" +
                     HtmlEscaped(Say(txt::kReportModule)) + "</h2>\n<table cellpadding=\"3\">\n";
  // First seen takes the offset of the oldest event and last seen that of the newest; without
  // events both are shown in UTC, as "+00:00".
  const std::pair<const Text*, std::string> identity[] = {
      {&txt::kReportHardwareId, std::to_string(module.hardwareId)},
      {&txt::kReportModel, module.model},
      {&txt::kReportFirstSeen, When(module.firstSeenUtcMs, history.empty() ? 0 : history.back().offsetMinutes)},
      {&txt::kReportLastSeen, When(module.lastSeenUtcMs, history.empty() ? 0 : history.front().offsetMinutes)}};
  for (const auto& [caption, value] : identity) html += "<tr><th align=\"left\">" + HtmlEscaped(Say(*caption)) + "</th>" + Cell(value) + "</tr>\n";
  // Both sections return finished markup and must not be escaped here.
  html += "</table>\n" + SettingsSection(history, context.settingShown) + HistorySection(history);
  // Escaping follows Say, so it also covers the operator, version and time filled into the
  // sentences.
  html += "<p>" + HtmlEscaped(Say(txt::kReportOperatorLine, {lastOperator})) + "</p>\n<p>" +
          HtmlEscaped(Say(txt::kReportSignatureLine)) + "</p>\n<p><small>" +
          HtmlEscaped(Say(txt::kReportMadeBy, {context.toolVersion, context.madeAt})) + "</small></p>\n</body></html>\n";
  return html;
}

}  // namespace tqm::records
