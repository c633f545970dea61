// The traffic monitor on the platform's accessibility bus (AT-SPI for Orca, UI Automation for
// Narrator) as Qt's own read-only text box shows itself there: an editable-text role in the
// read-only state, its text, character count, caret, selection and character places, and an
// event for each line as it arrives. Without it the view of our own would be a bare filler.
#pragma once

namespace tqm {

// Registers the interface for MonitorView with Qt, once however often it is called.
void InstallMonitorAccessibility();

}  // namespace tqm
