// The main window on the production adapters with virtual modules in their own processes: Qt
// Serial Port, precise QTimers on a running event loop, settings in a scratch INI file, message
// boxes recorded. The modules serve on pseudo-terminals, which TQM4820_PORTS maps as COM1, COM2, ...
// as a user would map them. POSIX only.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "gui/frm_main.h"
#include "gui/qt_settings_store.h"
#include "serial/qt/qt_runtime.h"
#include "serial/qt/qt_serial_lib.h"
#include "tests/gui/support/window_controls.h"
#include "tests/support/console_rig.h"
#include "tests/support/sim_process.h"

namespace tqm::test {

class ModuleWindow : public ::testing::Test, public WindowControls {
 protected:
  using Options = std::vector<std::string>;

  // The window goes first (it holds the port), then the port map.
  void TearDown() override;

  // One more virtual module, started with `options`.
  ::testing::AssertionResult StartModule(const Options& options);
  const std::string& ModulePath(std::size_t module = 0) const { return modules_.at(module)->PtyPath(); }
  // The modules started so far as COM1, COM2, ... in TQM4820_PORTS's form ("1=/dev/pts/4;2=...").
  std::string ModulePorts() const;
  // TQM4820_PORTS for the windows shown from now on.
  static void MapPorts(const std::string& spec);
  // A module started with each of `modules` on COM1, COM2, ..., and the window over them.
  ::testing::AssertionResult ShowOnModules(const std::vector<Options>& modules);

  // The window, as the program makes it: over a Qt serial library of the port map, or over
  // `backend` (on `runtime`). A window already there goes first, with the store it used.
  frmMain& Show();
  frmMain& Show(const SerialBackend& backend) { return Show(backend, runtime_); }
  frmMain& Show(const SerialBackend& backend, IRuntime& runtime);

  // Opens the port in list position `port` at the rate in `Combt` position `rate`, closing the
  // open one first, and types `station` (when given) into the station field.
  ::testing::AssertionResult OpenAt(int port, int rate, const char* station = nullptr);

  QWidget* ControlsRoot() const override { return window_.get(); }

  QTemporaryDir dir_;
  QString iniPath_ = dir_.filePath(QStringLiteral("tqm4820.ini"));
  QtRuntime runtime_;
  std::vector<std::unique_ptr<SimProcess>> modules_;
  std::unique_ptr<QtSerialLib> lib_;
  std::unique_ptr<QtSettingsStore> settings_;
  FakeMessageBox messages_;
  std::unique_ptr<frmMain> window_;  // goes before the parts above
};

}  // namespace tqm::test
