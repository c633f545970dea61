/*
 * Reads stored records page by page and turns them into lines, JSON objects or a report.
 * RunHistory sends out each page as it is read, while RunReport first gathers all pages, since the
 * report is built from the whole list. Store, output, files, clock and PDF making are reached
 * through HistoryHost. Failures go through Failed, which writes the message and hands back the
 * exit code for the caller to return.
 */
#include "cli/cli_history.h"

#include <nlohmann/json.hpp>

#include "live/live_csv.h"
#include "profiles/profile_record.h"
#include "records/report_html.h"
#include "texts/catalogue.h"

namespace tqm::cli {
namespace {

using Json = nlohmann::ordered_json;
// A page shorter than this ends the loops below. With exactly 1000 matching records the first page
// is full, so a second, empty one is read before the loop stops.
constexpr std::size_t kPage = 1000;

// A record's text on a terminal: control characters as \xNN, so that no stored text moves the
// cursor or rings the bell.
std::string Printable(const std::string& text) {
  std::string out;
  for (const char c : text) {
    // Without the cast, a platform with signed char would see the bytes of UTF-8 letters as
    // negative, below 0x20, and escape them.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      // Room for the backslash, the x, two hex digits and the closing null: byte 0x1B becomes
      // \x1B.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out;
}

Json EventJson(const records::RecordEvent& e) {
  // With exceptions turned off, text that is not JSON gives a discarded value instead of a throw,
  // so one odd record does not end the listing.
  Json details = Json::parse(e.details, nullptr, false);
  if (details.is_discarded()) details = e.details;  // kept as the text it is
  return Json{{"time", IsoLocalTime({e.utcMs, e.offsetMinutes})},
              {"action", e.action},
              {"result", e.result},
              {"station", e.station ? Json(*e.station) : Json(nullptr)},
              {"hardware_id", e.hardwareId ? Json(*e.hardwareId) : Json(nullptr)},
              {"model", e.model},
              {"port", e.port},
              {"operator", e.operatorName},
              {"host", e.host},
              {"tool_version", e.toolVersion},
              {"uid", e.uid},
              {"details", details}};
}

std::string EventLine(const records::RecordEvent& e) {
  // The newline is added after Printable has run; inside it, it would come out as \x0A.
  return Printable(Say(txt::kCliHistoryLine,
                       {IsoLocalTime({e.utcMs, e.offsetMinutes}), records::ActionName(e.action), records::ResultName(e.result),
                        e.station ? std::to_string(*e.station) : "-", e.hardwareId ? std::to_string(*e.hardwareId) : "-",
                        e.model, e.port, e.operatorName, e.host})) +
         "\n";
}

int Failed(HistoryHost& host, const Options& options, int code, const std::string& message) {
  // With --json the fault goes to both outputs: as an object for the script and as text on
  // standard error.
  if (options.json) host.out(Json{{"error", message}, {"exit", code}}.dump() + "\n");
  host.err("tqm4820-cli: " + message + "\n");
  return code;
}

}  // namespace

int RunHistory(const Options& options, HistoryHost& host) {
  records::RecordFilter filter;
  filter.hardwareId = options.hardwareId;
  filter.station = options.historyStation;
  if (!options.since.empty()) {
    filter.sinceUtcMs = host.localTimeToUtcMs(options.since);
    if (!filter.sinceUtcMs) return Failed(host, options, kUsage, Say(txt::kCliBadSince, {options.since}));
  }
  std::size_t shown = 0;
  for (std::size_t offset = 0;; offset += kPage) {
    const auto page = host.history.Events(filter, offset, kPage);
    // Pages already printed stay printed when a later one fails, so the exit code is what tells a
    // cut listing from a whole one.
    if (!page) return Failed(host, options, kPortFailed, host.history.Error());
    std::string text;
    for (const records::RecordEvent& e : *page) text += options.json ? EventJson(e).dump() + "\n" : EventLine(e);
    host.out(text);
    shown += page->size();
    if (page->size() < kPage) break;
  }
  // Finding nothing is no failure: the exit code stays kOk, and the note goes to standard error so
  // that standard output stays empty.
  if (shown == 0 && !options.json) host.err(Say(txt::kCliHistoryNone) + "\n");
  return kOk;
}

// options.hardwareId must be set, as it is used unchecked; ParseCommandOptions refuses a report
// without it.
int RunReport(const Options& options, HistoryHost& host) {
  const auto module = host.history.Module(*options.hardwareId);
  if (!module) {
    const std::string& why = host.history.Error();
    // An empty Error() means the store was read but has no such module; otherwise the store itself
    // failed, and its message is passed on.
    return Failed(host, options, why.empty() ? kNoAnswer : kPortFailed,
                  why.empty() ? Say(txt::kCliReportNoModule, {std::to_string(*options.hardwareId)}) : why);
  }
  records::RecordFilter filter;
  filter.hardwareId = options.hardwareId;
  std::vector<records::RecordEvent> history;
  for (std::size_t offset = 0;; offset += kPage) {
    const auto page = host.history.Events(filter, offset, kPage);
    if (!page) return Failed(host, options, kPortFailed, host.history.Error());
    history.insert(history.end(), page->begin(), page->end());
    if (page->size() < kPage) break;
  }
  const std::string html = records::ReportHtml(*module, history, {host.toolVersion, host.now(), RecordedSettingShown});
  std::string error;
  if (!options.html.empty() && !host.writeFile(options.html, html, error)) {
    return Failed(host, options, kBadValue, Say(txt::kCliCannotSave, {options.html, error}));
  }
  if (!options.pdf.empty()) {
    const auto pdf = host.pdf(html, error);
    // The test of pdf comes first so that an empty one is never dereferenced. An HTML file written
    // above stays in place when the PDF fails.
    if (!pdf || !host.writeFile(options.pdf, *pdf, error)) {
      return Failed(host, options, kBadValue, Say(txt::kCliCannotSave, {options.pdf, error}));
    }
  }
  // When both files were asked for, only the PDF's path is reported.
  const std::string& saved = options.pdf.empty() ? options.html : options.pdf;
  host.out(options.json ? Json{{"saved", saved}, {"hardware_id", *options.hardwareId}, {"records", history.size()}}.dump() + "\n"
                        : Say(txt::kCliReportSaved, {saved}) + "\n");
  return kOk;
}

}  // namespace tqm::cli
