// A serial library that can tell when bytes arrive lets the channel stop its poll on an idle
// line. Nothing a user can see may change: every OnComm comes at the same millisecond with the
// same bytes as with a poll that never stops.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <map>
#include <memory>
#include <vector>

#include "serial/comm.h"
#include "tests/support/fake_serial.h"
#include "tests/support/virtual_runtime.h"

namespace tqm {
namespace {

using test::FakeSerialLib;
using test::VirtualRuntime;

constexpr int kPort = 2;

class WakingSerialLib : public FakeSerialLib, public IRxWake {
 public:
  using FakeSerialLib::FakeSerialLib;
  void SetRxWake(int port, std::function<void()> wake) override { wakes_[port] = std::move(wake); }
  void ClearRxWake(int port) override { wakes_.erase(port); }

 protected:
  void BytesQueued(int port) override {
    auto it = wakes_.find(port);
    if (it == wakes_.end()) return;
    auto wake = std::move(it->second);
    wakes_.erase(it);
    wake();
  }

 private:
  std::map<int, std::function<void()>> wakes_;
};

struct Arrival {
  std::uint64_t atMs;
  Bytes bytes;
};

struct Report {
  std::uint64_t atMs;
  Bytes data;
  bool operator==(const Report&) const = default;
  friend void PrintTo(const Report& r, std::ostream* os) {
    *os << r.atMs << " ms: " << GetHEXString(r.data);
  }
};

// Opens at 0 ms (after `openAtMs`), lets the pieces arrive, and records every OnComm with what
// GetData then gives.
template <typename Lib>
std::vector<Report> RunLine(const std::vector<Arrival>& arrivals, std::uint64_t openAtMs,
                        int* pollTicks = nullptr) {
  VirtualRuntime runtime;
  Lib sio(&runtime);
  sio.AddPort(kPort);
  auto timer = runtime.CreateTimer();
  std::vector<Report> reports;
  {
    cComm comm(sio, runtime);
    comm.InitObject(*timer);
    int ticks = 0;
    Subscription countTicks = timer->Tick.Subscribe([&] { ++ticks; });
    Subscription onComm =
        comm.OnComm.Subscribe([&] { reports.push_back({runtime.Now(), comm.GetData()}); });
    runtime.AdvanceTo(openAtMs);
    EXPECT_EQ(comm.OpenComm(kPort, 9600, 0, 0), cComm::kOpened);
    for (const Arrival& a : arrivals) {
      runtime.PostAt(a.atMs, [&sio, a] { sio.Feed(kPort, a.bytes); });
    }
    runtime.AdvanceTo(arrivals.back().atMs + 2000);
    if (pollTicks != nullptr) *pollTicks = ticks;
  }
  return reports;
}

TEST(CommIdle, ReportsComeOnTheSameMillisecondWithTheSameBytes) {
  const std::vector<std::vector<Arrival>> scripts = {
      {{1000, {1, 2, 3}}},
      {{1013, {1, 2}}, {1073, {3, 4}}},        // two pieces within the silence: one report
      {{1013, {1, 2}}, {1260, {3, 4}}},        // far apart: two reports
      {{1049, {9}}, {1050, {8}}, {1051, {7}}}, // around a tick of the old beat
      {{3337, {5, 6, 7, 8}}, {9001, {1}}},     // long idle between
  };
  for (const std::uint64_t openAt : {0u, 17u}) {
    for (const auto& script : scripts) {
      SCOPED_TRACE(testing::Message() << "open at " << openAt << ", first piece at "
                                      << script.front().atMs);
      int parkedTicks = 0;
      int polledTicks = 0;
      const auto polled = RunLine<FakeSerialLib>(script, openAt, &polledTicks);
      EXPECT_EQ(RunLine<WakingSerialLib>(script, openAt, &parkedTicks), polled);
      EXPECT_FALSE(polled.empty());
      EXPECT_LT(parkedTicks * 4, polledTicks) << "an idle line still wakes the poll";
    }
  }
}

TEST(CommIdle, ReopeningAndClosingWhileParkedKeepThePollHonest) {
  VirtualRuntime runtime;
  WakingSerialLib sio(&runtime);
  sio.AddPort(kPort);
  auto timer = runtime.CreateTimer();
  cComm comm(sio, runtime);
  comm.InitObject(*timer);
  int reports = 0;
  Subscription onComm = comm.OnComm.Subscribe([&] { ++reports; });

  ASSERT_EQ(comm.OpenComm(kPort, 9600, 0, 0), cComm::kOpened);
  runtime.AdvanceBy(500);
  EXPECT_FALSE(timer->IsRunning());  // parked on the idle line
  comm.CloseComm();
  ASSERT_EQ(comm.OpenComm(kPort, 19200, 0, 0), cComm::kOpened);
  EXPECT_TRUE(timer->IsRunning());
  EXPECT_EQ(timer->Interval(), cComm::kPollMs);
  runtime.AdvanceBy(500);
  sio.Feed(kPort, {1, 2, 3});
  runtime.AdvanceBy(500);
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(comm.GetData(), (Bytes{1, 2, 3}));

  comm.SetIdleParking(false);  // back to a poll that never stops
  EXPECT_TRUE(timer->IsRunning());
  runtime.AdvanceBy(500);
  EXPECT_TRUE(timer->IsRunning());
  EXPECT_EQ(timer->Interval(), cComm::kPollMs);
}

}  // namespace
}  // namespace tqm
