// Parts for fault scenarios on the real window: a device link that can be pointed at a new device
// (an adapter plugged back in), a probe that measures how long the event loop went without
// turning, and the process CPU clock; the virtual module process and pty pairs come with it.
#pragma once

#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <string>

#include "codec/frame.h"
#include "tests/support/pty_pair.h"
#include "tests/support/sim_process.h"

namespace tqm::test {

// Generous: only a hung program should ever reach it.
inline constexpr int kPatienceMs = 5000;

// A fixed device path (a symbolic link) the port map names; re-pointing it stands for the same
// adapter coming back, since a new pty never gets the old one's path reliably.
class DeviceLink {
 public:
  DeviceLink() : path_(dir_.filePath(QStringLiteral("ttyTQM0"))) {}
  bool PointAt(const std::string& device) {
    QFile::remove(path_);
    return QFile::link(QString::fromStdString(device), path_);
  }
  std::string Path() const { return path_.toStdString(); }
  QString Dir() const { return dir_.path(); }

 private:
  QTemporaryDir dir_;
  QString path_;
};

// How long the calling thread has waited, runnable, for a CPU the machine gave to others (ms):
// Linux's per-thread scheduler statistics; 0 where they cannot be read.
inline qint64 WaitedForCpuMs() {
  QFile stats(QStringLiteral("/proc/thread-self/schedstat"));
  if (!stats.open(QIODevice::ReadOnly)) return 0;
  const QList<QByteArray> fields = stats.readAll().split(' ');  // on CPU, waiting, slices (ns)
  return fields.size() >= 2 ? fields[1].toLongLong() / 1'000'000 : 0;
}

// Ticks every 10 ms on the event loop and keeps the longest time between two ticks; a handler
// that blocks the loop shows up as a long gap. Time the thread stood ready while other
// processes had the CPUs is no part of a gap: a loaded machine stretches every handler, and the
// bound is on what the program itself holds the loop for.
class LoopProbe {
 public:
  LoopProbe() {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Note(); });
    clock_.start();
    timer_.start();
  }
  // Includes the time since the last tick, so a loop still blocked now counts too.
  qint64 LongestGapMs() const { return std::max(longest_, GapSinceLastTick()); }

 private:
  qint64 GapSinceLastTick() const { return clock_.elapsed() - last_ - (WaitedForCpuMs() - lastWaited_); }
  void Note() {
    longest_ = std::max(longest_, GapSinceLastTick());
    last_ = clock_.elapsed();
    lastWaited_ = WaitedForCpuMs();
  }
  QTimer timer_;
  QElapsedTimer clock_;
  qint64 last_ = 0;
  qint64 lastWaited_ = WaitedForCpuMs();
  qint64 longest_ = 0;
};

// CPU time this process has used, all threads, in ms.
inline double ProcessCpuMs() {
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Bytes written to the pty that nobody on the slave side has read yet. The program and the
// pair's own slave descriptor share one input queue, so this tells when the program has them.
inline int UnreadBySlave(const PtyPair& pty) {
  int queued = 0;
  ::ioctl(pty.SlaveFd(), FIONREAD, &queued);
  return queued;
}

// Waits (on the peer's own thread) until the program has taken what was written. The kernel
// hands written bytes to the slave's queue a moment later, so an empty queue counts only after
// that moment.
inline bool WaitUntilTaken(const PtyPair& pty) {
  ::usleep(10000);
  for (int waited = 0; waited < kPatienceMs; ++waited) {
    if (UnreadBySlave(pty) == 0) return true;
    ::usleep(1000);
  }
  return false;
}

}  // namespace tqm::test
