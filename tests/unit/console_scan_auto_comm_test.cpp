// The port and rate scanner on the virtual clock over the scripted serial library: event order,
// which attempt an answer counts for, the waits, stale bytes, answers inside a step's pumps and
// an owner that releases the scanner from inside its events.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "codec/frame.h"
#include "console/list_entries.h"
#include "discovery/auto_comm.h"
#include "serial/comm.h"
#include "tests/support/fake_serial.h"
#include "tests/support/virtual_runtime.h"

namespace tqm::test {
namespace {

using Lines = std::vector<std::string>;

const Bytes kProbe = AppendCheck({0x00, 0x03, 0x00, 0x00, 0x00, 0x05});
const Bytes kReply = AppendCheck({0x00, 0x03, 0x0A, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5});
const std::vector<std::int32_t> kOpenableRates{300,  600,   1200,  2400,  4800,
                                               9600, 19200, 38400, 57600, 115200};

std::string Start(int port, int rate) { return "start " + std::to_string(port) + " " + std::to_string(rate); }
std::string End(int port, int rate, bool ok) {
  return "end " + std::to_string(port) + " " + std::to_string(rate) + (ok ? " ok" : " timeout");
}
std::string Recv(const Bytes& bytes) { return "recv " + GetHEXString(bytes); }

// Start and end lines of one port that cannot be opened: tried at 300 only.
void AddUnopenable(Lines& lines, int port) {
  lines.push_back(Start(port, 300));
  lines.push_back(End(port, 300, false));
}

// Every rate a scan tries on a port that opens, in its order.
const std::vector<std::int32_t> kScanOrder{300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 56000, 57600, 115200};

// A port that opens and never answers: every openable rate times out, 56000 is refused.
void AddSilent(Lines& lines, int port) {
  for (std::int32_t rate : kScanOrder) {
    lines.push_back(Start(port, rate));
    lines.push_back(End(port, rate, false));
  }
}

// The whole log of a scan that finds the module on `port` (the ports before it cannot be opened)
// at `rate`. `afterItsWait`: the answer is reported only after that attempt timed out.
Lines FoundAt(int port, std::int32_t rate, bool afterItsWait = false) {
  Lines lines;
  for (int before = 1; before < port; ++before) AddUnopenable(lines, before);
  for (std::int32_t tried : kScanOrder) {
    lines.push_back(Start(port, tried));
    if (tried == rate && !afterItsWait) break;
    lines.push_back(End(port, tried, false));
    if (tried == rate) break;
  }
  lines.push_back(Recv(kReply));
  lines.push_back(End(port, rate, true));
  lines.push_back("allok");
  return lines;
}

// The whole log of a scan where COM1 opens but never answers and no other port opens.
Lines SilentCom1Only() {
  Lines lines;
  AddSilent(lines, 1);
  for (int port = 2; port <= 16; ++port) AddUnopenable(lines, port);
  lines.push_back("allok");
  return lines;
}

// The window's side of the scan: it owns the channel and Timer1, and its own Timer1 handler
// (subscribed first) stops the timer on every tick, as the real window's does during a scan.
// `Lib` is the scripted library, plain or one that lets the channel park its idle poll.
template <typename Lib>
struct ScanRigOf {
  explicit ScanRigOf(std::uint32_t startTick = 0) : runtime(startTick) { comm.InitObject(*pollTimer); }

  VirtualRuntime runtime;
  Lib sio{&runtime};
  std::unique_ptr<ITimer> pollTimer = runtime.CreateTimer();
  std::unique_ptr<ITimer> timer1 = runtime.CreateTimer();
  Subscription windowTick = timer1->Tick.Subscribe([this] { timer1->Stop(); });
  cComm comm{sio, runtime};
  std::unique_ptr<cAutoComm> scanner;
  std::vector<Subscription> subscriptions;

  Lines lines;
  std::vector<std::uint64_t> times;  // virtual time of each line
  int allOk = 0;
  std::vector<std::pair<int, int>> answeredAt;  // ComPort, Baudrate when RecvData is raised
  std::function<void(bool&)> onRecv;
  std::function<void()> onAllOK;

  void Note(std::string line) {
    lines.push_back(std::move(line));
    times.push_back(runtime.Now());
  }

  cAutoComm& Create() {
    scanner = std::make_unique<cAutoComm>(runtime, ScanRates());
    cAutoComm& s = *scanner;
    subscriptions.push_back(s.RecvData.Subscribe([this](const Bytes& data, bool& isContinue) {
      Note(Recv(data));
      answeredAt.emplace_back(scanner->ComPort(), scanner->Baudrate());
      if (onRecv) onRecv(isContinue);
    }));
    subscriptions.push_back(s.StartDetect.Subscribe([this](int p, int r) { Note(Start(p, r)); }));
    subscriptions.push_back(s.EndDetect.Subscribe([this](int p, int r, bool ok) { Note(End(p, r, ok)); }));
    subscriptions.push_back(s.AllOK.Subscribe([this] {
      Note("allok");
      ++allOk;
      if (onAllOK) onAllOK();
    }));
    s.InitComm(comm, *timer1, kProbe);
    return s;
  }

  // A fresh scan, run until AllOK (or the limit, which no scan here comes near).
  void Scan() {
    Create().StartAutoDetect();
    ASSERT_TRUE(runtime.RunUntil([this] { return allOk > 0; }, 120000));
  }

  std::uint64_t TimeOf(const std::string& line) const {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i] == line) return times[i];
    }
    ADD_FAILURE() << "no line " << line;
    return 0;
  }
};

using ScanRig = ScanRigOf<FakeSerialLib>;

// Open fails for a missing port, a busy one, and one that refuses the line settings: each ends
// its port at once, and the scan over 16 such ports takes only its pauses.
struct UnopenableCase {
  const char* name;
  void (*setUp)(FakeSerialLib&);
  friend void PrintTo(const UnopenableCase& c, std::ostream* os) { *os << c.name; }
};

class ScanUnopenable : public testing::TestWithParam<UnopenableCase> {};

TEST_P(ScanUnopenable, TriesEachPortAt300OnlyAndEnds) {
  ScanRig rig;
  GetParam().setUp(rig.sio);
  rig.Scan();

  Lines expected;
  for (int port = 1; port <= 16; ++port) AddUnopenable(expected, port);
  expected.push_back("allok");
  EXPECT_EQ(rig.lines, expected);
  EXPECT_EQ(rig.TimeOf(Start(1, 300)), 300u);  // first attempt one interval after the start
  EXPECT_EQ(rig.TimeOf("allok"), 460u);        // then a 10 ms pause per port
  EXPECT_FALSE(rig.timer1->IsRunning());
  EXPECT_EQ(rig.timer1->Interval(), 10u);
  EXPECT_FALSE(rig.comm.PortOpen());
  EXPECT_EQ(rig.scanner->DetectState(), cAutoComm::kNextAttempt);
}

INSTANTIATE_TEST_SUITE_P(
    Ports, ScanUnopenable,
    testing::Values(UnopenableCase{"Absent", [](FakeSerialLib&) {}},
                    UnopenableCase{"Busy", [](FakeSerialLib& s) { s.AddPort(1).openFails = true; }},
                    UnopenableCase{"RefusesSettings",
                                   [](FakeSerialLib& s) { s.AddPort(2).failing = {"sio_ioctl"}; }}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Scan, SilentPortIsTriedAtEveryRateTheChannelTakesEachWaitingItsFullTime) {
  ScanRig rig;
  rig.sio.AddPort(1);
  rig.Scan();

  EXPECT_EQ(rig.lines, SilentCom1Only());

  // One probe per rate the channel takes.
  const auto& writes = rig.sio.Find(1)->writes;
  ASSERT_EQ(writes.size(), kOpenableRates.size());
  for (const Bytes& w : writes) EXPECT_EQ(w, kProbe);

  // Rate-derived wait (at least 100 ms) plus the channel's 200 ms end-of-reply time.
  const std::vector<std::pair<int, std::uint64_t>> waits{
      {300, 1400}, {600, 800}, {1200, 500}, {2400, 350}, {4800, 300}, {38400, 300}, {115200, 300}};
  for (const auto& [rate, wait] : waits) {
    EXPECT_EQ(rig.TimeOf(End(1, rate, false)) - rig.TimeOf(Start(1, rate)), wait) << rate;
  }
  // Two pumps per opened attempt, one per attempt that could not open.
  EXPECT_EQ(rig.runtime.PumpCount(), 2 * 10 + 1 + 15);
  EXPECT_EQ(rig.timer1->Interval(), 10u);
  EXPECT_FALSE(rig.comm.PortOpen());
}

// A module on COM2 (COM1 absent) that answers only at its own rate, after a delay, and the
// attempt its answer is credited to.
struct ModuleCase {
  std::int32_t rate;
  std::uint64_t delayMs;
  std::int32_t creditedRate;  // 0: no answer at all
};

void PrintTo(const ModuleCase& c, std::ostream* os) { *os << c.rate << " after " << c.delayMs << " ms"; }

std::string CaseName(const testing::TestParamInfo<ModuleCase>& p) {
  return std::to_string(p.param.rate) + "_after" + std::to_string(p.param.delayMs) + "ms";
}

class ScanModuleOnCom2 : public testing::TestWithParam<ModuleCase> {
 protected:
  ScanModuleOnCom2() { rig.sio.AddPort(2).responder = AnswerAtRate(GetParam().rate, kReply, GetParam().delayMs); }
  ScanRig rig;
};

// Answering after 0 or 50 ms: found at that attempt and no other, whatever the rate.
class ScanFindsModule : public ScanModuleOnCom2 {};

TEST_P(ScanFindsModule, AtItsOwnPortAndRate) {
  const ModuleCase c = GetParam();
  rig.Scan();

  EXPECT_EQ(rig.lines, FoundAt(2, c.rate));
  EXPECT_EQ(rig.answeredAt, (std::vector<std::pair<int, int>>{{2, c.rate}}));
  EXPECT_EQ(rig.timer1->Interval(), 300u);
  EXPECT_FALSE(rig.timer1->IsRunning());
  EXPECT_FALSE(rig.comm.PortOpen());
  EXPECT_EQ(rig.scanner->DetectState(), cAutoComm::kAnswered);
}

std::vector<ModuleCase> AllModuleCases() {
  std::vector<ModuleCase> cases;
  for (std::int32_t rate : kOpenableRates) {
    for (std::uint64_t delay : {0u, 50u}) cases.push_back({rate, delay, rate});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Rates, ScanFindsModule, testing::ValuesIn(AllModuleCases()), CaseName);

// Bytes gathered before the scan, with their OnComm still to come or already raised, are no
// answer: a silent line stays silent, and a module's answer comes without them.
class ScanStaleBytes : public testing::TestWithParam<std::uint64_t> {};

TEST_P(ScanStaleBytes, BeforeTheScanAreDiscarded) {
  ScanRig rig;
  rig.sio.AddPort(1);
  rig.sio.AddPort(3).responder = AnswerAtRate(300, kReply, 0);
  ASSERT_EQ(rig.comm.OpenComm(1, 9600, 0, 0), cComm::kOpened);
  rig.sio.Feed(1, {0xDE, 0xAD});
  rig.runtime.AdvanceBy(GetParam());  // 50: read, report pending; 200: already reported
  ASSERT_EQ(rig.comm.DataLen(), 2);
  rig.Scan();

  Lines expected;
  AddSilent(expected, 1);
  AddUnopenable(expected, 2);
  expected.push_back(Start(3, 300));
  expected.push_back(Recv(kReply));
  expected.push_back(End(3, 300, true));
  expected.push_back("allok");
  EXPECT_EQ(rig.lines, expected);
}

INSTANTIATE_TEST_SUITE_P(Report, ScanStaleBytes, testing::Values(50u, 200u),
                         [](const auto& p) {
                           return p.param == 50u ? std::string("Pending") : std::string("Raised");
                         });

// A module slower than the answer wait: an answer that came before the wait ended is credited to
// the attempt whose probe it answers, even when the channel reports it only after the wait (the
// attempt has then already ended with a timeout). One that came after the port was closed is
// lost; one that comes after the next probe counts for that attempt, as any bytes do.
class ScanSlowAnswer : public ScanModuleOnCom2 {};

TEST_P(ScanSlowAnswer, CountsForTheAttemptItAnswers) {
  const ModuleCase c = GetParam();
  rig.Scan();

  if (c.creditedRate == 0) {
    Lines expected;
    AddUnopenable(expected, 1);
    AddSilent(expected, 2);
    for (int port = 3; port <= 16; ++port) AddUnopenable(expected, port);
    expected.push_back("allok");
    EXPECT_EQ(rig.lines, expected);
    return;
  }
  // Answered after the wait of the attempt at its own rate, or inside the wait of a later one.
  EXPECT_EQ(rig.lines, FoundAt(2, c.creditedRate, /*afterItsWait=*/c.creditedRate == c.rate));
  EXPECT_EQ(rig.answeredAt, (std::vector<std::pair<int, int>>{{2, c.creditedRate}}));
}

INSTANTIATE_TEST_SUITE_P(
    Delays, ScanSlowAnswer,
    testing::Values(ModuleCase{9600, 150, 9600},      // reported as the wait ends
                    ModuleCase{9600, 250, 9600},      // reported 100 ms into the pause
                    ModuleCase{9600, 290, 9600},      // not yet read by a poll when the wait ends
                    ModuleCase{2400, 300, 2400},
                    ModuleCase{300, 1320, 300},
                    ModuleCase{115200, 280, 115200},  // the port's last attempt
                    ModuleCase{9600, 305, 0},         // came while the port was closed
                    ModuleCase{9600, 400, 19200}),    // after the next probe
    CaseName);

// The event loop lets time pass inside the step's pumps, so the module's answer is read and
// reported while the step is still pumping after the probe; with 600 ms the answer's own step
// also falls due inside that pump. Either way it counts for the attempt that sent the probe.
class ScanPumpedAnswer : public testing::TestWithParam<std::uint64_t> {};

TEST_P(ScanPumpedAnswer, CountsForItsAttempt) {
  ScanRig rig;
  rig.runtime.SetPumpAdvance(GetParam());
  rig.sio.AddPort(1).responder = AnswerAtRate(9600, kReply, 0);
  rig.Scan();

  rig.runtime.AdvanceBy(2000);  // and nothing more after the end
  EXPECT_EQ(rig.lines, FoundAt(1, 9600));
  EXPECT_EQ(rig.answeredAt, (std::vector<std::pair<int, int>>{{1, 9600}}));
}

INSTANTIATE_TEST_SUITE_P(PumpAdvance, ScanPumpedAnswer, testing::Values(300u, 600u));

TEST(Scan, ContinueAfterAnAnswerGoesOnWithTheNextRateOfThePort) {
  ScanRig rig;
  rig.sio.AddPort(1).responder = AnswerWith({{0, kReply}});
  int answers = 0;
  rig.onRecv = [&](bool& isContinue) {
    EXPECT_FALSE(isContinue);  // false on entry
    isContinue = ++answers == 1;
  };
  rig.Scan();

  EXPECT_EQ(rig.lines, (Lines{Start(1, 300), Recv(kReply), End(1, 300, true), Start(1, 600),
                              Recv(kReply), End(1, 600, true), "allok"}));
  EXPECT_EQ(rig.TimeOf(Start(1, 600)) - rig.TimeOf(End(1, 300, true)), 10u);
}

// The owner releases the scanner inside AllOK, after a scan that found nothing and after an
// answer: nothing runs on its behalf afterwards and the borrowed objects keep only their owner.
class ScanReleasedInAllOK : public testing::TestWithParam<bool> {};

TEST_P(ScanReleasedInAllOK, LeavesChannelAndTimerToTheirOwner) {
  ScanRig rig;
  if (GetParam()) rig.sio.AddPort(4).responder = AnswerWith({{10, kReply}});
  rig.onAllOK = [&] {
    rig.subscriptions.clear();
    rig.scanner.reset();
  };
  rig.Scan();
  EXPECT_EQ(rig.scanner, nullptr);

  const std::size_t linesAtEnd = rig.lines.size();
  rig.timer1->Start();  // the window's next reply delay
  rig.sio.AddPort(1).responder = AnswerWith({{0, kReply}});
  ASSERT_EQ(rig.comm.OpenComm(1, 9600, 0, 0), cComm::kOpened);
  rig.comm.SendData(kProbe);
  rig.runtime.AdvanceBy(1000);
  EXPECT_EQ(rig.lines.size(), linesAtEnd);
  EXPECT_EQ(rig.comm.DataLen(), static_cast<std::int32_t>(kReply.size()));  // left for the window
  EXPECT_FALSE(rig.timer1->IsRunning());  // only the window's handler stopped it
}

INSTANTIATE_TEST_SUITE_P(EndedBy, ScanReleasedInAllOK, testing::Bool(),
                         [](const auto& p) { return p.param ? "Answer" : "LastPort"; });

TEST(Scan, ReleasedInsideItsOwnPumpStopsAtOnce) {
  ScanRig rig;
  rig.sio.AddPort(1);
  rig.runtime.SetPumpHook([&] {
    if (rig.runtime.PumpCount() == 2) {  // after the first probe was sent
      rig.subscriptions.clear();
      rig.scanner.reset();
    }
  });
  rig.Create().StartAutoDetect();
  rig.runtime.AdvanceBy(5000);
  EXPECT_EQ(rig.lines, (Lines{Start(1, 300)}));
  EXPECT_FALSE(rig.timer1->IsRunning());
}

// A whole scan sees the same lines at the same milliseconds, and credits the same attempt,
// whether the channel parks its idle poll or not: a module at every rate, answering after
// delays around the poll's beat and the answer wait, with the clock starting near its wrap, and
// with pumps that return at once or let time pass.
TEST(Scan, ParkedPollGivesTheSameScanAsThePlainPoll) {
  int scans = 0;
  int differences = 0;
  for (std::uint32_t startTick : {0u, 0xFFFFFFFFu - 4321, 0xFFFFFFFFu - 310, 0xFFFFFFFFu}) {
    for (std::uint64_t pumpMs : {0u, 30u}) {
      for (std::int32_t rate : kOpenableRates) {
        for (std::uint64_t delay : {0u, 1u, 49u, 50u, 51u, 100u, 101u, 150u, 249u, 290u, 400u}) {
          ScanRigOf<FakeSerialLib> plain(startTick);
          ScanRigOf<WakingFakeSerialLib> parked(startTick);
          for (auto* runtime : {&plain.runtime, &parked.runtime}) runtime->SetPumpAdvance(pumpMs);
          plain.sio.AddPort(2).responder = AnswerAtRate(rate, kReply, delay);
          parked.sio.AddPort(2).responder = AnswerAtRate(rate, kReply, delay);
          plain.Scan();
          parked.Scan();
          ++scans;
          const bool same = parked.lines == plain.lines && parked.times == plain.times &&
                            parked.answeredAt == plain.answeredAt;
          if (!same && ++differences <= 3) {
            ADD_FAILURE() << rate << " after " << delay << " ms, start tick " << startTick
                          << ", pumps of " << pumpMs << " ms";
          }
        }
      }
    }
  }
  std::printf("[ measure  ] %d whole scans, %d with a difference\n", scans, differences);
  EXPECT_EQ(differences, 0);
}

TEST(Scan, InitCommClosesThePortAndLeavesTheTimerStoppedAt300) {
  ScanRig rig;
  rig.sio.AddPort(1);
  ASSERT_EQ(rig.comm.OpenComm(1, 9600, 0, 0), cComm::kOpened);
  rig.timer1->SetInterval(10);
  rig.timer1->Start();
  cAutoComm& s = rig.Create();

  EXPECT_FALSE(rig.comm.PortOpen());
  EXPECT_FALSE(rig.timer1->IsRunning());
  EXPECT_EQ(rig.timer1->Interval(), 300u);
  EXPECT_EQ(s.DetectState(), cAutoComm::kIdle);
  EXPECT_EQ(s.ComPort(), 0);
  EXPECT_EQ(s.Baudrate(), 0);  // no rate stands before the first attempt
  rig.runtime.AdvanceBy(1000);
  EXPECT_TRUE(rig.lines.empty());
}

}  // namespace
}  // namespace tqm::test
