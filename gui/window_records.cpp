#include "gui/window_records.h"

#include <QCoreApplication>

#include "console/console_core.h"
#include "console/station_identities.h"
#include "profiles/profile.h"
#include "profiles/profile_record.h"
#include "protocol/function_codes.h"
#include "protocol/registers.h"
#include "profiles/profile_session.h"
#include "records/qt/report_pdf.h"
#include "survey/address_assigner.h"
#include "survey/bus_survey.h"
#include "survey/survey_export.h"
#include "texts/catalogue.h"

namespace tqm {
namespace {

constexpr const char* kSection = "Records";
// How long a main-window button's write waits for its reply before it is recorded as unanswered:
// the main window never retries, and at 300 bit/s a write and its echo take under a second.
constexpr std::uint32_t kButtonPatienceMs = 3000;

std::uint16_t Word(const Bytes& frame, std::size_t at) { return static_cast<std::uint16_t>(frame[at] << 8 | frame[at + 1]); }

// A button write's details: the setting by its name where the register is one, the value
// written, what the reply echoed (null without one) and whether it matched.
std::string WriteDetails(const Bytes& request, const Bytes* reply, bool echoed, const std::string& result) {
  const std::uint16_t address = Word(request, 2);
  const std::uint16_t value = Word(request, 4);
  const bool exception = reply != nullptr && (reply->at(1) & 0x80) != 0;
  std::string name = "register " + std::to_string(address);
  std::string written = std::to_string(value);
  std::string readBack = reply != nullptr && reply->size() >= 8 && !exception ? std::to_string(Word(*reply, 4)) : "null";
  for (const SettingInfo& s : ProfileSettings()) {
    if (s.address != address) continue;
    name = SettingKey(s);
    written = SettingJson(s, value);
    if (readBack != "null") readBack = SettingJson(s, Word(*reply, 4));
  }
  return "{\"settings\":[{\"name\":\"" + name + "\",\"written\":" + written + ",\"read_back\":" + readBack +
         ",\"verified\":" + (echoed ? "true" : "false") + ",\"result\":\"" + result + "\"}]}";
}

// The outcome word of a read or write by the profile session's rows, as the command line words it:
// the first failed row's (not answered, refused, a bad reply, stopped, the port gone), else
// "differs" where a read-back did not verify.
std::string RowsResult(const ProfileSession& session, bool planned) {
  bool differs = false;
  const auto look = [&](std::size_t i) -> std::optional<std::string> {
    const ProfileRow& row = session.Rows()[i];
    if (row.fault) return RecordResultWord(*row.fault);
    if (!planned && !row.module) return "no_answer";
    differs = differs || (planned && row.differs);
    return std::nullopt;
  };
  if (planned) {
    for (std::size_t i : session.Planned()) {
      if (auto word = look(i)) return *word;
    }
  } else {
    for (std::size_t i = 0; i < kProfileSettingCount; ++i) {
      if (auto word = look(i)) return *word;
    }
  }
  return differs ? "differs" : "ok";
}

}  // namespace

WindowRecords::WindowRecords(IRuntime& runtime, ISettingsStore& settings) : runtime_(runtime), settings_(settings) {
  enabled_ = settings_.Read(kSection, "Enabled").value_or("1") != "0";
  operator_ = settings_.Read(kSection, "Operator").value_or("");
  database_ = settings_.Read(kSection, "Database").value_or("");
  if (std::holds_alternative<std::string>(records::ParseRecordsTarget(database_.empty() ? "off" : database_))) database_.clear();
  Restart();
}

WindowRecords::~WindowRecords() {
  if (core_ != nullptr) core_->beforeCommand = nullptr;
  identities_.reset();
  buttons_.Reset();
  surveyEvents_.clear();
  sessionEvents_.clear();
  recorderChanged_.Reset();
  if (records_) records_->Records().Close(0, [] {});
}

records::RecordsTarget WindowRecords::Target() const {
  if (database_.empty()) return records::Resolved(records::RecordsTarget{});
  const auto parsed = records::ParseRecordsTarget(database_);
  return records::Resolved(std::get_if<records::RecordsTarget>(&parsed) ? std::get<records::RecordsTarget>(parsed)
                                                                       : records::RecordsTarget{});
}

void WindowRecords::Restart() {
  recorderChanged_.Reset();
  if (records_) records_->Records().Close(0, [] {});  // what waits goes into the spool
  records_.reset();
  if (enabled_) {
    const std::string name = operator_.empty() ? records::LoginName() : operator_;
    records_ = std::make_unique<records::QtRecords>(runtime_, Target(), records::SystemStamp(TQM_PACKAGE_VERSION, name));
    recorderChanged_ = records_->Records().Changed.Subscribe([this] { Changed.Raise(); });
  }
  Changed.Raise();
}

void WindowRecords::SetEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  settings_.Write(kSection, "Enabled", on ? "1" : "0");
  if (session_ != nullptr) session_->SetBatchReadsHardwareId(on);
  Restart();
}

void WindowRecords::SetOperatorName(const std::string& name) {
  if (name == operator_) return;
  operator_ = name;
  settings_.Write(kSection, "Operator", name);
  if (records_) records_->Records().SetOperator(name.empty() ? records::LoginName() : name);
}

std::optional<std::string> WindowRecords::SetDatabaseText(const std::string& text) {
  if (!text.empty()) {
    const auto parsed = records::ParseRecordsTarget(text);
    if (const auto* bad = std::get_if<std::string>(&parsed)) return *bad;
    const auto& target = std::get<records::RecordsTarget>(parsed);
    if (target.kind == records::RecordsTarget::Kind::Off) return Say(txt::kRecordsBadUrl, {text});
    if (target.kind == records::RecordsTarget::Kind::Postgres && !records::PostgresAvailable()) {
      return Say(txt::kRecordsNoPostgresHere);
    }
  }
  database_ = text;
  settings_.Write(kSection, "Database", text);
  Restart();
  return std::nullopt;
}

QString WindowRecords::StatusText() const {
  if (!records_) return {};
  const records::Recorder& r = records_->Records();
  QString text;
  if (r.Pending() > 0) text = QString::fromStdString(Say(txt::kRecordsPending, {std::to_string(r.Pending()), r.Reason()}));
  if (r.Lost() > 0) {
    if (!text.isEmpty()) text += QStringLiteral("  ");
    text += QString::fromStdString(Say(txt::kRecordsLost, {std::to_string(r.Lost()), r.Reason()}));
  }
  return text;
}

void WindowRecords::ProfileFile(const std::string& name, const std::string& bytes) {
  fileName_ = name;
  fileDigest_ = records::Sha256Hex(bytes);
}

void WindowRecords::Record(std::string_view action, std::optional<int> station, std::optional<std::int64_t> hardwareId,
                           std::string result, std::string details) {
  if (!records_) return;
  records::RecordEvent e;
  e.port = port_ ? port_() : std::string{};
  e.model = model_ ? model_() : std::string{};
  e.station = station;
  e.hardwareId = hardwareId;
  e.action = std::string(action);
  e.result = std::move(result);
  e.details = std::move(details);
  records_->Records().Record(std::move(e));
}

void WindowRecords::Watch(ProfileSession& session, std::function<std::string()> port, std::function<std::string()> model) {
  sessionEvents_.clear();
  session_ = &session;
  // While recording, each batch station reads its module's hardware identifier first (one
  // request more), for its record.
  session.SetBatchReadsHardwareId(enabled_);
  port_ = std::move(port);
  model_ = std::move(model);
  sessionEvents_.push_back(session.Changed.Subscribe([this] { OnSessionChanged(); }));
  sessionEvents_.push_back(session.StationDone.Subscribe([this](std::uint8_t station, SeqEnd end) {
    // As on the command line: a station stopped by the user is none, one whose line went away is
    // recorded with what reached the module.
    if (end == SeqEnd::Cancelled) return;
    const std::string result = end == SeqEnd::Silence      ? std::string("no_answer")
                               : end == SeqEnd::PortClosed ? std::string("port_failed")
                                                           : RowsResult(*session_, true);
    const auto id = session_->ModuleHardwareId();
    Record(records::action::kBatchStation, station, records::EventHardwareId(id), result,
           ApplyDetailsJson(*session_, fileName_, fileDigest_));
  }));
}

void WindowRecords::WatchSurvey(BusSurvey& survey, std::function<std::string()> port,
                                std::function<std::string()> model) {
  if (!port_) port_ = std::move(port);
  if (!model_) model_ = std::move(model);
  surveyEvents_.push_back(survey.RowAdded.Subscribe([this, &survey](std::size_t i) {
    const SurveyRow& row = survey.Rows()[i];
    Record(records::action::kSurvey, row.station,
           records::EventHardwareId(row.hardwareId), SurveyStateWord(row.state),
           SurveyRecordJson(row));
  }));
}

void WindowRecords::WatchAssigner(AddressAssigner& assigner) {
  surveyEvents_.push_back(assigner.ModuleAssigned.Subscribe([this, &assigner](const AssignedModule& m) {
    Record(records::action::kAssignAddress, m.station, m.hardwareId, "ok", AssignRecordJson(assigner.Plan().at, m.ms));
  }));
  surveyEvents_.push_back(assigner.Ended.Subscribe([this, &assigner](AssignEnd end) {
    if (end != AssignEnd::LostAfterWrite) return;
    const auto id = assigner.LostHardwareId();
    Record(records::action::kAssignAddress, assigner.Target(), records::EventHardwareId(id),
           "no_answer", AssignRecordJson(assigner.Plan().at, std::nullopt));
  }));
}

void WindowRecords::WatchButtons(ConsoleCore& core) {
  core_ = &core;
  identities_ = std::make_unique<StationIdentities>(core.Sequencer(), runtime_);
  buttons_ = core.ButtonReplied.Subscribe([this](const Bytes& request, const Bytes& reply) { OnButtonReply(request, reply); });
  core.beforeCommand = [this](const Bytes& frame, std::function<void()> send) { BeforeCommand(frame, std::move(send)); };
}

void WindowRecords::Identify(std::optional<int> station, std::function<void(std::optional<std::int64_t>)> then) {
  if (!records_ || !identities_ || !station || *station <= 0 || *station > 255) return then(std::nullopt);
  identities_->Identify(static_cast<std::uint8_t>(*station), [then = std::move(then)](std::optional<std::uint16_t> id) {
    then(records::EventHardwareId(id));
  });
}

// A restart or communication reset: the module answers at its station no more after it, so its
// identifier is taken (or read) before the frame goes out; anything else goes at once.
void WindowRecords::BeforeCommand(const Bytes& frame, std::function<void()> send) {
  const std::uint16_t address = frame.size() >= 4 ? Word(frame, 2) : 0;
  const bool write = records_ && frame.size() >= 8 && frame[1] == fn::kWriteRegister && frame[0] != 0;  // a broadcast has no reply
  if (!write || (address != reg::kRestart && address != reg::kCommReset)) {
    beforeCommandId_.reset();
    if (write) AwaitAnswer(frame);
    return send();
  }
  beforeCommandId_.reset();
  const std::uint8_t station = frame[0];
  Identify(station, [this, station, frame, send = std::move(send)](std::optional<std::int64_t> id) {
    beforeCommandId_.emplace(station, id);
    AwaitAnswer(frame);
    send();
  });
}

void WindowRecords::AwaitAnswer(const Bytes& frame) {
  if (awaiting_) RecordUnanswered();  // the next command went out before its reply came
  unanswered_.reset();  // a reply from now on is this frame's (the same bytes as before, maybe)
  if (!answerTimer_) {
    answerTimer_ = runtime_.CreateTimer();
    answerTimer_->SetInterval(kButtonPatienceMs);
    answerTick_ = answerTimer_->Tick.Subscribe([this] {
      answerTimer_->Stop();
      if (awaiting_) RecordUnanswered();
    });
  }
  awaiting_ = frame;
  answerTimer_->Start();
}

void WindowRecords::RecordUnanswered() {
  const Bytes frame = *awaiting_;
  awaiting_.reset();
  unanswered_ = frame;
  const std::uint8_t station = frame[0];
  const std::uint16_t address = Word(frame, 2);
  if (address == reg::kRestart || address == reg::kCommReset) {
    std::optional<std::int64_t> id;
    if (beforeCommandId_ && beforeCommandId_->first == station) id = beforeCommandId_->second;
    beforeCommandId_.reset();
    return Record(address == reg::kRestart ? records::action::kRestart : records::action::kResetLine, station, id,
                  "no_answer", "{}");
  }
  // The module as last read at that station on this line; silent now, it is read no more there
  // until it answers again.
  std::optional<std::int64_t> id;
  if (identities_) {
    if (const auto known = identities_->Known(station)) id = *known;
    identities_->Forget(station);
  }
  Record(records::action::kWrite, station, id, "no_answer", WriteDetails(frame, nullptr, false, "no_answer"));
}

void WindowRecords::OnButtonReply(const Bytes& request, const Bytes& reply) {
  const bool late = unanswered_ && *unanswered_ == request;
  if (late) unanswered_.reset();
  if (awaiting_ && *awaiting_ == request) {
    awaiting_.reset();
    answerTimer_->Stop();
  }
  if (records_ && !late) RecordButtonReply(request, reply);
  // After the record: a restart's reply makes the station's identifier unknown again.
  if (identities_) identities_->TakeButtonReply(request, reply);
}

void WindowRecords::RecordButtonReply(const Bytes& request, const Bytes& reply) {
  if (request.size() < 8 || request[1] != fn::kWriteRegister || reply.size() < 5) return;
  const std::uint16_t address = Word(request, 2);
  const bool exception = (reply[1] & 0x80) != 0;
  const bool echoed = reply.size() >= 8 && std::equal(request.begin(), request.begin() + 6, reply.begin());
  const std::string result = exception ? "exception" : echoed ? "ok" : "differs";
  if (address == reg::kRestart || address == reg::kCommReset) {
    std::optional<std::int64_t> id;
    if (beforeCommandId_ && beforeCommandId_->first == request[0]) id = beforeCommandId_->second;
    beforeCommandId_.reset();
    return Record(address == reg::kRestart ? records::action::kRestart : records::action::kResetLine, request[0], id,
                  result, "{}");
  }
  std::string details = WriteDetails(request, &reply, echoed, result);
  // After the reply, so the write itself never waits for the identifier.
  const std::uint8_t station = request[0];
  Identify(station, [this, station, result, details = std::move(details)](std::optional<std::int64_t> id) {
    Record(records::action::kWrite, station, id, result, details);
  });
}

// A read or a write to one station has ended when the session goes from busy to idle.
void WindowRecords::OnSessionChanged() {
  const int job = static_cast<int>(session_->Running());
  if (job != 0) {
    runningJob_ = job;
    return;
  }
  const auto ended = static_cast<ProfileSession::Job>(runningJob_);
  runningJob_ = 0;
  const auto station = session_->ModuleStation();
  const auto id = session_->ModuleHardwareId();
  const std::optional<std::int64_t> hardwareId = records::EventHardwareId(id);
  const std::optional<int> at = station ? std::optional<int>(*station) : std::nullopt;
  if (ended == ProfileSession::Job::Read) {
    Record(records::action::kReadAll, at, hardwareId, RowsResult(*session_, false), SettingsReadJson(*session_));
  } else if (ended == ProfileSession::Job::Write) {
    // A station written without a read first: its identifier as read on this line, or one read now.
    auto record = [this, at, result = RowsResult(*session_, true),
                   details = ApplyDetailsJson(*session_, fileName_, fileDigest_)](std::optional<std::int64_t> known) {
      Record(records::action::kApply, at, known, result, details);
    };
    if (hardwareId) return record(hardwareId);
    Identify(at, std::move(record));
  }
}

}  // namespace tqm
