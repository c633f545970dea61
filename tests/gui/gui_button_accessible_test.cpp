// Buttons and check boxes on the accessibility bus: the tool's interface shows a screen reader
// what Qt's own shows (role, name, states, key bindings, actions), and keeps the actions while
// the control is greyed, where Qt's own lists none (its AT-SPI bridge then answers a question about
// action 0 with "No such object path", so a screen reader takes the control for gone).
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <memory>
#include <vector>

#include "gui/button_accessible.h"

namespace tqm::test {
namespace {

struct Seen {
  QAccessible::Role role;
  QString name, accelerator;
  bool disabled, focusable, checkable, checked, mixed, defaultButton, hasPopup;
  QStringList actions, pressKeys;
  bool operator==(const Seen&) const = default;
};

Seen Look(QWidget& control) {
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&control);
  const QAccessible::State s = a->state();
  QAccessibleActionInterface* actions = a->actionInterface();
  return {a->role(), a->text(QAccessible::Name), a->text(QAccessible::Accelerator), bool(s.disabled),
          bool(s.focusable), bool(s.checkable), bool(s.checked), bool(s.checkStateMixed), bool(s.defaultButton),
          bool(s.hasPopup), actions->actionNames(),
          actions->keyBindingsForAction(QAccessibleActionInterface::pressAction())};
}

using Make = std::function<std::unique_ptr<QWidget>()>;

const std::vector<std::pair<const char*, Make>>& Controls() {
  static const std::vector<std::pair<const char*, Make>> controls{
      {"button", [] { return std::make_unique<QPushButton>(QStringLiteral("从模块读取")); }},
      {"mnemonic and shortcut",
       [] {
         auto b = std::make_unique<QPushButton>(QStringLiteral("&Open R&&D"));
         b->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
         return b;
       }},
      {"default button",
       [] {
         auto b = std::make_unique<QPushButton>(QStringLiteral("确定"));
         b->setDefault(true);
         return b;
       }},
      {"named button",
       [] {
         auto b = std::make_unique<QPushButton>(QStringLiteral("CLR"));
         b->setAccessibleName(QStringLiteral("CLR 清空通讯监视"));
         return b;
       }},
      {"menu button",
       [] {
         auto b = std::make_unique<QPushButton>(QStringLiteral("更多"));
         b->setMenu(new QMenu(b.get()));
         return b;
       }},
      {"check box", [] { return std::make_unique<QCheckBox>(QStringLiteral("包括通信参数")); }},
      {"ticked check box",
       [] {
         auto b = std::make_unique<QCheckBox>(QStringLiteral("包括通信参数"));
         b->setChecked(true);
         return b;
       }},
      {"half-ticked check box",
       [] {
         auto b = std::make_unique<QCheckBox>(QStringLiteral("全部"));
         b->setTristate(true);
         b->setCheckState(Qt::PartiallyChecked);
         return b;
       }},
      {"radio button", [] { return std::make_unique<QRadioButton>(QStringLiteral("中文")); }},
      {"checkable button",
       [] {
         auto b = std::make_unique<QPushButton>(QStringLiteral("记录"));
         b->setCheckable(true);
         return b;
       }},
  };
  return controls;
}

// One test: Qt's own interfaces are looked at before the tool's factory is installed, which then
// stays for the program's life.
TEST(ButtonAccessible, ShowsWhatQtShowsAndKeepsTheActionsWhileGreyed) {
  std::vector<Seen> qtEnabled, qtGreyed;
  std::vector<std::unique_ptr<QWidget>> keep;  // a control's interface lives as long as the control
  for (const auto& [what, make] : Controls()) {
    keep.push_back(make());
    qtEnabled.push_back(Look(*keep.back()));
    keep.back()->setEnabled(false);
    qtGreyed.push_back(Look(*keep.back()));
    EXPECT_TRUE(qtGreyed.back().actions.isEmpty()) << what << ": Qt's own interface keeps its actions now";
  }
  InstallButtonAccessibility();
  for (std::size_t i = 0; i < Controls().size(); ++i) {
    const auto& [what, make] = Controls()[i];
    std::unique_ptr<QWidget> control = make();
    const Seen enabled = Look(*control);
    EXPECT_EQ(enabled, qtEnabled[i]) << what;
    control->setEnabled(false);
    Seen greyed = Look(*control);
    EXPECT_EQ(greyed.actions, enabled.actions) << what;
    greyed.actions = qtGreyed[i].actions;
    EXPECT_EQ(greyed, qtGreyed[i]) << what;  // the rest as Qt shows it, the greyed state among it
  }
}

// An action on a greyed control does nothing, as a click does; enabled again, it acts.
TEST(ButtonAccessible, AnActionOnAGreyedControlDoesNothing) {
  InstallButtonAccessibility();
  QCheckBox box(QStringLiteral("包括通信参数"));
  box.setEnabled(false);
  QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(&box)->actionInterface();
  actions->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_FALSE(box.isChecked());
  box.setEnabled(true);
  actions->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_TRUE(box.isChecked());
}

}  // namespace
}  // namespace tqm::test
