// apply --dry-run: the module is read (each station of --stations in turn) and what the apply
// would write is listed; nothing is sent but reads.
#include <nlohmann/json.hpp>

#include "cli/apply_record.h"
#include "cli/cli_runner.h"
#include "cli/cli_text.h"
#include "texts/catalogue.h"

namespace tqm::cli {

void Runner::DryRun() {
  stage_ = Say(txt::kCliStageRead);
  if (options_.stations.empty()) {
    return ReadAll([this] {
      ShowDryRun(Station(), kOk, {});
      Finish(kOk);  // after a lost standard output the run has already ended: this does nothing
    });
  }
  DryRunStation(0);
}

// One station of a batch's dry run: a station that does not answer (or reports an input type of
// another model) is said and the next one read, as a batch goes on; a lost port ends it at once.
void Runner::DryRunStation(std::size_t index) {
  if (index == options_.stations.size()) return EndDryRunBatch();
  const std::uint8_t station = options_.stations[index];
  afterSession_ = [this, index, station] {
    std::vector<std::size_t> all(kProfileSettingCount);
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
    auto [code, message] = RowsFailure(all);
    if (code == kPortFailed) return Fail(kPortFailed, Say(txt::kCliReadIncomplete, {std::to_string(station), message}));
    const auto& rows = session_->Rows();
    const bool complete = std::all_of(rows.begin(), rows.end(), [](const ProfileRow& r) { return r.module.has_value(); });
    if (code == kOk && !complete) code = kNoAnswer;
    if (code == kOk) {
      if (auto fault = InputTypeFault(*rows[SettingRow(SettingKind::InputType)].module)) {
        code = kBadValue;
        message = *fault;
      }
    }
    ShowDryRun(station, code, message);
    if (finished_) return;  // standard output could not take it
    if (code == kOk) ++batchSucceeded_;
    if (batchExit_ == kOk) batchExit_ = code;
    lastStationDone_ = station;
    DryRunStation(index + 1);
  };
  if (!session_->Read(station)) return Fail(kPortFailed, session_->Status());
  sessionWaiting_ = true;
}

void Runner::EndDryRunBatch() {
  const std::size_t total = options_.stations.size();
  const nlohmann::ordered_json summary{
      {"summary", {{"stations", total}, {"succeeded", batchSucceeded_}, {"result", batchExit_}, {"dry_run", true}}}};
  host_.out(options_.json ? summary.dump() + "\n"
                          : Say(txt::kCliBatchDone, {std::to_string(total), std::to_string(batchSucceeded_)}) + "\n");
  if (batchExit_ != kOk) return FailAfterResult(batchExit_, Say(txt::kCliBatchFailed));
  Finish(kOk);
}

// What the write would do to `station`, from the module column just read: in JSON the record
// with "would_write", as text a line and the settings with the module's value and the file's.
void Runner::ShowDryRun(std::uint8_t station, int code, const std::string& message) {
  const bool batch = !options_.stations.empty();
  const std::vector<std::size_t> rows =
      code == kOk ? session_->WouldWrite(options_.includeLineSettings, batch) : std::vector<std::size_t>{};
  const std::string number = std::to_string(station);
  if (options_.json) {
    auto record = DryRunRecord(*session_, station, code, rows, *options_.model, host_.now());
    if (code != kOk) record["error"] = Say(txt::kCliReadIncomplete, {number, message});
    host_.out(record.dump() + "\n");
    return;
  }
  if (code != kOk) {
    host_.out(Say(txt::kCliReadIncomplete, {number, message}) + "\n");
    return;
  }
  std::string text = rows.empty() ? Say(txt::kCliDryRunNothing, {number}) + "\n"
                                  : Say(txt::kCliDryRunWouldWrite, {number, std::to_string(rows.size())}) + "\n";
  const Profile& profile = *session_->Values();
  for (std::size_t i : rows) {
    const SettingInfo& s = ProfileSettings()[i];
    const std::optional<std::uint16_t>& now = session_->Rows()[i].module;
    text += "  " + Row(SettingName(s), SettingKey(s),
                       (now ? SettingText(s, *now, options_.model) : "-") + " -> " +
                           SettingText(s, profile.words[i], options_.model));
  }
  host_.out(text);
}

}  // namespace tqm::cli
