// Spin boxes on the platform's accessibility bus without Qt 6.4's freeze. Qt's own spin box
// interface forwards its text functions to a line edit interface of Qt's making, whose answer to
// "the word (or sentence) at this offset" never returns at the text's end (where the caret is
// after typing, "12|") or at the start of Chinese text (a suffix such as " 秒"): a screen reader
// asking that froze the tool. This interface is Qt's own spin box interface in everything a screen
// reader sees (role, name, states, value interface, text and editable text, actions, children,
// relations) and forwards the text to the tool's line edit interface, which answers those.
#pragma once

namespace tqm {

// Registers the interface for every QAbstractSpinBox (QSpinBox, QDoubleSpinBox, QDateTimeEdit),
// once however often it is called. Call it before the first spin box is made.
void InstallSpinBoxAccessibility();

}  // namespace tqm
