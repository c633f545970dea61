#include "gui/spin_box_accessible.h"

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>

#include "gui/line_edit_accessible.h"

namespace tqm {
namespace {

// Qt's QAccessibleSpinBox / QAccessibleDoubleSpinBox / QAccessibleAbstractSpinBox: the value
// through the spin box's properties, the text through its own field's interface.
class SpinBoxAccessible : public QAccessibleWidget,
                          public QAccessibleValueInterface,
                          public QAccessibleTextInterface,
                          public QAccessibleEditableTextInterface {
 public:
  explicit SpinBoxAccessible(QAbstractSpinBox* box) : QAccessibleWidget(box, QAccessible::SpinBox) {
    if (qobject_cast<QSpinBox*>(box) != nullptr) addControllingSignal(QStringLiteral("valueChanged(int)"));
    if (qobject_cast<QDoubleSpinBox*>(box) != nullptr) addControllingSignal(QStringLiteral("valueChanged(double)"));
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  // A double spin box says its number without prefix and suffix, as Qt's does; the others their text.
  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Value) return QAccessibleWidget::text(t);
    if (const auto* number = qobject_cast<const QDoubleSpinBox*>(Box())) return number->textFromValue(number->value());
    return Box()->text();
  }

  // QAccessibleValueInterface
  QVariant currentValue() const override { return Box()->property("value"); }
  void setCurrentValue(const QVariant& value) override { Box()->setProperty("value", value); }
  QVariant maximumValue() const override { return Box()->property("maximum"); }
  QVariant minimumValue() const override { return Box()->property("minimum"); }
  QVariant minimumStepSize() const override { return Box()->property("stepSize"); }

  // QAccessibleTextInterface, forwarded to the field
  void selection(int index, int* start, int* end) const override { Text()->selection(index, start, end); }
  int selectionCount() const override { return Text()->selectionCount(); }
  void addSelection(int start, int end) override { Text()->addSelection(start, end); }
  void removeSelection(int index) override { Text()->removeSelection(index); }
  void setSelection(int index, int start, int end) override { Text()->setSelection(index, start, end); }
  int cursorPosition() const override { return Text()->cursorPosition(); }
  void setCursorPosition(int position) override { Text()->setCursorPosition(position); }
  QString text(int start, int end) const override { return Text()->text(start, end); }
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
    return Text()->textBeforeOffset(offset, type, start, end);
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
    return Text()->textAfterOffset(offset, type, start, end);
  }
  QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
    return Text()->textAtOffset(offset, type, start, end);
  }
  int characterCount() const override { return Text()->characterCount(); }
  QRect characterRect(int offset) const override { return Text()->characterRect(offset); }
  int offsetAtPoint(const QPoint& point) const override { return Text()->offsetAtPoint(point); }
  void scrollToSubstring(int start, int end) override { Text()->scrollToSubstring(start, end); }
  QString attributes(int offset, int* start, int* end) const override { return Text()->attributes(offset, start, end); }

  // QAccessibleEditableTextInterface, forwarded to the field
  void deleteText(int start, int end) override { EditableText()->deleteText(start, end); }
  void insertText(int offset, const QString& text) override { EditableText()->insertText(offset, text); }
  void replaceText(int start, int end, const QString& text) override { EditableText()->replaceText(start, end, text); }

 private:
  QAbstractSpinBox* Box() const { return static_cast<QAbstractSpinBox*>(widget()); }
  // The spin box's own field; a new one (QAbstractSpinBox::setLineEdit) gets an interface of its own.
  QAccessibleInterface* Field() const {
    auto* field = Box()->findChild<QLineEdit*>(QStringLiteral("qt_spinbox_lineedit"), Qt::FindDirectChildrenOnly);
    if (!field_ || field_->object() != field) field_ = MakeLineEditAccessible(field);
    return field_.get();
  }
  QAccessibleTextInterface* Text() const { return Field()->textInterface(); }
  QAccessibleEditableTextInterface* EditableText() const { return Field()->editableTextInterface(); }

  mutable OwnedLineEditAccessible field_;
};

QAccessibleInterface* SpinBoxFactory(const QString& /*className*/, QObject* object) {
  auto* box = qobject_cast<QAbstractSpinBox*>(object);
  return box == nullptr ? nullptr : new SpinBoxAccessible(box);
}

}  // namespace

void InstallSpinBoxAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(&SpinBoxFactory);
    return true;
  }();
  (void)installed;
}

}  // namespace tqm
