// The tool as its executable starts it (the same adapters, `Main`, the splash, the main window at
// 1.5 s), with what a measurement needs and a user would otherwise do by hand:
//   --startup       prints when the splash is first painted, then ends;
//   --idle SECONDS  once the splash has gone, opens the first listed port at 9600 with the
//                   window's own "打开", and measures that many seconds without traffic.
// Keep the composition in step with startup/main.cpp, which this stands in for.
#include <QApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "bench/app/probe_support.h"
#include "console/qt/frm_main.h"
#include "console/qt/qt_message_box.h"
#include "serial/qt/qt_runtime.h"
#include "serial/qt/qt_serial_lib.h"
#include "serial/qt/qt_settings_store.h"
#include "startup/module1.h"
#include "startup/url_opener.h"

namespace {

constexpr int kRateListPosition9600 = 5;
constexpr int kReadyCheckMs = 100;

bool OpenFirstPort(tqm::frmMain& window) {
  window.SetListIndex(tqm::Control::ComboPort, 0);
  window.SetListIndex(tqm::Control::Combt, kRateListPosition9600);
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
  QApplication::setApplicationName(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
  QGuiApplication::setDesktopFileName(QStringLiteral("tqm4820"));

  tqm::QtRuntime runtime;
  tqm::QtSerialLib sio;
  tqm::QtSettingsStore settings;
  tqm::QtMessageBox messages;
  tqm::DesktopUrlOpener urls;

  std::unique_ptr<tqm::frmMain> mainWindow;
  auto showMainWindow = [&] {
    if (!mainWindow) {
      mainWindow = std::make_unique<tqm::frmMain>(tqm::FrmMainDeps{sio, runtime, settings, messages, &sio});
      messages.SetParent(mainWindow.get());
    }
    mainWindow->show();
  };
  tqm::Module1 module({runtime, urls, showMainWindow, [] { QCoreApplication::exit(0); }});
  std::unique_ptr<tqm::probe::FirstPaint> firstPaint;
  if (mode.startup) firstPaint = std::make_unique<tqm::probe::FirstPaint>(QStringLiteral("frmSplash"), tqm::probe::PrintStartup);
  module.Main();

  QTimer readyCheck;
  if (!mode.startup) {
    // Ready once the splash has closed and the port is open; then nothing but the tool runs.
    readyCheck.setInterval(kReadyCheckMs);
    QObject::connect(&readyCheck, &QTimer::timeout, &readyCheck, [&] {
      if (module.Splash() != nullptr || !mainWindow) return;
      readyCheck.stop();
      if (!OpenFirstPort(*mainWindow)) {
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
