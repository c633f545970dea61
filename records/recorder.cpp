#include "records/recorder.h"

#include <algorithm>

#include "texts/catalogue.h"

namespace tqm::records {

Recorder::Recorder(IRuntime& runtime, IRecordStore& store, IRecordSpool* spool, RecorderStamp stamp)
    : runtime_(runtime), store_(store), spool_(spool), stamp_(std::move(stamp)), retry_(runtime.CreateTimer()) {
  spooled_ = spool_ ? spool_->Count() : 0;
  retry_->SetInterval(kRetryMs);
  subscriptions_.push_back(retry_->Tick.Subscribe([this] {
    retry_->Stop();
    Pump();
  }));
  // Records left in the spool by an earlier run go first.
  if (spooled_ > 0) Pump();
}

Recorder::~Recorder() { *alive_ = false; }

void Recorder::Record(RecordEvent event) {
  if (event.uid.empty()) event.uid = stamp_.newUid();
  if (event.utcMs == 0 && stamp_.utcMs) event.utcMs = stamp_.utcMs();
  if (event.utcMs != 0 && stamp_.offsetMinutes && event.offsetMinutes == 0) event.offsetMinutes = stamp_.offsetMinutes();
  if (event.toolVersion.empty()) event.toolVersion = stamp_.toolVersion;
  if (event.host.empty()) event.host = stamp_.host;
  if (event.operatorName.empty()) event.operatorName = stamp_.operatorName;
  queue_.push_back(WithoutNul(std::move(event)));
  Pump();
}

// One attempt at a time: the spool's oldest records first, then the queue.
void Recorder::Pump() {
  if (!inFlight_.empty() || closed_) return;
  std::vector<RecordEvent> batch;
  bool fromSpool = false;
  if (spooled_ > 0 && spool_ != nullptr) {
    std::string why;
    const auto oldest = spool_->Oldest(kBatchLimit, why);
    if (!oldest) {
      // The spool cannot be read now: newer records wait behind it there, to keep their order.
      SpoolQueue();
      return Failed(why);
    }
    batch = *oldest;
    fromSpool = !batch.empty();
    if (batch.empty()) spooled_ = 0;
  }
  if (batch.empty()) {
    if (queue_.empty()) return;
    const std::size_t count = std::min(queue_.size(), kBatchLimit);
    batch.assign(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(count));
  }
  inFlight_ = batch;
  inFlightFromSpool_ = fromSpool;
  const std::uint64_t attempt = ++attempt_;
  std::weak_ptr<bool> alive = alive_;
  store_.Store(std::move(batch), [this, alive, attempt](StoreOutcome outcome) {
    if (alive.expired()) return;
    OnStored(attempt, outcome);
  });
}

void Recorder::OnStored(std::uint64_t attempt, const StoreOutcome& outcome) {
  if (attempt != attempt_ || inFlight_.empty()) return;  // given up on at Close()
  std::vector<RecordEvent> batch = std::move(inFlight_);
  inFlight_.clear();
  if (!outcome.stored) {
    // The batch stays where it was, in the spool or at the front of the queue; the queue, newer
    // than the spool, now goes into it in order.
    SpoolQueue();
    Failed(outcome.reason);
    if (closing_) EndClose();
    return;
  }
  if (inFlightFromSpool_) {
    std::vector<std::string> uids;
    for (const RecordEvent& e : batch) uids.push_back(e.uid);
    std::string why;
    // A spool that cannot forget them sends them again later; the database keeps each uid once.
    if (!spool_->Remove(uids, why)) reason_ = why;
    spooled_ = spool_->Count();
  } else {
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(batch.size()));
  }
  if (!closing_) {
    reason_.clear();
    retry_->Stop();
  }
  Changed.Raise();
  Pump();  // while closing too: the rest of the queue, within the patience left
  if (closing_ && Idle()) EndClose();
}

void Recorder::SpoolQueue() {
  if (queue_.empty()) return;
  const std::vector<RecordEvent> waiting(queue_.begin(), queue_.end());
  queue_.clear();
  std::string why = Say(txt::kRecordsNoSpool);
  if (spool_ != nullptr && spool_->Add(waiting, why)) {
    spooled_ = spool_->Count();
    return;
  }
  lost_ += waiting.size();
  spoolReason_ = why;
}

void Recorder::Failed(const std::string& reason) {
  reason_ = spoolReason_.empty() ? reason : reason + "; " + spoolReason_;
  spoolReason_.clear();
  if (!closing_) retry_->Start();
  Changed.Raise();
}

void Recorder::Close(std::uint32_t patienceMs, std::function<void()> then) {
  onClosed_ = std::move(then);
  retry_->Stop();
  if (Idle() || patienceMs == 0) return EndClose();
  closing_ = true;
  Pump();
  closeTimer_ = runtime_.CreateTimer();
  closeTimer_->SetInterval(patienceMs);
  subscriptions_.push_back(closeTimer_->Tick.Subscribe([this] { EndClose(); }));
  closeTimer_->Start();
}

// What is still in flight was not confirmed: it goes into the spool with the rest of the queue (if
// it did arrive after all, the database keeps it once when the spool is sent).
void Recorder::EndClose() {
  if (closeTimer_) closeTimer_->Stop();
  if (closed_) return;
  closed_ = true;
  ++attempt_;
  inFlight_.clear();  // still at the queue's front, or in the spool
  SpoolQueue();
  if (!spoolReason_.empty()) Failed(reason_.empty() ? Say(txt::kRecordsNoAnswerInTime) : reason_);
  Changed.Raise();
  if (auto then = std::move(onClosed_)) {
    onClosed_ = nullptr;
    then();
  }
}

}  // namespace tqm::records
