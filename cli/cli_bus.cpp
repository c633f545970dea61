/*
 * Runs one bus command, a survey, an address assignment or a watch over several stations, and
 * turns its worker's events into output, records and an exit code. Start makes the one worker the
 * command needs, subscribes to it and only then starts it, so that no early event is lost. Results
 * go to host_.out, progress and status to host_.err. The command ends through finish_ or fail_,
 * but after Interrupt the end handlers report nothing.
 */
#include "cli/cli_bus.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "cli/cli_records.h"
#include "cli/cli_text.h"
#include "cli/cli_view.h"
#include "console/list_entries.h"
#include "live/live_csv.h"
#include "survey/station_list.h"
#include "survey/survey_export.h"
#include "texts/catalogue.h"

namespace tqm::cli {
namespace {

using Json = nlohmann::ordered_json;

// A word that was not read shows as "-", so a row keeps its number of cells.
std::string Cell(const std::optional<std::uint16_t>& word, std::string (*text)(std::uint16_t)) {
  return word ? text(*word) : "-";
}

std::string TemperatureCell(const std::optional<std::int16_t>& tenths) { return tenths ? TemperatureText(*tenths) : "-"; }

// The survey table's columns, as wide as their heading or the widest value they can hold, so that
// rows printed as they are found line up without waiting for the last one.
std::vector<std::string> SurveyColumnNames() {
  std::vector<std::string> names;
  const std::string heading = Say(txt::kCliSurveyColumns);
  // Splits at tabs; min turns "not found" into the end of the text. "a\tb" gives "a" from 0 and
  // "b" from 2, then at is 4, past the size 3, and the loop ends. Because of <=, a trailing tab
  // still yields an empty last name.
  for (std::size_t at = 0; at <= heading.size();) {
    const std::size_t tab = std::min(heading.find('\t', at), heading.size());
    names.push_back(heading.substr(at, tab - at));
    at = tab + 1;
  }
  return names;
}

std::size_t WidestInputTypeName() {
  // Starts at 1, the width of the "-" shown for an unread type.
  std::size_t widest = 1;
  for (std::uint16_t code = 0; code <= 0xFF; ++code) widest = std::max(widest, DisplayWidth(InputTypeName(code)));
  return widest;
}

std::vector<std::size_t> SurveyColumnWidths(const std::vector<std::string>& names) {
  constexpr std::size_t kTemperature = 7;  // "-3276.8"
  // The first seven widths follow the order of PrintRow's first seven cells; resize gives the
  // later columns the temperature width. The longest temperature is the int16 minimum, -32768
  // tenths. A heading 4 wide over a temperature gets max(4, 7) + 2 = 9, the 2 being the gap
  // between columns.
  std::vector<std::size_t> values = {3, 5, 6, 4, 3, WidestInputTypeName(), kTemperature};
  values.resize(names.size(), kTemperature);
  std::vector<std::size_t> widths;
  for (std::size_t i = 0; i < names.size(); ++i) widths.push_back(std::max(DisplayWidth(names[i]), values[i]) + 2);
  return widths;
}

// The cells in their columns; the last, the state, as long as it is.
std::string SurveyTableLine(const std::vector<std::string>& cells) {
  const std::vector<std::size_t> widths = SurveyColumnWidths(SurveyColumnNames());  // in the language chosen
  std::string line;
  // Needs at least one cell, since the last is taken with back().
  for (std::size_t i = 0; i + 1 < cells.size(); ++i) line += Padded(cells[i], i < widths.size() ? widths[i] : 1);
  return line + cells.back();
}

// Cuts to tenths without rounding: 12345 ms gives "12.3" and 999 ms "0.9". The text must stay a
// valid JSON number, as SurveyEnded parses it.
std::string Seconds(std::uint32_t ms) { return std::to_string(ms / 1000) + "." + std::to_string(ms % 1000 / 100); }

}  // namespace

bool IsBusCommand(const Options& options) {
  // Live counts only with a station list; Start relies on this, taking whatever is not Survey or
  // Assign as a watch.
  return options.command == Command::Survey || options.command == Command::Assign ||
         (options.command == Command::Live && !options.bus.stations.empty());
}

BusCommand::BusCommand(Host& host, const Options& options, ConsoleCore& core, CliView& view,
                       std::function<void(int)> finish, std::function<void(int, const std::string&)> fail)
    : host_(host), options_(options), core_(core), view_(view), finish_(std::move(finish)), fail_(std::move(fail)) {}

// The handlers capture this, so they are dropped before any member is destroyed.
BusCommand::~BusCommand() { subscriptions_.clear(); }

void BusCommand::Start() {
  if (options_.command == Command::Survey) return Survey();
  if (options_.command == Command::Assign) return Assign();
  Watch();
}

std::string BusCommand::Stage() const {
  // The worker that exists decides the text.
  if (survey_) return Say(txt::kCliStageSurvey, {std::to_string(survey_->Done()), std::to_string(survey_->Total())});
  if (assigner_) return Say(txt::kCliStageAssign, {std::to_string(assigner_->Assigned().size())});
  return Say(txt::kCliStageLive);
}

void BusCommand::Interrupt() {
  // Set before the Stop calls, so that an Ended they raise finds it and does not report a second
  // ending.
  interrupted_ = true;
  if (survey_) survey_->Stop();
  if (assigner_) assigner_->Stop();
  if (watch_) watch_->Stop();
}

// ---- survey ----------------------------------------------------------------------------------

// The port panel's rate, then the port opened again at it, as the scanner's attempts do.
bool BusCommand::SwitchRate(std::int32_t rate) {
  // The rate is changed while the port is closed, so that the open uses it; false means the port
  // did not open again.
  core_.CloseClicked();
  view_.SetText(Control::Combt, std::to_string(rate));
  core_.OpenClicked();
  return core_.Comm().PortOpen();
}

void BusCommand::Survey() {
  survey_ = std::make_unique<BusSurvey>(core_, host_.runtime, [this](std::int32_t rate) { return SwitchRate(rate); });
  SurveyPlan plan;
  plan.stations = options_.bus.stations;
  plan.windowMs = options_.bus.windowMs.value_or(RequestSequencer::kDefaultProbeWindowMs);
  if (options_.bus.allRates) {
    plan.rates = ScanRates();
  }
  subscriptions_.push_back(survey_->RowAdded.Subscribe([this](std::size_t i) {
    PrintRow(survey_->Rows()[i]);
    RecordRow(survey_->Rows()[i]);
  }));
  subscriptions_.push_back(survey_->Progressed.Subscribe([this] {
    // Rewrites one terminal line: \r returns to its start without a new line, and the two spaces
    // cover the tail of a slightly longer text.
    if (host_.progress) {
      host_.err("\r" + Stage() + Say(txt::kCliSurveyLeft, {Seconds(survey_->RemainingMs())}) + "  ");
    }
  }));
  subscriptions_.push_back(survey_->Ended.Subscribe([this](SurveyEnd end) { SurveyEnded(end); }));
  // Printed before Start so that it stands above the first row.
  if (!options_.json) {
    host_.out(SurveyTableLine(SurveyColumnNames()) + "\n");
  }
  if (!survey_->Start(plan)) fail_(kPortFailed, survey_->Refusal());
}

void BusCommand::PrintRow(const SurveyRow& row) {
  // Clears the progress line, which has no newline of its own, so that the row does not run into
  // it.
  if (host_.progress) host_.err("\r\033[K");
  if (options_.json) {
    host_.out(SurveyRowJson(row) + "\n");
    return;
  }
  // The cells must keep the order of the heading and of SurveyColumnWidths, with the state last,
  // where its length does not matter.
  std::vector<std::string> cells = {std::to_string(row.station),
                                    row.hardwareId ? std::to_string(*row.hardwareId) : "-",
                                    Cell(row.rateIndex, RateText),
                                    Cell(row.parity, ParityText),
                                    Cell(row.stopBits, StopBitsText),
                                    Cell(row.inputType, InputTypeName),
                                    TemperatureCell(row.moduleTemperature)};
  for (const auto& c : row.channels) cells.push_back(TemperatureCell(c));
  std::string state = SurveyStateText(row);
  // The bytes seen go with a conflict, since the state alone does not show what arrived.
  if (row.state == SurveyState::Conflict) state += " (" + GetHEXString(row.seen) + ")";
  cells.push_back(std::move(state));
  host_.out(SurveyTableLine(cells) + "\n");
}

void BusCommand::RecordRow(const SurveyRow& row) {
  if (host_.records == nullptr) return;
  host_.records->RecordResult(records::action::kSurvey, row.station,
                              records::EventHardwareId(row.hardwareId),
                              SurveyStateWord(row.state), SurveyRecordJson(row));
}

void BusCommand::SurveyEnded(SurveyEnd end) {
  if (interrupted_) return;
  if (host_.progress) host_.err("\r\033[K");
  // Rows already printed and recorded stay; only the summary is left out.
  if (end == SurveyEnd::PortClosed) return fail_(kPortFailed, Say(txt::kCliSurveyPortGone, {std::to_string(survey_->Done())}));
  const auto& rows = survey_->Rows();
  // Flagged rows are also counted in found: five rows with two not Ok give found 5, flagged 2.
  const auto flagged = std::count_if(rows.begin(), rows.end(), [](const SurveyRow& r) { return r.state != SurveyState::Ok; });
  const std::uint32_t ms = survey_->ElapsedMs();
  if (options_.json) {
    // Parsing the seconds makes them a JSON number instead of a string.
    host_.out(Json{{"summary", {{"tried", survey_->Done()}, {"found", rows.size()}, {"flagged", flagged},
                                {"seconds", Json::parse(Seconds(ms))}}}}.dump() + "\n");
  } else {
    host_.out(Say(txt::kCliSurveySummary, {std::to_string(survey_->Done()), std::to_string(rows.size()),
                                           std::to_string(flagged), Seconds(ms)}) + "\n");
  }
  // Flagged rows do not fail the command; only a survey without rows does.
  finish_(rows.empty() ? kNoAnswer : kOk);
}

// ---- assign ----------------------------------------------------------------------------------

void BusCommand::Assign() {
  assigner_ = std::make_unique<AddressAssigner>(core_, host_.runtime);
  // Status goes to err, leaving out to the JSON lines, which are printed here whether or not JSON
  // was asked for.
  subscriptions_.push_back(assigner_->StatusChanged.Subscribe([this](const std::string& text) {
    host_.err(text + "\n");
  }));
  subscriptions_.push_back(assigner_->ModuleAssigned.Subscribe([this](const AssignedModule& m) {
    host_.out(Json{{"hardware_id", m.hardwareId}, {"station", m.station}, {"time", host_.now()}}.dump() + "\n");
    if (host_.records) {
      host_.records->Record(records::action::kAssignAddress, m.station, m.hardwareId, kOk,
                            AssignRecordJson(assigner_->Plan().at, m.ms));
    }
  }));
  subscriptions_.push_back(assigner_->Ended.Subscribe([this](AssignEnd end) { AssignEnded(end); }));
  AssignPlan plan;
  // The options must already fit a byte: the cast keeps only the low eight bits, so 300 would
  // become 44.
  plan.first = static_cast<std::uint8_t>(options_.bus.from);
  plan.count = options_.bus.count;
  plan.at = static_cast<std::uint8_t>(options_.bus.at);
  if (!assigner_->Start(plan)) fail_(kPortFailed, assigner_->Refusal());
}

void BusCommand::AssignEnded(AssignEnd end) {
  if (interrupted_) return;
  switch (end) {
    case AssignEnd::Completed: return finish_(kOk);
    case AssignEnd::LostAfterWrite:
      // The one failing end that is recorded: it names the target station and has nullopt where an
      // assigned module has its ms.
      if (host_.records) {
        const auto id = assigner_->LostHardwareId();
        host_.records->Record(records::action::kAssignAddress, assigner_->Target(),
                              records::EventHardwareId(id), kNoAnswer,
                              AssignRecordJson(assigner_->Plan().at, std::nullopt));
      }
      return fail_(kNoAnswer, assigner_->Status());
    case AssignEnd::TargetAnswers: return fail_(kTargetAnswers, assigner_->Status());
    case AssignEnd::NoStationLeft: return fail_(kUsage, Say(txt::kCliAssignNoStationLeft));
    case AssignEnd::PortClosed: return fail_(kPortFailed, Say(txt::kCliPortGone));
    // Only Interrupt stops the assigner here, so there is nothing to report.
    case AssignEnd::Stopped: return;
  }
}

// ---- live --stations -------------------------------------------------------------------------

void BusCommand::Watch() {
  watch_ = std::make_unique<BusWatch>(core_, host_.runtime, host_.wallClock);
  subscriptions_.push_back(watch_->Sampled.Subscribe([this](std::size_t i) { PrintSample(i); }));
  subscriptions_.push_back(watch_->CycleDone.Subscribe([this](std::uint32_t ms) {
    if (host_.progress) host_.err(Say(txt::kCliWatchCycle, {std::to_string(ms)}) + "\n");
    // The count is of whole cycles, not of printed samples; without one the watch runs until it is
    // interrupted or the port closes.
    if (options_.count && watch_->Cycles() >= *options_.count) {
      watch_->Stop();
      finish_(kOk);
    }
  }));
  subscriptions_.push_back(watch_->Ended.Subscribe([this](WatchEnd end) {
    // Other ends are ignored, so the Stop after the last cycle does not add a failure to finish_.
    if (!interrupted_ && end == WatchEnd::PortClosed) fail_(kPortFailed, Say(txt::kCliPortGone));
  }));
  if (!options_.json) host_.out(WatchCsvHeader());
  if (!watch_->Start(options_.bus.stations)) fail_(kPortFailed, watch_->Refusal());
}

void BusCommand::PrintSample(std::size_t index) {
  const WatchedStation& w = watch_->Stations()[index];
  if (!options_.json) {
    host_.out(WatchCsvRecord(w.station, w.last));
    return;
  }
  Json channels = Json::array();
  for (int c = 0; c < kLiveChannels; ++c) {
    // A channel without a value becomes null, so the array keeps kLiveChannels entries and a
    // position always means the same channel.
    channels.push_back(w.last.HasValue(c) ? Json::parse(FormatGeneral(w.last.channels[static_cast<std::size_t>(c)]))
                                          : Json(nullptr));
  }
  host_.out(Json{{"station", w.station}, {"time", IsoLocalTime(w.last.time)}, {"answered", w.last.answered},
                 {"channels", channels}, {"last_seen", w.lastSeen ? Json(IsoLocalTime(*w.lastSeen)) : Json(nullptr)}}
                .dump() + "\n");
}

}  // namespace tqm::cli
