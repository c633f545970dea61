#include "gui/line_edit_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QValidator>

namespace tqm {
namespace {

// The word or sentence at `offset`. Qt 6.4's own answer never returns when its boundary finder
// steps off the text (the word at the text's end, where a screen reader's caret sits after
// typing, or at the start of Chinese text): it loops on an invalid position. This one stops at
// both ends; at the text's end it gives the item the last character belongs to.
QString ItemAtOffset(const QString& text, int offset, QAccessible::TextBoundaryType type, int* start, int* end) {
  *start = *end = -1;
  const int length = static_cast<int>(text.size());
  if (text.isEmpty() || offset < 0 || offset > length) return {};
  const auto kind = type == QAccessible::WordBoundary ? QTextBoundaryFinder::Word : QTextBoundaryFinder::Sentence;
  const auto itemEdge = QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem;
  QTextBoundaryFinder finder(kind, text);
  finder.setPosition(offset == length ? offset - 1 : offset);
  int from = finder.position();
  while (from > 0 && !(finder.boundaryReasons() & itemEdge)) {
    from = finder.toPreviousBoundary();
    if (from < 0) from = 0;
  }
  finder.setPosition(from);
  int to = length;
  for (int next = finder.toNextBoundary(); next > 0 && next < length; next = finder.toNextBoundary()) {
    if (finder.boundaryReasons() & itemEdge) {
      to = next;
      break;
    }
  }
  *start = from;
  *end = to;
  return text.mid(from, to - from);
}

// Qt's QAccessibleLineEdit in what a screen reader sees (role, name, states, value, the text and
// editable-text interfaces); only its list of actions no longer depends on whether the field is
// enabled.
class LineEditAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
 public:
  explicit LineEditAccessible(QLineEdit* field) : QAccessibleWidget(field, QAccessible::EditableText) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text t) const override {
    QString text;
    if (t == QAccessible::Value && Field()->echoMode() == QLineEdit::Normal) {
      text = Field()->text();
    } else if (t == QAccessible::Value && Field()->echoMode() != QLineEdit::NoEcho) {
      text = QString(Field()->text().size(), QLatin1Char('*'));  // as Qt's says it, whatever the field shows
    }
    if (text.isEmpty()) text = QAccessibleWidget::text(t);
    if (text.isEmpty() && t == QAccessible::Description) text = Field()->placeholderText();
    return text;
  }

  // A value the field's validator would not accept is not set, as typing it would not be.
  void setText(QAccessible::Text t, const QString& text) override {
    if (t != QAccessible::Value) return QAccessibleWidget::setText(t, text);
    QString value = text;
    int position = 0;
    if (Field()->validator() != nullptr && Field()->validator()->validate(value, position) != QValidator::Acceptable) {
      return;
    }
    Field()->setText(value);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;  // Qt's says so of a read-only field too, beside its read-only state
    state.readOnly = Field()->isReadOnly();
    state.passwordEdit = Field()->echoMode() != QLineEdit::Normal;
    state.selectableText = true;
    return state;
  }

  // The one action Qt's field has while enabled, kept while it is greyed; then it does nothing.
  QStringList actionNames() const override {
    if (widget()->focusPolicy() == Qt::NoFocus) return {};
    return {setFocusAction()};
  }
  void doAction(const QString& name) override {
    if (widget()->isEnabled()) QAccessibleWidget::doAction(name);
  }

  // QAccessibleTextInterface
  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    if (index != 0) return;
    *start = Field()->selectionStart();
    *end = *start + static_cast<int>(Field()->selectedText().size());
  }
  int selectionCount() const override { return Field()->hasSelectedText() ? 1 : 0; }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int index) override {
    if (index == 0) Field()->deselect();
  }
  void setSelection(int index, int start, int end) override {
    if (index == 0) Field()->setSelection(start, end - start);
  }
  int cursorPosition() const override { return Field()->cursorPosition(); }
  void setCursorPosition(int position) override { Field()->setCursorPosition(position); }

  // A hidden text gives nothing of itself, as in Qt's.
  QString text(int start, int end) const override {
    if (start > end || Field()->echoMode() != QLineEdit::Normal) return {};
    return Field()->text().mid(start, end - start);
  }
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
    if (Hidden(start, end)) return {};
    return QAccessibleTextInterface::textBeforeOffset(AtCursorIfAsked(offset), type, start, end);
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
    if (Hidden(start, end)) return {};
    return QAccessibleTextInterface::textAfterOffset(AtCursorIfAsked(offset), type, start, end);
  }
  QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
    if (Hidden(start, end)) return {};
    offset = AtCursorIfAsked(offset);
    if (type == QAccessible::WordBoundary || type == QAccessible::SentenceBoundary) {
      return ItemAtOffset(Field()->text(), offset, type, start, end);
    }
    return QAccessibleTextInterface::textAtOffset(offset, type, start, end);
  }
  int characterCount() const override { return static_cast<int>(Field()->text().size()); }

  // The character's box as Qt's gives it: across from the start of the field's text line (laid out
  // as the field lays it out), down by the top text margin, in screen coordinates.
  QRect characterRect(int offset) const override {
    const QString character = text(offset, offset + 1);
    if (character.isEmpty()) return {};
    const QFontMetrics metrics(Field()->font());
    const QRect box(static_cast<int>(CursorToX(offset)), Field()->textMargins().top(), metrics.horizontalAdvance(character),
                    metrics.height());
    return box.translated(Field()->mapToGlobal(QPoint(0, 0)));
  }
  int offsetAtPoint(const QPoint& point) const override { return Field()->cursorPositionAt(Field()->mapFromGlobal(point)); }
  void scrollToSubstring(int start, int end) override {
    Field()->setCursorPosition(end);
    Field()->setCursorPosition(start);
  }
  QString attributes(int offset, int* start, int* end) const override {
    *start = *end = offset;  // a line edit's text has no attributes
    return {};
  }

  // QAccessibleEditableTextInterface
  void deleteText(int start, int end) override { Field()->setText(Field()->text().remove(start, end - start)); }
  void insertText(int offset, const QString& text) override { Field()->setText(Field()->text().insert(offset, text)); }
  void replaceText(int start, int end, const QString& text) override {
    Field()->setText(Field()->text().replace(start, end - start, text));
  }

 private:
  QLineEdit* Field() const { return static_cast<QLineEdit*>(widget()); }
  bool Hidden(int* start, int* end) const {
    if (Field()->echoMode() == QLineEdit::Normal) return false;
    *start = *end = -1;
    return true;
  }
  int AtCursorIfAsked(int offset) const { return offset == -2 ? cursorPosition() : offset; }
  qreal CursorToX(int offset) const {
    QTextLayout layout(Field()->text(), Field()->font());
    QTextOption option;
    option.setTextDirection(Field()->layoutDirection());
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    return line.cursorToX(offset);
  }
};

// A spin box's own field stays without an interface of its own, as Qt leaves it (the spin box's
// interface speaks for it).
QAccessibleInterface* LineEditFactory(const QString& className, QObject* object) {
  if (className != QLatin1String("QLineEdit") || object == nullptr || !object->isWidgetType()) return nullptr;
  if (object->objectName() == QLatin1String("qt_spinbox_lineedit")) return nullptr;
  return new LineEditAccessible(static_cast<QLineEdit*>(object));
}

}  // namespace

void LineEditAccessibleDeleter::operator()(QAccessibleInterface* field) const {
  delete static_cast<LineEditAccessible*>(field);
}

OwnedLineEditAccessible MakeLineEditAccessible(QLineEdit* field) {
  return OwnedLineEditAccessible(new LineEditAccessible(field));
}

void InstallLineEditAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(&LineEditFactory);
    return true;
  }();
  (void)installed;
}

}  // namespace tqm
