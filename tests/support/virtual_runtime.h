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
  // Runs what was already due when it was called (once each), then the pump hook; what those
  // handlers schedule for "now" waits for the next pump or advance, as posted events do in a real
  // loop. Does not move time unless SetPumpAdvance() was given a duration.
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
  // The timers alive on this clock, in the order they were made.
  const std::vector<VirtualTimer*>& Timers() const { return timers_; }

 private:
  friend class VirtualTimer;
  struct Entry {
    std::uint64_t at;
    std::uint64_t seq;
    VirtualTimer* timer;           // either a timer...
    std::function<void()> task;    // ...or a task
  };
  std::uint64_t NextSeq() { return ++seq_; }
  // Fires entries due at or before `target` whose scheduling number is at most `seqLimit`.
  void RunDue(std::uint64_t target, std::uint64_t seqLimit);
  // Index of the earliest task due at or before `limit` (scheduled no later than `seqLimit`), or -1.
  long FindDue(std::uint64_t limit, std::uint64_t seqLimit) const;
  void Register(VirtualTimer* timer) { timers_.push_back(timer); }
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
  // Registers with `runtime`, so a timer made directly ticks like one from CreateTimer().
  explicit VirtualTimer(VirtualRuntime& runtime) : runtime_(&runtime) { runtime.Register(this); }
  VirtualTimer(const VirtualTimer&) = delete;
  VirtualTimer& operator=(const VirtualTimer&) = delete;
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
