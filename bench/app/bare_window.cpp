// The yardstick for the tool's start-up and idle cost: a QApplication showing one empty QWidget
// the size of the splash, measured exactly as the tool's probe is.
//   --startup       prints when the window is first painted, then ends;
//   --idle SECONDS  measures that many seconds of idling after the first paint.
#include <QApplication>
#include <QWidget>
#include <cstdio>

#include "bench/app/probe_support.h"

namespace {
constexpr int kWidth = 801;  // the splash's size
constexpr int kHeight = 712;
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
  return QApplication::exec();
}
