// A serial library that can tell when bytes arrive lets the channel stop its poll on an idle
// line. Nothing may change but the number of idle ticks: every read that finds bytes and every
// OnComm comes at the same millisecond, with the same bytes, as with a poll that never stops.
//
// The scripts are made by the test as a user and a module would make them: requests are sent
// between the clock's steps (after everything due in that millisecond, the poll included) or
// from an OnComm handler; the module answers each request after a delay, in one or two pieces.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "serial/comm.h"
#include "tests/support/fake_serial.h"
#include "tests/support/virtual_runtime.h"

namespace tqm {
namespace {

using test::FakeSerialLib;
using test::VirtualRuntime;
using test::WakingFakeSerialLib;

constexpr int kPort = 2;
const Bytes kRequest{0x01, 0x03, 0x00, 0x28, 0x00, 0x01, 0x04, 0x02};
const Bytes kReply{0x01, 0x03, 0x02, 0x00, 0xD7, 0xF8, 0x1E};

// What one run saw: a read that found bytes, or an OnComm with what GetData then gave.
struct Event {
  std::uint64_t atMs;
  bool onComm;
  Bytes bytes;
  bool operator==(const Event&) const = default;
  friend std::ostream& operator<<(std::ostream& os, const Event& e) {
    return os << e.atMs << (e.onComm ? " OnComm " : " read ") << GetHEXString(e.bytes);
  }
};

// Logs every read that returns bytes, with its virtual time.
template <typename Lib>
class Recording : public Lib {
 public:
  Recording(VirtualRuntime& runtime, std::vector<Event>& log) : Lib(&runtime), runtime_(runtime), log_(log) {}
  int sio_read(int port, std::uint8_t* buf, int len) override {
    const int n = Lib::sio_read(port, buf, len);
    if (n > 0) log_.push_back({runtime_.Now(), false, Bytes(buf, buf + n)});
    return n;
  }

 private:
  VirtualRuntime& runtime_;
  std::vector<Event>& log_;
};

enum class Shape { kOnePiece, kSplitWithinSilence, kSplitBeyondSilence, kRequestFromOnComm, kRepeatedWrites };

struct Script {
  std::uint32_t startTick;
  std::uint64_t openAtMs;
  std::uint64_t firstWriteAtMs;
  std::uint64_t replyDelayMs;
  Shape shape;
  friend std::ostream& operator<<(std::ostream& os, const Script& s) {
    return os << "start tick " << s.startTick << ", open at " << s.openAtMs << ", write at "
              << s.firstWriteAtMs << ", reply after " << s.replyDelayMs << " ms, shape "
              << static_cast<int>(s.shape);
  }
};

// The module's answer to each request, in the script's pieces.
std::vector<FakeSerialLib::Piece> Answer(const Script& s) {
  const Bytes head(kReply.begin(), kReply.begin() + 3);
  const Bytes tail(kReply.begin() + 3, kReply.end());
  switch (s.shape) {
    case Shape::kSplitWithinSilence: return {{s.replyDelayMs, head}, {s.replyDelayMs + 60, tail}};
    case Shape::kSplitBeyondSilence: return {{s.replyDelayMs, head}, {s.replyDelayMs + 200, tail}};
    default: return {{s.replyDelayMs, kReply}};
  }
}

struct LineLog {
  std::vector<Event> events;
  int pollTicks = 0;
};

template <typename Lib>
LineLog RunScript(const Script& s) {
  LineLog run;
  VirtualRuntime runtime(s.startTick);
  Recording<Lib> sio(runtime, run.events);
  sio.AddPort(kPort).responder = [&s](const Bytes&, std::int32_t) { return Answer(s); };
  auto timer = runtime.CreateTimer();
  cComm comm(sio, runtime);
  comm.InitObject(*timer);
  const Subscription countTicks = timer->Tick.Subscribe([&] { ++run.pollTicks; });
  bool askedAgain = false;
  const Subscription onComm = comm.OnComm.Subscribe([&] {
    run.events.push_back({runtime.Now(), true, comm.GetData()});
    if (s.shape == Shape::kRequestFromOnComm && !askedAgain) {
      askedAgain = true;
      comm.SendData(kRequest);
    }
  });
  runtime.AdvanceTo(s.openAtMs);
  EXPECT_EQ(comm.OpenComm(kPort, 9600, 0, 0), cComm::kOpened);
  runtime.AdvanceTo(s.firstWriteAtMs);
  comm.SendData(kRequest);
  if (s.shape == Shape::kRepeatedWrites) {
    // Asked again before the answer came, and once more on a tick of the poll's beat.
    runtime.AdvanceBy(s.replyDelayMs / 2 + 1);
    comm.SendData(kRequest);
    runtime.AdvanceTo(s.openAtMs + ((runtime.Now() - s.openAtMs) / 50 + 8) * 50);
    comm.SendData(kRequest);
  }
  runtime.AdvanceBy(3000);
  return run;
}

std::vector<Script> Scripts() {
  const std::vector<std::uint32_t> startTicks{0, 0xFFFFFFFFu - 1200, 0xFFFFFFFFu - 999, 0xFFFFFFFFu};
  const std::vector<std::uint64_t> openAt{0, 17, 49, 50};
  const std::vector<std::uint64_t> writePhase{0, 1, 25, 49, 50};  // after a tick of the beat
  const std::vector<std::uint64_t> delays{0, 1, 49, 50, 51, 99, 100, 150, 201, 333};
  const std::vector<Shape> shapes{Shape::kOnePiece, Shape::kSplitWithinSilence,
                                  Shape::kSplitBeyondSilence, Shape::kRequestFromOnComm,
                                  Shape::kRepeatedWrites};
  std::vector<Script> scripts;
  for (std::uint32_t tick : startTicks) {
    for (std::uint64_t open : openAt) {
      for (std::uint64_t phase : writePhase) {
        for (std::uint64_t delay : delays) {
          // Idle long enough to park before the request.
          for (Shape shape : shapes) scripts.push_back({tick, open, open + 500 + phase, delay, shape});
        }
      }
    }
  }
  return scripts;
}

TEST(CommIdle, ParkedAndPlainPollReadAndReportOnTheSameTicks) {
  const std::vector<Script> scripts = Scripts();
  int differences = 0;
  long parkedTicks = 0;
  long plainTicks = 0;
  for (const Script& s : scripts) {
    const LineLog plain = RunScript<FakeSerialLib>(s);
    const LineLog parked = RunScript<WakingFakeSerialLib>(s);
    parkedTicks += parked.pollTicks;
    plainTicks += plain.pollTicks;
    EXPECT_FALSE(plain.events.empty()) << s;
    if (parked.events == plain.events) continue;
    if (++differences <= 5) {
      std::ostringstream seen;
      for (const Event& e : parked.events) seen << "\n  " << e;
      seen << "\n plain:";
      for (const Event& e : plain.events) seen << "\n  " << e;
      ADD_FAILURE() << s << "\n parked:" << seen.str();
    }
  }
  std::printf("[ measure  ] %zu scripts, %d with a difference; poll ticks parked %ld, plain %ld\n",
              scripts.size(), differences, parkedTicks, plainTicks);
  EXPECT_GE(scripts.size(), 800u);
  EXPECT_EQ(differences, 0);
  EXPECT_LT(parkedTicks * 4, plainTicks) << "an idle line still wakes the poll";
}

// The library's side of the contract: a wake armed while bytes already wait comes from the event
// loop, not from inside the arming; one forgotten by a close never comes.
TEST(CommIdle, FakeWakesForBytesAlreadyQueuedAndForgetsOnClose) {
  VirtualRuntime runtime;
  WakingFakeSerialLib sio(&runtime);
  sio.AddPort(kPort);
  ASSERT_EQ(sio.sio_open(kPort), sio::kOk);
  sio.Feed(kPort, {1});
  int wakes = 0;
  sio.SetRxWake(kPort, [&] { ++wakes; });
  EXPECT_EQ(wakes, 0);
  runtime.ProcessPendingEvents();
  EXPECT_EQ(wakes, 1);
  sio.Feed(kPort, {2});
  EXPECT_EQ(wakes, 1);  // called once per arming

  sio.SetRxWake(kPort, [&] { ++wakes; });
  sio.sio_close(kPort);
  runtime.AdvanceBy(10);
  ASSERT_EQ(sio.sio_open(kPort), sio::kOk);
  sio.Feed(kPort, {3});
  EXPECT_EQ(wakes, 1);
}

// The channel with its poll timer on a library that wakes it.
struct WakingChannel {
  VirtualRuntime runtime;
  WakingFakeSerialLib sio{&runtime};
  std::unique_ptr<ITimer> timer = runtime.CreateTimer();
  cComm comm{sio, runtime};
  WakingChannel() {
    sio.AddPort(kPort);
    comm.InitObject(*timer);
  }
};

TEST(CommIdle, CloseWhileParkedLeavesThePollRunningOnItsBeat) {
  WakingChannel rig;
  VirtualRuntime& runtime = rig.runtime;
  WakingFakeSerialLib& sio = rig.sio;
  const auto& timer = rig.timer;
  cComm& comm = rig.comm;
  int ticks = 0;
  const Subscription countTicks = timer->Tick.Subscribe([&] { ++ticks; });

  ASSERT_EQ(comm.OpenComm(kPort, 9600, 0, 0), cComm::kOpened);
  runtime.AdvanceBy(520);
  ASSERT_FALSE(timer->IsRunning());  // parked on the idle line
  const int ticksWhenParked = ticks;
  comm.CloseComm();
  EXPECT_TRUE(timer->IsRunning());
  EXPECT_FALSE(sio.Armed(kPort));
  runtime.AdvanceBy(30);
  EXPECT_EQ(ticks, ticksWhenParked + 1);  // at 550 ms, on the beat of the open
  runtime.AdvanceBy(1000);
  EXPECT_EQ(ticks, ticksWhenParked + 21);
  EXPECT_EQ(timer->Interval(), cComm::kPollMs);

  // Opened again after the parked close: the poll takes the line's bytes as on any open.
  int reports = 0;
  const Subscription onComm = comm.OnComm.Subscribe([&] { ++reports; });
  ASSERT_EQ(comm.OpenComm(kPort, 19200, 0, 0), cComm::kOpened);
  EXPECT_TRUE(timer->IsRunning());
  EXPECT_EQ(timer->Interval(), cComm::kPollMs);
  runtime.AdvanceBy(500);
  sio.Feed(kPort, {1, 2, 3});
  runtime.AdvanceBy(500);
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(comm.GetData(), (Bytes{1, 2, 3}));
}

// A reader watching for arrival shares the library's one wake with the parked poll: the bytes
// wake both (the poll resumes on its beat, the watcher is called once), a watcher that stops
// leaves the park's wake armed, and a close forgets the watcher.
TEST(CommIdle, ArrivalWatcherSharesTheWakeWithTheParkedPoll) {
  WakingChannel rig;
  ASSERT_EQ(rig.comm.OpenComm(kPort, 9600, 0, 0), cComm::kOpened);
  rig.runtime.AdvanceBy(520);
  ASSERT_FALSE(rig.timer->IsRunning());

  std::vector<std::uint64_t> calls;
  ASSERT_TRUE(rig.comm.WatchArrival([&] { calls.push_back(rig.runtime.Now()); }));
  rig.comm.StopWatchingArrival();
  EXPECT_TRUE(rig.sio.Armed(kPort)) << "the parked poll still waits for bytes";
  ASSERT_TRUE(rig.comm.WatchArrival([&] { calls.push_back(rig.runtime.Now()); }));
  rig.runtime.AdvanceBy(13);
  rig.sio.Feed(kPort, {1});
  EXPECT_EQ(calls, std::vector<std::uint64_t>{533});
  EXPECT_TRUE(rig.timer->IsRunning());
  rig.sio.Feed(kPort, {2});
  EXPECT_EQ(calls.size(), 1u) << "called once per watch";

  ASSERT_TRUE(rig.comm.WatchArrival([&] { calls.push_back(rig.runtime.Now()); }));
  rig.comm.CloseComm();
  ASSERT_EQ(rig.comm.OpenComm(kPort, 9600, 0, 0), cComm::kOpened);
  rig.sio.Feed(kPort, {3});
  rig.runtime.AdvanceBy(1);
  EXPECT_EQ(calls.size(), 1u) << "a close forgets the watcher";

  // A library that cannot tell: the caller is told to poll.
  FakeSerialLib plain(&rig.runtime);
  plain.AddPort(kPort);
  cComm polled(plain, rig.runtime);
  ASSERT_EQ(polled.OpenComm(kPort, 9600, 0, 0), cComm::kOpened);
  EXPECT_FALSE(polled.WatchArrival([] {}));
}

}  // namespace
}  // namespace tqm
