// A list of requests sent one after another over the console's own request path (IRequestLine,
// handed in by the console core, which lies above the sequencer): the same
// frames, the same "发送: " / "接收: " monitor lines, the same reply timer. Each request waits
// until its reply is decoded or its timeout passes; silence gets one retry, and silence after the
// retry ends the list (the module is gone: the rest is not tried). While a list runs, the
// console disables its device buttons and the scan button; they come back at every end.
// A run of several lists by one user (the live readout between its samples, a batch between its
// stations) holds the sequencer for its whole length, so no other user's list falls in between.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "codec/frame.h"
#include "protocol/function_codes.h"
#include "sequencer/request_line.h"
#include "serial/event.h"
#include "serial/runtime.h"

namespace tqm {

struct SeqRequest {
  std::uint8_t station = 1;
  std::uint8_t function = fn::kReadRegisters;  // or fn::kWriteRegister
  std::uint16_t address = 0;
  std::uint16_t word = 1;        // 0x03: how many registers; 0x06: the value written

  static SeqRequest Read(std::uint8_t station, std::uint16_t address, std::uint16_t count = 1) {
    return {station, fn::kReadRegisters, address, count};
  }
  static SeqRequest Write(std::uint8_t station, std::uint16_t address, std::uint16_t value) {
    return {station, fn::kWriteRegister, address, value};
  }
  // The request frame without its check.
  Bytes Frame() const;
  // Bytes of the normal reply, check included: 5 + 2 per register read, 8 for a write's echo
  // (ExpectedReplyLengths in protocol/frame_shape.h).
  std::size_t ReplyLength() const;
};

enum class SeqOutcome {
  NotTried,    // the list ended before this request
  Value,       // a matching reply: `words` holds it
  Silence,     // no reply to the request nor to its retry
  Exception,   // the module refused: `exceptionCode`
  BadCheck,    // bytes came but their check is wrong
  Mismatch,    // a whole frame that is not the answer to this request (station, function, length, echo)
  Cancelled,   // stopped while waiting for this reply
  PortClosed,  // the port closed while waiting for this reply
};

struct SeqResult {
  SeqOutcome outcome = SeqOutcome::NotTried;
  // 0x03: the registers read, in order; 0x06: the value the echo carries.
  std::vector<std::uint16_t> words;
  std::uint8_t exceptionCode = 0;
  int attempts = 0;  // frames sent for this request (2 after a retry)
  Bytes reply;       // the bytes taken as the reply (empty for silence)

  std::int16_t Signed() const { return words.empty() ? 0 : static_cast<std::int16_t>(words[0]); }
};

// Whoever holds the sequencer for a run; `busyText` tells the others what runs meanwhile.
struct SeqHolder {
  std::string busyText;  // "实时曲线正在读取模块"
};

// How a list's requests end. The window's buttons, and the live readout with them, take a reply
// on the reply path: the channel sees the line silent (100 to 150 ms after the last byte), then
// the reply timer runs 300 ms. A list on the whole-reply path reads the bytes as they arrive and
// ends a request as soon as they make the whole reply to it (the length its function and count
// give, or an exception reply) with a valid check; only silence waits for the timeout. A list on
// the probe path (a bus survey asking station after station) reads whole replies too, but tries
// each request once: silence counts once the request's own frame and the probe window
// (SetProbeWindowMs) have passed, a reply begun by then gets its own time on the line to end, and
// neither silence nor a damaged or foreign reply is retried (the survey decides what follows).
enum class SeqPath { ReplyTimer, WholeReply, Probe };

// How a whole list ended.
enum class SeqEnd { Completed, Cancelled, Silence, PortClosed };

// Short Chinese text for a result that is not a value: "无应答", "异常 02 (非法数据地址)" ...
std::string OutcomeText(const SeqResult& result);

class RequestSequencer {
 public:
  // The reply path itself: the channel reports a reply 100 to 150 ms after its last byte, and the
  // reply timer decodes it 300 ms later.
  static constexpr std::uint32_t kReplyPathMs = 450;
  // On top of the reply path and the frames' time on the line: the module's own answer time
  // (tens of ms), one 50 ms poll beat, and the event loop's latency.
  static constexpr std::uint32_t kMarginMs = 150;

  RequestSequencer(IRequestLine& line, IRuntime& runtime);
  ~RequestSequencer();
  RequestSequencer(const RequestSequencer&) = delete;
  RequestSequencer& operator=(const RequestSequencer&) = delete;

  // Starts sending `requests` for `by` (no one in particular when null). Refused (false, nothing
  // sent) while a list runs, while someone else holds the sequencer, during a scan, with the port
  // closed, or for an empty list.
  bool Start(std::vector<SeqRequest> requests, const SeqHolder* by = nullptr,
             SeqPath path = SeqPath::ReplyTimer);
  // Takes the sequencer for a run: until Release, the console keeps its device buttons and the
  // scan button off, and lists of anyone else are refused. Refused (false, nothing changes) while
  // another holds it or runs a list, during a scan or with the port closed; true when `holder`
  // holds it already.
  bool Hold(const SeqHolder& holder);
  // Lets go (no-op unless `holder` holds it): the buttons come back unless a list still runs.
  void Release(const SeqHolder& holder);
  // The holder, or null.
  const SeqHolder* Holder() const { return holder_; }
  // What another user's run is doing while it holds the sequencer ("" when `me` may start).
  std::string HeldByOther(const SeqHolder& me) const;
  // Stops at once: the request waiting for its reply becomes Cancelled, the rest NotTried. A
  // reply that comes later shows in the monitor and fills nothing. No-op when idle.
  void Cancel();
  // Stops as Cancel does, except that the answer to the request in flight is taken first when it
  // comes within that request's timeout: it may be the module's acknowledgement of a write, which
  // must not be called a failure, or the live readout's last sample. No retry is sent; without a
  // frame out it is Cancel.
  void CancelAfterArrivingReply();

  bool Busy() const { return busy_; }
  // The request being worked on: the one waiting for its reply, or, after a retry, the one whose
  // late answers the line is given time for. Total() once the list is done.
  std::size_t Working() const { return busy_ && settling_ ? settled_ : next_; }
  std::size_t Total() const { return requests_.size(); }
  // Results of the last list, one per request; valid after it ended too.
  const std::vector<SeqResult>& Results() const { return results_; }
  const std::vector<SeqRequest>& Requests() const { return requests_; }

  // How long a request waits for its reply at the port's current rate and framing, on the reply
  // path; and on the whole-reply path (unless SetWholeReplyTimeoutMs gave a time).
  std::uint32_t TimeoutMs(const SeqRequest& request) const;
  std::uint32_t WholeReplyTimeoutMs(const SeqRequest& request) const;
  // A fixed wait for whole-reply lists (a command line's --timeout-ms), in place of the frames'
  // time and the margin; a network port's extra answer time is added to either. nullopt: the
  // computed one.
  void SetWholeReplyTimeoutMs(std::optional<std::uint32_t> ms) { wholeReplyTimeoutMs_ = ms; }
  std::optional<std::uint32_t> WholeReplyTimeoutOverride() const { return wholeReplyTimeoutMs_; }
  // The module starts its answer about 10 ms after a request's end (the virtual module's answer
  // time, as measured on its line); 4 ms more cover the 2 ms arrival poll and the first byte.
  static constexpr std::uint32_t kDefaultProbeWindowMs = 14;
  // The probe path's answer window after the request's own frame (a network port's extra answer
  // time comes on top).
  void SetProbeWindowMs(std::uint32_t ms) { probeWindowMs_ = ms; }
  std::uint32_t ProbeTimeoutMs(const SeqRequest& request) const;
  // `bytes` on the line at the port's rate and framing, and a request's and its reply's frames,
  // in whole ms rounded up.
  std::uint32_t FrameMs(std::size_t bytes) const;
  std::uint32_t LineMs(const SeqRequest& request) const;
  // A whole-reply list runs: its requests read their replies themselves.
  bool ReadsWholeReplies() const { return busy_ && path_ != SeqPath::ReplyTimer; }

  // On the whole-reply path: the frames' time on the line plus this (the module's answer time,
  // a few ms, and the system's latency) before silence counts.
  static constexpr std::uint32_t kWholeReplyMarginMs = 100;
  // How often the line is read while a whole-reply request waits (only then), on a library that
  // cannot tell when bytes arrive; the others wake the sequencer as they come.
  static constexpr std::uint32_t kArrivalPollMs = 2;
  // After a retry two answers may be on their way (the first frame's, late, and the retry's).
  // On the whole-reply path the next request waits until the second has come, or until the
  // line has been quiet this many timeouts (the retry left one timeout after the first frame,
  // so its answer comes about one timeout after the first frame's); bytes that go on arriving
  // end the wait at the latest kSettleMostTimeouts after it began. The reply path waits while
  // its reply is on its way, also no longer than that. So a request on the whole-reply path
  // ends at most six timeouts after its first frame left, whatever the line does.
  static constexpr std::uint32_t kSettleQuietTimeouts = 2;
  static constexpr std::uint32_t kSettleMostTimeouts = 4;

  // After each request's result: its index in the list and the result.
  Event<std::size_t, const SeqResult&> RequestDone;
  // Once per list, after the last RequestDone, with the buttons already back.
  Event<SeqEnd> Ended;
  // When Busy() changes (the console's buttons follow it).
  Event<bool> BusyChanged;
  // When Holder() changes: true when taken, false when let go.
  Event<bool> HeldChanged;
  // When the port closes (by "关闭", or because its device went away), after a running list
  // has ended.
  Event<> LineClosed;

  // The line's owner: a reply after its monitor lines (`checkPassed` false when its check
  // failed), and the port closing.
  bool AwaitingReply() const { return busy_ && waiting_; }
  void TakeReply(const Bytes& reply, bool checkPassed);
  void PortClosed();

 private:
  void SendCurrent();
  void OnTimeout();
  void Complete(SeqResult result);
  void Advance();
  void Finish(SeqEnd end, SeqOutcome current);
  SeqResult Judge(const SeqRequest& request, const Bytes& reply, bool checkPassed) const;
  bool ReplyInProgress() const;
  bool ReadsWhole() const { return path_ != SeqPath::ReplyTimer; }
  bool ProbeReplyNeedsTime();
  // The whole-reply path: reading what arrived, and handing over a reply that is whole.
  void OnArrivalPoll();
  void WatchArrival();
  void OnArrival();
  void StopArrivalWatch();
  void ShowGathered(std::size_t length);
  bool RetryFault(const SeqResult& result);
  // The timeout of `request` on the running list's path.
  std::uint32_t PathTimeoutMs(const SeqRequest& request) const;
  // After a retry: the line's late answers are awaited, shown, and taken for nothing.
  void StartSettling();
  void OnSettleTimeout();
  bool SecondAnswerArrived();
  void EndSettling();
  // The bytes gathered so far, for the owner to show; `gathered_` keeps nothing of them.
  void ShowAndDropGathered();

  IRequestLine& line_;
  IRuntime& runtime_;
  const SeqHolder* holder_ = nullptr;
  const SeqHolder* startedBy_ = nullptr;  // who started the running list
  std::unique_ptr<ITimer> timer_;
  Subscription timerSubscription_;
  std::vector<SeqRequest> requests_;
  std::vector<SeqResult> results_;
  std::size_t next_ = 0;  // the request being worked on
  bool busy_ = false;
  bool waiting_ = false;   // a frame is out and its reply not yet taken
  bool settling_ = false;  // after a retry: the line gets one timeout to go quiet
  bool cancelAfterReply_ = false;  // CancelAfterArrivingReply is waiting for the reply
  int attempts_ = 0;
  std::uint32_t sentAt_ = 0;         // when the frame waiting for its reply left
  std::size_t settled_ = 0;          // while settling: the request whose answers may still come
  std::uint32_t settleStart_ = 0;    // when the settling began
  std::uint32_t lastArrival_ = 0;    // when bytes last arrived while settling
  SeqPath path_ = SeqPath::ReplyTimer;
  std::unique_ptr<ITimer> arrivalTimer_;
  Subscription arrivalSubscription_;
  bool watchingArrival_ = false;  // the channel calls OnArrival when bytes come
  Bytes gathered_;  // what arrived for the request waiting on the whole-reply path
  std::optional<std::uint32_t> wholeReplyTimeoutMs_;
  std::uint32_t probeWindowMs_ = kDefaultProbeWindowMs;
  bool probeExtended_ = false;  // the probe's reply had begun at the window's end: it got its time
};

}  // namespace tqm
