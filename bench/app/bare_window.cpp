// The yardstick for the tool's start-up and idle cost: a QApplication showing one empty QWidget
// the size of the splash, measured exactly as the tool's probe is.
//   --startup       prints when the window is first painted, then ends;
//   --idle SECONDS  measures that many seconds of idling after the first paint;
//   --tick-ms N     adds a precise timer of N ms that does nothing, to price the wake-ups of a
//                   polling loop apart from the work done in it;
//   --chinese       shows the splash's Chinese text in the window (a frame "版权信息" and the
//                   version line in it), so the font with CJK glyphs and text shaping that any
//                   program drawing that text needs are in the yardstick too.
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/app/probe_support.h"

namespace {
constexpr int kWidth = 801;  // the splash's size
constexpr int kHeight = 712;

bool HasFlag(int argc, char** argv, const char* flag) {
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == flag) return true;
  }
  return false;
}

// The splash's copyright frame, as the splash places it below its picture.
void AddTheSplashText(QWidget& window) {
  auto* frame = new QGroupBox(QString::fromUtf8("版权信息"), &window);
  frame->setGeometry(0, 642, kWidth, 67);
  auto* line = new QLabel(QString::fromUtf8("TQM4820 温度变送模块调试软件 Brisquel V1.1"), frame);
  line->move(8, 20);
}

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
  if (HasFlag(argc, argv, "--chinese")) AddTheSplashText(window);
  window.show();
  QTimer ticks;
  if (const int tickMs = TickMs(argc, argv); tickMs > 0) {
    ticks.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticks, &QTimer::timeout, &ticks, [] {});
    ticks.start(tickMs);
  }
  return QApplication::exec();
}
