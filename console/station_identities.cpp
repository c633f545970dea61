/*
 * Finds out the hardware ID of a station, from what is already known or by reading the register
 * through the shared sequencer. Identify queues the callback, TryHold takes the line, ReadNext
 * reads one station at a time from a timer tick, and OnEnded answers. The result itself arrives
 * through RequestDone, which has to come before Ended so that known_ is filled when Answer looks.
 * GiveUp ends all waits with nullopt.
 */
#include "console/station_identities.h"

#include "protocol/function_codes.h"
#include "protocol/registers.h"
#include "texts/catalogue.h"

namespace tqm {

StationIdentities::StationIdentities(RequestSequencer& sequencer, IRuntime& runtime)
    : sequencer_(sequencer), holder_{Say(txt::kRecordsReadingId)}, start_(runtime.CreateTimer()),
      patience_(runtime.CreateTimer()) {
  start_->SetInterval(1);
  patience_->SetInterval(kPatienceMs);
  // The short timer makes ReadNext run from its own tick instead of inside the sequencer event
  // that led to it.
  subscriptions_.push_back(start_->Tick.Subscribe([this] { ReadNext(); }));
  subscriptions_.push_back(patience_->Tick.Subscribe([this] { GiveUp(); }));
  // Listens to the requests of every run, not just its own, so an ID that another run happens to
  // read is learned without extra traffic.
  subscriptions_.push_back(sequencer_.RequestDone.Subscribe([this](std::size_t index, const SeqResult& result) {
    if (index < sequencer_.Requests().size()) TakeRequest(sequencer_.Requests()[index], result);
  }));
  subscriptions_.push_back(sequencer_.Ended.Subscribe([this](SeqEnd) { OnEnded(); }));
  // Another run let the line go: ours is next, before any button.
  subscriptions_.push_back(sequencer_.HeldChanged.Subscribe([this](bool taken) {
    if (!taken) TryHold();
  }));
  subscriptions_.push_back(sequencer_.BusyChanged.Subscribe([this](bool busy) {
    if (!busy) TryHold();
  }));
  subscriptions_.push_back(sequencer_.LineClosed.Subscribe([this] {
    // Forgotten before GiveUp runs the callbacks, so one that asks again cannot be given an ID
    // from the closed line.
    known_.clear();
    GiveUp();
  }));
}

StationIdentities::~StationIdentities() {
  // The handlers go first, so an event raised by Release cannot reach an object that is being
  // destroyed.
  subscriptions_.clear();
  if (held_) sequencer_.Release(holder_);
}

std::optional<std::uint16_t> StationIdentities::Known(std::uint8_t station) const {
  const auto found = known_.find(station);
  if (found == known_.end()) return std::nullopt;
  return found->second;
}

// Station 0 is skipped because it does not name a single module. Silence drops the known ID, since
// the module may be gone; any other outcome without a value leaves it as it was.
void StationIdentities::TakeRequest(const SeqRequest& request, const SeqResult& result) {
  if (request.station == 0) return;
  if (result.outcome == SeqOutcome::Silence) {
    known_.erase(request.station);
    return;
  }
  if (result.outcome != SeqOutcome::Value) return;
  if (request.function == fn::kWriteRegister) {
    // Restarted, or back at its factory line settings: the station may hold another module next.
    if (request.address == reg::kRestart || request.address == reg::kCommReset) known_.erase(request.station);
    return;
  }
  // Passes only reads whose range covers the ID register. A read of 4 registers starting 2 below
  // kHardwareId covers it, and the ID is then words[2].
  if (request.function != fn::kReadRegisters || request.address > reg::kHardwareId ||
      reg::kHardwareId >= request.address + request.word) {
    return;
  }
  const std::size_t at = reg::kHardwareId - request.address;
  // A reply may hold fewer words than were asked for, so the index is checked against what
  // arrived.
  if (at < result.words.size()) known_[request.station] = result.words[at];
}

// Rebuilds a request and its result from raw frames so that TakeRequest applies the same rules to
// them. Frames that are too short and exception replies teach nothing.
void StationIdentities::TakeButtonReply(const Bytes& request, const Bytes& reply) {
  if (request.size() < 6 || reply.size() < 5 || (reply[1] & 0x80) != 0) return;
  const SeqRequest asked{request[0], request[1], static_cast<std::uint16_t>(request[2] << 8 | request[3]),
                         static_cast<std::uint16_t>(request[4] << 8 | request[5])};
  SeqResult got;
  got.outcome = SeqOutcome::Value;
  if (asked.function == fn::kReadRegisters) {
    // Takes the smaller of the count the reply states and what fits between its 3 leading and 2
    // trailing bytes. With a stated byte count of 4, a reply of 9 bytes gives 2 words and one of 7
    // bytes gives 1.
    const std::size_t words = std::min<std::size_t>(reply[2] / 2u, (reply.size() - 5) / 2);
    for (std::size_t i = 0; i < words; ++i) {
      got.words.push_back(static_cast<std::uint16_t>(reply[3 + 2 * i] << 8 | reply[4 + 2 * i]));
    }
  }
  TakeRequest(asked, got);
}

// The callback may run before this returns: for station 0, for a known ID, or when the line cannot
// be had. Callers must be ready for that.
void StationIdentities::Identify(std::uint8_t station, Identified then) {
  if (station == 0) return then(std::nullopt);
  if (const auto id = Known(station)) return then(id);
  waiting_[station].push_back(std::move(then));
  // With the line already held, reading is under way and the new entry is picked up in its turn.
  if (held_) return;
  // Not restarted for later callers, so the first one's wait is not prolonged by others joining.
  if (!patience_->IsRunning()) patience_->Start();
  TryHold();
  // Neither a list nor a run has the line, and still it cannot be taken: closed, or scanning.
  if (!held_ && !sequencer_.Busy() && sequencer_.Holder() == nullptr) GiveUp();
}

void StationIdentities::TryHold() {
  // Hold is tried last, so the line is not taken when nobody waits.
  if (held_ || waiting_.empty() || !sequencer_.Hold(holder_)) return;
  held_ = true;
  patience_->Stop();
  start_->Start();
}

void StationIdentities::ReadNext() {
  start_->Stop();
  if (waiting_.empty()) return GiveUp();
  const std::uint8_t station = waiting_.begin()->first;
  // The ID may have been learned from another run since the question was queued, which saves the
  // read.
  if (Known(station)) {
    Answer(station);
    return start_->Start();
  }
  // Marks the coming run as this object's own; OnEnded ignores the end of a run while reading_ is
  // empty.
  reading_ = station;
  if (!sequencer_.Start({SeqRequest::Read(station, reg::kHardwareId)}, &holder_, SeqPath::WholeReply)) {
    reading_.reset();
    GiveUp();
  }
}

void StationIdentities::OnEnded() {
  if (!reading_) return;
  const std::uint8_t station = *reading_;
  reading_.reset();
  // The station just read is still in waiting_, so more than one entry means that another station
  // is to be read and the line is kept.
  if (waiting_.size() > 1) {
    Answer(station);
    return start_->Start();
  }
  // The line is let go before the answer: a restart waiting for it goes out as a button's would.
  held_ = false;
  sequencer_.Release(holder_);
  Answer(station);
}

// Whoever still waits goes without; the line is let go.
void StationIdentities::GiveUp() {
  start_->Stop();
  patience_->Stop();
  reading_.reset();
  if (held_) {
    held_ = false;
    sequencer_.Release(holder_);
  }
  while (!waiting_.empty()) {
    std::vector<Identified> calls = std::move(waiting_.begin()->second);
    waiting_.erase(waiting_.begin());
    for (Identified& then : calls) then(std::nullopt);
  }
}

// Everyone waiting for `station`, with what is known of it now.
void StationIdentities::Answer(std::uint8_t station) {
  const auto found = waiting_.find(station);
  if (found == waiting_.end()) return;
  // The callbacks are moved out and their entry erased before any is called, because a callback
  // may call Identify again and change waiting_.
  std::vector<Identified> calls = std::move(found->second);
  waiting_.erase(found);
  // After a read that brought no value this is nullopt, so those waiting are answered either way.
  const std::optional<std::uint16_t> id = Known(station);
  for (Identified& then : calls) then(id);
}

}  // namespace tqm
