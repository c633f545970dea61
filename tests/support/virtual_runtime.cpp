/*
 * Keeps virtual time in now_ and fires timers and posted tasks from one loop, RunDue, which both
 * advancing and pumping go through. Posting a task and starting a timer draw numbers from the same
 * counter; these settle ties at equal times and let a pump leave out what its own handlers
 * schedule. Handlers run inside the loop and may post tasks or change timers, so the loop searches
 * afresh after each one.
 */
#include "tests/support/virtual_runtime.h"

#include <algorithm>
#include <limits>

namespace tqm::test {

VirtualRuntime::VirtualRuntime(std::uint32_t startTick) : startTick_(startTick) {}

VirtualRuntime::~VirtualRuntime() {
  // A timer may outlive its runtime; the null pointer keeps its destructor and Start() from
  // touching a dead object.
  for (VirtualTimer* t : timers_) t->runtime_ = nullptr;
}

std::unique_ptr<ITimer> VirtualRuntime::CreateTimer() {
  return std::make_unique<VirtualTimer>(*this);
}

std::uint32_t VirtualRuntime::TickCount() {
  // Summed in 64 bits, then cut to 32, so it wraps: a start of 0xFFFFFFF0 reads 16 after 32 ms.
  return static_cast<std::uint32_t>(startTick_ + now_);
}

void VirtualRuntime::Forget(VirtualTimer* timer) {
  timers_.erase(std::remove(timers_.begin(), timers_.end(), timer), timers_.end());
}

void VirtualRuntime::PostAt(std::uint64_t atMs, std::function<void()> task) {
  tasks_.push_back(Entry{std::max(atMs, now_), NextSeq(), nullptr, std::move(task)});
}

namespace {
struct Candidate {
  std::uint64_t at;
  std::uint64_t seq;
  VirtualTimer* timer;
  long taskIndex;
};
}  // namespace

long VirtualRuntime::FindDue(std::uint64_t limit, std::uint64_t seqLimit) const {
  long best = -1;
  for (std::size_t i = 0; i < tasks_.size(); ++i) {
    const auto& e = tasks_[i];
    if (e.at > limit || e.seq > seqLimit) continue;
    if (best < 0 || e.at < tasks_[static_cast<std::size_t>(best)].at ||
        (e.at == tasks_[static_cast<std::size_t>(best)].at &&
         e.seq < tasks_[static_cast<std::size_t>(best)].seq)) {
      best = static_cast<long>(i);
    }
  }
  return best;
}

void VirtualRuntime::AdvanceTo(std::uint64_t target) {
  RunDue(target, std::numeric_limits<std::uint64_t>::max());
}

void VirtualRuntime::RunDue(std::uint64_t target, std::uint64_t seqLimit) {
  while (true) {
    // Earliest of: a due task, a due running timer.
    Candidate next{0, 0, nullptr, -1};
    bool found = false;
    const long task = FindDue(target, seqLimit);
    if (task >= 0) {
      const auto& e = tasks_[static_cast<std::size_t>(task)];
      next = Candidate{e.at, e.seq, nullptr, task};
      found = true;
    }
    for (VirtualTimer* t : timers_) {
      if (!t->running_ || t->deadline_ > target || t->seq_ > seqLimit) continue;
      // A timer wins a tie by its lower number alone: at equal times, a task numbered 4 runs
      // before a timer numbered 9.
      if (!found || t->deadline_ < next.at || (t->deadline_ == next.at && t->seq_ < next.seq)) {
        next = Candidate{t->deadline_, t->seq_, t, -1};
        found = true;
      }
    }
    if (!found) break;
    now_ = std::max(now_, next.at);
    if (next.timer != nullptr) {
      VirtualTimer* t = next.timer;
      ++t->ticks_;
      // Rescheduled before the tick is raised, so a Stop() or Start() in the handler has the last
      // word. An interval of 0 counts as 1 ms; otherwise the timer would stay due at the same
      // instant and the loop would not end.
      t->deadline_ = now_ + std::max<std::uint32_t>(t->interval_, 1);
      t->seq_ = NextSeq();
      t->Tick.Raise();
    } else {
      // Taken out of the list before it runs, because the task may post others and so move the
      // entries or shift the index.
      auto fn = std::move(tasks_[static_cast<std::size_t>(next.taskIndex)].task);
      tasks_.erase(tasks_.begin() + next.taskIndex);
      fn();
    }
  }
  now_ = std::max(now_, target);
}

void VirtualRuntime::AdvanceBy(std::uint64_t ms) { AdvanceTo(now_ + ms); }

bool VirtualRuntime::RunUntil(const std::function<bool()>& done, std::uint64_t limitMs) {
  const std::uint64_t end = now_ + limitMs;
  while (!done()) {
    // Tested after done(), so a condition that comes true exactly at the limit still counts.
    if (now_ >= end) return false;
    AdvanceBy(1);
  }
  return true;
}

void VirtualRuntime::ProcessPendingEvents() {
  ++pumpCount_;
  if (pumpAdvanceMs_ > 0) {
    AdvanceBy(pumpAdvanceMs_);
  } else {
    // The limit is the counter's value at the call: if it is 7, a task posted by a handler gets 8
    // and waits.
    RunDue(now_, seq_);
  }
  if (pumpHook_) pumpHook_();
}

VirtualTimer::~VirtualTimer() {
  if (runtime_ != nullptr) runtime_->Forget(this);
}

void VirtualTimer::Start() {
  running_ = true;
  if (runtime_ == nullptr) return;
  deadline_ = runtime_->now_ + std::max<std::uint32_t>(interval_, 1);
  seq_ = runtime_->NextSeq();
}

void VirtualTimer::SetInterval(std::uint32_t ms) {
  interval_ = ms;
  // The new interval counts from now: changed to 50 at time 30, the next tick comes at 80.
  if (running_) Start();
}

}  // namespace tqm::test
