// Text fields on the platform's accessibility bus with the same action whether they are enabled
// or not. Qt's own interface for a line edit lists its one action ("SetFocus") only while the field
// is enabled, and its AT-SPI bridge answers a screen reader's question about action 0 of a greyed
// field ("GetName", "GetKeyBinding", "DoAction") with "No such object path": the windows grey their
// station fields while they read or write, so a screen reader on one takes it for gone. Here the
// action stays listed, the state says the field is disabled, and the action does nothing until the
// field is enabled again; the rest (role, name, states, value, text and editable-text interfaces)
// is what Qt's own line edit interface gives.
#pragma once

#include <memory>

class QAccessibleInterface;
class QLineEdit;

namespace tqm {

// Registers the interface for every QLineEdit but a spin box's own (Qt leaves that one to the
// spin box's interface), once however often it is called. Call it before the first field is made.
void InstallLineEditAccessibility();

// The same interface for a field a control speaks for (a spin box's own field, to which the spin
// box's interface forwards its text), not registered with Qt: it lives as long as its owner keeps it.
struct LineEditAccessibleDeleter {
  void operator()(QAccessibleInterface* field) const;
};
using OwnedLineEditAccessible = std::unique_ptr<QAccessibleInterface, LineEditAccessibleDeleter>;
OwnedLineEditAccessible MakeLineEditAccessible(QLineEdit* field);

}  // namespace tqm
