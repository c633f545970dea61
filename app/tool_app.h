// The tool as it runs: the production adapters, `Main` with its splash, and the main window the
// splash opens at 1.5 s. The executable and the start-up/idle probe both run exactly this.
#pragma once

#include <QApplication>
#include <memory>

#include "gui/frm_main.h"
#include "gui/qt_message_box.h"
#include "gui/qt_settings_store.h"
#include "serial/port_router.h"
#include "serial/qt/qt_net_connection.h"
#include "serial/qt/qt_runtime.h"
#include "serial/qt/qt_serial_lib.h"
#ifdef Q_OS_WIN
#include "serial/win/win32_serial_lib.h"
#endif
#include "startup/module1.h"
#include "startup/url_opener.h"

namespace tqm {

// The serial library the tool runs on. Windows: the synchronous Win32 calls instead of Qt Serial
// Port's event-driven backend (see serial/win/win32_serial_lib.h).
#ifdef Q_OS_WIN
using ToolSerialLib = Win32SerialLib;
#else
using ToolSerialLib = QtSerialLib;
#endif

class ToolApp {
 public:
  // Names the application after its executable (the settings live under that name) and ties its
  // windows to the installed desktop entry, and puts in the catalogues of the tool's language.
  // Call after the QApplication exists.
  static void NameApplication();

  ToolApp();
  // Shows the splash; the event loop does the rest.
  void Start() { module_.Main(); }

  // After the last window closed: lets the request the windows' "停止" left in flight take its
  // answer (the live readout's last sample, a write's echo), up to kFinishMs.
  void FinishWorkInFlight();
  static constexpr int kFinishMs = 3000;

  Module1& Module() { return module_; }
  frmMain* MainWindow() { return mainWindow_.get(); }

 private:
  void ShowMainWindow();

  // Declared before everything that makes timers from it or opens ports through it.
  QtRuntime runtime_;
  // Made with the main window: listing the ports takes longer than showing the splash, and the
  // list is only needed (and more up to date) when the window loads.
  std::unique_ptr<ToolSerialLib> sio_;
  // Network ports beside the local ones: every port number goes to the library of its port.
  QtNetConnector connector_;
  std::unique_ptr<PortRouter> ports_;
  QtSettingsStore settings_;
  QtMessageBox messages_;
  DesktopUrlOpener urls_;
  std::unique_ptr<frmMain> mainWindow_;
  Module1 module_;
};

}  // namespace tqm
