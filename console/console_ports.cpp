// Listing the ports again while the tool runs: adapters plugged in after the start.
#include "console/console_core.h"

namespace tqm {

// The load's listing opens and closes every number, which would close an open port; here the
// open port is listed without being touched.
void ConsoleCore::RefreshPortList() {
  if (deps_.serial.rescan != nullptr) deps_.serial.rescan->RescanDevices();
  const bool open = oComm_->PortOpen();
  const std::int32_t openNumber = oComm_->PortNumber();
  std::vector<std::int32_t> numbers;
  for (std::int32_t port = 1; port <= cComm::kMaxPortNumber; ++port) {
    if (open && port == openNumber) {
      numbers.push_back(port);
      continue;
    }
    if (deps_.serial.sio.sio_open(port) == sio::kOk) numbers.push_back(port);
    deps_.serial.sio.sio_close(port);
  }
  // The selection follows its port, not its position.
  const std::string selected = deps_.view.Text(Control::ComboPort);
  FillPortList(numbers);
  int keep = -1;
  for (int i = 0; i < deps_.view.ListCount(Control::ComboPort); ++i) {
    if (deps_.view.ListItem(Control::ComboPort, i) == selected) keep = i;
  }
  deps_.view.SetListIndex(Control::ComboPort, keep);
}

}  // namespace tqm
