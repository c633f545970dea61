#include "gui/button_accessible.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QKeySequence>
#include <QPushButton>

namespace tqm {
namespace {

// A caption without its mnemonic marks: "&Open" reads "Open", "R&&D" reads "R&D".
QString WithoutMnemonic(const QString& caption) {
  QString shown;
  shown.reserve(caption.size());
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) ++i;
    shown += caption[i];
  }
  return shown;
}

// Qt's QAccessibleButton in what a screen reader sees (role, name, states, key bindings); only its
// list of actions no longer depends on whether the button is enabled.
class ButtonAccessible : public QAccessibleWidget {
 public:
  explicit ButtonAccessible(QAbstractButton* button) : QAccessibleWidget(button) {
    addControllingSignal(button->isCheckable() ? QStringLiteral("toggled(bool)") : QStringLiteral("clicked()"));
  }

  QAccessible::Role role() const override {
    if (HasMenu()) return QAccessible::ButtonMenu;
    if (Button()->isCheckable()) return Button()->autoExclusive() ? QAccessible::RadioButton : QAccessible::CheckBox;
    return QAccessible::Button;
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    QAbstractButton* button = Button();
    state.checkable = button->isCheckable();
    state.checked = button->isChecked();  // a half-ticked box is both checked and mixed
    const auto* box = qobject_cast<QCheckBox*>(button);
    state.checkStateMixed = box != nullptr && box->checkState() == Qt::PartiallyChecked;
    state.pressed = button->isDown();
    if (const auto* push = qobject_cast<QPushButton*>(button)) {
      state.defaultButton = push->isDefault();
      state.hasPopup = push->menu() != nullptr;
    }
    return state;
  }

  QString text(QAccessible::Text t) const override {
    QString text;
    if (t == QAccessible::Name) {
      text = widget()->accessibleName();
      if (text.isEmpty()) text = WithoutMnemonic(Button()->text());
    } else if (t == QAccessible::Accelerator) {
      const auto* push = qobject_cast<QPushButton*>(Button());
      text = push != nullptr && push->isDefault() ? QKeySequence(Qt::Key_Enter).toString(QKeySequence::NativeText)
                                                  : QKeySequence::mnemonic(Button()->text()).toString(QKeySequence::NativeText);
    }
    return text.isEmpty() ? QAccessibleWidget::text(t) : text;
  }

  QStringList actionNames() const override {
    QStringList names{HasMenu() ? showMenuAction() : Button()->isCheckable() ? toggleAction() : pressAction()};
    if (widget()->focusPolicy() != Qt::NoFocus) names << setFocusAction();
    return names;
  }

  // As Qt's button does it: a press is an animated click (its signal comes a moment later), a
  // toggle a click at once. A disabled button does nothing, as it does for the mouse.
  void doAction(const QString& name) override {
    if (!widget()->isEnabled()) return;
    if (name == showMenuAction()) {
      static_cast<QPushButton*>(Button())->showMenu();
    } else if (name == pressAction()) {
      Button()->animateClick();
    } else if (name == toggleAction()) {
      Button()->click();
    } else {
      QAccessibleWidget::doAction(name);
    }
  }

  QStringList keyBindingsForAction(const QString& name) const override {
    if (name == pressAction()) return {Button()->shortcut().toString()};
    return {};
  }

 private:
  QAbstractButton* Button() const { return static_cast<QAbstractButton*>(widget()); }
  bool HasMenu() const {
    const auto* push = qobject_cast<QPushButton*>(Button());
    return push != nullptr && push->menu() != nullptr;
  }
};

// The classes at which Qt's own factory answers with its button (a QToolButton gets Qt's tool
// button at its own class, before any of these); ours is asked first at each class.
QAccessibleInterface* ButtonFactory(const QString& className, QObject* object) {
  static const QStringList kButtons{QStringLiteral("QPushButton"), QStringLiteral("QCheckBox"),
                                    QStringLiteral("QRadioButton"), QStringLiteral("QAbstractButton")};
  if (object != nullptr && object->isWidgetType() && kButtons.contains(className)) {
    return new ButtonAccessible(static_cast<QAbstractButton*>(object));
  }
  return nullptr;
}

}  // namespace

void InstallButtonAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(&ButtonFactory);
    return true;
  }();
  (void)installed;
}

}  // namespace tqm
