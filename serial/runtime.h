// What the core needs from the event loop: timers on the event thread, the wrapping millisecond
// tick, and "process pending events once". Production binds this to Qt; tests to a virtual clock.
#pragma once

#include <cstdint>
#include <memory>

#include "serial/event.h"

namespace tqm {

// A repeating timer on the event thread: once started it ticks every Interval() ms until stopped.
class ITimer {
 public:
  virtual ~ITimer() = default;
  // (Re)starts the countdown from now with the current interval.
  virtual void Start() = 0;
  virtual void Stop() = 0;
  // On a running timer this restarts the countdown with the new interval.
  virtual void SetInterval(std::uint32_t ms) = 0;
  virtual std::uint32_t Interval() const = 0;
  virtual bool IsRunning() const = 0;

  // Raised on every tick; handlers run in subscription order (the owner subscribes first).
  Event<> Tick;
};

class IRuntime {
 public:
  virtual ~IRuntime() = default;
  // A new timer: stopped, interval 0 ms. Owners set the interval before they start it.
  virtual std::unique_ptr<ITimer> CreateTimer() = 0;
  // Milliseconds since some start, wrapping modulo 2^32; differences are taken modulo 2^32.
  virtual std::uint32_t TickCount() = 0;
  // Runs the events that are pending now (due timers, arrived bytes), once, and returns.
  virtual void ProcessPendingEvents() = 0;
};

}  // namespace tqm
