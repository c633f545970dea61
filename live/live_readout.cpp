/*
 * Runs the periodic sampling as a small state machine on running_, reading_ and stopping_. Start
 * takes the hold on the link and reads once; after that each timer tick starts a read unless one
 * is still in flight. The reply callback clears reading_ and passes the sample to the store, the
 * trend and the log before SampleAdded is raised. Every run ends in EndRun or the destructor,
 * which give the hold back.
 */
#include "live/live_readout.h"

#include <cmath>

#include "console/field_numbers.h"
#include "live/live_csv.h"
#include "texts/catalogue.h"

namespace tqm {

constexpr std::size_t kAchievedOver = 10;  // sample gaps the achieved interval averages

// Rounds up, as MinimumIntervalMs does, so the minimum shown to the user is never below the one
// enforced: 601 ms gives 7 tenths, "0.7".
std::string SecondsText(std::uint32_t ms) {
  const std::uint32_t tenths = (ms + 99) / 100;
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

LiveReadout::LiveReadout(LiveDeps deps) : deps_(deps), timer_(deps.runtime.CreateTimer()) {
  tickSubscription_ = timer_->Tick.Subscribe([this] { OnTick(); });
  // The device buttons stay off while the readout runs, so a port closed during a long interval
  // ends it at once, not at the next sample. A sample in flight ends through its own reply.
  closedSubscription_ = deps_.link.PortClosed.Subscribe([this] {
    if (running_ && !reading_) StopWith(Say(txt::kLivePortClosed));
  });
  holdSubscription_ = deps_.link.HoldChanged.Subscribe([this] { BlockedChanged.Raise(); });
}

std::string LiveReadout::Blocked() const {
  const std::string other = deps_.link.OtherRun();
  return other.empty() ? other : Say(txt::kLiveStopOtherFirst, {other});
}

// Nothing of the run may call back into a readout that is gone: the sample in flight is dropped.
LiveReadout::~LiveReadout() {
  if (reading_) deps_.link.Cancel();
  reading_ = false;
  if (running_ || stopping_) deps_.link.Release();
}

std::uint32_t LiveReadout::MinimumIntervalMs() const {
  const std::uint32_t ms = deps_.link.SampleTimeMs(readModule_);
  return (ms + 99) / 100 * 100;
}

void LiveReadout::Refuse(const std::string& text) {
  deps_.messages.Show(text, MessageIcon::Information, Say(txt::kLiveTitle));
}

bool LiveReadout::Start(std::string_view intervalSeconds) {
  if (running_ || stopping_) return false;
  if (const std::string blocked = Blocked(); !blocked.empty()) {
    Refuse(blocked);
    return false;
  }
  if (!deps_.link.PortOpen()) {
    Refuse(Say(txt::kPortNotOpen));
    return false;
  }
  const std::uint32_t minimum = MinimumIntervalMs();
  const std::string range = Say(txt::kLiveIntervalRange, {SecondsText(minimum), SecondsText(kMaxIntervalMs)});
  const std::optional<double> seconds = ParseFieldNumber(intervalSeconds);
  if (!seconds) {
    Refuse(Say(txt::kLiveIntervalNotNumber, {range}));
    return false;
  }
  const double ms = std::round(*seconds * 1000.0);
  // The range is tested while the value is still a double, so a negative or huge entry is refused
  // before the cast to an unsigned integer.
  if (ms < minimum || ms > kMaxIntervalMs) {
    Refuse(range);
    return false;
  }
  // The hold is taken after the other checks, so none of the refusals above has anything to
  // release.
  if (!deps_.link.Hold()) {
    Refuse(Say(txt::kLiveOtherTraffic));
    return false;
  }
  intervalMs_ = static_cast<std::uint32_t>(ms);
  store_.Clear();
  trend_.Clear();
  starts_.clear();
  lastReadMs_ = 0;
  tooSlow_ = false;
  // A reply still carrying the previous run's number is ignored from here on.
  ++run_;
  running_ = true;
  RunningChanged.Raise(true);
  timer_->SetInterval(intervalMs_);
  timer_->Start();
  // Takes the first sample now instead of one interval later. running_ must already be set, or
  // OnTick would return at once. If this read cannot start, the run ends through Notice and Start
  // still returns true.
  OnTick();
  return true;
}

std::optional<std::uint32_t> LiveReadout::AchievedIntervalMs() const {
  if (starts_.size() < 2) return std::nullopt;
  // Eleven starts span ten gaps, hence the size less one: starts at 0, 1000 and 2100 give 2100 / 2
  // = 1050 ms. The unsigned difference stays right when the tick value wraps once.
  return (starts_.back() - starts_.front()) / static_cast<std::uint32_t>(starts_.size() - 1);
}

void LiveReadout::Stop() {
  if (!running_ || stopping_) return;
  timer_->Stop();
  if (reading_) {
    stopping_ = true;  // the reply handler ends the run
    deps_.link.StopAfterAnswer();
    return;
  }
  EndRun();
}

// State and hold are cleared before the event is raised, so a listener sees an idle readout and
// may start it again.
void LiveReadout::EndRun() {
  running_ = false;
  stopping_ = false;
  timer_->Stop();
  deps_.link.Release();
  RunningChanged.Raise(false);
}

// Within the reply callback reading_ is already false, so Stop ends the run at once; if a stop was
// already pending, Stop does nothing and the callback ends the run after OnReply.
void LiveReadout::StopWith(const std::string& why) {
  Stop();
  Notice.Raise(why);
}

void LiveReadout::OnTick() {
  if (!running_ || stopping_) return;
  if (!deps_.link.PortOpen()) {
    StopWith(Say(txt::kLivePortClosed));
    return;
  }
  // A sample still on its way (a retry after silence takes longer than the interval) keeps its
  // turn. Other windows' requests cannot come between samples: the run holds the module.
  if (reading_) return;
  const SampleTime time = deps_.clock.Now();
  const std::uint64_t run = run_;
  const std::uint32_t startTick = deps_.runtime.TickCount();
  starts_.push_back(startTick);
  if (starts_.size() > kAchievedOver + 1) starts_.pop_front();
  // Set before the call, so that a reply delivered from within Read is accepted too.
  reading_ = true;
  const bool started = deps_.link.Read(readModule_, [this, time, run, startTick](const LinkReply& reply) {
    if (run != run_ || !reading_) return;
    reading_ = false;
    if (reply.answered) {
      lastReadMs_ = deps_.runtime.TickCount() - startTick;
      tooSlow_ = lastReadMs_ > intervalMs_;
    }
    // Copied before OnReply, whose listeners may themselves stop the readout; the running_ test
    // below then keeps EndRun from running twice.
    const bool stopping = stopping_;
    if (!reply.stopped) OnReply(time, reply);
    if (stopping && running_) EndRun();
  });
  if (!started) {
    reading_ = false;
    StopWith(deps_.link.PortOpen() ? Say(txt::kLiveRequestNotSent)
                                   : Say(txt::kLivePortClosed));
  }
}

void LiveReadout::OnReply(SampleTime time, const LinkReply& reply) {
  if (reply.portClosed) {
    StopWith(Say(txt::kLivePortGone));
    return;
  }
  LiveSample sample;
  sample.time = time;
  sample.answered = reply.answered;
  sample.channels = reply.channels;
  sample.moduleRead = reply.answered && reply.moduleRead;
  sample.module = reply.module;
  store_.Add(sample);
  trend_.Add(sample);
  if (log_ && !log_->Append(CsvRecord(sample))) {
    // Path and reason are fetched before the reset destroys the file. Only the log ends here;
    // sampling goes on.
    const std::string path = log_->Path();
    const std::string why = log_->Failure();
    log_.reset();
    Notice.Raise(why.empty() ? Say(txt::kLiveLogStopped, {path}) : Say(txt::kLiveLogStoppedBecause, {path, why}));
  }
  SampleAdded.Raise();
}

bool LiveReadout::StartLog(std::unique_ptr<ICsvFile> file) {
  // A file that already has content gets no second header. If the header cannot be written, an
  // earlier log stays in use.
  if (file->IsEmpty() && !file->Append(CsvHeader())) {
    const std::string why = file->Failure();
    Notice.Raise(why.empty() ? Say(txt::kLiveLogCannotWrite, {file->Path()})
                             : Say(txt::kLiveLogCannotWriteBecause, {file->Path(), why}));
    return false;
  }
  log_ = std::move(file);
  return true;
}

void LiveReadout::StopLog() { log_.reset(); }

}  // namespace tqm
