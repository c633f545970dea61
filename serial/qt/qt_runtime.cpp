#include "serial/qt/qt_runtime.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <limits>

namespace tqm {
namespace {

class QtTimer : public ITimer {
 public:
  QtTimer() {
    // Coarse timers may fire up to 5 % off (15 ms on the 300 ms reply timer); the channel's
    // silence rule and the scanner's waits are counted in whole poll ticks, so keep them exact.
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setSingleShot(false);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { Tick.Raise(); });
  }

  void Start() override { timer_.start(); }  // start() on a running QTimer restarts it
  void Stop() override { timer_.stop(); }
  void SetInterval(std::uint32_t ms) override {
    timer_.setInterval(static_cast<int>(std::min<std::uint32_t>(ms, std::numeric_limits<int>::max())));
    if (timer_.isActive()) timer_.start();  // a new interval counts from now
  }
  std::uint32_t Interval() const override { return static_cast<std::uint32_t>(timer_.interval()); }
  bool IsRunning() const override { return timer_.isActive(); }

 private:
  QTimer timer_;
};

}  // namespace

QtRuntime::QtRuntime() { clock_.start(); }

std::unique_ptr<ITimer> QtRuntime::CreateTimer() { return std::make_unique<QtTimer>(); }

// Wraps modulo 2^32 like the system tick counter the channel's silence rule was written for.
std::uint32_t QtRuntime::TickCount() { return static_cast<std::uint32_t>(clock_.elapsed()); }

void QtRuntime::ProcessPendingEvents() { QCoreApplication::processEvents(); }

}  // namespace tqm
