// The window's commissioning records: the settings ("操作员", recording on or off, the database),
// the recorder over them, and what the profile window's reads, writes and batch stations, the
// survey window's stations found and the addresses given record.
// Nothing here waits for the database; the status text says what waits in the spool.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "codec/frame.h"
#include "console/host_interfaces.h"
#include "records/qt/qt_records.h"
#include "records/records_target.h"
#include "serial/event.h"
#include "serial/runtime.h"

namespace tqm {

class AddressAssigner;
class BusSurvey;
class ConsoleCore;
class ProfileSession;
class StationIdentities;

class WindowRecords {
 public:
  WindowRecords(IRuntime& runtime, ISettingsStore& settings);
  ~WindowRecords();
  WindowRecords(const WindowRecords&) = delete;
  WindowRecords& operator=(const WindowRecords&) = delete;

  // The profile window's session: each read, write and batch station is recorded with the port
  // and model of the main window at that moment.
  void Watch(ProfileSession& session, std::function<std::string()> port, std::function<std::string()> model);
  // The main window's device buttons: each write (the setting, the value written, the module's
  // echo and whether it matched), the restart and the communication reset; a read is no record.
  // Each names the module by the hardware identifier read from its station on this connection,
  // or, while recording, by one more read: after a write's reply, before a restart's frame.
  void WatchButtons(ConsoleCore& core);
  // The survey window: each station found and each module given an address, recorded with the
  // port and model of the main window at that moment.
  void WatchSurvey(BusSurvey& survey, std::function<std::string()> port, std::function<std::string()> model);
  void WatchAssigner(AddressAssigner& assigner);
  // The profile file opened in the profile window: its name and digest go into the records.
  void ProfileFile(const std::string& name, const std::string& bytes);

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);
  const std::string& OperatorName() const { return operator_; }
  void SetOperatorName(const std::string& name);
  // The database as stored ("" for the default file) and as used.
  const std::string& DatabaseText() const { return database_; }
  records::RecordsTarget Target() const;
  // nullopt once taken; else why not (a malformed URL, PostgreSQL where its driver is missing).
  std::optional<std::string> SetDatabaseText(const std::string& text);

  // Null while recording is off.
  records::Recorder* Recorder() { return records_ ? &records_->Records() : nullptr; }
  // "调试记录: 3 条待保存 (why)", or "" when nothing waits and nothing was lost.
  QString StatusText() const;
  Event<> Changed;

 private:
  void Restart();
  void Record(std::string_view action, std::optional<int> station, std::optional<std::int64_t> hardwareId,
              std::string result, std::string details);
  void OnSessionChanged();
  void OnButtonReply(const Bytes& request, const Bytes& reply);
  void RecordButtonReply(const Bytes& request, const Bytes& reply);
  void BeforeCommand(const Bytes& frame, std::function<void()> send);
  // A button's write, restart or reset that no reply follows within kButtonPatienceMs (or before
  // the next command) is recorded "no_answer"; a reply after that adds no second record.
  void AwaitAnswer(const Bytes& frame);
  void RecordUnanswered();
  // `then` with the hardware identifier of `station` (known, or read while recording; nullopt
  // when the module did not answer it).
  void Identify(std::optional<int> station, std::function<void(std::optional<std::int64_t>)> then);

  IRuntime& runtime_;
  ISettingsStore& settings_;
  bool enabled_ = true;
  std::string operator_;
  std::string database_;
  std::unique_ptr<records::QtRecords> records_;
  Subscription recorderChanged_;
  ProfileSession* session_ = nullptr;
  std::function<std::string()> port_;
  std::function<std::string()> model_;
  std::vector<Subscription> sessionEvents_;
  Subscription buttons_;
  ConsoleCore* core_ = nullptr;
  std::unique_ptr<StationIdentities> identities_;
  // The identifier read before a restart or communication reset went out, for its reply's record.
  std::optional<std::pair<std::uint8_t, std::optional<std::int64_t>>> beforeCommandId_;
  std::unique_ptr<ITimer> answerTimer_;
  Subscription answerTick_;
  std::optional<Bytes> awaiting_;    // the button's write whose reply has not come yet
  std::optional<Bytes> unanswered_;  // the last one recorded "no_answer", whose late reply is no record
  std::vector<Subscription> surveyEvents_;
  int runningJob_ = 0;
  std::string fileName_;
  std::string fileDigest_;
};

}  // namespace tqm
