// The virtual clock every timing test stands on: repeating timers, restarts, time order with ties
// in scheduling order, a pump that runs only what is due, and the wrapping tick.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/virtual_runtime.h"

namespace tqm::test {
namespace {

// Checks the virtual clock itself: when timers fire, in what order, and what a pump may run.
// Timers and posted tasks write "name@time" into one log, so a single comparison covers both order
// and time. Nothing fires by itself; a test has to advance the clock, pump events or call
// RunUntil. The subscriptions live in the fixture and may outlast the timers, which are locals of
// the tests.
class VirtualRuntimeTest : public testing::Test {
 protected:
  // A timer that logs "name@time" on each tick.
  std::unique_ptr<ITimer> LoggingTimer(const std::string& name, std::uint32_t intervalMs) {
    auto timer = runtime.CreateTimer();
    timer->SetInterval(intervalMs);
    subscriptions.push_back(timer->Tick.Subscribe([this, name] { Log(name); }));
    return timer;
  }
  void Log(const std::string& name) { log.push_back(name + "@" + std::to_string(runtime.Now())); }
  using Log_t = std::vector<std::string>;

  VirtualRuntime runtime;
  std::vector<Subscription> subscriptions;
  Log_t log;
};

TEST_F(VirtualRuntimeTest, TimerRepeatsUntilStopped) {
  auto timer = LoggingTimer("t", 50);
  EXPECT_FALSE(timer->IsRunning());
  runtime.AdvanceBy(100);
  EXPECT_TRUE(log.empty()) << "a new timer is stopped";

  timer->Start();
  // Started at 100, so the ticks come at 150, 200 and 250, and the clock stops at 275.
  runtime.AdvanceBy(175);
  EXPECT_EQ(log, (Log_t{"t@150", "t@200", "t@250"}));
  timer->Stop();
  runtime.AdvanceBy(500);
  EXPECT_EQ(log.size(), 3U);
  EXPECT_EQ(runtime.Now(), 775U);
}

TEST_F(VirtualRuntimeTest, StartAndSetIntervalRestartTheCountdown) {
  auto timer = LoggingTimer("t", 50);
  timer->Start();
  runtime.AdvanceBy(30);
  timer->Start();  // next tick 50 ms from now, not at 50
  runtime.AdvanceBy(60);
  EXPECT_EQ(log, (Log_t{"t@80"}));

  runtime.AdvanceTo(100);
  // The countdown starts again at 100, so the tick that was due at 130 is dropped and the next
  // comes at 400.
  timer->SetInterval(300);  // running: restarts with the new interval
  runtime.AdvanceTo(450);
  EXPECT_EQ(log, (Log_t{"t@80", "t@400"}));
  EXPECT_EQ(timer->Interval(), 300U);

  timer->Stop();
  timer->SetInterval(10);  // stopped: stays stopped
  runtime.AdvanceBy(100);
  EXPECT_EQ(log.size(), 2U);
}

// A repeating tick is scheduled when the one before it fires. At 200 slow therefore precedes fast:
// slow was rescheduled at 100, fast only at 150.
TEST_F(VirtualRuntimeTest, FiresInTimeOrderAndTiesInSchedulingOrder) {
  auto slow = LoggingTimer("slow", 100);
  auto fast = LoggingTimer("fast", 50);
  slow->Start();
  fast->Start();
  runtime.PostAt(100, [this] { Log("task"); });
  runtime.PostAt(75, [this] { Log("early"); });
  runtime.AdvanceTo(200);
  // At 100: slow was scheduled at its start, the task when posted, fast's tick only at 50.
  EXPECT_EQ(log, (Log_t{"fast@50", "early@75", "slow@100", "task@100", "fast@100", "fast@150",
                        "slow@200", "fast@200"}));
}

TEST_F(VirtualRuntimeTest, HandlerSeesItsOwnTimeAndMayStopAnotherTimer) {
  auto first = LoggingTimer("first", 100);
  auto second = LoggingTimer("second", 100);
  // Both timers are due at 100 and first was started earlier, so the stop has to cancel a tick
  // already due at the same instant.
  auto stopper = first->Tick.Subscribe([&] { second->Stop(); });
  first->Start();
  second->Start();
  runtime.AdvanceBy(1000);
  EXPECT_EQ(log.front(), "first@100");
  EXPECT_EQ(std::count(log.begin(), log.end(), "second@100"), 0);
}

TEST_F(VirtualRuntimeTest, PumpRunsOnlyWhatIsDueNowAndKeepsTheTime) {
  runtime.AdvanceTo(40);
  runtime.PostAt(40, [this] {
    Log("due");
    // Due at once, yet it waits for the next pump. A pump that also ran work posted during itself
    // might never end if a task kept posting.
    runtime.PostAfter(0, [this] { Log("posted-inside"); });
  });
  runtime.PostAt(41, [this] { Log("later"); });
  int hookCalls = 0;
  runtime.SetPumpHook([&] { ++hookCalls; });

  runtime.ProcessPendingEvents();
  EXPECT_EQ(log, (Log_t{"due@40"}));
  EXPECT_EQ(runtime.Now(), 40U);
  EXPECT_EQ(hookCalls, 1);

  runtime.ProcessPendingEvents();
  EXPECT_EQ(log, (Log_t{"due@40", "posted-inside@40"}));
  EXPECT_EQ(runtime.PumpCount(), 2);
}

TEST_F(VirtualRuntimeTest, PumpAdvanceLetsTimePassInsideAPump) {
  auto timer = LoggingTimer("t", 10);
  timer->Start();
  // Each pump now moves the clock by 25 ms, which runs the ticks at 10 and 20 and leaves the time
  // at 25.
  runtime.SetPumpAdvance(25);
  runtime.ProcessPendingEvents();
  EXPECT_EQ(log, (Log_t{"t@10", "t@20"}));
  EXPECT_EQ(runtime.Now(), 25U);
}

TEST_F(VirtualRuntimeTest, PumpInsideATickDoesNotRefireThatTimer) {
  auto timer = LoggingTimer("t", 50);
  // The pump runs inside the tick at 50 without moving the time; the timer's next tick is due at
  // 100, so nothing fires twice.
  auto pump = timer->Tick.Subscribe([this] { runtime.ProcessPendingEvents(); });
  timer->Start();
  runtime.AdvanceBy(120);
  EXPECT_EQ(log, (Log_t{"t@50", "t@100"}));
}

TEST_F(VirtualRuntimeTest, DirectlyMadeTimerTicksAndDestroyedTimerIsForgotten) {
  VirtualTimer direct(runtime);
  direct.SetInterval(20);
  direct.Start();
  auto gone = LoggingTimer("gone", 20);
  gone->Start();
  // Destroyed with a tick still scheduled; that tick must not reach the dead timer.
  gone.reset();
  runtime.AdvanceBy(50);
  EXPECT_EQ(direct.TickCount(), 2);
  EXPECT_TRUE(log.empty());
}

TEST_F(VirtualRuntimeTest, RunUntilStopsWhenTheConditionHolds) {
  auto timer = LoggingTimer("t", 30);
  timer->Start();
  EXPECT_TRUE(runtime.RunUntil([&] { return log.size() == 2; }, 1000));
  EXPECT_EQ(runtime.Now(), 60U);
  // The limit counts from now: 60 + 15 = 75, where the clock stays when the condition never holds.
  EXPECT_FALSE(runtime.RunUntil([] { return false; }, 15));
  EXPECT_EQ(runtime.Now(), 75U);
}

TEST(VirtualTick, WrapsModulo2To32) {
  VirtualRuntime runtime(0xFFFFFFF6U);  // 10 ms before the wrap
  const std::uint32_t before = runtime.TickCount();
  runtime.AdvanceBy(25);
  EXPECT_EQ(runtime.TickCount(), 15U);
  // 15 - (2^32 - 10) is 25 modulo 2^32, so elapsed time stays right across one wrap as long as it
  // is computed in 32 unsigned bits.
  EXPECT_EQ(static_cast<std::uint32_t>(runtime.TickCount() - before), 25U);
}

}  // namespace
}  // namespace tqm::test
