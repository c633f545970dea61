// The runtime on Qt's event loop: precise repeating QTimers, a millisecond tick from a
// monotonic clock, and one round of QCoreApplication::processEvents().
#pragma once

#include <QElapsedTimer>
#include <memory>

#include "serial/runtime.h"

namespace tqm {

class QtRuntime : public IRuntime {
 public:
  QtRuntime();
  std::unique_ptr<ITimer> CreateTimer() override;
  std::uint32_t TickCount() override;
  void ProcessPendingEvents() override;

 private:
  QElapsedTimer clock_;
};

}  // namespace tqm
