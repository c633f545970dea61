// The request sequencer on the virtual clock: the buttons' path and monitor lines, the timeout and
// its one retry, late and bad replies, cancelling, the port closing under it, and the buttons.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "codec/frame.h"
#include "console/console_core.h"
#include "console/decoder.h"
#include "sequencer/sequencer.h"
#include "tests/support/console_rig.h"
#include "tests/support/fake_module.h"

namespace tqm::test {
namespace {

// Puts a recording module and two event recorders around an opened console, so a test starts a
// list with Seq().Start, moves the virtual clock, and then compares writes, results, monitor text
// and events. RequestDone appends the finished index to progress and Ended appends the reason to
// ends. Both handlers capture this, so a rig must stay where it was built and not be copied or
// moved. The subscriptions are declared after the vectors and are therefore destroyed before them.
struct SequencerRig : ConsoleRig {
  FakeModule module;
  std::vector<std::size_t> progress;
  std::vector<SeqEnd> ends;
  Subscription progressSubscription;
  Subscription endSubscription;

  SequencerRig() {
    LoadAndOpen();
    // The values read by ThreeReads are 1, 5 and 2, all different, so a reply credited to the
    // wrong request shows up as a wrong word. 0x27 starts at 1 so that writing 0 to it makes a
    // visible change.
    module.regs = {{0x1E, 1}, {0x1F, 5}, {0x22, 0}, {0x23, 2}, {0x27, 1}};
    module.AttachTo(Line());
    progressSubscription = Seq().RequestDone.Subscribe(
        [this](std::size_t index, const SeqResult&) { progress.push_back(index); });
    endSubscription = Seq().Ended.Subscribe([this](SeqEnd end) { ends.push_back(end); });
  }
  RequestSequencer& Seq() { return core->Sequencer(); }
  // The limit is counted on the virtual clock. The tests assert the result, so a list that never
  // ends fails there instead of leaving later checks to read half-filled results.
  bool RunToEnd(std::uint64_t limitMs = 20000) {
    return runtime.RunUntil([&] { return !Seq().Busy(); }, limitMs);
  }
  std::size_t Writes() { return Line().writes.size(); }
  // Cuts off the start text by its length alone, without comparing it, so the tests see just what
  // was added after it. The monitor text must still hold at least that many characters, since
  // substr throws when the start lies beyond the end.
  std::string Log() const { return core->MonitorText().substr(std::string(kMonitorStart).size()); }
};

// Three single-register reads from station 1. The second one, 0x1F, is the register that the
// bad-reply tests spoil, which leaves a good neighbour on each side of it.
std::vector<SeqRequest> ThreeReads() {
  return {SeqRequest::Read(1, 0x1E), SeqRequest::Read(1, 0x1F), SeqRequest::Read(1, 0x23)};
}

// Takes the frame without its check and appends it here. For example {1, 3, 0, 0x1E, 0, 1} is
// station 1, function 3, register 0x001E, one register, and becomes 8 bytes on the line.
std::string Sent(const Bytes& frame) { return "发送: \r\n" + GetHEXString(AppendCheck(frame)) + "\r\n"; }
std::string Received(const Bytes& reply) { return "接收: \r\n" + GetHEXString(AppendCheck(reply)) + "\r\n"; }

TEST(Sequencer, ReadsEachRequestOverTheButtonsPathWithTheButtonsOff) {
  SequencerRig rig;
  // None of the three replies carries a 9, so a reply that reached the window's fields would be
  // noticed in the check of this field at the end.
  rig.view.SetText(Control::fhGPRSaddr, "9");
  ASSERT_TRUE(rig.Seq().Start(ThreeReads()));
  EXPECT_TRUE(rig.Seq().Busy());
  EXPECT_FALSE(rig.view.commandsEnabled);
  EXPECT_FALSE(rig.view.IsEnabled(Control::Command1));
  // A running list is not a pending command of the console, so this stays 0 even though the
  // buttons are off.
  EXPECT_EQ(rig.core->PendingCommand(), 0);
  ASSERT_TRUE(rig.RunToEnd());

  const auto& results = rig.Seq().Results();
  ASSERT_EQ(results.size(), 3u);
  const std::vector<std::uint16_t> expected{1, 5, 2};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(results[i].outcome, SeqOutcome::Value) << i;
    EXPECT_EQ(results[i].words, std::vector<std::uint16_t>{expected[i]}) << i;
    EXPECT_EQ(results[i].attempts, 1) << i;
  }
  // Comparing the whole log, not parts of it, also proves the order: each reply is shown before
  // the next request goes out, and nothing else is printed in between.
  EXPECT_EQ(rig.Log(), Sent({1, 3, 0, 0x1E, 0, 1}) + Received({1, 3, 2, 0, 1}) +
                           Sent({1, 3, 0, 0x1F, 0, 1}) + Received({1, 3, 2, 0, 5}) +
                           Sent({1, 3, 0, 0x23, 0, 1}) + Received({1, 3, 2, 0, 2}));
  EXPECT_EQ(rig.progress, (std::vector<std::size_t>{0, 1, 2}));
  EXPECT_EQ(rig.ends, std::vector<SeqEnd>{SeqEnd::Completed});
  EXPECT_EQ(rig.view.Text(Control::fhGPRSaddr), "9") << "a list fills no field of the window";
  EXPECT_TRUE(rig.view.commandsEnabled);
  EXPECT_FALSE(rig.view.IsEnabled(Control::Command1)) << "the port is open: the scan stays off";
}

TEST(Sequencer, EachRequestFollowsTheDecodeOfTheLastReply) {
  SequencerRig rig;
  ASSERT_TRUE(rig.Seq().Start(ThreeReads()));
  // Reply at 10 ms, read on the 50 ms poll, OnComm at 200 ms, decoded 300 ms later.
  rig.runtime.AdvanceBy(499);
  // 200 ms to OnComm plus 300 ms to the decode makes 500 ms, so at 499 ms only the first request
  // has left. One millisecond later the decode is done and the second request goes out in the same
  // step.
  EXPECT_EQ(rig.Writes(), 1u);
  rig.runtime.AdvanceBy(1);
  EXPECT_EQ(rig.Writes(), 2u);
}

TEST(Sequencer, SilenceGetsOneRetryAfterTheTimeoutThenEndsTheList) {
  SequencerRig rig;
  rig.module.answers = [](int, const Bytes&) { return false; };
  ASSERT_TRUE(rig.Seq().Start(ThreeReads()));
  // For a one-register read at 9600 bit/s this is 450 + 16 + 150 = 616 ms, as in the first row of
  // the timeout table below.
  const std::uint32_t timeout = rig.Seq().TimeoutMs(ThreeReads()[0]);
  rig.runtime.AdvanceBy(timeout - 1);
  EXPECT_EQ(rig.Writes(), 1u);
  // The retry leaves exactly when the timeout runs out, and it repeats the first frame byte for
  // byte.
  rig.runtime.AdvanceBy(1);
  ASSERT_EQ(rig.Writes(), 2u);
  EXPECT_EQ(rig.Line().writes[1], rig.Line().writes[0]);
  // The retry gets a full timeout of its own. When that has passed too, the list ends at once
  // without a third frame.
  rig.runtime.AdvanceBy(timeout);
  EXPECT_FALSE(rig.Seq().Busy());

  const auto& results = rig.Seq().Results();
  EXPECT_EQ(results[0].outcome, SeqOutcome::Silence);
  EXPECT_EQ(results[0].attempts, 2);
  EXPECT_EQ(OutcomeText(results[0]), "无应答");
  // Silence stops the whole list, unlike a bad reply, after which the list goes on. The remaining
  // requests keep NotTried, and RequestDone is raised for index 0 alone.
  EXPECT_EQ(results[1].outcome, SeqOutcome::NotTried);
  EXPECT_EQ(results[2].outcome, SeqOutcome::NotTried);
  EXPECT_EQ(rig.ends, std::vector<SeqEnd>{SeqEnd::Silence});
  EXPECT_EQ(rig.progress, std::vector<std::size_t>{0});
  EXPECT_TRUE(rig.view.commandsEnabled);
  // Well past several timeouts, to show that no timer left over from the ended list sends another
  // frame.
  rig.runtime.AdvanceBy(5000);
  EXPECT_EQ(rig.Writes(), 2u);
}

TEST(Sequencer, AnsweredRetryCountsAsTheValue) {
  SequencerRig rig;
  // Frames are counted from 1 and the retry counts as a frame of its own, so only the first
  // sending of the first request goes unanswered.
  rig.module.answers = [](int frame, const Bytes&) { return frame != 1; };
  ASSERT_TRUE(rig.Seq().Start(ThreeReads()));
  ASSERT_TRUE(rig.RunToEnd());
  EXPECT_EQ(rig.Seq().Results()[0].outcome, SeqOutcome::Value);
  EXPECT_EQ(rig.Seq().Results()[0].attempts, 2);
  EXPECT_EQ(rig.Seq().Results()[2].words, std::vector<std::uint16_t>{2});
  EXPECT_EQ(rig.ends, std::vector<SeqEnd>{SeqEnd::Completed});
}

// The first frame is answered long after its retry was: both answers reach the line, and the
// second must not be taken for the next request's.
TEST(Sequencer, LateReplyToTheFirstFrameIsShownButNotCreditedToTheNextRequest) {
  SequencerRig rig;
  // The first frame goes unanswered past the 616 ms timeout, so the request is sent again and the
  // retry is answered before the first frame is. A read reply carries no register address, so the
  // late one, with its single word, has just the shape that the next request expects.
  rig.module.lateBy = [](int frame) { return frame == 1 ? std::uint64_t{1400} : std::uint64_t{0}; };
  ASSERT_TRUE(rig.Seq().Start({SeqRequest::Read(1, 0x1E), SeqRequest::Read(1, 0x1F)}));
  ASSERT_TRUE(rig.RunToEnd());

  const auto& results = rig.Seq().Results();
  EXPECT_EQ(results[0].outcome, SeqOutcome::Value);
  EXPECT_EQ(results[0].attempts, 2);
  EXPECT_EQ(results[1].outcome, SeqOutcome::Value);
  // 5 is the value of 0x1F. Had the late reply been taken for this request, the word would be 1,
  // the value of 0x1E.
  EXPECT_EQ(results[1].words, std::vector<std::uint16_t>{5});
  // Both replies stand before the second request in the log: the next request leaves only after
  // the late reply has been shown.
  EXPECT_EQ(rig.Log(), Sent({1, 3, 0, 0x1E, 0, 1}) + Sent({1, 3, 0, 0x1E, 0, 1}) +
                           Received({1, 3, 2, 0, 1}) + Received({1, 3, 2, 0, 1}) +
                           Sent({1, 3, 0, 0x1F, 0, 1}) + Received({1, 3, 2, 0, 5}));
}

// One way to spoil the module's answer, with the outcome and text it must give. spoil is a plain
// function pointer, so the lambdas in the table cannot capture anything; they work on the rig's
// module, before the list starts.
struct BadReplyCase {
  const char* name;
  void (*spoil)(FakeModule&);
  SeqOutcome outcome;
  const char* text;
  // GoogleTest finds this by argument-dependent lookup and prints the case's name; without it a
  // failure would show the struct as raw bytes.
  friend void PrintTo(const BadReplyCase& c, std::ostream* os) { *os << c.name; }
};

class SequencerBadReply : public ::testing::TestWithParam<BadReplyCase> {};

TEST_P(SequencerBadReply, IsReportedForItsRequestAndTheListGoesOn) {
  SequencerRig rig;
  GetParam().spoil(rig.module);
  ASSERT_TRUE(rig.Seq().Start(ThreeReads()));
  ASSERT_TRUE(rig.RunToEnd());
  const auto& results = rig.Seq().Results();
  EXPECT_EQ(results[1].outcome, GetParam().outcome);
  // On the buttons' path a reply that arrives uses up the request even when it is bad, so there is
  // no retry. The whole-reply path differs: there a damaged reply is asked for once more.
  EXPECT_EQ(results[1].attempts, 1);
  EXPECT_EQ(OutcomeText(results[1]), GetParam().text);
  EXPECT_EQ(results[0].outcome, SeqOutcome::Value);
  EXPECT_EQ(results[2].outcome, SeqOutcome::Value);
  EXPECT_EQ(rig.ends, std::vector<SeqEnd>{SeqEnd::Completed});
}

// Both rows spoil 0x1F, the middle request. The last argument turns name into part of the test's
// name, so names must be unique and made of letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(
    Table, SequencerBadReply,
    ::testing::Values(
        BadReplyCase{"exception", [](FakeModule& m) { m.refused = {0x1F}; }, SeqOutcome::Exception,
                     "异常 02 (非法数据地址)"},
        BadReplyCase{"damaged_check", [](FakeModule& m) { m.damaged = {0x1F}; }, SeqOutcome::BadCheck,
                     "校验错误"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(Sequencer, ReplyOfAnotherShapeIsAMismatch) {
  SequencerRig rig;
  // Reads two registers where one was asked for.
  rig.Line().responder = AnswerWith({{10, AppendCheck({1, 3, 4, 0, 1, 0, 2})}});
  ASSERT_TRUE(rig.Seq().Start({SeqRequest::Read(1, 0x1E)}));
  ASSERT_TRUE(rig.RunToEnd());
  EXPECT_EQ(rig.Seq().Results()[0].outcome, SeqOutcome::Mismatch);
}

TEST(Sequencer, WriteIsAValueOnlyWhenTheEchoRepeatsIt) {
  SequencerRig rig;
  // The register holds 1 before the write, so the 0 read back shows that the module really took
  // the new value.
  ASSERT_TRUE(rig.Seq().Start({SeqRequest::Write(1, 0x27, 0), SeqRequest::Read(1, 0x27)}));
  ASSERT_TRUE(rig.RunToEnd());
  EXPECT_EQ(rig.Seq().Results()[0].outcome, SeqOutcome::Value);
  EXPECT_EQ(rig.Seq().Results()[1].words, std::vector<std::uint16_t>{0});

  // The echo names the right register but carries 1 where 0 was written. Its check is good, so
  // only comparing the value with the request can tell that the write did not take.
  rig.Line().responder = AnswerWith({{10, AppendCheck({1, 6, 0, 0x27, 0, 1})}});
  ASSERT_TRUE(rig.Seq().Start({SeqRequest::Write(1, 0x27, 0)}));
  ASSERT_TRUE(rig.RunToEnd());
  EXPECT_EQ(rig.Seq().Results()[0].outcome, SeqOutcome::Mismatch);
}

TEST(Sequencer, CancelWhileWaitingEndsAtOnceAndTheLateReplyFillsNothing) {
  SequencerRig rig;
  rig.view.SetText(Control::fhGPRSaddr, "9");
  ASSERT_TRUE(rig.Seq().Start(ThreeReads()));
  // At 100 ms the reply has already come in and been polled, but OnComm is not due before 200 ms,
  // so the cancel falls in the middle of the reply path.
  rig.runtime.AdvanceBy(100);
  rig.Seq().Cancel();
  EXPECT_FALSE(rig.Seq().Busy());
  EXPECT_TRUE(rig.view.commandsEnabled);
  // The request that was on the line becomes Cancelled; those never sent stay NotTried.
  EXPECT_EQ(rig.Seq().Results()[0].outcome, SeqOutcome::Cancelled);
  EXPECT_EQ(rig.Seq().Results()[1].outcome, SeqOutcome::NotTried);
  EXPECT_EQ(rig.ends, std::vector<SeqEnd>{SeqEnd::Cancelled});

  // Long enough for both the reply path and the 616 ms timeout to run out: the reply still appears
  // in the monitor, but no retry and no further request is sent.
  rig.runtime.AdvanceBy(3000);
  EXPECT_EQ(rig.Writes(), 1u);
  EXPECT_EQ(rig.Log(), Sent({1, 3, 0, 0x1E, 0, 1}) + Received({1, 3, 2, 0, 1}));
  EXPECT_EQ(rig.view.Text(Control::fhGPRSaddr), "9");
  rig.Seq().Cancel();  // idle: nothing happens
  EXPECT_EQ(rig.ends.size(), 1u);
}

TEST(Sequencer, CancelBetweenRequestsSendsNothingMore) {
  SequencerRig rig;
  // Cancels from inside the sequencer's own event, at the moment one request is done and the next
  // is not yet sent.
  Subscription cancelAfterFirst =
      rig.Seq().RequestDone.Subscribe([&](std::size_t, const SeqResult&) { rig.Seq().Cancel(); });
  ASSERT_TRUE(rig.Seq().Start(ThreeReads()));
  rig.runtime.AdvanceBy(3000);
  EXPECT_EQ(rig.Writes(), 1u);
  // The result was settled before RequestDone was raised, so the cancel does not turn it into
  // Cancelled.
  EXPECT_EQ(rig.Seq().Results()[0].outcome, SeqOutcome::Value);
  EXPECT_EQ(rig.Seq().Results()[1].outcome, SeqOutcome::NotTried);
  EXPECT_EQ(rig.ends, std::vector<SeqEnd>{SeqEnd::Cancelled});
  EXPECT_TRUE(rig.view.commandsEnabled);
}

// A live readout starts its next list from the end of the last one.
TEST(Sequencer, NextListMayStartFromTheEndedHandler) {
  SequencerRig rig;
  int lists = 0;
  // Start must succeed inside this handler, so the sequencer has to be idle again before it raises
  // Ended. The first and second ends each start another list and the third does not, which gives
  // three lists and three writes.
  Subscription again = rig.Seq().Ended.Subscribe([&](SeqEnd) {
    if (++lists < 3) {
      EXPECT_TRUE(rig.Seq().Start({SeqRequest::Read(1, 0x1F)}));
    }
  });
  ASSERT_TRUE(rig.Seq().Start({SeqRequest::Read(1, 0x1E)}));
  // Three lists of about 500 ms each fit easily; the rest of the time shows that no fourth one
  // follows.
  rig.runtime.AdvanceBy(5000);
  EXPECT_EQ(lists, 3);
  EXPECT_EQ(rig.Writes(), 3u);
  EXPECT_FALSE(rig.Seq().Busy());
  EXPECT_TRUE(rig.view.commandsEnabled);
  // Results belong to the latest list: 5 comes from 0x1F, not the 1 that the first list read from
  // 0x1E.
  EXPECT_EQ(rig.Seq().Results()[0].words, std::vector<std::uint16_t>{5});
}

TEST(Sequencer, PortClosedUnderItEndsTheListAndTheScanButtonComesBack) {
  SequencerRig rig;
  ASSERT_TRUE(rig.Seq().Start(ThreeReads()));
  rig.runtime.AdvanceBy(100);
  // Closes the port while the first request still waits for its decode. That request ends as
  // PortClosed in the same call, without waiting for the timeout.
  rig.core->CloseClicked();
  EXPECT_FALSE(rig.Seq().Busy());
  EXPECT_EQ(rig.Seq().Results()[0].outcome, SeqOutcome::PortClosed);
  EXPECT_EQ(rig.ends, std::vector<SeqEnd>{SeqEnd::PortClosed});
  EXPECT_TRUE(rig.view.commandsEnabled);
  // The scan button is usable only with the port closed, so it comes back here, whereas after a
  // completed list it stays off.
  EXPECT_TRUE(rig.view.IsEnabled(Control::Command1));
  rig.runtime.AdvanceBy(3000);
  EXPECT_EQ(rig.Writes(), 1u);
  EXPECT_TRUE(rig.messages.shown.empty()) << "no \"串口未打开!\" box per request";
}

TEST(Sequencer, RefusesToStartWithoutAnOpenPortAnEmptyListOrWhileRunning) {
  SequencerRig rig;
  // The port is open and nothing runs, so the empty list is the only reason for this refusal.
  EXPECT_FALSE(rig.Seq().Start({}));
  ASSERT_TRUE(rig.Seq().Start(ThreeReads()));
  EXPECT_FALSE(rig.Seq().Start(ThreeReads()));
  // The buttons are off, and a click that still arrives sends nothing.
  rig.core->CommandClicked(CommandId::IdRead);
  rig.core->ScanClicked();
  EXPECT_EQ(rig.Writes(), 1u);
  EXPECT_NE(rig.core->PendingCommand(), ConsoleCore::kScanning);
  // Cancelling first leaves the sequencer idle when the port closes. The single end counted below
  // is therefore the cancel's: neither the close nor any refused Start raises Ended.
  rig.Seq().Cancel();
  rig.core->CloseClicked();
  EXPECT_FALSE(rig.Seq().Start(ThreeReads()));
  EXPECT_TRUE(rig.ends.size() == 1u);
}

// A run of lists holds the sequencer: the buttons stay off between its lists, nobody else's list
// starts in between, and at the release everything is as before.
TEST(Sequencer, HolderKeepsTheButtonsOffBetweenItsListsAndRefusesOthers) {
  SequencerRig rig;
  // A holder is known by its address, as the check of Holder() against &live shows, so the object
  // must live as long as it holds the sequencer. Its text is what HeldByOther tells everyone else.
  const SeqHolder live{"实时曲线正在读取模块"};
  const SeqHolder profile{"模块参数正在读写模块"};
  std::vector<bool> held;
  Subscription heldSubscription = rig.Seq().HeldChanged.Subscribe([&](bool h) { held.push_back(h); });

  ASSERT_TRUE(rig.Seq().Hold(live));
  EXPECT_TRUE(rig.Seq().Hold(live)) << "holding again changes nothing";
  EXPECT_FALSE(rig.view.commandsEnabled);
  EXPECT_FALSE(rig.view.IsEnabled(Control::Command1));
  ASSERT_TRUE(rig.Seq().Start({SeqRequest::Read(1, 0x1E)}, &live));
  ASSERT_TRUE(rig.RunToEnd());
  EXPECT_FALSE(rig.view.commandsEnabled) << "between the holder's lists";

  EXPECT_FALSE(rig.Seq().Hold(profile));
  EXPECT_FALSE(rig.Seq().Start(ThreeReads(), &profile));
  // Without a holder argument a list counts as somebody else's, so it is refused just as the other
  // holder's list is.
  EXPECT_FALSE(rig.Seq().Start(ThreeReads()));
  EXPECT_EQ(rig.Seq().HeldByOther(profile), "实时曲线正在读取模块");
  EXPECT_EQ(rig.Seq().HeldByOther(live), "");
  rig.Seq().Release(profile);  // not the holder: no effect
  EXPECT_EQ(rig.Seq().Holder(), &live);
  // The one write is from the holder's own list; the refused lists put nothing on the line.
  EXPECT_EQ(rig.Writes(), 1u);

  rig.Seq().Release(live);
  EXPECT_TRUE(rig.view.commandsEnabled);
  EXPECT_FALSE(rig.view.IsEnabled(Control::Command1)) << "the port is open: the scan stays off";
  EXPECT_EQ(rig.Seq().HeldByOther(profile), "");
  // A list of no one in particular runs: a run cannot take the sequencer in the middle of it.
  ASSERT_TRUE(rig.Seq().Start(ThreeReads()));
  EXPECT_FALSE(rig.Seq().Hold(profile));
  rig.Seq().Cancel();
  rig.core->CloseClicked();
  EXPECT_FALSE(rig.Seq().Hold(profile)) << "the port is closed";
  // HeldChanged reports real changes only. The repeated Hold, the refused ones and the Release by
  // someone who does not hold raise nothing.
  EXPECT_EQ(held, (std::vector<bool>{true, false}));
}

// One line setting and request with the timeout they must give. The three settings are positions
// in the window's lists, not rates or bit counts.
struct TimeoutCase {
  int rateIndex;  // Combt position
  int stopBit;
  int parity;
  SeqRequest request;
  std::uint32_t expectedMs;
  friend void PrintTo(const TimeoutCase& c, std::ostream* os) {
    *os << "rate#" << c.rateIndex << " stop" << c.stopBit << " parity" << c.parity << " -> " << c.expectedMs;
  }
};

class SequencerTimeout : public ::testing::TestWithParam<TimeoutCase> {};

// 450 ms of reply path + request and reply on the line at the open rate + 150 ms.
TEST_P(SequencerTimeout, IsTheReplyPathPlusTheFramesOnTheLinePlusTheMargin) {
  const TimeoutCase& c = GetParam();
  ConsoleRig rig;
  rig.sio.AddPort(1);
  rig.Load();
  // The settings must be chosen before OpenClicked, because the timeout is worked out from the
  // settings the port was opened with.
  rig.view.SetListIndex(Control::Combt, c.rateIndex);
  rig.view.SetListIndex(Control::StopBit, c.stopBit);
  rig.view.SetListIndex(Control::Parity, c.parity);
  rig.core->OpenClicked();
  EXPECT_EQ(rig.core->Sequencer().TimeoutMs(c.request), c.expectedMs);
}

// The time on the line is rounded up to whole milliseconds and added to 600. The first row has an
// 8-byte request and a 7-byte reply: 150 bits at 9600 bit/s take 15.6 ms, so 16, giving 616. At
// 115200 the same bits take 1.3 ms, so 2, giving 602. Six registers make the reply 17 bytes: 250
// bits, 26.04 ms, so 27, giving 627.
INSTANTIATE_TEST_SUITE_P(
    Table, SequencerTimeout,
    ::testing::Values(TimeoutCase{5, 0, 0, SeqRequest::Read(1, 0x28), 616},      // 15 x 10 bits at 9600
                      TimeoutCase{11, 0, 0, SeqRequest::Read(1, 0x28), 602},     // 115200
                      TimeoutCase{0, 0, 0, SeqRequest::Read(1, 0x28), 1100},     // 300: 500 ms on the line
                      TimeoutCase{5, 1, 2, SeqRequest::Read(1, 0x28), 619},      // 12 bits a character
                      TimeoutCase{5, 0, 0, SeqRequest::Read(1, 0x28, 6), 627},   // 25 bytes
                      TimeoutCase{5, 0, 0, SeqRequest::Write(1, 0x27, 1), 617})); // 16 bytes

}  // namespace
}  // namespace tqm::test

namespace tqm::test {
namespace {

// ---- the whole-reply path --------------------------------------------------------------------

TEST(SequencerWholeReply, EachRequestEndsWhenItsReplyIsWholeWithTheSameMonitorLines) {
  SequencerRig rig;
  ASSERT_TRUE(rig.Seq().Start(ThreeReads(), nullptr, SeqPath::WholeReply));
  EXPECT_TRUE(rig.Seq().ReadsWholeReplies());
  // The module answers 10 ms after each request; the next request leaves within a poll of it.
  rig.runtime.AdvanceBy(12);
  EXPECT_EQ(rig.Writes(), 2u);
  // The two remaining requests must finish within 100 ms, which they could not do on the buttons'
  // path.
  ASSERT_TRUE(rig.RunToEnd(100));
  const auto& results = rig.Seq().Results();
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(results[i].outcome, SeqOutcome::Value) << i;
  EXPECT_EQ(results[2].words, std::vector<std::uint16_t>{2});
  EXPECT_EQ(rig.Log(), Sent({1, 3, 0, 0x1E, 0, 1}) + Received({1, 3, 2, 0, 1}) +
                           Sent({1, 3, 0, 0x1F, 0, 1}) + Received({1, 3, 2, 0, 5}) +
                           Sent({1, 3, 0, 0x23, 0, 1}) + Received({1, 3, 2, 0, 2}));
  // The replies' own reply-path events, later, fill nothing and show nothing more.
  rig.runtime.AdvanceBy(1000);
  // The three exchanges have frames of equal length, so three times the size of the first is the
  // size of the whole log. Anything shown twice would make it longer.
  EXPECT_EQ(rig.Log().size(), (Sent({1, 3, 0, 0x1E, 0, 1}).size() + Received({1, 3, 2, 0, 1}).size()) * 3);
  EXPECT_FALSE(rig.Seq().ReadsWholeReplies());
}

TEST(SequencerWholeReply, AReplyInTwoPiecesEndsWithItsLastByteAndAnExceptionAtItsFive) {
  SequencerRig rig;
  const Bytes reply = AppendCheck({1, 3, 2, 0, 7});
  // The first piece ends with the byte count, 2, so from there it is known that four more bytes
  // belong to the reply: two of data and two of check.
  rig.Line().responder = AnswerWith({{10, Bytes(reply.begin(), reply.begin() + 3)},
                                     {60, Bytes(reply.begin() + 3, reply.end())}});
  ASSERT_TRUE(rig.Seq().Start({SeqRequest::Read(1, 0x1E)}, nullptr, SeqPath::WholeReply));
  rig.runtime.AdvanceBy(59);
  EXPECT_TRUE(rig.Seq().Busy()) << "three bytes are no whole reply";
  rig.runtime.AdvanceBy(3);
  EXPECT_FALSE(rig.Seq().Busy());
  EXPECT_EQ(rig.Seq().Results()[0].words, std::vector<std::uint16_t>{7});

  // A refusal sets the high bit of the function, 3 becoming 0x83, and is 5 bytes long with its
  // check. Waiting for the 7 bytes of a normal reply would run into the timeout instead.
  rig.Line().responder = AnswerWith({{10, AppendCheck({1, 0x83, 2})}});
  ASSERT_TRUE(rig.Seq().Start({SeqRequest::Read(1, 0x1E)}, nullptr, SeqPath::WholeReply));
  rig.runtime.AdvanceBy(12);
  EXPECT_FALSE(rig.Seq().Busy());
  EXPECT_EQ(rig.Seq().Results()[0].outcome, SeqOutcome::Exception);
  const Bytes refusal = AppendCheck({1, 0x83, 2});
  // A refusal has one more line than Received builds: the hex of the frame is followed by its
  // explanation.
  EXPECT_TRUE(rig.Log().ends_with("\r\n接收: \r\n" + GetHEXString(refusal) + "\r\n" + *ExceptionLine(refusal) + "\r\n"))
      << rig.Log();
}

TEST(SequencerWholeReply, SilenceWaitsTheLinesTimePlusTheMarginThenOneRetry) {
  SequencerRig rig;
  rig.module.answers = [](int, const Bytes&) { return false; };
  ASSERT_TRUE(rig.Seq().Start(ThreeReads(), nullptr, SeqPath::WholeReply));
  const std::uint32_t timeout = rig.Seq().WholeReplyTimeoutMs(ThreeReads()[0]);
  // 15.6 ms on the line rounds up to 16. The 450 ms of the buttons' reply path are not part of
  // this timeout.
  EXPECT_EQ(timeout, 16u + RequestSequencer::kWholeReplyMarginMs) << "15 bytes at 10 bits and 9600 bit/s";
  rig.runtime.AdvanceBy(timeout - 1);
  EXPECT_EQ(rig.Writes(), 1u);
  rig.runtime.AdvanceBy(1);
  EXPECT_EQ(rig.Writes(), 2u);
  rig.runtime.AdvanceBy(timeout);
  EXPECT_FALSE(rig.Seq().Busy());
  EXPECT_EQ(rig.Seq().Results()[0].outcome, SeqOutcome::Silence);
  EXPECT_EQ(rig.ends, std::vector<SeqEnd>{SeqEnd::Silence});

  // A set value replaces the computed one: 40 is returned as it is, without line time or margin
  // added.
  rig.Seq().SetWholeReplyTimeoutMs(40);
  EXPECT_EQ(rig.Seq().WholeReplyTimeoutMs(ThreeReads()[0]), 40u);
}

TEST(SequencerWholeReply, ADamagedReplyIsShownAndRetriedOnceAtTheTimeout) {
  SequencerRig rig;
  rig.module.damaged = {0x1F};
  ASSERT_TRUE(rig.Seq().Start(ThreeReads(), nullptr, SeqPath::WholeReply));
  ASSERT_TRUE(rig.RunToEnd(2000));
  const auto& results = rig.Seq().Results();
  EXPECT_EQ(results[1].outcome, SeqOutcome::BadCheck);
  // The second attempt was damaged as well, so the request keeps BadCheck. The list still goes on,
  // because the module did answer.
  EXPECT_EQ(results[1].attempts, 2);
  EXPECT_EQ(results[2].outcome, SeqOutcome::Value);
  Bytes damaged = AppendCheck({1, 3, 2, 0, 5});
  // Rebuilds what the module sends for a damaged register: the right reply with the last byte of
  // its check inverted.
  damaged.back() ^= 0xFF;
  const std::string shown = "接收(校验错误): \r\n" + GetHEXString(damaged) + "\r\n";
  // find must return exactly the length of the first exchange plus the first request for 0x1F.
  // That pins the place of the damaged reply, the repeated request and the second damaged reply,
  // with nothing between them.
  EXPECT_EQ(rig.Log().find(shown + Sent({1, 3, 0, 0x1F, 0, 1}) + shown), Sent({1, 3, 0, 0x1E, 0, 1}).size() +
                                                                            Received({1, 3, 2, 0, 1}).size() +
                                                                            Sent({1, 3, 0, 0x1F, 0, 1}).size())
      << rig.Log();
}

TEST(SequencerWholeReply, AnotherStationsWholeReplyIsAMismatchAfterItsRetry) {
  SequencerRig rig;
  // The reply is well formed and its check is right, but it comes from station 2 while station 1
  // was asked. It ends as Mismatch and not as Silence, although the retry is sent as for silence.
  rig.Line().responder = AnswerWith({{10, AppendCheck({2, 3, 2, 0, 1})}});
  ASSERT_TRUE(rig.Seq().Start({SeqRequest::Read(1, 0x1E)}, nullptr, SeqPath::WholeReply));
  ASSERT_TRUE(rig.RunToEnd(2000));
  EXPECT_EQ(rig.Seq().Results()[0].outcome, SeqOutcome::Mismatch);
  EXPECT_EQ(rig.Seq().Results()[0].attempts, 2);
}

}  // namespace
}  // namespace tqm::test
