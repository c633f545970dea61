// The serial channel on the scripted serial library and the virtual clock: open outcomes and the
// calls behind them, write timeouts, end-of-reply by silence, the receive buffer's limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "serial/comm.h"
#include "tests/support/fake_serial.h"
#include "tests/support/virtual_runtime.h"

namespace tqm {
namespace {

using test::FakeSerialLib;
using test::VirtualRuntime;
using Calls = std::vector<std::string>;

// Runs a cComm against a fake serial library and a virtual clock, so tests can compare exact
// library calls and exact event times. The fixture lends the channel a timer; a successful open
// starts it, its ticks read what was fed to the port, and OnComm times collect in onCommAt. Tests
// therefore open first, feed bytes, then advance the clock, since nothing is read while time
// stands still. Baud, mode and timeout values are checked on the fake port, where they arrive, as
// well as on the channel.
constexpr int kPort = 3;

class CommTest : public testing::Test {
 protected:
  // startTick shifts the 32-bit tick counter; runtime.Now() still begins at 0, so expected times
  // do not depend on it.
  explicit CommTest(std::uint32_t startTick = 0) : runtime(startTick) {
    sio.AddPort(kPort);
    comm = std::make_unique<cComm>(sio, runtime);
    // Leaves the timer stopped at 50 ms, so after an open at time 0 the polls fall on 50, 100, 150
    // and so on.
    comm->InitObject(*timer);
    onComm = comm->OnComm.Subscribe([this] { onCommAt.push_back(runtime.Now()); });
  }

  // The argument order differs from OpenComm: the port comes last here because few tests change
  // it. The defaults give mode 3 on the fake port.
  std::int32_t Open(std::int32_t rate = 9600, std::int32_t stop = 0, std::int32_t parity = 0,
                    std::int32_t port = kPort) {
    return comm->OpenComm(port, rate, stop, parity);
  }
  FakeSerialLib::Port& Line() { return *sio.Find(kPort); }

  // Must be declared before sio and timer, whose initializers use it.
  VirtualRuntime runtime;
  FakeSerialLib sio{&runtime};
  // Declared before comm so that comm is destroyed first: its destructor stops this timer.
  std::unique_ptr<ITimer> timer = runtime.CreateTimer();
  std::unique_ptr<cComm> comm;
  Subscription onComm;
  std::vector<std::uint64_t> onCommAt;  // virtual times of OnComm
};

TEST_F(CommTest, InitObjectStopsTheLentTimerAndSetsFiftyMs) {
  auto other = runtime.CreateTimer();
  // A new timer is already stopped, so it is started at another interval first; otherwise the
  // IsRunning check would prove nothing.
  other->SetInterval(300);
  other->Start();
  comm->InitObject(*other);
  EXPECT_FALSE(other->IsRunning());
  EXPECT_EQ(other->Interval(), 50U);
  comm.reset();  // the channel stops its timer when it goes, so it must go first
}

TEST_F(CommTest, OpensWithEightDataBitsNoFlowControlAndRaisedModemLines) {
  sio.calls.clear();
  EXPECT_EQ(Open(9600, 0, 0), cComm::kOpened);
  EXPECT_TRUE(comm->PortOpen());
  EXPECT_TRUE(timer->IsRunning());
  // The ioctl arguments are port, rate code and mode: 12 is the code for 9600, and 3 is eight data
  // bits with no stop or parity bits added.
  EXPECT_EQ(sio.calls, (Calls{"sio_open(3)", "sio_ioctl(3,12,3)", "sio_flowctrl(3,0)", "sio_DTR(3,1)",
                              "sio_RTS(3,1)", "sio_getbaud(3)", "sio_SetWriteTimeouts(3,100)"}));
}

TEST_F(CommTest, RateCodes) {
  struct Case {
    std::int32_t rate;
    std::int32_t status;
    int code;
  };
  // The rejected rates come after accepted ones on the same channel, so the -1 also shows that a
  // bad rate replaces the code of the last good open (19 from 921600).
  const Case cases[] = {{57600, cComm::kOpened, 15}, {300, cComm::kOpened, 5},
                        {921600, cComm::kOpened, 19}, {43000, cComm::kBadRate, -1},
                        {56000, cComm::kBadRate, -1}, {0, cComm::kBadRate, -1}};
  for (const auto& c : cases) {
    sio.calls.clear();
    EXPECT_EQ(Open(c.rate), c.status) << c.rate;
    EXPECT_EQ(comm->PortOpen(), c.status == cComm::kOpened) << c.rate;
    EXPECT_EQ(comm->BaudCode(), c.code) << c.rate;
    if (c.status == cComm::kOpened) {
      EXPECT_EQ(Line().baudCode, c.code) << c.rate;
    } else {
      EXPECT_TRUE(sio.calls.empty()) << "an unknown rate touches no port: " << c.rate;
    }
    // Without the close, the next good rate would be answered with kAlreadyOpen.
    comm->CloseComm();
  }
}

TEST_F(CommTest, StopBitsAndParityOutsideTheirChoicesKeepTheLastSetting) {
  struct Step {
    std::int32_t stop;
    std::int32_t parity;
    int mode;
  };
  // Eight data bits (3) always; two stop bits 4; odd parity 8, even 24.
  const Step steps[] = {{-1, -1, 3}, {1, 2, 4 | 24 | 3}, {-1, -1, 4 | 24 | 3},
                        {2, 3, 4 | 24 | 3}, {0, 1, 8 | 3}, {1, -1, 4 | 8 | 3},
                        {-1, 0, 4 | 3}};
  // The rows depend on their order, because one channel keeps its settings through every close.
  // Row two sets 4 + 24 + 3 = 31; rows three and four pass values outside the choices and stay at
  // 31. Row five sets 8 + 3 = 11, row six changes only the stop bits to give 15, and row seven
  // only the parity to give 7.
  for (const auto& s : steps) {
    ASSERT_EQ(Open(9600, s.stop, s.parity), cComm::kOpened);
    EXPECT_EQ(Line().mode, s.mode) << "stop " << s.stop << " parity " << s.parity;
    comm->CloseComm();
  }
}

TEST_F(CommTest, SettingsTakenBeforeARejectedRateStay) {
  // Port 9 does not exist in the fake, yet the answer is kBadRate: the rate is refused before any
  // port is tried, but after port, stop bits and parity are stored.
  EXPECT_EQ(Open(56000, 1, 1, 9), cComm::kBadRate);
  EXPECT_EQ(comm->PortNumber(), 9);
  EXPECT_EQ(comm->StopBitsCode(), 4);
  EXPECT_EQ(comm->ParityCode(), 8);
}

TEST_F(CommTest, PollTimerAfterEachOutcome) {
  EXPECT_FALSE(timer->IsRunning());
  EXPECT_EQ(Open(), cComm::kOpened);
  EXPECT_TRUE(timer->IsRunning());

  sio.calls.clear();
  EXPECT_EQ(Open(9600, 1, 2), cComm::kAlreadyOpen);
  EXPECT_TRUE(sio.calls.empty());
  EXPECT_EQ(comm->StopBitsCode(), 0) << "a second open changes nothing";
  EXPECT_TRUE(timer->IsRunning());

  comm->CloseComm();
  EXPECT_FALSE(comm->PortOpen());
  EXPECT_TRUE(timer->IsRunning()) << "a close leaves the poll running";

  // A bad rate leaves the timer as it was: running here, still stopped in the last step below,
  // which follows a failed open.
  EXPECT_EQ(Open(43000), cComm::kBadRate);
  EXPECT_TRUE(timer->IsRunning());

  // Port 8 was never added to the fake, so the library's open fails, and that outcome does stop
  // the poll.
  EXPECT_EQ(Open(9600, 0, 0, 8), cComm::kOpenFailed);
  EXPECT_FALSE(timer->IsRunning());
  EXPECT_FALSE(comm->PortOpen());

  EXPECT_EQ(Open(56000), cComm::kBadRate);
  EXPECT_FALSE(timer->IsRunning());
}

TEST_F(CommTest, PortThatCannotBeOpenedIsClosedAgain) {
  Line().openFails = true;
  sio.calls.clear();
  EXPECT_EQ(Open(), cComm::kOpenFailed);
  // The close is issued even though the library's open failed.
  EXPECT_EQ(sio.calls, (Calls{"sio_open(3)", "sio_close(3)"}));
}

// The parameter is the name of the library call that the fake port is told to fail.
class FailingSetupCall : public CommTest, public testing::WithParamInterface<const char*> {};

TEST_P(FailingSetupCall, ClosesThePortAndAnswersOne) {
  Line().failing.insert(GetParam());
  sio.calls.clear();
  EXPECT_EQ(Open(), cComm::kOpenFailed);
  EXPECT_FALSE(comm->PortOpen());
  EXPECT_FALSE(Line().open);
  EXPECT_FALSE(timer->IsRunning());
  // The failing call is the last setup call; nothing after it but the close.
  ASSERT_GE(sio.calls.size(), 2U);
  // Log entries carry their arguments, as in "sio_DTR(3,1)", so rfind at position 0 serves as a
  // prefix test. The size check above keeps the unsigned subtraction from wrapping.
  EXPECT_EQ(sio.calls[sio.calls.size() - 2].rfind(GetParam(), 0), 0U) << sio.calls.size();
  EXPECT_EQ(sio.calls.back(), "sio_close(3)");
}

INSTANTIATE_TEST_SUITE_P(Comm, FailingSetupCall,
                         testing::Values("sio_ioctl", "sio_flowctrl", "sio_DTR", "sio_RTS"));

TEST_F(CommTest, StandingTimeoutFailuresDoNotFailTheOpen) {
  Line().failing = {"sio_getbaud", "sio_SetWriteTimeouts"};
  EXPECT_EQ(Open(), cComm::kOpened);
  // The timeout is still attempted, with the same 100, after sio_getbaud has failed.
  EXPECT_EQ(sio.calls.back(), "sio_SetWriteTimeouts(3,100)");
}

TEST_F(CommTest, WriteTimeoutsAtEachRateAndRestoredAfterSendData) {
  struct Case {
    std::int32_t rate;
    std::uint32_t duringWrite;
  };
  // 512 bit times, at least 512 ms.
  const Case cases[] = {{50, 10240}, {300, 1707}, {600, 853}, {1200, 512}, {9600, 512},
                        {921600, 512}};
  // The time is 512 * 1000 / rate, rounded to the nearest: 300 gives 1706.7, so 1707, and 600
  // gives 853.3, so 853. At 1200 it would be 427, so the floor of 512 applies.
  for (const auto& c : cases) {
    ASSERT_EQ(Open(c.rate), cComm::kOpened);
    EXPECT_EQ(Line().writeTimeoutMs, 100U) << "standing timeout at " << c.rate;
    // A value the channel never sets itself shows that SendData puts back the timeout it found,
    // not the standing 100.
    Line().writeTimeoutMs = 777;
    Line().writeTimeoutsDuringWrites.clear();
    comm->SendData({0x01, 0x03});
    EXPECT_EQ(Line().writeTimeoutsDuringWrites, (std::vector<std::uint32_t>{c.duringWrite}))
        << c.rate;
    EXPECT_EQ(Line().writeTimeoutMs, 777U) << "restored at " << c.rate;
    comm->CloseComm();
  }
}

TEST_F(CommTest, SendDataWritesEverythingThenRaisesOnSend) {
  ASSERT_EQ(Open(), cComm::kOpened);
  const Bytes frame{0x01, 0x03, 0x00, 0x28, 0x00, 0x01, 0x04, 0x02};
  std::vector<Bytes> sent;
  // The returned subscription has to be kept in a variable, since its destruction would
  // unsubscribe the handler.
  auto onSend = comm->OnSend.Subscribe([&](const Bytes& bytes) {
    EXPECT_EQ(Line().written, frame) << "raised after the write";
    EXPECT_EQ(Line().writeTimeoutMs, 100U) << "raised after the restore";
    sent.push_back(bytes);
  });
  comm->SendData(frame);
  EXPECT_EQ(Line().writes, (std::vector<Bytes>{frame}));
  EXPECT_EQ(sent, (std::vector<Bytes>{frame}));
}

TEST_F(CommTest, OnCommOnTheThirdTickAfterTheLastRead) {
  ASSERT_EQ(Open(), cComm::kOpened);  // polls at 50, 100, 150, ...
  // Read at 50. The silence is 50 ms at the tick of 100, 100 at 150 and 150 at 200, the first
  // value above the limit.
  sio.FeedAfter(kPort, 20, {0x01, 0x03, 0x02});
  runtime.AdvanceTo(199);
  EXPECT_TRUE(onCommAt.empty()) << "100 ms of silence at the tick of 150 is not yet more than 100";
  // Running far past 200 also proves that one silence raises one event.
  runtime.AdvanceTo(1000);
  EXPECT_EQ(onCommAt, (std::vector<std::uint64_t>{200}));
  EXPECT_EQ(comm->GetData(), (Bytes{0x01, 0x03, 0x02}));
}

TEST_F(CommTest, SilenceMustBeStrictlyLongerThanOneHundredMs) {
  ASSERT_EQ(Open(), cComm::kOpened);
  timer->SetInterval(10);  // a finer poll shows the threshold to the millisecond
  sio.FeedAfter(kPort, 5, {0xAA});  // read at the tick of 10
  // The silence is exactly 100 ms at the tick of 110 and 110 ms at the tick of 120.
  runtime.AdvanceTo(110);
  EXPECT_TRUE(onCommAt.empty());
  runtime.AdvanceTo(120);
  EXPECT_EQ(onCommAt, (std::vector<std::uint64_t>{120}));
}

struct PiecesCase {
  std::uint64_t gapMs;
  std::vector<std::uint64_t> onCommAt;
  // Lets the test framework print a failing parameter as its gap.
  friend void PrintTo(const PiecesCase& c, std::ostream* os) { *os << c.gapMs << " ms apart"; }
};

class TwoPieces : public CommTest, public testing::WithParamInterface<PiecesCase> {};

// Each read restarts the silence count. With 60 ms between the pieces, the read at 100 comes
// before the first has been silent long enough; with 200 ms, the first event fires at 200, before
// the second read. Nobody takes the bytes at that event, so GetData returns both pieces joined.
TEST_P(TwoPieces, OneOnCommPerSilence) {
  ASSERT_EQ(Open(), cComm::kOpened);
  sio.FeedAfter(kPort, 30, {0x01, 0x03});  // read at the tick of 50
  sio.FeedAfter(kPort, 30 + GetParam().gapMs, {0x02, 0x00, 0x7B});
  runtime.AdvanceTo(1000);
  EXPECT_EQ(onCommAt, GetParam().onCommAt);
  EXPECT_EQ(comm->GetData(), (Bytes{0x01, 0x03, 0x02, 0x00, 0x7B}));
}

// 60 ms apart: second piece read at 100, one OnComm at 250. 200 ms apart: read at 50 and 250.
INSTANTIATE_TEST_SUITE_P(Comm, TwoPieces,
                         testing::Values(PiecesCase{60, {250}}, PiecesCase{200, {200, 400}}));

TEST_F(CommTest, GetDataTakesEverythingOnce) {
  ASSERT_EQ(Open(), cComm::kOpened);
  sio.Feed(kPort, {0x11, 0x22});
  runtime.AdvanceBy(50);
  sio.Feed(kPort, {0x33});
  runtime.AdvanceBy(50);
  EXPECT_EQ(comm->DataLen(), 3);
  EXPECT_EQ(comm->GetData(), (Bytes{0x11, 0x22, 0x33}));
  EXPECT_EQ(comm->DataLen(), 0);
  EXPECT_EQ(comm->GetData(), Bytes{});
  // Taking the bytes does not cancel the OnComm they are owed.
  runtime.AdvanceBy(200);
  // The last read was at 100, so the event comes at 250, within the 200 ms just added, although
  // the buffer is already empty.
  EXPECT_EQ(onCommAt.size(), 1U);
}

TEST_F(CommTest, MoreThanTheBufferKeepsTheFirstBytesAndDropsTheRest) {
  ASSERT_EQ(Open(), cComm::kOpened);
  Bytes flood(cComm::kRxCapacity + 2000);
  // Multiplying by 7 runs through all 256 byte values before repeating, so a lost or shifted byte
  // shows up in the comparison.
  for (std::size_t i = 0; i < flood.size(); ++i) flood[i] = static_cast<std::uint8_t>(i * 7);
  sio.Feed(kPort, flood);
  runtime.AdvanceBy(50 * 30);  // 1024 bytes per poll
  EXPECT_EQ(onCommAt.size(), 1U);
  ASSERT_EQ(comm->DataLen(), static_cast<std::int32_t>(cComm::kRxCapacity));
  // Has to be read before GetData, which sets the count back to zero.
  EXPECT_EQ(comm->Dropped(), 2000U);
  const Bytes data = comm->GetData();
  EXPECT_TRUE(std::equal(data.begin(), data.end(), flood.begin()));
  EXPECT_EQ(comm->Dropped(), 0U);

  // Room again after GetData; the dropped bytes do not come back.
  sio.Feed(kPort, {0xEE});
  runtime.AdvanceBy(50);
  EXPECT_EQ(comm->GetData(), (Bytes{0xEE}));
}

TEST_F(CommTest, ReadErrorsCountAsNoData) {
  ASSERT_EQ(Open(), cComm::kOpened);
  sio.Feed(kPort, {0x01});
  Line().failing.insert("sio_read");
  // Ten polls pass; a failed read neither stores bytes nor starts a silence that would end in
  // OnComm.
  runtime.AdvanceBy(500);
  EXPECT_EQ(comm->DataLen(), 0);
  EXPECT_TRUE(onCommAt.empty());
}

TEST_F(CommTest, PendingOnCommIsRaisedAfterAClose) {
  ASSERT_EQ(Open(), cComm::kOpened);
  sio.Feed(kPort, {0x42});
  runtime.AdvanceTo(60);  // read at 50
  sio.calls.clear();
  comm->CloseComm();
  EXPECT_EQ(sio.calls, (Calls{"sio_close(3)"}));
  // The close left the poll running and the buffer intact, so the event still comes at its usual
  // time.
  runtime.AdvanceTo(1000);
  EXPECT_EQ(onCommAt, (std::vector<std::uint64_t>{200}));
  EXPECT_EQ(comm->GetData(), (Bytes{0x42}));
}

TEST_F(CommTest, BytesWaitThroughAFailedOpenAndAreReportedAfterTheNextGoodOne) {
  ASSERT_EQ(Open(), cComm::kOpened);
  sio.Feed(kPort, {0x01, 0x02});
  runtime.AdvanceTo(60);  // read at 50, OnComm owed at 200
  comm->CloseComm();
  EXPECT_EQ(Open(9600, 0, 0, 8), cComm::kOpenFailed);  // stops the poll
  runtime.AdvanceTo(5000);
  EXPECT_TRUE(onCommAt.empty());
  EXPECT_EQ(comm->DataLen(), 2);

  // The timer starts afresh at 5000, and the last read, at 50, is long past the limit, so its
  // first tick raises the event.
  ASSERT_EQ(Open(), cComm::kOpened);
  runtime.AdvanceTo(6000);
  EXPECT_EQ(onCommAt, (std::vector<std::uint64_t>{5050})) << "the first poll after the open";
  EXPECT_EQ(comm->GetData(), (Bytes{0x01, 0x02}));
}

TEST_F(CommTest, CloseWithoutAnOpenPortIsHarmless) {
  sio.calls.clear();
  comm->CloseComm();
  // The library call is made even with nothing open, using port number 1, which the channel holds
  // before its first open.
  EXPECT_EQ(sio.calls, (Calls{"sio_close(1)"}));
  EXPECT_FALSE(comm->PortOpen());
}

TEST_F(CommTest, DestructionStopsThePollAndClosesThePort) {
  ASSERT_EQ(Open(), cComm::kOpened);
  comm.reset();
  EXPECT_FALSE(timer->IsRunning());
  EXPECT_FALSE(Line().open);
}

TEST_F(CommTest, PortListHoldsThePortsThatOpenInAscendingOrder) {
  // Removed and added again after 7, so that ascending order cannot come from the order of
  // insertion.
  sio.RemovePort(kPort);
  sio.AddPort(7);
  sio.AddPort(3);
  sio.AddPort(12).openFails = true;  // present but busy
  sio.calls.clear();
  // The leftover entries show that the list is overwritten and resized, not appended to.
  std::vector<std::int32_t> list{99, 98};
  EXPECT_EQ(comm->GetComPortList(list), 2);
  ASSERT_EQ(list.size(), 100U);
  EXPECT_EQ(list[0], 3);
  EXPECT_EQ(list[1], 7);
  EXPECT_TRUE(std::all_of(list.begin() + 2, list.end(), [](std::int32_t n) { return n == 0; }));
  // Every number is tried and closed again, in order.
  ASSERT_EQ(sio.calls.size(), 200U);
  // Port p is opened at index 2p - 2 and closed at 2p - 1, so port 12 has entries 22 and 23. The
  // close follows even where the open failed.
  for (int port = 1; port <= 100; ++port) {
    EXPECT_EQ(sio.calls[static_cast<std::size_t>(2 * port - 2)], "sio_open(" + std::to_string(port) + ")");
    EXPECT_EQ(sio.calls[static_cast<std::size_t>(2 * port - 1)], "sio_close(" + std::to_string(port) + ")");
  }
  EXPECT_FALSE(sio.Find(3)->open);
  EXPECT_FALSE(sio.Find(7)->open);
}

// Near the end of the tick counter's range: the read happens before the wrap, OnComm after it.
class CommNearTickWrap : public CommTest {
 protected:
  CommNearTickWrap() : CommTest(0xFFFFFFFFU - 100U) {}
};

TEST_F(CommNearTickWrap, SilenceIsMeasuredAcrossTheWrap) {
  ASSERT_EQ(Open(), cComm::kOpened);
  sio.FeedAfter(kPort, 10, {0x01});  // read at 50: tick 2^32 - 51
  runtime.AdvanceTo(150);            // tick 49 after the wrap: exactly 100 ms, not more
  EXPECT_TRUE(onCommAt.empty());
  // Proves that the counter really wrapped. Unsigned subtraction still gives 49 - (2^32 - 51) =
  // 100, and 150 at the next tick, which raises the event.
  EXPECT_LT(runtime.TickCount(), 100U);
  runtime.AdvanceTo(1000);
  EXPECT_EQ(onCommAt, (std::vector<std::uint64_t>{200}));
}

}  // namespace
}  // namespace tqm
