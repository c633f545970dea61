// A virtual clock for tests: timers and posted tasks fire in time order when the test advances
// time, so every timing rule is checked to the millisecond without sleeping.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "serial/runtime.h"

namespace tqm::test {

class VirtualTimer;

class VirtualRuntime : public IRuntime {
 public:
  // `startTick` is what TickCount() reads at virtual time 0 (set it near 2^32 to test wrapping).
  explicit VirtualRuntime(std::uint32_t startTick = 0);
  ~VirtualRuntime() override;

  std::unique_ptr<ITimer> CreateTimer() override;
  std::uint32_t TickCount() override;
  // Runs everything due at the current virtual time (once each), then the pump hook. Does not
  // move time unless SetPumpAdvance() was given a duration.
  void ProcessPendingEvents() override;

  // Virtual milliseconds since construction.
  std::uint64_t Now() const { return now_; }
  // Fires due timers and tasks in time order (ties: in the order they were scheduled) up to and
  // including Now() + ms, then leaves the clock at Now() + ms.
  void AdvanceBy(std::uint64_t ms);
  void AdvanceTo(std::uint64_t ms);
  // Advance until `done()` holds or `limitMs` have passed; true when it held.
  bool RunUntil(const std::function<bool()>& done, std::uint64_t limitMs);

  // Runs `task` at virtual time `atMs` (or now, if that has passed).
  void PostAt(std::uint64_t atMs, std::function<void()> task);
  void PostAfter(std::uint64_t delayMs, std::function<void()> task) { PostAt(now_ + delayMs, std::move(task)); }

  // Called at the end of every ProcessPendingEvents(), e.g. to make something happen inside a pump.
  void SetPumpHook(std::function<void()> hook) { pumpHook_ = std::move(hook); }
  // Each ProcessPendingEvents() first lets this much virtual time pass (default 0).
  void SetPumpAdvance(std::uint64_t ms) { pumpAdvanceMs_ = ms; }
  int PumpCount() const { return pumpCount_; }

 private:
  friend class VirtualTimer;
  struct Entry {
    std::uint64_t at;
    std::uint64_t seq;
    VirtualTimer* timer;           // either a timer...
    std::function<void()> task;    // ...or a task
  };
  std::uint64_t NextSeq() { return ++seq_; }
  // Index of the earliest entry due at or before `limit`, or -1.
  long FindDue(std::uint64_t limit) const;
  void Forget(VirtualTimer* timer);

  std::uint32_t startTick_;
  std::uint64_t now_ = 0;
  std::uint64_t seq_ = 0;
  std::vector<Entry> tasks_;
  std::vector<VirtualTimer*> timers_;
  std::function<void()> pumpHook_;
  std::uint64_t pumpAdvanceMs_ = 0;
  int pumpCount_ = 0;
};

class VirtualTimer : public ITimer {
 public:
  explicit VirtualTimer(VirtualRuntime& runtime) : runtime_(&runtime) {}
  ~VirtualTimer() override;
  void Start() override;
  void Stop() override { running_ = false; }
  void SetInterval(std::uint32_t ms) override;
  std::uint32_t Interval() const override { return interval_; }
  bool IsRunning() const override { return running_; }
  // Virtual time of the next tick (meaningful while running).
  std::uint64_t Deadline() const { return deadline_; }
  int TickCount() const { return ticks_; }

 private:
  friend class VirtualRuntime;
  VirtualRuntime* runtime_;
  std::uint32_t interval_ = 0;
  bool running_ = false;
  std::uint64_t deadline_ = 0;
  std::uint64_t seq_ = 0;
  int ticks_ = 0;
};

}  // namespace tqm::test
