/*
 * Lets screen readers read a MonitorView through Qt's accessibility text interface. The installed
 * factory wraps a view in a MonitorAccessible, which holds no text or caret of its own and asks
 * the view whenever it is questioned. Offsets count UTF-16 units with a line break as one, and the
 * view turns them into byte positions. Word, sentence and line lookups fetch the lines around the
 * offset, run Qt's rules on that short copy and shift the result back to offsets in the whole
 * text.
 */
#include "gui/monitor_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <tuple>
#include <utility>

#include "gui/monitor_view.h"

namespace tqm {
namespace {

// A few lines of the monitor as a text of their own, so Qt's boundary rules (characters, words,
// sentences, lines) run on them instead of on the whole monitor, which may hold megabytes.
class TextPiece : public QAccessibleTextInterface {
 public:
  explicit TextPiece(QString text) : text_(std::move(text)) {}
  // The lookups need just text() and characterCount() to do their work. Around has already turned
  // a request for the caret into a plain offset, so a piece needs no caret.
  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QString text(int start, int end) const override { return text_.mid(start, end - start); }
  int characterCount() const override { return static_cast<int>(text_.size()); }
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* start, int* end) const override {
    *start = *end = 0;
    return {};
  }

 private:
  QString text_;
};

class MonitorAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit MonitorAccessible(MonitorView* view) : QAccessibleWidget(view, QAccessible::EditableText) {}

  // Only the plain text interface is added here; a request for the editable one falls through to
  // the base class.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QAccessible::State state() const override {
    // The base state brings in what holds for any widget, such as disabled or focused. The role is
    // editable text, so the read-only flags have to be set here.
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.editable = false;
    state.multiLine = true;
    state.selectableText = true;
    state.focusable = true;
    return state;
  }

  // The value is the text, as for Qt's text boxes.
  QString text(QAccessible::Text kind) const override {
    return kind == QAccessible::Value ? View().ShownText() : QAccessibleWidget::text(kind);
  }

  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    if (index != 0 || !View().HasSelection()) return;
    std::tie(*start, *end) = View().SelectionOffsets();
  }
  int selectionCount() const override { return View().HasSelection() ? 1 : 0; }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int index) override {
    // Anchor and caret meet at the caret, so the selection goes and the caret stays.
    if (index == 0) View().SelectOffsets(View().CaretOffset(), View().CaretOffset());
  }
  void setSelection(int index, int start, int end) override {
    // The end becomes the caret, so a start greater than the end selects backwards.
    if (index == 0) View().SelectOffsets(start, end);
  }
  int cursorPosition() const override { return View().CaretOffset(); }
  void setCursorPosition(int position) override { View().SelectOffsets(position, position); }
  QString text(int start, int end) const override { return View().TextBetween(start, end); }
  int characterCount() const override { return View().CharacterCount(); }

  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start, int* end) const override {
    return Around(offset, boundary, start, end, &QAccessibleTextInterface::textBeforeOffset);
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start, int* end) const override {
    return Around(offset, boundary, start, end, &QAccessibleTextInterface::textAfterOffset);
  }
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start, int* end) const override {
    return Around(offset, boundary, start, end, &QAccessibleTextInterface::textAtOffset);
  }

  QRect characterRect(int offset) const override {
    const QRect local = View().CharacterRect(offset);
    return {View().viewport()->mapToGlobal(local.topLeft()), local.size()};
  }
  int offsetAtPoint(const QPoint& point) const override {
    const QPoint local = View().viewport()->mapFromGlobal(point);
    // The view would settle on its nearest text for a point outside, so such a point is turned
    // away here.
    return View().viewport()->rect().contains(local) ? View().OffsetAt(local) : -1;
  }
  void scrollToSubstring(int start, int) override { View().ScrollToOffset(start); }
  QString attributes(int, int* start, int* end) const override {
    *start = 0;  // no formatting anywhere
    *end = characterCount();
    return {};
  }

 private:
  using Lookup = QString (QAccessibleTextInterface::*)(int, QAccessible::TextBoundaryType, int*, int*) const;

  MonitorView& View() const { return *static_cast<MonitorView*>(widget()); }

  // Qt's rules, on the lines around `offset`; the whole text only when no boundary is asked for.
  QString Around(int offset, QAccessible::TextBoundaryType boundary, int* start, int* end, Lookup lookup) const {
    if (offset == -2) offset = cursorPosition();  // Qt's way of naming the caret
    if (boundary == QAccessible::NoBoundary) {
      return (static_cast<const QAccessibleTextInterface*>(this)->*lookup)(offset, boundary, start, end);
    }
    int begin = 0;
    const TextPiece piece(View().LinesAround(offset, &begin));
    // The piece counts from 0: with `begin` at 100, offset 105 is looked up as 5, and a word found
    // at 3 to 8 is reported as 103 to 108. A negative result is no place in the text and stays as
    // it is.
    const QString found = (piece.*lookup)(offset - begin, boundary, start, end);
    if (*start >= 0) *start += begin;
    if (*end >= 0) *end += begin;
    return found;
  }
};

// Returning null leaves the object to the other factories and to Qt's own interfaces.
QAccessibleInterface* MonitorFactory(const QString& className, QObject* object) {
  if (className == QLatin1String(MonitorView::staticMetaObject.className()) && object != nullptr &&
      object->isWidgetType()) {
    return new MonitorAccessible(static_cast<MonitorView*>(object));
  }
  return nullptr;
}

}  // namespace

void InstallMonitorAccessibility() {
  // The initialiser runs on the first call alone, so further views do not register the factory
  // again.
  static const bool installed = [] {
    QAccessible::installFactory(&MonitorFactory);
    return true;
  }();
  (void)installed;
}

}  // namespace tqm
