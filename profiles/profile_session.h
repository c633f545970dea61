// What the window "模块参数" does, without widgets: read every setting of a module, write a
// profile's differences with verification, apply it to a list of stations, open and save the file.
// All requests go through the console's sequencer, so they are the buttons' frames and lines.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "profiles/profile.h"
#include "sequencer/sequencer.h"
#include "serial/event.h"
#include "texts/catalogue.h"

namespace tqm {

// How a row's state reads at a glance: verified, failed or not done, or neither.
enum class RowMark { Plain, Verified, Failed };

// Where a row stands in the read or write that last touched it: what the session decides by
// (what is still to do, the station's summary), never the row's text.
enum class RowStep {
  None,          // untouched by the last job, or its read is done
  Reading,       // a read waits for its reply
  Pending,       // to be written
  NotTried,      // the write's list ended before it
  Unanswered,    // sent, but stopped or the port closed before an answer (`fault` says which)
  Refused,       // the write failed (`fault` says how)
  Acknowledged,  // the module answered the write; its read-back is still to come
  ReadBack,      // acknowledged and read back: `mark`, `differs` and `fault` say how it compared
};

struct ProfileRow {
  std::optional<std::uint16_t> module;  // the word the module holds, once read
  std::string state;                    // "已读取", "已验证", "未执行", an outcome ...
  // How its last request failed (silence, an exception ...); nullopt while none failed.
  std::optional<SeqOutcome> fault;
  bool differs = false;                 // written, but read back as another value
  RowMark mark = RowMark::Plain;        // what `state` means, for the window's colour
  RowStep step = RowStep::None;

  void SetState(std::string text, RowMark how = RowMark::Plain) {
    state = std::move(text);
    mark = how;
  }
  void SetStep(RowStep now, std::string text, RowMark how = RowMark::Plain) {
    step = now;
    SetState(std::move(text), how);
  }
  void ClearState() {
    SetStep(RowStep::None, {});
    fault.reset();
    differs = false;
  }
};

class ProfileSession {
 public:
  struct Hooks {
    std::function<const ModuleModel*()> model;  // the model chosen in the main window, or null
    std::function<std::string()> now;           // ISO 8601 local time with its offset
  };

  // What the other windows are told while a read, write or batch runs.

  ProfileSession(RequestSequencer& sequencer, Hooks hooks);
  ~ProfileSession();
  ProfileSession(const ProfileSession&) = delete;
  ProfileSession& operator=(const ProfileSession&) = delete;

  // Each returns false with Status() saying why when it cannot start (another window's run holds
  // the module, the port is closed, no profile to write ...). A job holds the sequencer from its
  // first request to its end, a batch across all its stations.
  bool Read(std::uint8_t station);
  bool Write(std::uint8_t station, bool includeCommunication);
  bool Batch(std::vector<std::uint8_t> stations, bool includeCommunication);
  void Stop();
  bool Busy() const { return job_ != Job::None; }
  // What runs now: a read, a write to one station, a batch (None when idle).
  enum class Job { None, Read, Write, Batch };
  Job Running() const { return job_; }
  // While another window's run holds the module (the live readout): why Read, Write and Batch
  // are refused, "实时曲线正在读取模块, 请先停止"; else empty. Changed tells when it changes.
  std::string Blocked() const;

  // The profile column; "从文件打开…" replaces it, and a read fills it while it is empty.
  const std::optional<Profile>& Values() const { return profile_; }
  // nullopt on success, else the Chinese message (the profile column is left as it was).
  std::optional<std::string> Open(const std::string& fileText);
  // The file text, or nullopt with Status() saying why (no profile yet).
  std::optional<std::string> SaveText();

  const std::array<ProfileRow, kProfileSettingCount>& Rows() const { return rows_; }
  // The station whose values the module column (and the hardware identifier and temperature)
  // shows: the last read's, or the last write's read-backs; none before either.
  std::optional<std::uint8_t> ModuleStation() const { return moduleStation_; }
  std::optional<std::uint16_t> ModuleHardwareId() const { return hardwareId_; }
  std::optional<std::int16_t> ModuleTemperature() const { return moduleTemperature_; }

  const std::string& Status() const { return status_; }
  // One line per station of the last batch.
  const std::vector<std::string>& Summary() const { return summary_; }
  std::size_t ProgressDone() const { return progressDone_; }
  std::size_t ProgressTotal() const { return progressTotal_; }

  // The rows of the settings being written, in request order (the last write or batch station).
  const std::vector<std::size_t>& Planned() const { return plan_; }
  // The rows Write() (or, with `batch`, each station of Batch()) would write now, in request
  // order, against the module column as it stands; nothing is sent and no row changes.
  std::vector<std::size_t> WouldWrite(bool includeCommunication, bool batch) const;
  // Each station of a batch reads the module's hardware identifier first (a record of which module
  // took the profile, ModuleHardwareId()); off by default, as the window's batch does not.
  void SetBatchReadsHardwareId(bool on) { batchReadsHardwareId_ = on; }
  // Each station of a batch also reads the module's input type before its writes and asks `check`
  // about the register's word: a refusal (its message) ends that station before anything is
  // written to it, StationRefusal() says why, and the batch goes on with the next station.
  using InputTypeCheck = std::function<std::optional<std::string>(std::uint16_t word)>;
  void SetBatchInputTypeCheck(InputTypeCheck check) { inputTypeCheck_ = std::move(check); }
  // Why the batch's last station was refused before its writes; nullopt when it was not.
  const std::optional<std::string>& StationRefusal() const { return stationRefusal_; }

  // Rows, status, progress or summary changed.
  Event<> Changed;
  // A batch's station is done (its summary line is the last one): its station and how its list
  // ended; Rows() and Planned() still hold that station's states.
  Event<std::uint8_t, SeqEnd> StationDone;

  // "站地址": a whole number 1 ... 254 (never 0, which every module on a bus takes as its own).
  static std::optional<std::uint8_t> ParseStation(const std::string& text);
  // "1-5,8" -> {1, 2, 3, 4, 5, 8}; nullopt for text that is not such a list of 1 ... 254.
  static std::optional<std::vector<std::uint8_t>> ParseStations(const std::string& text);

 private:
  // Why a setting is left out of a write, or None when it is written.
  enum class Skip { None, Communication, KeepsStation, ModelDiffers, Same };
  Skip SkipOf(std::size_t row, bool includeCommunication, bool batch) const;
  // Requests of the station's list before its writes (the batch's hardware identifier read).
  std::size_t LeadingReads() const { return job_ == Job::Batch ? BatchLeadingReads() : 0; }
  std::size_t BatchLeadingReads() const { return (batchReadsHardwareId_ ? 1 : 0) + (inputTypeCheck_ ? 1 : 0); }
  void OnLeadingRead(std::size_t index, const SeqResult& result);
  bool Begin(Job job, std::vector<SeqRequest> requests);
  void EndJob();
  std::vector<std::size_t> Plan(bool includeCommunication, bool batch);
  bool StartStationWrite();
  void OnRequestDone(std::size_t index, const SeqResult& result);
  void OnReadDone(std::size_t index, const SeqResult& result);
  void OnWriteDone(std::size_t index, const SeqResult& result);
  void OnEnded(SeqEnd end);
  void EndRead(SeqEnd end);
  void EndWrite(SeqEnd end);
  std::string StationLine(SeqEnd end) const;
  const ModuleModel* ChosenModel() const;
  bool ModelMatches() const;
  void Notify() { Changed.Raise(); }
  void MarkWhatWouldBeWritten();
  void ShowModuleOf(std::uint8_t station);

  RequestSequencer& sequencer_;
  Hooks hooks_;
  Subscription doneSubscription_;
  Subscription endSubscription_;
  Subscription heldSubscription_;
  // What the other windows are told while this window reads or writes.
  const SeqHolder holder_{Say(txt::kProfileWindowBusy)};

  std::optional<Profile> profile_;
  std::array<ProfileRow, kProfileSettingCount> rows_{};
  std::optional<std::uint16_t> hardwareId_;
  std::optional<std::int16_t> moduleTemperature_;
  std::optional<std::uint8_t> readStation_;
  std::optional<std::uint8_t> moduleStation_;
  std::string readAt_;
  std::string status_;
  std::vector<std::string> summary_;

  Job job_ = Job::None;
  std::uint8_t station_ = 1;
  bool includeCommunication_ = false;
  std::vector<std::size_t> plan_;  // settings being written, in request order
  std::vector<std::uint8_t> stations_;
  std::size_t stationIndex_ = 0;
  std::size_t progressBase_ = 0;   // requests of the batch's earlier stations
  std::size_t progressTotal_ = 0;
  std::size_t progressDone_ = 0;
  bool profileFromFile_ = false;
  bool batchReadsHardwareId_ = false;
  InputTypeCheck inputTypeCheck_;
  std::optional<std::string> stationRefusal_;
  bool stopped_ = false;
};

}  // namespace tqm
