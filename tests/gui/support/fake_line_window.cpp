/*
 * Adds the port to the fake library first, then loads the window and opens the port through its
 * controls.
 */
#include "tests/gui/support/fake_line_window.h"

#include "console/list_entries.h"

namespace tqm::test {

frmMain& FakeLineWindow::LoadAndOpen(int port) {
  sio_.AddPort(port);
  frmMain& window = Load();
  Choose("Combt", kRatePosition9600);
  Click("cmdOpenPort");
  return window;
}

}  // namespace tqm::test
