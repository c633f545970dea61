// Buttons and check boxes on the platform's accessibility bus with the same actions whether they
// are enabled or not. Qt's own interface lists no action while a button is disabled, and its AT-SPI
// bridge answers a screen reader's question about action 0 of such a button ("GetName",
// "GetKeyBinding", "DoAction") with "No such object path": every window greys its buttons while it
// works (a read, a write, a survey), so a screen reader on one of them takes it for gone. Here the
// action stays listed (as GTK's buttons keep theirs), the state says the button is disabled, and
// the action does nothing until the button is enabled again.
#pragma once

namespace tqm {

// Registers the interface for every QAbstractButton but tool buttons (Qt's own interface stays
// theirs), once however often it is called. Call it before the first button is made: an interface
// Qt has already made for a button stays that button's.
void InstallButtonAccessibility();

}  // namespace tqm
