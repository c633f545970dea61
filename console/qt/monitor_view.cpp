#include "console/qt/monitor_view.h"

#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

namespace tqm {
namespace {

void CaretToEnd(QPlainTextEdit& monitor) {
  monitor.moveCursor(QTextCursor::End);
  // Showing the newest line matters even when the caret was already at the end.
  monitor.verticalScrollBar()->setValue(monitor.verticalScrollBar()->maximum());
}

}  // namespace

void ConfigureMonitor(QPlainTextEdit& monitor) {
  monitor.setReadOnly(true);
  monitor.setUndoRedoEnabled(false);
  monitor.setMaximumBlockCount(0);
  monitor.setLineWrapMode(QPlainTextEdit::WidgetWidth);
  monitor.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  monitor.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // long lines wrap instead
  // A read-only view still shows where the next line will go.
  monitor.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

QString MonitorDisplayText(std::string_view text) {
  QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return shown;
}

void AppendToMonitor(QPlainTextEdit& monitor, std::string_view text) {
  QTextCursor end(monitor.document());
  end.movePosition(QTextCursor::End);
  end.insertText(MonitorDisplayText(text));
  CaretToEnd(monitor);
}

void ResetMonitor(QPlainTextEdit& monitor, std::string_view text) {
  monitor.setPlainText(MonitorDisplayText(text));
  CaretToEnd(monitor);
}

}  // namespace tqm
