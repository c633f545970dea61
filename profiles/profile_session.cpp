// Read, write with verification and batch over the sequencer, and the rows' states.
#include "profiles/profile_session.h"

#include <set>
#include <string_view>
#include <variant>

#include "codec/numbers.h"
#include "console/field_numbers.h"
#include "protocol/registers.h"
#include "texts/catalogue.h"

namespace tqm {
namespace {

const std::size_t kInputTypeRow = SettingRow(SettingKind::InputType);
const std::size_t kStationRow = SettingRow(SettingKind::Station);

std::string Names(const std::vector<std::string>& names) {
  std::string text;
  for (const auto& n : names) text += (text.empty() ? "" : ", ") + n;
  return text;
}

std::string EndNote(SeqEnd end) {
  switch (end) {
    case SeqEnd::Completed: return {};
    case SeqEnd::Cancelled: return Say(txt::kProfileEndCancelled);
    case SeqEnd::Silence: return Say(txt::kProfileEndSilence);
    case SeqEnd::PortClosed: return Say(txt::kProfileEndPortClosed);
  }
  return {};
}

}  // namespace

ProfileSession::ProfileSession(RequestSequencer& sequencer, Hooks hooks)
    : sequencer_(sequencer), hooks_(std::move(hooks)) {
  doneSubscription_ = sequencer_.RequestDone.Subscribe(
      [this](std::size_t index, const SeqResult& result) { OnRequestDone(index, result); });
  endSubscription_ = sequencer_.Ended.Subscribe([this](SeqEnd end) { OnEnded(end); });
  heldSubscription_ = sequencer_.HeldChanged.Subscribe([this](bool) { Notify(); });
}

ProfileSession::~ProfileSession() {
  heldSubscription_.Reset();
  if (Busy()) sequencer_.Cancel();  // nothing of ours goes on once we are gone
  sequencer_.Release(holder_);
}

std::string ProfileSession::Blocked() const {
  const std::string other = sequencer_.HeldByOther(holder_);
  return other.empty() ? other : Say(txt::kProfileStopOtherFirst, {other});
}

std::optional<std::uint8_t> ProfileSession::ParseStation(const std::string& text) {
  const std::optional<double> number = ParseFieldNumber(text);
  // The range first: a cast of a number far outside int would be undefined.
  if (!number || *number < 1 || *number > 254 || *number != static_cast<int>(*number)) return std::nullopt;
  return static_cast<std::uint8_t>(*number);
}

std::optional<std::vector<std::uint8_t>> ProfileSession::ParseStations(const std::string& text) {
  std::string list = text;
  for (std::size_t at = list.find("，"); at != std::string::npos; at = list.find("，")) {
    list.replace(at, std::string_view("，").size(), ",");  // a comma typed with a Chinese input method
  }
  std::vector<std::uint8_t> stations;
  std::set<int> seen;
  std::string_view rest = list;
  while (true) {
    const std::size_t comma = rest.find(',');
    const std::string_view item = rest.substr(0, comma);
    const std::size_t dash = item.find('-');
    const auto first = ParseBlankedWholeNumber(item.substr(0, dash));
    const auto last = dash == std::string_view::npos ? first : ParseBlankedWholeNumber(item.substr(dash + 1));
    if (!first || !last || *first < 1 || *last > 254 || *first > *last) return std::nullopt;
    for (int s = *first; s <= *last; ++s) {
      if (seen.insert(s).second) stations.push_back(static_cast<std::uint8_t>(s));
    }
    if (comma == std::string_view::npos) return stations;
    rest.remove_prefix(comma + 1);
  }
}

bool ProfileSession::Begin(Job job, std::vector<SeqRequest> requests) {
  // Its requests end when their reply is whole: a read of every setting takes about the line's
  // own time instead of the reply path's 450 ms a request.
  // The job is ours before the list starts: a first request whose write finds the device gone
  // ends the list inside Start, and that end must reach this job.
  job_ = job;
  if (!sequencer_.Hold(holder_) || !sequencer_.Start(std::move(requests), &holder_, SeqPath::WholeReply)) {
    job_ = Job::None;
    const std::string blocked = Blocked();
    status_ = !blocked.empty()        ? blocked
              : sequencer_.Busy()     ? Say(txt::kProfileBusy)
                                      : Say(txt::kProfileOpenPortFirst);
    sequencer_.Release(holder_);  // a batch's later station that cannot start ends the batch
    Notify();
    return false;
  }
  return true;
}

// The job is over, whatever its end: the module is free for the other windows again.
void ProfileSession::EndJob() {
  job_ = Job::None;
  sequencer_.Release(holder_);
}

bool ProfileSession::Read(std::uint8_t station) {
  if (Busy()) return false;
  std::vector<SeqRequest> requests;
  for (const SettingInfo& s : ProfileSettings()) requests.push_back(SeqRequest::Read(station, s.address));
  requests.push_back(SeqRequest::Read(station, reg::kHardwareId));
  requests.push_back(SeqRequest::Read(station, reg::kModuleTemperature));
  station_ = station;
  stopped_ = false;
  summary_.clear();
  progressDone_ = 0;
  progressTotal_ = requests.size();
  for (ProfileRow& row : rows_) {
    row = {};
    row.SetStep(RowStep::Reading, Say(txt::kProfileReading));
  }
  hardwareId_.reset();
  moduleTemperature_.reset();
  readStation_.reset();
  moduleStation_ = station;
  status_ = Say(txt::kProfileReadingStation, {std::to_string(station)});
  if (!Begin(Job::Read, std::move(requests))) {
    for (ProfileRow& row : rows_) row.ClearState();
    return false;
  }
  readAt_ = hooks_.now ? hooks_.now() : std::string{};
  Notify();
  return true;
}

// The module column holds one station's values: another station's read-backs start it afresh,
// so it never mixes two modules.
void ProfileSession::ShowModuleOf(std::uint8_t station) {
  if (moduleStation_ == station) return;
  for (ProfileRow& row : rows_) row.module.reset();
  hardwareId_.reset();
  moduleTemperature_.reset();
  moduleStation_ = station;
}

const ModuleModel* ProfileSession::ChosenModel() const { return hooks_.model ? hooks_.model() : nullptr; }

bool ProfileSession::ModelMatches() const {
  const ModuleModel* chosen = ChosenModel();
  return chosen != nullptr && profile_ && profile_->model == chosen->name;
}

ProfileSession::Skip ProfileSession::SkipOf(std::size_t i, bool includeCommunication, bool batch) const {
  const SettingInfo& s = ProfileSettings()[i];
  if (s.communication() && (!includeCommunication || (batch && i == kStationRow))) {
    return includeCommunication ? Skip::KeepsStation : Skip::Communication;
  }
  if (i == kInputTypeRow && !ModelMatches()) return Skip::ModelDiffers;
  const bool knowsModule = !batch && readStation_ == station_;
  const ProfileRow& row = rows_[i];
  if (knowsModule && row.module && SameSetting(s, *row.module, profile_->words[i])) return Skip::Same;
  return Skip::None;
}

// Settings to write in request order: the others in table order, then the communication
// settings when asked for. A batch keeps each module's own station address.
std::vector<std::size_t> ProfileSession::WouldWrite(bool includeCommunication, bool batch) const {
  std::vector<std::size_t> plan;
  std::vector<std::size_t> communication;
  if (!profile_) return plan;
  for (std::size_t i = 0; i < kProfileSettingCount; ++i) {
    if (SkipOf(i, includeCommunication, batch) != Skip::None) continue;
    (ProfileSettings()[i].communication() ? communication : plan).push_back(i);
  }
  plan.insert(plan.end(), communication.begin(), communication.end());
  return plan;
}

std::vector<std::size_t> ProfileSession::Plan(bool includeCommunication, bool batch) {
  for (std::size_t i = 0; i < kProfileSettingCount; ++i) {
    ProfileRow& row = rows_[i];
    row.ClearState();
    switch (SkipOf(i, includeCommunication, batch)) {
      case Skip::Communication: break;
      case Skip::KeepsStation: row.SetState(Say(txt::kProfileBatchKeepsStation)); break;
      case Skip::ModelDiffers: {
        const ModuleModel* chosen = ChosenModel();
        row.SetState(Say(txt::kProfileModelDiffers,
                         {profile_->model, chosen != nullptr ? chosen->name : Say(txt::kProfileNoModel)}),
                     RowMark::Failed);
        break;
      }
      case Skip::Same: row.SetState(Say(txt::kProfileSame)); break;
      case Skip::None: row.SetStep(RowStep::Pending, Say(txt::kProfilePending)); break;
    }
  }
  return WouldWrite(includeCommunication, batch);
}

bool ProfileSession::Write(std::uint8_t station, bool includeCommunication) {
  if (Busy()) return false;
  if (!profile_) {
    status_ = Say(txt::kProfileNothingToWrite);
    Notify();
    return false;
  }
  station_ = station;
  includeCommunication_ = includeCommunication;
  stations_.clear();
  summary_.clear();
  stopped_ = false;
  progressBase_ = 0;
  progressDone_ = 0;
  return StartStationWrite();
}

bool ProfileSession::Batch(std::vector<std::uint8_t> stations, bool includeCommunication) {
  if (Busy() || stations.empty()) return false;
  if (!profile_) {
    status_ = Say(txt::kProfileNothingToWrite);
    Notify();
    return false;
  }
  stations_ = std::move(stations);
  stationIndex_ = 0;
  station_ = stations_[0];
  includeCommunication_ = includeCommunication;
  summary_.clear();
  stopped_ = false;
  progressBase_ = 0;
  progressDone_ = 0;
  readStation_.reset();
  return StartStationWrite();
}

bool ProfileSession::StartStationWrite() {
  const bool batch = !stations_.empty();
  plan_ = Plan(includeCommunication_, batch);
  ShowModuleOf(station_);
  const std::size_t leading = batch ? BatchLeadingReads() : 0;
  stationRefusal_.reset();
  if (!batch) progressTotal_ = 2 * plan_.size();
  if (batch && stationIndex_ == 0) progressTotal_ = (leading + 2 * plan_.size()) * stations_.size();
  if (plan_.empty()) {
    status_ = Say(txt::kProfileNoDifference);
    Notify();
    return true;
  }
  std::vector<SeqRequest> requests;
  if (batch && batchReadsHardwareId_) requests.push_back(SeqRequest::Read(station_, reg::kHardwareId));
  if (batch && inputTypeCheck_) requests.push_back(SeqRequest::Read(station_, reg::kInputType));
  for (std::size_t i : plan_) {
    requests.push_back(SeqRequest::Write(station_, ProfileSettings()[i].address, profile_->words[i]));
  }
  for (std::size_t i : plan_) requests.push_back(SeqRequest::Read(station_, ProfileSettings()[i].address));
  status_ = Say(txt::kProfileWritingStation, {std::to_string(station_)});
  if (!Begin(batch ? Job::Batch : Job::Write, std::move(requests))) {
    for (std::size_t i : plan_) rows_[i].ClearState();
    return false;
  }
  Notify();
  return true;
}

// A reply already arriving is taken first, so a write the module acknowledged is counted as such.
void ProfileSession::Stop() {
  stopped_ = true;
  sequencer_.CancelAfterArrivingReply();
}

void ProfileSession::OnRequestDone(std::size_t index, const SeqResult& result) {
  if (job_ == Job::None) return;  // another user's list
  ++progressDone_;
  if (job_ == Job::Read) {
    OnReadDone(index, result);
  } else {
    OnWriteDone(index, result);
  }
  Notify();
}

void ProfileSession::OnReadDone(std::size_t index, const SeqResult& result) {
  const bool value = result.outcome == SeqOutcome::Value;
  if (index < rows_.size()) {
    rows_[index].module = value ? std::optional<std::uint16_t>(result.words[0]) : std::nullopt;
    if (value) {
      rows_[index].SetStep(RowStep::None, Say(txt::kProfileRead));
    } else {
      // A read the user stopped did not fail.
      rows_[index].SetStep(RowStep::None, OutcomeText(result),
                           result.outcome == SeqOutcome::Cancelled ? RowMark::Plain : RowMark::Failed);
      rows_[index].fault = result.outcome;
    }
  } else if (value && index == rows_.size()) {
    hardwareId_ = result.words[0];
  } else if (value) {
    const std::int16_t tenths = result.Signed();
    if (tenths != reg::kSensorFault) moduleTemperature_ = tenths;
  }
}

// The batch station's reads before its writes: the hardware identifier, then the input type,
// whose check may end the station's list before its first write is sent.
void ProfileSession::OnLeadingRead(std::size_t index, const SeqResult& result) {
  if (result.outcome != SeqOutcome::Value) return;  // the station's writes go on: their answers tell
  if (batchReadsHardwareId_ && index == 0) {
    hardwareId_ = result.words[0];
    return;
  }
  rows_[kInputTypeRow].module = result.words[0];
  stationRefusal_ = inputTypeCheck_(result.words[0]);
  if (stationRefusal_) sequencer_.Cancel();
}

void ProfileSession::OnWriteDone(std::size_t index, const SeqResult& result) {
  const bool value = result.outcome == SeqOutcome::Value;
  if (const std::size_t leading = LeadingReads(); leading != 0) {
    if (index < leading) return OnLeadingRead(index, result);
    index -= leading;
  }
  if (index < plan_.size()) {
    // Stopped (or the port closed) before an answer came: sent, but neither done nor refused.
    const bool unanswered = result.outcome == SeqOutcome::Cancelled || result.outcome == SeqOutcome::PortClosed;
    ProfileRow& row = rows_[plan_[index]];
    if (value) {
      row.SetStep(RowStep::Acknowledged, Say(txt::kProfileWritten));
    } else if (unanswered) {
      row.SetStep(RowStep::Unanswered, Say(txt::kProfileSentUnanswered, {OutcomeText(result)}));
    } else {
      row.SetStep(RowStep::Refused, Say(txt::kProfileWriteFailed, {OutcomeText(result)}), RowMark::Failed);
    }
    if (!value) row.fault = result.outcome;
    return;
  }
  const std::size_t setting = plan_[index - plan_.size()];
  ProfileRow& row = rows_[setting];
  if (value) row.module = result.words[0];
  if (row.step != RowStep::Acknowledged) return;  // a failed write keeps its reason
  const SettingInfo& s = ProfileSettings()[setting];
  if (!value) {
    row.SetStep(RowStep::ReadBack, Say(txt::kProfileReadBackFailed, {OutcomeText(result)}), RowMark::Failed);
    row.fault = result.outcome;
  } else if (SameSetting(s, result.words[0], profile_->words[setting])) {
    row.SetStep(RowStep::ReadBack, Say(s.communication() ? txt::kProfileVerifiedRestart : txt::kProfileVerified),
                RowMark::Verified);
  } else {
    row.SetStep(RowStep::ReadBack, Say(txt::kProfileVerifyFailed, {SettingText(s, result.words[0], ChosenModel())}),
                RowMark::Failed);
    row.differs = true;
  }
}

void ProfileSession::OnEnded(SeqEnd end) {
  if (job_ == Job::None) return;
  if (job_ == Job::Read) {
    EndRead(end);
  } else {
    EndWrite(end);
  }
}

void ProfileSession::EndRead(SeqEnd end) {
  EndJob();
  bool all = true;
  for (ProfileRow& row : rows_) {
    if (row.step == RowStep::Reading) row.SetStep(RowStep::None, Say(txt::kProfileNotRead), RowMark::Failed);
    all = all && row.module.has_value();
  }
  readStation_ = station_;
  const ModuleModel* chosen = ChosenModel();
  // A profile taken from the module follows each new read; one opened from a file stays.
  if (all && (!profile_ || !profileFromFile_)) {
    Profile p;
    p.model = chosen != nullptr ? chosen->name : "";
    p.readAt = readAt_;
    p.hardwareId = hardwareId_;
    p.moduleTemperature = moduleTemperature_;
    for (std::size_t i = 0; i < rows_.size(); ++i) p.words[i] = *rows_[i].module;
    profile_ = p;
    profileFromFile_ = false;
  }
  status_ = all ? Say(txt::kProfileReadAll, {std::to_string(station_)})
                : Say(txt::kProfileReadIncomplete, {std::to_string(station_)}) + EndNote(end);
  Notify();
}

// Counts the rows of the plan by their steps and marks: sent, acknowledged, verified, differing,
// failed and not tried.
std::string ProfileSession::StationLine(SeqEnd end) const {
  int sent = 0;
  int acknowledged = 0;
  int verified = 0;
  int notTried = 0;
  std::vector<std::string> differing;
  std::vector<std::string> failed;
  bool communication = false;
  bool answered = false;
  for (std::size_t i : plan_) {
    const ProfileRow& row = rows_[i];
    const std::string name = Say(TableText("ProfileSetting", ProfileSettings()[i].name));
    if (row.step == RowStep::NotTried) {
      ++notTried;
      continue;
    }
    ++sent;
    const bool refused = row.step == RowStep::Refused;
    const bool acknowledgedHere = !refused && row.step != RowStep::Unanswered;
    if (acknowledgedHere) ++acknowledged;
    // A module that refused with an exception answered: it is there.
    answered = answered || acknowledgedHere || (refused && row.fault == SeqOutcome::Exception);
    if (row.mark == RowMark::Verified) {
      ++verified;
      communication = communication || ProfileSettings()[i].communication();
    } else if (row.differs) {
      differing.push_back(name);
    } else if (refused) {
      failed.push_back(name);
    }
  }
  const std::string planned = std::to_string(plan_.size());
  const std::string station = std::to_string(station_);
  if (end == SeqEnd::Silence && !answered && verified == 0 && differing.empty()) {
    return Say(txt::kProfileStationSkipped, {station});
  }
  std::string line;
  if (verified == static_cast<int>(plan_.size())) {
    line = Say(txt::kProfileStationAllVerified, {station, planned});
  } else {
    line = Say(txt::kProfileStationCounts, {station, planned, std::to_string(sent), std::to_string(acknowledged),
                                            std::to_string(verified)});
    if (!differing.empty()) line += Say(txt::kProfileDiffering, {std::to_string(differing.size()), Names(differing)});
    if (!failed.empty()) line += Say(txt::kProfileFailed, {std::to_string(failed.size()), Names(failed)});
    if (notTried > 0) line += Say(txt::kProfileNotTried, {std::to_string(notTried)});
  }
  if (communication) line += Say(txt::kProfileRestartNote);
  return line + EndNote(end);
}

void ProfileSession::EndWrite(SeqEnd end) {
  for (std::size_t i : plan_) {
    ProfileRow& row = rows_[i];
    if (row.step == RowStep::Pending) row.SetStep(RowStep::NotTried, Say(txt::kOutcomeNotTried), RowMark::Failed);
    if (row.step == RowStep::Acknowledged) row.SetState(Say(txt::kProfileWrittenUnverified));
  }
  const std::string line =
      stationRefusal_ ? Say(txt::kProfileStationRefused, {std::to_string(station_), *stationRefusal_}) : StationLine(end);
  if (job_ == Job::Write) {
    EndJob();
    status_ = line;
    Notify();
    return;
  }
  summary_.push_back(line);
  StationDone.Raise(station_, end);
  progressBase_ += LeadingReads() + 2 * plan_.size();
  progressDone_ = progressBase_;
  // A station refused before its writes ended its list by cancelling it: the batch goes on.
  const bool goOn = !stopped_ && (end != SeqEnd::Cancelled || stationRefusal_) && end != SeqEnd::PortClosed;
  if (goOn && ++stationIndex_ < stations_.size()) {
    station_ = stations_[stationIndex_];
    job_ = Job::None;
    if (StartStationWrite()) return;
    // The line went away as the last station ended (an adapter pulled between two stations):
    // the batch ends there as when it goes mid-station, never as if the rest had been written.
    for (std::size_t i : plan_) rows_[i].SetStep(RowStep::NotTried, Say(txt::kOutcomeNotTried), RowMark::Failed);
    summary_.push_back(Say(txt::kProfileStationNotTried, {std::to_string(station_)}));
    StationDone.Raise(station_, SeqEnd::PortClosed);
  }
  for (std::size_t k = stationIndex_ + 1; k < stations_.size(); ++k) {
    summary_.push_back(Say(txt::kProfileStationNotTried, {std::to_string(stations_[k])}));
  }
  EndJob();
  status_ = Say(txt::kProfileBatchDone, {std::to_string(stations_.size())});
  Notify();
}

std::optional<std::string> ProfileSession::Open(const std::string& fileText) {
  auto parsed = ProfileFromJson(fileText);
  if (auto* error = std::get_if<ProfileError>(&parsed)) return error->message;
  profile_ = std::get<Profile>(std::move(parsed));
  profileFromFile_ = true;
  MarkWhatWouldBeWritten();
  const ModuleModel* chosen = ChosenModel();
  status_ = Say(txt::kProfileOpened, {profile_->model, std::to_string(profile_->words[kStationRow] & 0xFF)});
  if (!ModelMatches()) {
    status_ += Say(txt::kProfileOpenedOtherModel, {chosen != nullptr ? chosen->name : Say(txt::kProfileNoModel)});
  }
  Notify();
  return std::nullopt;
}

// Against the module's values in the table: the rows a write would change say so before it runs.
void ProfileSession::MarkWhatWouldBeWritten() {
  const auto settings = ProfileSettings();
  for (std::size_t i = 0; i < settings.size(); ++i) {
    ProfileRow& row = rows_[i];
    const bool differs = row.module && !SameSetting(settings[i], *row.module, profile_->words[i]);
    const bool skipped = i == kInputTypeRow && !ModelMatches();  // the status line says why
    row.ClearState();
    if (!differs || skipped) continue;
    row.SetState(settings[i].communication() ? Say(txt::kProfileWillWriteCommunication) : Say(txt::kProfileWillWrite));
  }
}

std::optional<std::string> ProfileSession::SaveText() {
  if (!profile_) {
    status_ = Say(txt::kProfileNothingToSave);
    Notify();
    return std::nullopt;
  }
  if (ModelNamed(profile_->model) == nullptr) {
    status_ = Say(txt::kProfileChooseModelFirst);
    Notify();
    return std::nullopt;
  }
  return ProfileToJson(*profile_);
}

}  // namespace tqm
