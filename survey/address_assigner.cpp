/*
 * Assigns addresses through a chain of requests on the held line, in which each step's callback
 * starts the next: look for a module, check that the target is silent, write and restart, verify,
 * then look again with the next target. Waits between tries share one timer and the step stored in
 * afterPause_. Finish is the single way out of a run: it stops the timer, lets the line go and
 * raises Ended.
 */
#include "survey/address_assigner.h"

#include <algorithm>

#include "protocol/registers.h"
#include "survey/station_list.h"
#include "texts/catalogue.h"

namespace tqm {

AddressAssigner::AddressAssigner(ConsoleCore& console, IRuntime& runtime)
    : line_(console, tqm::Say(txt::kAssignBusy)), runtime_(runtime), pause_(runtime.CreateTimer()) {
  pauseTick_ = pause_->Tick.Subscribe([this] {
    pause_->Stop();
    // Moved into a local first, so the closure being run stays alive while its step stores a
    // successor in afterPause_ or Finish clears it.
    if (auto next = std::move(afterPause_)) next();
  });
}

AddressAssigner::~AddressAssigner() {
  if (running_) Stop();
}

bool AddressAssigner::Start(AssignPlan plan) {
  // Take stands last so that a refused plan never holds the line.
  if (running_ || plan.count < 1 || plan.first < kFirstStation || plan.first > kLastStation || !line_.Take()) {
    return false;
  }
  plan_ = plan;
  running_ = true;
  assigned_.clear();
  target_ = plan_.first;
  startedAt_ = runtime_.TickCount();
  waitingSaid_ = false;
  lost_.reset();
  // A request that can't be sent finishes the run inside Look, so Ended may be raised before Start
  // returns true.
  Look();
  return true;
}

// Hides the free tqm::Say inside the class, hence the qualified calls elsewhere. status_ is set
// before the event, so a handler that reads Status() gets the new text.
void AddressAssigner::Say(const std::string& text) {
  status_ = text;
  line_.Console().AppendMonitor(text);
  StatusChanged.Raise(status_);
}

bool AddressAssigner::Known(std::uint16_t hardwareId) const {
  return std::any_of(assigned_.begin(), assigned_.end(), [hardwareId](const AssignedModule& m) {
    return m.hardwareId == hardwareId;
  });
}

bool AddressAssigner::Ending(SeqEnd end) {
  if (end != SeqEnd::PortClosed) return false;
  Finish(AssignEnd::PortClosed);
  return true;
}

// Waits for a module at the factory's station: its hardware identifier is the look.
void AddressAssigner::Look() {
  if (!waitingSaid_) Say(tqm::Say(txt::kAssignWaiting, {std::to_string(plan_.at)}));
  waitingSaid_ = true;  // after an assignment its own line asks for the next module
  const bool sent = line_.Run({SeqRequest::Read(plan_.at, reg::kHardwareId)}, SeqPath::WholeReply,
                              [this](SeqEnd end, const std::vector<SeqResult>& results) { OnLook(end, results.front()); });
  if (!sent) Finish(AssignEnd::PortClosed);
}

void AddressAssigner::LookLater() {
  afterPause_ = [this] { Look(); };
  pause_->SetInterval(kLookAgainMs);
  pause_->Start();
}

void AddressAssigner::OnLook(SeqEnd end, const SeqResult& result) {
  if (Ending(end)) return;
  // Any outcome without a value leads to another look 300 ms later, with no limit on the number of
  // looks.
  if (result.outcome != SeqOutcome::Value) return LookLater();
  const std::uint16_t hardwareId = result.words[0];
  if (Known(hardwareId)) return LookLater();  // the module just given an address, not yet moved
  CheckTarget(hardwareId);
}

// Nothing may answer at the target: a second module there would share its address.
void AddressAssigner::CheckTarget(std::uint16_t hardwareId) {
  const bool sent = line_.Run({SeqRequest::Read(target_, reg::kStationAddress)}, SeqPath::WholeReply,
                              [this, hardwareId](SeqEnd end, const std::vector<SeqResult>& results) {
                                if (Ending(end)) return;
                                // Anything but silence counts as an occupied address, even a reply
                                // that carries no usable value.
                                if (results.front().outcome != SeqOutcome::Silence) {
                                  Say(tqm::Say(txt::kAssignTargetAnswers, {std::to_string(target_)}));
                                  return Finish(AssignEnd::TargetAnswers);
                                }
                                Write(hardwareId);
                              });
  if (!sent) Finish(AssignEnd::PortClosed);
}

// The new address, then the restart that makes the module take it.
void AddressAssigner::Write(std::uint16_t hardwareId) {
  const std::vector<SeqRequest> requests{SeqRequest::Write(plan_.at, reg::kStationAddress, target_),
                                         SeqRequest::Write(plan_.at, reg::kRestart, reg::kRestartConfirm)};
  const bool sent = line_.Run(requests, SeqPath::WholeReply,
                              [this, hardwareId](SeqEnd end, const std::vector<SeqResult>& results) {
                                if (Ending(end)) return;
                                // Just the address write is judged here; the restart's own result
                                // is not examined, and Verify decides whether the module moved.
                                if (results.front().outcome != SeqOutcome::Value) {
                                  lost_ = hardwareId;
                                  Say(tqm::Say(txt::kAssignLost, {std::to_string(hardwareId), std::to_string(target_)}));
                                  return Finish(AssignEnd::LostAfterWrite);
                                }
                                writtenAt_ = runtime_.TickCount();
                                Verify(hardwareId);
                              });
  if (!sent) Finish(AssignEnd::PortClosed);
}

// Read back at the new station until the module answers there or its restart time is over.
void AddressAssigner::Verify(std::uint16_t hardwareId) {
  const std::vector<SeqRequest> requests{SeqRequest::Read(target_, reg::kStationAddress),
                                         SeqRequest::Read(target_, reg::kHardwareId)};
  const bool sent = line_.Run(requests, SeqPath::WholeReply,
                              [this, hardwareId](SeqEnd end, const std::vector<SeqResult>& results) {
                                OnVerify(hardwareId, end, results);
                              });
  if (!sent) Finish(AssignEnd::PortClosed);
}

void AddressAssigner::OnVerify(std::uint16_t hardwareId, SeqEnd end, const std::vector<SeqResult>& results) {
  if (Ending(end)) return;
  // The right address alone does not show which module answered, so the hardware identifier must
  // match too.
  const bool there = results[0].outcome == SeqOutcome::Value && results[0].words[0] == target_ &&
                     results[1].outcome == SeqOutcome::Value && results[1].words[0] == hardwareId;
  if (!there) {
    // The limit is tested after a failed read: a failure at 2,900 ms still gets another try 300 ms
    // later, while one at 3,000 ms or more ends the run as lost.
    if (runtime_.TickCount() - writtenAt_ < kRestartMs) {
      afterPause_ = [this, hardwareId] { Verify(hardwareId); };
      pause_->SetInterval(kLookAgainMs);
      pause_->Start();
      return;
    }
    lost_ = hardwareId;
    Say(tqm::Say(txt::kAssignLost, {std::to_string(hardwareId), std::to_string(target_)}));
    return Finish(AssignEnd::LostAfterWrite);
  }
  assigned_.push_back({hardwareId, target_, runtime_.TickCount() - startedAt_});
  Say(tqm::Say(txt::kAssignDone, {std::to_string(hardwareId), std::to_string(target_)}));
  ModuleAssigned.Raise(assigned_.back());
  // A ModuleAssigned handler may have called Stop, after which the released line must not be used.
  if (!running_) return;
  // The count is checked before the range: starting at 253 with two modules, 254 completes the
  // run, while with three it ends as NoStationLeft after two.
  if (static_cast<int>(assigned_.size()) >= plan_.count) return Finish(AssignEnd::Completed);
  if (target_ >= kLastStation) return Finish(AssignEnd::NoStationLeft);
  ++target_;
  Look();
}

void AddressAssigner::Stop() {
  if (!running_) return;
  line_.Cancel();
  Finish(AssignEnd::Stopped);
}

// Repeated calls do nothing. Ended comes last, once running_ is false and the line is let go, so
// handlers find the run closed.
void AddressAssigner::Finish(AssignEnd end) {
  if (!running_) return;
  running_ = false;
  pause_->Stop();
  afterPause_ = nullptr;
  line_.Let();
  Ended.Raise(end);
}

}  // namespace tqm
