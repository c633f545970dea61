// What the tool's probe and the bare Qt window measure, done the same way for both: the moment a
// window is first painted (for start-up), and the CPU time and resident memory of the process
// over a stretch of idling (for idle cost). Results go to standard output as one JSON object.
#pragma once

#include <time.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>

namespace tqm::probe {

inline std::int64_t ClockNs(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// "VmRSS" or "VmHWM" of this process in KiB, -1 when the system does not tell.
inline long StatusKiB(const char* field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  const QByteArray prefix = QByteArray(field) + ':';
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith(prefix)) return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
  }
  return -1;
}

// Calls `painted` once, after the first paint of the top-level widget named `objectName` has
// been handled (and so flushed to the window): the moment the user could first see it. It
// watches the whole application from before the window exists, so a paint inside show() counts.
class FirstPaint : public QObject {
 public:
  FirstPaint(QString objectName, std::function<void()> painted)
      : objectName_(std::move(objectName)), painted_(std::move(painted)) {
    QCoreApplication::instance()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && watched->objectName() == objectName_) {
      QCoreApplication::instance()->removeEventFilter(this);
      QTimer::singleShot(0, this, painted_);
    }
    return false;
  }

 private:
  QString objectName_;
  std::function<void()> painted_;
};

inline void PrintStartup() {
  std::printf("{\"first_paint_monotonic_ns\": %lld}\n", static_cast<long long>(ClockNs(CLOCK_MONOTONIC)));
  std::fflush(stdout);
  QCoreApplication::exit(0);
}

// Waits a second for the start to settle, then measures `seconds` of idling and ends the program.
inline void MeasureIdle(int seconds) {
  constexpr int kSettleMs = 1000;
  std::printf("{\"ready\": true}\n");
  std::fflush(stdout);
  QTimer::singleShot(kSettleMs, [seconds] {
    const std::int64_t cpu0 = ClockNs(CLOCK_PROCESS_CPUTIME_ID);
    const std::int64_t wall0 = ClockNs(CLOCK_MONOTONIC);
    QTimer::singleShot(seconds * 1000, [cpu0, wall0] {
      const std::int64_t cpu = ClockNs(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
      const std::int64_t wall = ClockNs(CLOCK_MONOTONIC) - wall0;
      std::printf("{\"cpu_ns\": %lld, \"wall_ns\": %lld, \"vmrss_kib\": %ld, \"vmhwm_kib\": %ld}\n",
                  static_cast<long long>(cpu), static_cast<long long>(wall), StatusKiB("VmRSS"),
                  StatusKiB("VmHWM"));
      std::fflush(stdout);
      QCoreApplication::exit(0);
    });
  });
}

// "--startup" or "--idle SECONDS"; anything else is refused.
struct Mode {
  bool startup = false;
  int idleSeconds = 0;
  bool Valid() const { return startup != (idleSeconds > 0); }
};

inline Mode ParseMode(int argc, char** argv) {
  Mode mode;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--startup") mode.startup = true;
    if (arg == "--idle" && i + 1 < argc) mode.idleSeconds = std::atoi(argv[++i]);
  }
  return mode;
}

}  // namespace tqm::probe
