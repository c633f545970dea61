// The tool as its executable starts it (the same adapters, `Main`, the splash, the main window at
// 1.5 s), with what a measurement needs and a user would otherwise do by hand:
//   --startup       prints when the splash is first painted, then ends;
//   --idle SECONDS  once the splash has gone, opens the first listed port at 9600 with the
//                   window's own "打开", and measures that many seconds without traffic.
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "bench/app/probe_support.h"
#include "console/list_entries.h"
#include "app/tool_app.h"

namespace {

constexpr int kReadyCheckMs = 100;

bool OpenFirstPort(tqm::frmMain& window) {
  window.SetListIndex(tqm::Control::ComboPort, 0);
  window.SetListIndex(tqm::Control::Combt, tqm::kRatePosition9600);
  if (auto* open = window.findChild<QPushButton*>(QStringLiteral("cmdOpenPort"))) open->click();
  return window.Core().Comm().PortOpen();
}

}  // namespace

int main(int argc, char** argv) {
  const tqm::probe::Mode mode = tqm::probe::ParseMode(argc, argv);
  if (!mode.Valid()) {
    std::fprintf(stderr, "usage: app_probe --startup | --idle SECONDS\n");
    return 2;
  }
  QApplication app(argc, argv);
  tqm::ToolApp::NameApplication();
  tqm::ToolApp tool;
  std::unique_ptr<tqm::probe::FirstPaint> firstPaint;
  if (mode.startup) firstPaint = std::make_unique<tqm::probe::FirstPaint>(QStringLiteral("frmSplash"), tqm::probe::PrintStartup);
  tool.Start();

  QTimer readyCheck;
  if (!mode.startup) {
    // Ready once the splash has closed and the port is open; then nothing but the tool runs.
    readyCheck.setInterval(kReadyCheckMs);
    QObject::connect(&readyCheck, &QTimer::timeout, &readyCheck, [&] {
      if (tool.Module().Splash() != nullptr || tool.MainWindow() == nullptr) return;
      readyCheck.stop();
      if (!OpenFirstPort(*tool.MainWindow())) {
        std::fprintf(stderr, "app_probe: the first listed port did not open\n");
        QCoreApplication::exit(1);
        return;
      }
      tqm::probe::MeasureIdle(mode.idleSeconds);
    });
    readyCheck.start();
  }
  return QApplication::exec();
}
