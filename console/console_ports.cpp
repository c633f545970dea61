// Listing the ports again while the tool runs: adapters plugged in after the start.
#include "console/console_core.h"

namespace tqm {

// The open port stays open and listed.
void ConsoleCore::RefreshPortList() {
  if (deps_.serial.rescan != nullptr) deps_.serial.rescan->RescanDevices();
  std::vector<std::int32_t> numbers;
  numbers.resize(static_cast<std::size_t>(oComm_->GetComPortList(numbers)));
  // The selection follows its port, not its position.
  const std::string selected = deps_.view.Text(Control::ComboPort);
  FillPortList(numbers);
  int keep = -1;
  for (int i = 0; i < deps_.view.ListCount(Control::ComboPort); ++i) {
    if (deps_.view.ListItem(Control::ComboPort, i) == selected) keep = i;
  }
  deps_.view.SetListIndex(Control::ComboPort, keep);
}

std::int32_t ConsoleCore::ListedPortNumber(int position) const {
  if (position < 0 || static_cast<std::size_t>(position) >= listedNumbers_.size()) return 0;
  return listedNumbers_[static_cast<std::size_t>(position)];
}

}  // namespace tqm
