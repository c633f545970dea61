// The tool's executable: the Qt adapters, `Main` and its splash, and the main window the splash
// opens at 1.5 s. The program ends when its last window closes.
#include <QApplication>
#include <QFileInfo>
#include <memory>

#include "console/qt/frm_main.h"
#include "console/qt/qt_message_box.h"
#include "serial/qt/qt_runtime.h"
#include "serial/qt/qt_serial_lib.h"
#include "serial/qt/qt_settings_store.h"
#include "startup/module1.h"
#include "startup/url_opener.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The settings live under the program's own name, like a renamed copy's would.
  QApplication::setApplicationName(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
  // Lets the desktop match the windows to the installed tqm4820.desktop entry and its icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("tqm4820"));

  // Declared before everything that makes timers from it or opens ports through it.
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
  module.Main();
  return QApplication::exec();
}
