// The scan button and its log. (Being built.)
#include "console/console_core.h"
#include "discovery/auto_comm.h"

namespace tqm {

void ConsoleCore::CreateIdleScanner() { oAC_ = std::make_unique<cAutoComm>(); }

void ConsoleCore::ReleaseScanner() {
  scanSubscriptions_.clear();
  oAC_.reset();
}

void ConsoleCore::ScanClicked() {}

}  // namespace tqm
