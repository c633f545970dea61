// The yardstick for the tool's start-up and idle cost: a QApplication showing one empty QWidget
// the size of the splash, measured exactly as the tool's probe is.
//   --startup       prints when the window is first painted, then ends;
//   --idle SECONDS  measures that many seconds of idling after the first paint;
//   --tick-ms N     adds a precise timer of N ms that does nothing, to price the wake-ups of a
//                   polling loop apart from the work done in it.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/app/probe_support.h"

namespace {
constexpr int kWidth = 801;  // the splash's size
constexpr int kHeight = 712;

int TickMs(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "--tick-ms") return std::atoi(argv[i + 1]);
  }
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  const tqm::probe::Mode mode = tqm::probe::ParseMode(argc, argv);
  if (!mode.Valid()) {
    std::fprintf(stderr, "usage: bare_window --startup | --idle SECONDS\n");
    return 2;
  }
  QApplication app(argc, argv);
  const int idleSeconds = mode.idleSeconds;
  const tqm::probe::FirstPaint firstPaint(
      QStringLiteral("bareWindow"), mode.startup ? std::function<void()>(tqm::probe::PrintStartup)
                                                 : [idleSeconds] { tqm::probe::MeasureIdle(idleSeconds); });
  QWidget window;
  window.setObjectName(QStringLiteral("bareWindow"));
  window.resize(kWidth, kHeight);
  window.show();
  QTimer ticks;
  if (const int tickMs = TickMs(argc, argv); tickMs > 0) {
    ticks.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticks, &QTimer::timeout, &ticks, [] {});
    ticks.start(tickMs);
  }
  return QApplication::exec();
}
