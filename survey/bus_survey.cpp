/*
 * Surveys the planned stations one rate at a time, in three passes that NextStep drives: probing,
 * listening to the tail, then asking late stations again. An answered probe goes through Found,
 * and usually OnDetails, to a new row, and Advance moves on to the next station. silent_,
 * probedAt_ and late_ connect the passes by matching an answer heard late to the station probed
 * earlier. Once late_ is empty, NextRate begins another rate or ends the survey, and Finish puts
 * back the timeout, the monitor's line mode and, on an open port, the rate.
 */
#include "survey/bus_survey.h"

#include <algorithm>

#include "protocol/frame_shape.h"
#include "protocol/function_codes.h"
#include "protocol/registers.h"
#include "serial/rates.h"
#include "survey/station_list.h"
#include "texts/catalogue.h"

namespace tqm {
namespace {

constexpr int kChecksBeforeConflict = 3;

SeqRequest ProbeRequest(std::uint8_t station) { return SeqRequest::Read(station, reg::kStationAddress); }

// What a station that answered is read for, in this order (OnDetails reads them back so).
std::vector<SeqRequest> DetailRequests(std::uint8_t station) {
  return {SeqRequest::Read(station, reg::kHardwareId),   SeqRequest::Read(station, reg::kLineRate),
          SeqRequest::Read(station, reg::kParity),       SeqRequest::Read(station, reg::kStopBits),
          SeqRequest::Read(station, reg::kInputType),    SeqRequest::Read(station, reg::kModuleTemperature),
          SeqRequest::Read(station, reg::kChannelTemperature, reg::kChannels)};
}

// Empty when the read failed or its reply holds too few words, so one missing value does not spoil
// the rest of a row.
std::optional<std::uint16_t> WordOf(const SeqResult& r, std::size_t i = 0) {
  if (r.outcome != SeqOutcome::Value || r.words.size() <= i) return std::nullopt;
  return r.words[i];
}

std::optional<std::int16_t> TenthsOf(const SeqResult& r, std::size_t i = 0) {
  const auto word = WordOf(r, i);
  if (!word) return std::nullopt;
  // The register word is reinterpreted as signed: 0xFFF6 comes out as -10.
  return static_cast<std::int16_t>(*word);
}

// Rounded to 10 ms: the figure is "about", and the poll beat makes it no finer.
std::uint32_t RoundedMs(std::uint32_t ms) { return (ms + 5) / 10 * 10; }

}  // namespace

BusSurvey::BusSurvey(ConsoleCore& console, IRuntime& runtime, RateSwitch switchRate)
    : line_(console, Say(txt::kSurveyBusy)), runtime_(runtime), tail_(runtime.CreateTimer()),
      switchRate_(std::move(switchRate)) {
  tail_->SetInterval(kLateTailMs);
  tailTick_ = tail_->Tick.Subscribe([this] {
    // Stopped before the handler so that it fires once per pass; OnTail may go straight on to
    // another rate.
    tail_->Stop();
    OnTail();
  });
}

// Stop runs the whole of Finish, so the console, the runtime and whatever switchRate_ uses must
// still be alive here.
BusSurvey::~BusSurvey() {
  if (running_) Stop();
}

SurveyRow BusSurvey::NewRow(std::uint8_t station, SurveyState state) const {
  SurveyRow row;
  row.station = station;
  row.portRate = PortRate();
  row.state = state;
  // Taken now because Advance clears seen_ before the next station.
  if (state == SurveyState::Conflict) row.seen = seen_;
  return row;
}

std::int32_t BusSurvey::PortRate() const { return CodeToBaud(line_.Console().Comm().BaudCode()); }

bool BusSurvey::Start(SurveyPlan plan) {
  if (running_ || plan.stations.empty() || !line_.Take()) return false;
  plan_ = std::move(plan);
  rows_.clear();
  done_ = 0;
  running_ = true;
  startedAt_ = Tick();
  firstRate_ = PortRate();
  rateIndex_ = 0;
  // Kept because RetryLate overrides this timeout; OnLate, OnDetails and Finish put it back.
  timeoutBefore_ = line_.Sequencer().WholeReplyTimeoutOverride();
  line_.Sequencer().SetProbeWindowMs(plan_.windowMs);
  line_.Console().SetOneLineFrames(true);
  if (!plan_.rates.empty() && plan_.rates.front() != firstRate_ && !(switchRate_ && switchRate_(plan_.rates.front()))) {
    NextRate();
    return true;
  }
  BeginRate();
  return true;
}

void BusSurvey::BeginRate() {
  next_ = 0;
  failedChecks_ = 0;
  seen_.clear();
  foreignRetried_ = false;
  pass_ = Pass::Probing;
  // probedAt_ and lateMs_ need no clearing: they are read just for stations marked silent in this
  // pass or queued from them, whose entries have been written anew.
  silent_.fill(false);
  late_.clear();
  line_.Console().AppendMonitor(Say(txt::kSurveyStarted, {StationListText(plan_.stations), std::to_string(PortRate()),
                                                          std::to_string(plan_.windowMs)}));
  NextStep();
}

void BusSurvey::NextStep() {
  // Handlers of RowAdded and Progressed may call Stop, and the survey must not send anything after
  // that.
  if (!running_) return;
  if (pass_ == Pass::Probing && next_ < plan_.stations.size()) return Probe(plan_.stations[next_]);
  if (pass_ == Pass::Probing) return ListenToTail();
  pass_ = Pass::Late;
  if (!late_.empty()) {
    const std::uint8_t station = late_.front();
    late_.erase(late_.begin());
    return RetryLate(station);
  }
  NextRate();
}

void BusSurvey::Probe(std::uint8_t station) {
  // Overwritten when a station is asked again, so lateness counts from its latest probe.
  probedAt_[station] = Tick();
  const bool sent = line_.Run({ProbeRequest(station)}, SeqPath::Probe, [this, station](SeqEnd end, const auto& results) {
    OnProbe(station, end, results.front());
  });
  if (!sent) Finish(SurveyEnd::PortClosed);
}

// True when the list's end ends the survey (the port went away).
bool BusSurvey::Ending(SeqEnd end) {
  if (end != SeqEnd::PortClosed) return false;
  Finish(SurveyEnd::PortClosed);
  return true;
}

void BusSurvey::OnProbe(std::uint8_t station, SeqEnd end, const SeqResult& result) {
  if (Ending(end)) return;
  // The first byte of a reply names the station that sent it, which tells a late answer of another
  // station from a faulty one of this station.
  const bool fromAsked = !result.reply.empty() && result.reply[0] == station;
  switch (result.outcome) {
    case SeqOutcome::Value:
      return Found(NewRow(station, SurveyState::Ok));
    case SeqOutcome::Exception: {
      SurveyRow row = NewRow(station, SurveyState::Exception);
      row.reason = OutcomeText(result);
      return Found(std::move(row));
    }
    case SeqOutcome::Mismatch:
      if (!fromAsked) {
        Foreign(result.reply.empty() ? 0 : result.reply[0], station);
        // Its window went to another's answer: it is asked once more.
        if (!foreignRetried_) {
          foreignRetried_ = true;
          return Probe(station);
        }
        return Advance();
      }
      [[fallthrough]];  // its own answer, but not the shape asked for: as a damaged one
    case SeqOutcome::BadCheck:
      seen_.insert(seen_.end(), result.reply.begin(), result.reply.end());
      // The first and second faulty answers ask the station again and the third makes it a
      // conflict; seen_ then holds the bytes of all three.
      if (++failedChecks_ < kChecksBeforeConflict) return Probe(station);
      return Found(NewRow(station, SurveyState::Conflict));
    default:
      // Marks the station as one whose answer may still turn up; NoteLate ignores stations without
      // this mark.
      silent_[station] = true;
      return Advance();
  }
}

void BusSurvey::Foreign(std::uint8_t named, std::uint8_t asked) {
  line_.Console().AppendMonitor(Say(txt::kSurveyForeign, {std::to_string(named), std::to_string(asked)}));
  NoteLate(named);
}

// A station asked in this pass that answered after its window is asked again at the end.
void BusSurvey::NoteLate(std::uint8_t named) {
  // A station is queued once, however many late answers it sends. The arrays have 256 entries, so
  // any byte taken from a reply is a valid index.
  if (!silent_[named] || std::find(late_.begin(), late_.end(), named) != late_.end()) return;
  late_.push_back(named);
  // Measured from the probe, not from the end of its window: probed at 1,000 ms and heard at 1,180
  // ms gives 180.
  lateMs_[named] = Tick() - probedAt_[named];
}

void BusSurvey::ListenToTail() {
  pass_ = Pass::Tail;
  tail_->Start();
}

// What came after the last probe is shown as the reply path shows bytes; a whole answer to the
// probe's read names a station asked in this pass, which is then asked again.
void BusSurvey::OnTail() {
  if (!running_) return;
  ConsoleCore& console = line_.Console();
  console.Comm().GatherArrived();
  const Bytes tail = console.Comm().GetData();
  if (!tail.empty()) console.DecodeBytes(tail);
  const std::size_t length = ReadReplyLength(1);
  // Tries each byte position, so stray bytes ahead of an answer do not hide it. Adding on the left
  // avoids the unsigned wrap that subtracting length from a shorter tail would cause.
  for (std::size_t at = 0; at + length <= tail.size(); ++at) {
    const std::span<const std::uint8_t> frame(tail.data() + at, length);
    if (frame[1] != fn::kReadRegisters || frame[2] != 2 || !CheckCRC(frame, static_cast<std::int16_t>(length))) continue;
    line_.Console().AppendMonitor(Say(txt::kSurveyTailAnswer, {std::to_string(frame[0])}));
    NoteLate(frame[0]);
    // Together with the loop's own step this lands just past the frame: were length 7, a frame at
    // 3 would continue the search at 10.
    at += length - 1;
  }
  pass_ = Pass::Late;
  NextStep();
}

// Asked again with the normal timeout, widened by how late its answer came.
void BusSurvey::RetryLate(std::uint8_t station) {
  RequestSequencer& seq = line_.Sequencer();
  const SeqRequest request = ProbeRequest(station);
  // The override is cleared first so that the sum below starts from the normal timeout: if that
  // were 500 ms, a lateness of 180 would give 680.
  seq.SetWholeReplyTimeoutMs(std::nullopt);
  seq.SetWholeReplyTimeoutMs(seq.WholeReplyTimeoutMs(request) + lateMs_[station]);
  const std::uint32_t sentAt = Tick();
  const bool sent = line_.Run({request}, SeqPath::WholeReply, [this, station, sentAt](SeqEnd end, const auto& results) {
    OnLate(station, sentAt, end, results.front());
  });
  if (!sent) Finish(SurveyEnd::PortClosed);
}

void BusSurvey::OnLate(std::uint8_t station, std::uint32_t sentAt, SeqEnd end, const SeqResult& result) {
  if (Ending(end)) return;
  // A station that again gives no usable answer gets no row.
  if (result.outcome != SeqOutcome::Value && result.outcome != SeqOutcome::Exception) {
    line_.Sequencer().SetWholeReplyTimeoutMs(timeoutBefore_);
    return NextStep();
  }
  // How long after its request the answer began: the wait, less the frames' own time and the
  // first try's timeout when it took two.
  RequestSequencer& seq = line_.Sequencer();
  const SeqRequest request = ProbeRequest(station);
  std::uint32_t waited = Tick() - sentAt;
  // The widened timeout is still set, so this takes off what the first try really waited. With 907
  // ms waited, two tries, a 680 ms timeout and 40 ms of line time, 187 remains and is listed as
  // 190. The min calls keep the unsigned value from wrapping below zero.
  if (result.attempts > 1) waited -= std::min(waited, seq.WholeReplyTimeoutMs(request));
  waited -= std::min(waited, seq.LineMs(request));
  SurveyRow row = NewRow(station, SurveyState::Slow);
  row.answerMs = RoundedMs(waited);
  if (result.outcome == SeqOutcome::Exception) {
    row.state = SurveyState::Exception;
    row.reason = OutcomeText(result);
  }
  Found(std::move(row));  // its reads keep the widened timeout
}

void BusSurvey::Found(SurveyRow row) {
  // A conflict is listed without detail reads, since the station's answers could not be relied on.
  if (row.state == SurveyState::Conflict) {
    rows_.push_back(std::move(row));
    line_.Console().AppendMonitor(Say(txt::kSurveyConflictLine, {std::to_string(rows_.back().station),
                                                                 SurveyStateText(rows_.back()), GetHEXString(seen_)}));
    RowAdded.Raise(rows_.size() - 1);
    return Advance();
  }
  // Copied out because row is moved into the closure in the same call, where the order of
  // evaluating arguments is not fixed.
  const std::uint8_t station = row.station;
  const bool sent = line_.Run(DetailRequests(station), SeqPath::WholeReply,
                              [this, row = std::move(row)](SeqEnd end, const std::vector<SeqResult>& results) mutable {
                                OnDetails(std::move(row), end, results);
                              });
  if (!sent) Finish(SurveyEnd::PortClosed);
}

void BusSurvey::OnDetails(SurveyRow row, SeqEnd end, const std::vector<SeqResult>& results) {
  // If the port closes during these reads, the station is not listed, although it had answered its
  // probe.
  if (Ending(end)) return;
  row.hardwareId = WordOf(results[0]);
  row.rateIndex = WordOf(results[1]);
  row.parity = WordOf(results[2]);
  row.stopBits = WordOf(results[3]);
  // Just the low byte is kept: 0x0103 is stored as 3.
  if (const auto code = WordOf(results[4])) row.inputType = static_cast<std::uint16_t>(*code & 0xFF);
  row.moduleTemperature = TenthsOf(results[5]);
  for (std::size_t c = 0; c < row.channels.size(); ++c) row.channels[c] = TenthsOf(results[6], c);
  rows_.push_back(std::move(row));
  const SurveyRow& added = rows_.back();
  line_.Console().AppendMonitor(Say(txt::kSurveyFoundLine, {std::to_string(added.station), SurveyStateText(added),
                                                            added.hardwareId ? std::to_string(*added.hardwareId) : "-"}));
  RowAdded.Raise(rows_.size() - 1);
  // A late station was already counted when its probe stayed silent; Advance would count it twice
  // and move next_.
  if (pass_ == Pass::Late) {
    line_.Sequencer().SetWholeReplyTimeoutMs(timeoutBefore_);
    return NextStep();
  }
  Advance();
}

void BusSurvey::Advance() {
  ++next_;
  ++done_;
  failedChecks_ = 0;
  seen_.clear();
  foreignRetried_ = false;
  // Raised after the counters move, so a handler reading Done() finds this station included.
  Progressed.Raise();
  NextStep();
}

void BusSurvey::NextRate() {
  // The index moves before the test, so an empty or single-entry rate list goes straight to
  // Completed.
  while (++rateIndex_ < plan_.rates.size()) {
    if (switchRate_ && switchRate_(plan_.rates[rateIndex_])) return BeginRate();
    // The stations of a refused rate count as done, because Total includes them: with 20 stations,
    // done_ grows by 20.
    done_ += plan_.stations.size();
    line_.Console().AppendMonitor(Say(txt::kSurveyRateSkipped, {std::to_string(plan_.rates[rateIndex_])}));
  }
  Finish(SurveyEnd::Completed);
}

void BusSurvey::Stop() {
  if (!running_) return;
  // The survey may be waiting on the tail timer or on a request, so both are ended.
  tail_->Stop();
  line_.Cancel();
  Finish(SurveyEnd::Stopped);
}

void BusSurvey::Finish(SurveyEnd end) {
  if (!running_) return;
  running_ = false;
  tail_->Stop();
  line_.Console().SetOneLineFrames(false);
  line_.Sequencer().SetWholeReplyTimeoutMs(timeoutBefore_);
  line_.Let();
  // The rate goes back only when it differs from the one found at Start, and not after the port
  // has closed.
  if (end != SurveyEnd::PortClosed && PortRate() != firstRate_ && switchRate_) switchRate_(firstRate_);
  const std::uint32_t ms = ElapsedMs();
  // Tenths are cut off, not rounded: 12,380 ms reads as 12.3.
  const std::string seconds = std::to_string(ms / 1000) + "." + std::to_string(ms % 1000 / 100);
  line_.Console().AppendMonitor(Say(end == SurveyEnd::Completed ? txt::kSurveyDone : txt::kSurveyStopped,
                                    {std::to_string(done_), std::to_string(rows_.size()), seconds}));
  Ended.Raise(end);
}

std::uint32_t BusSurvey::ElapsedMs() const { return runtime_.TickCount() - startedAt_; }

std::uint32_t BusSurvey::RemainingMs() const {
  const RequestSequencer& seq = line_.Sequencer();
  // The comparison keeps the unsigned subtraction from wrapping when done_ reaches or passes the
  // total.
  const std::size_t left = Total() > done_ ? Total() - done_ : 0;
  // Station 1 stands for any station in the estimate: 40 left at 50 ms each gives 2,000 ms. The
  // tail, detail reads and late retries are not included.
  return static_cast<std::uint32_t>(left) * seq.ProbeTimeoutMs(ProbeRequest(1));
}

}  // namespace tqm
