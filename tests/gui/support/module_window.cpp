/*
 * Starts virtual modules, joins their pseudo-terminals into a port map and builds the window on
 * it. The order matters: modules first, then the map, then the serial library and the window, as
 * ShowOnModules does. The window refers to the library and the settings store, so it is destroyed
 * before either is replaced.
 */
#include "tests/gui/support/module_window.h"

#include <QByteArray>

namespace tqm::test {

void ModuleWindow::TearDown() {
  window_.reset();
  qunsetenv("TQM4820_PORTS");
}

::testing::AssertionResult ModuleWindow::StartModule(const Options& options) {
  // Kept even when it fails to start, so the size below is the failed module's number, counted
  // from 1.
  modules_.push_back(std::make_unique<SimProcess>(options));
  if (!modules_.back()->ok()) {
    return ::testing::AssertionFailure() << "virtual module " << modules_.size() << " did not start";
  }
  return ::testing::AssertionSuccess();
}

std::string ModuleWindow::ModulePorts() const {
  std::string spec;
  // Two modules give "1=<first path>;2=<second path>"; with none the map is empty.
  for (std::size_t i = 0; i < modules_.size(); ++i) {
    spec += (i == 0 ? "" : ";") + std::to_string(i + 1) + "=" + modules_[i]->PtyPath();
  }
  return spec;
}

void ModuleWindow::MapPorts(const std::string& spec) { qputenv("TQM4820_PORTS", QByteArray::fromStdString(spec)); }

::testing::AssertionResult ModuleWindow::ShowOnModules(const std::vector<Options>& modules) {
  for (const Options& options : modules) {
    if (::testing::AssertionResult started = StartModule(options); !started) return started;
  }
  MapPorts(ModulePorts());
  Show();
  if (Shown("ComboPort") != "COM1") return ::testing::AssertionFailure() << "COM1 is not listed";
  return ::testing::AssertionSuccess();
}

frmMain& ModuleWindow::Show() {
  // Dropped here already, because the old window still refers to the library replaced on the next
  // line; the reset in the other Show then finds nothing.
  window_.reset();
  lib_ = std::make_unique<QtSerialLib>();
  return Show(*lib_);
}

frmMain& ModuleWindow::Show(const SerialBackend& backend, IRuntime& runtime) {
  window_.reset();
  settings_ = std::make_unique<QtSettingsStore>(iniPath_);
  window_ = std::make_unique<frmMain>(ConsoleDeps{backend, runtime, *settings_, messages_});
  window_->show();
  return *window_;
}

::testing::AssertionResult ModuleWindow::OpenAt(int port, int rate, const char* station) {
  if (window_->Core().Comm().PortOpen()) Click("cmdClosePort");
  Choose("ComboPort", port);
  Choose("Combt", rate);
  Click("cmdOpenPort");
  if (station != nullptr) Type("Slaveaddr", station);
  if (!window_->Core().Comm().PortOpen()) {
    // The monitor's text goes into the failure, as it may hold the reason the port stayed closed.
    return ::testing::AssertionFailure() << "port " << port << " did not open; the monitor says\n"
                                         << window_->MonitorText().toStdString();
  }
  return ::testing::AssertionSuccess();
}

}  // namespace tqm::test
