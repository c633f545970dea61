// The request sequencer: one request at a time over the line's SendRequest, its reply handed
// back by the line's owner after the monitor line is written.
#include "sequencer/sequencer.h"

#include <algorithm>

#include "protocol/frame_shape.h"
#include "serial/rates.h"
#include "serial/sio.h"
#include "texts/catalogue.h"

namespace tqm {
namespace {

std::uint16_t Word(const Bytes& b, std::size_t i) {
  return static_cast<std::uint16_t>(b[i] << 8 | b[i + 1]);
}

// Start bit, eight data bits, the parity bit if any, and the stop bits.
std::uint32_t BitsPerCharacter(const cComm& comm) {
  const std::uint32_t parity = comm.ParityCode() == sio::kParityNone ? 0 : 1;
  const std::uint32_t stop = comm.StopBitsCode() == sio::kStop2 ? 2 : 1;
  return 1 + 8 + parity + stop;
}

}  // namespace

Bytes SeqRequest::Frame() const {
  return {station,
          function,
          static_cast<std::uint8_t>(address >> 8),
          static_cast<std::uint8_t>(address & 0xFF),
          static_cast<std::uint8_t>(word >> 8),
          static_cast<std::uint8_t>(word & 0xFF)};
}

std::size_t SeqRequest::ReplyLength() const {
  const std::optional<ReplyLengths> lengths = ExpectedReplyLengths(Frame());
  return lengths ? lengths->normal : kWriteReplyLength;  // a function of no known shape: as a write
}

std::string OutcomeText(const SeqResult& result) {
  switch (result.outcome) {
    case SeqOutcome::NotTried: return Say(txt::kOutcomeNotTried);
    case SeqOutcome::Value: return Say(txt::kOutcomeValue);
    case SeqOutcome::Silence: return Say(txt::kOutcomeSilence);
    case SeqOutcome::Exception:
      return Say(txt::kOutcomeException,
                 {GetHEXString({&result.exceptionCode, 1}), fn::ExceptionMeaning(result.exceptionCode)});
    case SeqOutcome::BadCheck: return Say(txt::kOutcomeBadCheck);
    case SeqOutcome::Mismatch: return Say(txt::kOutcomeMismatch);
    case SeqOutcome::Cancelled: return Say(txt::kOutcomeCancelled);
    case SeqOutcome::PortClosed: return Say(txt::kOutcomePortClosed);
  }
  return {};
}

RequestSequencer::RequestSequencer(IRequestLine& line, IRuntime& runtime)
    : line_(line), runtime_(runtime), timer_(runtime.CreateTimer()), arrivalTimer_(runtime.CreateTimer()) {
  timerSubscription_ = timer_->Tick.Subscribe([this] { OnTimeout(); });
  arrivalTimer_->SetInterval(kArrivalPollMs);
  arrivalSubscription_ = arrivalTimer_->Tick.Subscribe([this] { OnArrivalPoll(); });
}

RequestSequencer::~RequestSequencer() { StopArrivalWatch(); }

// `bytes` on the line at the port's rate and framing, in whole ms rounded up.
std::uint32_t RequestSequencer::FrameMs(std::size_t bytes) const {
  const cComm& comm = line_.Channel();
  const std::int32_t rate = CodeToBaud(comm.BaudCode());
  const std::uint64_t bits = bytes * BitsPerCharacter(comm);
  return rate > 0 ? static_cast<std::uint32_t>((bits * 1000 + static_cast<std::uint64_t>(rate) - 1) / rate) : 0;
}

// Both frames on the line.
std::uint32_t RequestSequencer::LineMs(const SeqRequest& request) const {
  return FrameMs(kFixedRequestLength + request.ReplyLength());
}

std::uint32_t RequestSequencer::ProbeTimeoutMs(const SeqRequest&) const {
  return FrameMs(kFixedRequestLength) + probeWindowMs_ + line_.Channel().ExtraAnswerMs();
}

// A network port's extra answer time counts twice on the reply path: once for the answer's way
// back, once for the longer silence with which the channel ends a reply there.
std::uint32_t RequestSequencer::TimeoutMs(const SeqRequest& request) const {
  return kReplyPathMs + LineMs(request) + kMarginMs + 2 * line_.Channel().ExtraAnswerMs();
}

// A whole reply waits for no silence: the extra answer time counts once, on top of the fixed
// wait too (a command line's --timeout-ms says how long the module may take, the port's extra
// time how much longer its link adds).
std::uint32_t RequestSequencer::WholeReplyTimeoutMs(const SeqRequest& request) const {
  return wholeReplyTimeoutMs_.value_or(LineMs(request) + kWholeReplyMarginMs) + line_.Channel().ExtraAnswerMs();
}

std::uint32_t RequestSequencer::PathTimeoutMs(const SeqRequest& request) const {
  if (path_ == SeqPath::Probe) return ProbeTimeoutMs(request);
  return path_ == SeqPath::WholeReply ? WholeReplyTimeoutMs(request) : TimeoutMs(request);
}

bool RequestSequencer::Start(std::vector<SeqRequest> requests, const SeqHolder* by, SeqPath path) {
  if (busy_ || requests.empty() || !line_.FreeForSequence()) return false;
  if (holder_ != nullptr && holder_ != by) return false;
  startedBy_ = by;
  path_ = path;
  requests_ = std::move(requests);
  results_.assign(requests_.size(), SeqResult{});
  next_ = 0;
  busy_ = true;
  settling_ = false;
  BusyChanged.Raise(true);
  attempts_ = 0;
  SendCurrent();
  return true;
}

bool RequestSequencer::Hold(const SeqHolder& holder) {
  if (holder_ == &holder) return true;
  if (holder_ != nullptr || (busy_ && startedBy_ != &holder) || !line_.FreeForSequence()) return false;
  holder_ = &holder;
  HeldChanged.Raise(true);
  return true;
}

void RequestSequencer::Release(const SeqHolder& holder) {
  if (holder_ != &holder) return;
  holder_ = nullptr;
  HeldChanged.Raise(false);
}

std::string RequestSequencer::HeldByOther(const SeqHolder& me) const {
  return holder_ != nullptr && holder_ != &me ? holder_->busyText : std::string{};
}

void RequestSequencer::SendCurrent() {
  if (!line_.Channel().PortOpen()) {
    Finish(SeqEnd::PortClosed, SeqOutcome::PortClosed);
    return;
  }
  // Whatever the line gathered before this request is not its reply.
  (void)line_.Channel().GetData();
  gathered_.clear();
  ++attempts_;
  waiting_ = true;
  sentAt_ = runtime_.TickCount();
  probeExtended_ = false;
  timer_->SetInterval(PathTimeoutMs(requests_[next_]));
  timer_->Start();
  if (ReadsWhole()) WatchArrival();
  line_.SendRequest(requests_[next_].Frame());
}

// A whole-reply request reads its reply as the bytes arrive: the channel calls back when the
// library says they came (no wake-ups while nothing comes). A library that cannot tell is read
// on a short poll instead.
void RequestSequencer::WatchArrival() {
  watchingArrival_ = line_.Channel().WatchArrival([this] { OnArrival(); });
  if (!watchingArrival_) arrivalTimer_->Start();
}

void RequestSequencer::OnArrival() {
  watchingArrival_ = false;  // the channel calls a watcher once
  OnArrivalPoll();
  const bool reading = busy_ && (waiting_ || settling_) && ReadsWhole();
  if (reading && !watchingArrival_) WatchArrival();
}

void RequestSequencer::StopArrivalWatch() {
  arrivalTimer_->Stop();
  if (watchingArrival_) line_.Channel().StopWatchingArrival();
  watchingArrival_ = false;
}

// While a whole-reply request waits: what arrived is read at once, and a whole reply with a
// valid check ends the request. A damaged frame waits for the timeout, which takes what came;
// more bytes than the channel's buffer holds are no reply and are judged at once. While the line
// settles after a retry the bytes are read the same way (SecondAnswerArrived).
void RequestSequencer::OnArrivalPoll() {
  if (!busy_ || !(waiting_ || settling_) || !ReadsWhole()) {
    StopArrivalWatch();
    return;
  }
  cComm& comm = line_.Channel();
  comm.GatherArrived();
  const Bytes arrived = comm.GetData();
  if (!arrived.empty()) lastArrival_ = runtime_.TickCount();
  gathered_.insert(gathered_.end(), arrived.begin(), arrived.end());
  if (settling_) {
    if (SecondAnswerArrived()) EndSettling();
    return;
  }
  if (gathered_.size() >= cComm::kRxCapacity) return ShowGathered(gathered_.size());
  const Bytes sent = requests_[next_].Frame();
  if (!IsWholeReply(sent, gathered_)) return;
  const std::size_t length = *ExpectedReplyLength(sent, gathered_);
  if (!CheckCRC(gathered_, static_cast<std::int16_t>(length))) return;
  ShowGathered(length);
}

// The owner shows the reply (its first `length` bytes; bytes after a whole reply are no part of
// it) and hands it back through TakeReply.
void RequestSequencer::ShowGathered(std::size_t length) {
  StopArrivalWatch();
  Bytes reply(gathered_.begin(), gathered_.begin() + static_cast<std::ptrdiff_t>(std::min(length, gathered_.size())));
  gathered_.clear();
  line_.ShowReply(reply);
}

void RequestSequencer::ShowAndDropGathered() {
  if (gathered_.empty()) return;
  const Bytes shown = std::move(gathered_);
  gathered_.clear();
  line_.ShowReply(shown);
}

// A whole answer to the settled request with a valid check is the second answer: shown, and
// the line is done with that request. Junk beyond the buffer's size is shown and dropped.
bool RequestSequencer::SecondAnswerArrived() {
  const Bytes sent = requests_[settled_].Frame();
  if (IsWholeReply(sent, gathered_)) {
    const std::size_t length = *ExpectedReplyLength(sent, gathered_);
    if (CheckCRC(gathered_, static_cast<std::int16_t>(length))) {
      gathered_.resize(length);
      ShowAndDropGathered();
      return true;
    }
  }
  if (gathered_.size() >= cComm::kRxCapacity) ShowAndDropGathered();
  return false;
}

// On the whole-reply path a damaged reply, or one that is not this request's, gets the retry
// that silence gets.
bool RequestSequencer::RetryFault(const SeqResult& result) {
  const bool fault = result.outcome == SeqOutcome::BadCheck || result.outcome == SeqOutcome::Mismatch;
  if (path_ != SeqPath::WholeReply || !fault || attempts_ >= 2 || cancelAfterReply_) return false;
  SendCurrent();
  return true;
}

bool RequestSequencer::ReplyInProgress() const {
  cComm& comm = line_.Channel();
  // A whole-reply list reads the line itself: the reply path's state belongs to earlier replies.
  if (ReadsWhole()) return !gathered_.empty() || comm.DataLen() > 0;
  return comm.DataLen() > 0 || comm.RxPending() || line_.ReplyAwaitingDecode();
}

void RequestSequencer::OnTimeout() {
  timer_->Stop();
  if (!busy_) return;
  if (settling_) {
    OnSettleTimeout();
    return;
  }
  if (!line_.Channel().PortOpen()) {
    Finish(SeqEnd::PortClosed, SeqOutcome::PortClosed);
    return;
  }
  if (ReadsWhole()) {
    // What came is no whole reply with a valid check: it is judged as it stands.
    OnArrivalPoll();
    if (!waiting_ || !busy_) return;
    if (ProbeReplyNeedsTime()) return;
    if (!gathered_.empty()) {
      ShowGathered(gathered_.size());
      return;
    }
    StopArrivalWatch();
  } else if (ReplyInProgress() &&
             runtime_.TickCount() - sentAt_ < kSettleMostTimeouts * TimeoutMs(requests_[next_])) {
    // Bytes are on their way: the reply path decodes them soon, and that decides. A line that
    // never falls silent does not hold the request for ever.
    timer_->Start();
    return;
  }
  if (cancelAfterReply_) {  // no reply came (or what came was none): no retry after a stop
    Finish(SeqEnd::Cancelled, SeqOutcome::Cancelled);
    return;
  }
  if (attempts_ < 2 && path_ != SeqPath::Probe) {
    SendCurrent();
    return;
  }
  Finish(SeqEnd::Silence, SeqOutcome::Silence);
}

// A probe whose answer had begun when the window ended waits once more, for the time a whole
// reply takes on the line, so a module that answered in time is not judged by half its reply.
bool RequestSequencer::ProbeReplyNeedsTime() {
  if (path_ != SeqPath::Probe || probeExtended_ || gathered_.empty()) return false;
  if (IsWholeReply(requests_[next_].Frame(), gathered_)) return false;  // all there, check or not
  probeExtended_ = true;
  timer_->SetInterval(FrameMs(requests_[next_].ReplyLength()) + kArrivalPollMs);
  timer_->Start();
  return true;
}

void RequestSequencer::TakeReply(const Bytes& reply, bool checkPassed) {
  if (!busy_ || !waiting_ || settling_ || reply.empty()) return;
  timer_->Stop();
  StopArrivalWatch();
  waiting_ = false;
  SeqResult result = Judge(requests_[next_], reply, checkPassed);
  if (RetryFault(result)) return;
  Complete(std::move(result));
}

SeqResult RequestSequencer::Judge(const SeqRequest& request, const Bytes& reply,
                                  bool checkPassed) const {
  SeqResult result;
  result.attempts = attempts_;
  result.reply = reply;
  if (!checkPassed) {
    result.outcome = SeqOutcome::BadCheck;
    return result;
  }
  result.outcome = SeqOutcome::Mismatch;
  if (request.station != 0 && reply[0] != request.station) return result;
  // The function byte names this request's function, plain or refused, and the length is that
  // shape's; anything else is not this request's answer.
  const Bytes sent = request.Frame();
  if (ExpectedReplyLength(sent, reply) != reply.size()) return result;
  if (fn::IsException(reply[1])) {
    result.outcome = SeqOutcome::Exception;
    result.exceptionCode = reply[2];
    return result;
  }
  if (request.function == fn::kReadRegisters) {
    if (reply[2] != 2 * request.word) return result;
    for (std::size_t i = 0; i < request.word; ++i) result.words.push_back(Word(reply, 3 + 2 * i));
  } else {
    // The echo of a write repeats the request: anything else is not this write's answer.
    if (!std::equal(sent.begin(), sent.end(), reply.begin())) return result;
    result.words.push_back(Word(reply, 4));
  }
  result.outcome = SeqOutcome::Value;
  return result;
}

void RequestSequencer::Complete(SeqResult result) {
  const bool retried = attempts_ > 1;
  results_[next_] = std::move(result);
  const std::size_t index = next_;
  ++next_;
  RequestDone.Raise(index, results_[index]);
  if (!busy_) return;  // a handler cancelled
  if (cancelAfterReply_) {
    Finish(SeqEnd::Cancelled, SeqOutcome::NotTried);
    return;
  }
  if (retried) {
    // The first frame may still be answered late and its answer must not be credited to the
    // next request.
    StartSettling();
    return;
  }
  Advance();
}

void RequestSequencer::StartSettling() {
  settling_ = true;
  settled_ = next_ - 1;
  settleStart_ = lastArrival_ = runtime_.TickCount();
  const std::uint32_t timeout = PathTimeoutMs(requests_[settled_]);
  const bool whole = ReadsWhole();
  timer_->SetInterval(whole ? kSettleQuietTimeouts * timeout : timeout);
  timer_->Start();
  if (whole) WatchArrival();
}

// The reply path shows a late answer on its way first (the next request waits while one is
// arriving); the whole-reply path reads the line itself and waits for it to be quiet. Either
// waits no longer than kSettleMostTimeouts in all.
void RequestSequencer::OnSettleTimeout() {
  const std::uint32_t timeout = PathTimeoutMs(requests_[settled_]);
  if (ReadsWhole()) {
    OnArrivalPoll();
    if (!busy_ || !settling_) return;
  }
  const std::uint32_t now = runtime_.TickCount();
  const std::uint32_t left = kSettleMostTimeouts * timeout - std::min(now - settleStart_, kSettleMostTimeouts * timeout);
  const std::uint32_t quietFor = now - lastArrival_;
  std::uint32_t wait = 0;
  if (ReadsWhole()) {
    wait = quietFor < kSettleQuietTimeouts * timeout ? kSettleQuietTimeouts * timeout - quietFor : 0;
  } else if (ReplyInProgress()) {
    wait = timeout;
  }
  if (std::min(wait, left) > 0) {
    timer_->SetInterval(std::min(wait, left));
    timer_->Start();
    return;
  }
  EndSettling();
}

// What came and is no answer is shown as received bytes; then the next request.
void RequestSequencer::EndSettling() {
  timer_->Stop();
  StopArrivalWatch();
  settling_ = false;
  ShowAndDropGathered();
  if (busy_) Advance();
}

void RequestSequencer::Advance() {
  if (next_ >= requests_.size()) {
    Finish(SeqEnd::Completed, SeqOutcome::NotTried);
    return;
  }
  attempts_ = 0;
  SendCurrent();
}

void RequestSequencer::Cancel() {
  if (!busy_) return;
  Finish(SeqEnd::Cancelled, SeqOutcome::Cancelled);
}

// A frame that is out may be answered at any moment up to its timeout (the answer is on the
// wire, in the module's answer time, or in the reply path's 450 ms): the list ends when that
// answer is taken, or at the timeout without a retry. After a retry's answer (settling) nothing
// is in flight that this list would credit.
void RequestSequencer::CancelAfterArrivingReply() {
  if (busy_ && waiting_ && !settling_) {
    cancelAfterReply_ = true;  // Complete, or the timeout if no reply came, ends the list
    return;
  }
  Cancel();
}

void RequestSequencer::PortClosed() {
  if (busy_) Finish(SeqEnd::PortClosed, SeqOutcome::PortClosed);
  LineClosed.Raise();
}

// `current` is what the request in flight becomes; the ones after it stay NotTried.
void RequestSequencer::Finish(SeqEnd end, SeqOutcome current) {
  timer_->Stop();
  StopArrivalWatch();
  cancelAfterReply_ = false;
  const bool inFlight = waiting_ && next_ < requests_.size();
  waiting_ = false;
  settling_ = false;
  busy_ = false;
  if (inFlight) {
    results_[next_].outcome = current;
    results_[next_].attempts = attempts_;
    const std::size_t index = next_++;
    RequestDone.Raise(index, results_[index]);
  }
  BusyChanged.Raise(false);
  Ended.Raise(end);
}

}  // namespace tqm
