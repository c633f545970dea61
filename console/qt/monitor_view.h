// The traffic monitor as a Qt text view. The console core keeps the exact text (CR LF line ends);
// the view shows the same lines. Appending costs the same however long the monitor has grown,
// because text is inserted at the end of the document instead of replacing the whole text.
#pragma once

#include <QPlainTextEdit>
#include <string_view>

namespace tqm {

// Read-only (the core's text is the record, typing would make the two differ), no undo history
// (it would keep a copy of every line), no line limit (the monitor is never trimmed).
void ConfigureMonitor(QPlainTextEdit& monitor);

// Adds `text` at the end, puts the caret after its last character and scrolls to it.
void AppendToMonitor(QPlainTextEdit& monitor, std::string_view text);

// Replaces everything with `text`, caret at the end.
void ResetMonitor(QPlainTextEdit& monitor, std::string_view text);

// CR LF (and a lone CR) as the text view's line breaks.
QString MonitorDisplayText(std::string_view text);

}  // namespace tqm
