// Work that opens a modal dialog, run once the click, key or accessibility action that asked for
// it has returned: the dialog's own loop then does not hold up the caller (a screen reader's
// action call is answered at once, not when the dialog closes).
#pragma once

#include <QMetaObject>
#include <QObject>
#include <utility>

namespace tqm {

// Runs `work` from the event loop, soon, unless `context` is gone by then.
template <typename Work>
void Later(QObject* context, Work&& work) {
  QMetaObject::invokeMethod(context, std::forward<Work>(work), Qt::QueuedConnection);
}

}  // namespace tqm
