// The request sequencer on its own, over a request line of the test's making on the virtual
// clock: what it sends, how it judges the reply it is handed, when it retries, and the
// whole-reply path on which it reads the channel itself. Through the console, with its monitor
// lines and buttons: console_sequencer_test.cpp.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "codec/frame.h"
#include "sequencer/request_line.h"
#include "sequencer/sequencer.h"
#include "serial/comm.h"
#include "tests/support/fake_serial.h"
#include "tests/support/virtual_runtime.h"

namespace tqm::test {
namespace {

// A line on COM1 at 9600, one stop bit, no parity. It sends each request with its check and
// records it; a reply the sequencer took off the channel itself goes straight back to it.
// `Lib`: the scripted library, one that wakes a reader on arrival or one that does not.
template <class Lib>
class FakeRequestLine : public IRequestLine {
 public:
  explicit FakeRequestLine(VirtualRuntime& runtime)
      : runtime_(runtime), sio_(&runtime), poll_(runtime.CreateTimer()), comm_(sio_, runtime) {
    comm_.InitObject(*poll_);
    sio_.AddPort(1);
    comm_.OpenComm(1, 9600, 0, 0);
  }
  cComm& Channel() override { return comm_; }
  bool FreeForSequence() const override { return free && comm_.PortOpen(); }
  bool ReplyAwaitingDecode() const override { return decoding; }
  void SendRequest(const Bytes& frame) override {
    sent.push_back(frame);
    sentAt.push_back(runtime_.Now());
    comm_.SendData(AppendCheck(frame));
  }
  void ShowReply(const Bytes& reply) override {
    shown.push_back(reply);
    sequencer->TakeReply(reply, CheckCRC(reply, static_cast<std::int16_t>(reply.size())));
  }
  FakeSerialLib::Port& Port() { return *sio_.Find(1); }
  Lib& Library() { return sio_; }

  RequestSequencer* sequencer = nullptr;
  bool free = true;       // false: something else (a scan) uses the line
  bool decoding = false;  // a reply came and waits for the owner's decode
  std::vector<Bytes> sent;
  std::vector<std::uint64_t> sentAt;  // virtual time each frame left
  std::vector<Bytes> shown;

 private:
  VirtualRuntime& runtime_;
  Lib sio_;
  std::unique_ptr<ITimer> poll_;
  cComm comm_;
};

template <class Lib>
struct RigOf {
  VirtualRuntime runtime;
  FakeRequestLine<Lib> line{runtime};
  RequestSequencer seq{line, runtime};
  std::vector<SeqEnd> ends;
  Subscription endSubscription = seq.Ended.Subscribe([this](SeqEnd end) { ends.push_back(end); });

  RigOf() { line.sequencer = &seq; }
  const SeqResult& Result(std::size_t i) const { return seq.Results().at(i); }
};
using Rig = RigOf<FakeSerialLib>;

const SeqRequest kRead1E = SeqRequest::Read(1, 0x1E);
const SeqRequest kRead1F = SeqRequest::Read(1, 0x1F);
using Words = std::vector<std::uint16_t>;

TEST(SequencerAlone, SendsEachFrameAndTheNextOneAsTheReplyIsHandedBack) {
  Rig rig;
  ASSERT_TRUE(rig.seq.Start({kRead1E, SeqRequest::Write(1, 0x27, 0)}));
  EXPECT_EQ(rig.line.sent, std::vector<Bytes>{Bytes({1, 3, 0, 0x1E, 0, 1})});
  EXPECT_EQ(rig.line.Port().writes, std::vector<Bytes>{AppendCheck({1, 3, 0, 0x1E, 0, 1})});
  rig.runtime.AdvanceBy(300);
  rig.seq.TakeReply(AppendCheck({1, 3, 2, 0, 7}), true);
  ASSERT_EQ(rig.line.sent.size(), 2u) << "the next request leaves with the reply";
  EXPECT_EQ(rig.line.sent[1], Bytes({1, 6, 0, 0x27, 0, 0}));
  rig.seq.TakeReply(AppendCheck({1, 6, 0, 0x27, 0, 0}), true);
  EXPECT_FALSE(rig.seq.Busy());
  EXPECT_EQ(rig.Result(0).words, Words{7});
  EXPECT_EQ(rig.Result(0).attempts, 1);
  EXPECT_EQ(rig.Result(1).outcome, SeqOutcome::Value);
  EXPECT_EQ(rig.Result(1).words, Words{0});
  EXPECT_EQ(rig.ends, std::vector<SeqEnd>{SeqEnd::Completed});

  rig.seq.TakeReply(AppendCheck({1, 3, 2, 0, 9}), true);  // nothing waits for it
  EXPECT_EQ(rig.Result(0).words, Words{7});
  EXPECT_EQ(rig.ends.size(), 1u);
}

// The timeout retries once; a reply that came and waits for the owner's decode holds the retry
// off. After a retry the line gets one more timeout to go quiet before the next request.
TEST(SequencerAlone, SilenceIsRetriedOnceAtTheTimeoutUnlessAReplyAwaitsItsDecode) {
  Rig rig;
  ASSERT_TRUE(rig.seq.Start({kRead1E, kRead1F}));
  const std::uint32_t timeout = rig.seq.TimeoutMs(kRead1E);
  ASSERT_EQ(timeout, 616u) << "450 + 15 bytes at 9600 + 150";
  rig.line.decoding = true;
  rig.runtime.AdvanceBy(timeout);
  EXPECT_EQ(rig.line.sent.size(), 1u);
  rig.line.decoding = false;  // it was no reply to this request after all
  rig.runtime.AdvanceBy(timeout - 1);
  EXPECT_EQ(rig.line.sent.size(), 1u);
  rig.runtime.AdvanceBy(1);
  ASSERT_EQ(rig.line.sent.size(), 2u);
  EXPECT_EQ(rig.line.sent[1], rig.line.sent[0]);

  rig.seq.TakeReply(AppendCheck({1, 3, 2, 0, 5}), true);
  EXPECT_EQ(rig.Result(0).outcome, SeqOutcome::Value);
  EXPECT_EQ(rig.Result(0).attempts, 2);
  rig.runtime.AdvanceBy(timeout - 1);
  EXPECT_EQ(rig.line.sent.size(), 2u);
  rig.runtime.AdvanceBy(1);
  EXPECT_EQ(rig.line.sent.size(), 3u);

  rig.runtime.AdvanceBy(2 * timeout);  // the next request and its retry go unanswered
  EXPECT_FALSE(rig.seq.Busy());
  EXPECT_EQ(rig.line.sent.size(), 4u);
  EXPECT_EQ(rig.Result(1).outcome, SeqOutcome::Silence);
  EXPECT_EQ(rig.Result(1).attempts, 2);
  EXPECT_EQ(rig.ends, std::vector<SeqEnd>{SeqEnd::Silence});
}

// On the reply path a reply is judged once, as it is handed back: no retry, and the list goes on.
TEST(SequencerAlone, JudgesTheReplyItIsHandedAndTellsWhatAnExceptionMeans) {
  Bytes damaged = AppendCheck({1, 3, 2, 0, 7});
  damaged.back() ^= 0xFF;
  struct Case {
    const char* name;
    Bytes reply;
    bool checkPassed;
    SeqOutcome outcome;
    std::uint8_t exceptionCode;
    const char* text;
  };
  const Case cases[] = {
      {"bad_check", damaged, false, SeqOutcome::BadCheck, 0, "校验错误"},
      {"illegal_function", AppendCheck({1, 0x83, 1}), true, SeqOutcome::Exception, 1, "异常 01 (非法功能)"},
      {"illegal_address", AppendCheck({1, 0x83, 2}), true, SeqOutcome::Exception, 2, "异常 02 (非法数据地址)"},
      {"illegal_value", AppendCheck({1, 0x83, 3}), true, SeqOutcome::Exception, 3, "异常 03 (非法数据值)"},
      {"device_failure", AppendCheck({1, 0x83, 4}), true, SeqOutcome::Exception, 4, "异常 04 (从站设备故障)"},
      {"unknown_exception", AppendCheck({1, 0x83, 0x0B}), true, SeqOutcome::Exception, 0x0B, "异常 0B (未知异常)"},
      {"another_station", AppendCheck({2, 3, 2, 0, 7}), true, SeqOutcome::Mismatch, 0, "应答不符"},
      {"another_functions_refusal", AppendCheck({1, 0x86, 2}), true, SeqOutcome::Mismatch, 0, "应答不符"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    ASSERT_TRUE(rig.seq.Start({kRead1E, kRead1F}));
    rig.seq.TakeReply(c.reply, c.checkPassed);
    EXPECT_EQ(rig.Result(0).outcome, c.outcome);
    EXPECT_EQ(rig.Result(0).exceptionCode, c.exceptionCode);
    EXPECT_EQ(rig.Result(0).attempts, 1);
    EXPECT_EQ(rig.Result(0).reply, c.reply);
    EXPECT_EQ(OutcomeText(rig.Result(0)), c.text);
    EXPECT_EQ(rig.line.sent, (std::vector<Bytes>{kRead1E.Frame(), kRead1F.Frame()}));
  }
}

// On the whole-reply path the sequencer reads the channel: the request ends at the arrival poll
// after the reply's last byte, and bytes after a whole reply are no part of it.
TEST(SequencerAlone, WholeReplyEndsAtThePollAfterItsLastByteAndTakesOnlyTheReply) {
  Rig rig;
  const Bytes reply = AppendCheck({1, 3, 2, 0, 7});
  Bytes rest(reply.begin() + 2, reply.end());
  rest.push_back(0xEE);
  rig.line.Port().responder = AnswerWith({{5, Bytes(reply.begin(), reply.begin() + 2)}, {20, rest}});
  ASSERT_TRUE(rig.seq.Start({kRead1E}, nullptr, SeqPath::WholeReply));
  rig.runtime.AdvanceBy(19);
  EXPECT_TRUE(rig.seq.Busy()) << "two bytes are no whole reply";
  rig.runtime.AdvanceBy(RequestSequencer::kArrivalPollMs + 1);
  EXPECT_FALSE(rig.seq.Busy());
  EXPECT_EQ(rig.line.shown, std::vector<Bytes>{reply});
  EXPECT_EQ(rig.Result(0).words, Words{7});
  EXPECT_EQ(rig.Result(0).reply, reply);
}

// After a retry on the whole-reply path, the first frame's late answer and the retry's may both
// still come. The next request waits for the second, or for the line to be quiet two timeouts,
// and never longer than four; bytes that are no answer are shown and taken for nothing. Two
// one-register reads, so a late answer to the first has the shape of the second's.
TEST(SequencerAlone, AfterARetryTheNextRequestWaitsForTheLateAnswerOrQuietWithinABound) {
  const std::uint32_t t = Rig().seq.WholeReplyTimeoutMs(kRead1E);
  ASSERT_EQ(t, 116u) << "15 bytes at 9600 + 100";
  const Bytes station = AppendCheck({1, 3, 2, 0, 7});  // 1E's answer
  const Bytes rate = AppendCheck({1, 3, 2, 0, 5});     // 1F's answer
  const Bytes junk(64, 0x5A);
  using Pieces = std::vector<FakeSerialLib::Piece>;
  struct Case {
    const char* name;
    std::vector<Pieces> answers;  // the device's answer to each frame in turn (none after them)
    std::uint64_t junkUntil;      // 64 junk bytes every 10 ms from the first frame until then
    SeqOutcome first, second;
    std::uint64_t secondLeftAt;   // when 1F's first frame left
    SeqEnd end;
  };
  const std::uint64_t slow = t + 100;  // a link slower than the timeout
  const Case cases[] = {
      {"both_answers_late", {{{slow, station}}, {{slow, station}}, {{10, rate}}}, 0, SeqOutcome::Value,
       SeqOutcome::Value, t + slow + RequestSequencer::kArrivalPollMs, SeqEnd::Completed},
      {"only_the_retry_answered", {{}, {{10, station}}, {{10, rate}}}, 0, SeqOutcome::Value, SeqOutcome::Value,
       t + 10 + 2 * t, SeqEnd::Completed},
      {"junk_through_the_retry_then_silence", {}, 300, SeqOutcome::BadCheck, SeqOutcome::Silence, 290 + 2 * t,
       SeqEnd::Silence},
      {"junk_for_ever", {}, 100'000, SeqOutcome::BadCheck, SeqOutcome::BadCheck, 2 * t + 4 * t,
       SeqEnd::Completed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    auto writes = std::make_shared<std::size_t>(0);
    rig.line.Port().responder = [answers = c.answers, writes](const Bytes&, std::int32_t) {
      const std::size_t n = (*writes)++;
      return n < answers.size() ? answers[n] : Pieces{};
    };
    for (std::uint64_t at = 0; at < c.junkUntil && at < 20 * t; at += 10) rig.line.Library().FeedAfter(1, at, junk);
    ASSERT_TRUE(rig.seq.Start({kRead1E, kRead1F}, nullptr, SeqPath::WholeReply));
    EXPECT_TRUE(rig.runtime.RunUntil([&] { return !rig.seq.Busy(); }, 12 * t)) << "every request ends";
    EXPECT_EQ(rig.Result(0).outcome, c.first);
    EXPECT_EQ(rig.Result(0).attempts, 2);
    EXPECT_EQ(rig.Result(1).outcome, c.second);
    if (c.second == SeqOutcome::Value) {
      EXPECT_EQ(rig.Result(1).words, Words{5});
    }
    ASSERT_GE(rig.line.sentAt.size(), 3u);
    EXPECT_EQ(rig.line.sent[2], kRead1F.Frame());
    EXPECT_NEAR(static_cast<double>(rig.line.sentAt[2]), static_cast<double>(c.secondLeftAt),
                RequestSequencer::kArrivalPollMs + 1.0);
    EXPECT_LE(rig.line.sentAt[2], 6 * t) << "the bound on a request";
    EXPECT_EQ(rig.ends, std::vector<SeqEnd>{c.end});
    EXPECT_FALSE(rig.line.shown.empty()) << "what came is shown";
  }
}

// A library that tells when bytes arrive wakes the sequencer instead: the request ends in the
// millisecond its reply's last byte arrives and the next one leaves then, and no short poll
// ticks while the module has not answered.
TEST(SequencerAlone, WholeReplyOnAWakingLibraryEndsAsItsLastByteArrives) {
  RigOf<WakingFakeSerialLib> rig;
  const Bytes reply = AppendCheck({1, 3, 2, 0, 7});
  rig.line.Port().responder = AnswerWith({{5, Bytes(reply.begin(), reply.begin() + 2)},
                                          {21, Bytes(reply.begin() + 2, reply.end())}});
  const auto shortPollRuns = [&rig] {
    for (const VirtualTimer* timer : rig.runtime.Timers()) {
      if (timer->IsRunning() && timer->Interval() == RequestSequencer::kArrivalPollMs) return true;
    }
    return false;
  };
  ASSERT_TRUE(rig.seq.Start({kRead1E, kRead1F}, nullptr, SeqPath::WholeReply));
  EXPECT_FALSE(shortPollRuns());
  rig.runtime.AdvanceBy(20);
  EXPECT_EQ(rig.line.sent.size(), 1u) << "two bytes are no whole reply";
  EXPECT_FALSE(shortPollRuns());
  rig.runtime.AdvanceBy(1);
  ASSERT_EQ(rig.line.sentAt.size(), 2u);
  EXPECT_EQ(rig.line.sentAt[1], rig.line.sentAt[0] + 21);
  EXPECT_EQ(rig.Result(0).words, Words{7});
  EXPECT_FALSE(shortPollRuns());
}

// On the reply path bytes on their way hold the retry off, but a line that never falls silent
// holds a request no longer than four timeouts a frame.
TEST(SequencerAlone, ALineThatNeverFallsSilentEndsAReplyPathRequestToo) {
  Rig rig;
  const std::uint32_t t = rig.seq.TimeoutMs(kRead1E);
  for (std::uint64_t at = 0; at < 12 * t; at += 10) rig.line.Library().FeedAfter(1, at, Bytes(16, 0x5A));
  ASSERT_TRUE(rig.seq.Start({kRead1E}));
  EXPECT_TRUE(rig.runtime.RunUntil([&] { return !rig.seq.Busy(); }, 8 * t + 1));
  EXPECT_EQ(rig.line.sent.size(), 2u);
  EXPECT_EQ(rig.ends, std::vector<SeqEnd>{SeqEnd::Silence});
}

TEST(SequencerAlone, NeitherStartsNorIsHeldWhileTheLineIsNotFree) {
  Rig rig;
  const SeqHolder holder{"实时曲线正在读取模块"};
  rig.line.free = false;
  EXPECT_FALSE(rig.seq.Start({kRead1E}));
  EXPECT_FALSE(rig.seq.Hold(holder));
  EXPECT_TRUE(rig.line.sent.empty());
  rig.line.free = true;
  EXPECT_TRUE(rig.seq.Hold(holder));
  EXPECT_TRUE(rig.seq.Start({kRead1E}, &holder));
  EXPECT_EQ(rig.line.sent.size(), 1u);
}

}  // namespace
}  // namespace tqm::test
