// Spin boxes on the accessibility bus: the tool's interface shows a screen reader what Qt's own
// spin box interface shows, and answers "the word (or sentence) at this offset" at the text's end
// and at the start of Chinese text, where Qt 6.4's own never returns.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleTextInterface>
#include <QAccessibleValueInterface>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "gui/line_edit_accessible.h"
#include "gui/spin_box_accessible.h"
#include "tests/gui/support/accessible_text_seen.h"

namespace tqm::test {
namespace {

struct Seen {
  QAccessible::Role role = QAccessible::NoRole;
  QString name, description, value;
  quint64 states = 0;
  QStringList actions;
  int children = 0, relations = 0;
  QVariant current, minimum, maximum, step;
  TextSeen text;
  QString before, after;
  QString afterSetValue, afterInsert, afterDelete;
  bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& s, std::ostream* out) {
  *out << s.role << " " << s.name.toStdString() << "|" << s.description.toStdString() << "|" << s.value.toStdString()
       << " states " << s.states << " actions " << s.actions.join(',').toStdString() << " children " << s.children
       << " relations " << s.relations << " value " << s.current.toString().toStdString() << " in "
       << s.minimum.toString().toStdString() << ".." << s.maximum.toString().toStdString() << " by "
       << s.step.toString().toStdString() << " ";
  PrintTo(s.text, out);
  *out << " " << s.before.toStdString() << "|" << s.after.toStdString() << " then " << s.afterSetValue.toStdString()
       << "|" << s.afterInsert.toStdString() << "|" << s.afterDelete.toStdString();
}

// Everything a screen reader reads (the word inside the text only), then the value set
// and the text edited through the interfaces, as a screen reader would.
Seen Look(QAbstractSpinBox& box) {
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&box);
  QAccessibleValueInterface* v = a->valueInterface();
  QAccessibleTextInterface* t = a->textInterface();
  QAccessibleEditableTextInterface* e = a->editableTextInterface();
  if (v == nullptr || t == nullptr || e == nullptr) return {};
  const QAccessible::State s = a->state();
  Seen seen;
  seen.role = a->role();
  seen.name = a->text(QAccessible::Name);
  seen.description = a->text(QAccessible::Description);
  seen.value = a->text(QAccessible::Value);
  static_assert(sizeof(QAccessible::State) == sizeof(quint64));
  std::memcpy(&seen.states, &s, sizeof s);
  seen.actions = a->actionInterface()->actionNames();
  seen.children = a->childCount();
  seen.relations = static_cast<int>(a->relations().size());
  seen.current = v->currentValue();
  seen.minimum = v->minimumValue();
  seen.maximum = v->maximumValue();
  seen.step = v->minimumStepSize();
  seen.text = LookAtText(t);
  int start = 0, end = 0;
  seen.before = t->textBeforeOffset(1, QAccessible::CharBoundary, &start, &end);
  seen.after = t->textAfterOffset(1, QAccessible::CharBoundary, &start, &end);
  if (seen.current.isValid()) v->setCurrentValue(seen.current.toDouble() + 1);
  seen.afterSetValue = box.text();
  e->insertText(t->characterCount(), QStringLiteral("0"));
  seen.afterInsert = box.text();
  e->deleteText(0, 1);
  seen.afterDelete = box.text();
  return seen;
}

using Make = std::function<std::unique_ptr<QAbstractSpinBox>()>;

template <typename Box>
std::unique_ptr<Box> Number(double value, const char* prefix = "", const char* suffix = "") {
  auto box = std::make_unique<Box>();
  box->setRange(0, 999);
  box->setValue(static_cast<decltype(box->value())>(value));
  box->setPrefix(QString::fromUtf8(prefix));
  box->setSuffix(QString::fromUtf8(suffix));
  return box;
}

const std::vector<std::pair<const char*, Make>>& Boxes() {
  static const std::vector<std::pair<const char*, Make>> boxes{
      {"spin box", [] { return Number<QSpinBox>(12); }},
      {"spin box with a Chinese suffix, named", [] {
         auto box = Number<QSpinBox>(12, "", " 秒");
         box->setAccessibleName(QStringLiteral("超时"));
         box->setSingleStep(5);
         return box;
       }},
      {"spin box with a Chinese prefix, greyed", [] {
         auto box = Number<QSpinBox>(3, "第 ");
         box->setEnabled(false);
         return box;
       }},
      {"read-only spin box, no focus", [] {
         auto box = Number<QSpinBox>(77);
         box->setReadOnly(true);
         box->setFocusPolicy(Qt::NoFocus);
         return box;
       }},
      {"double spin box with a suffix", [] { return Number<QDoubleSpinBox>(12.5, "", " ℃"); }},
      {"date and time", [] {
         return std::make_unique<QDateTimeEdit>(QDateTime(QDate(2027, 1, 4), QTime(18, 30)));
       }},
  };
  return boxes;
}

// One test: Qt's own interfaces are looked at before the tool's factory is installed, which then
// stays for the program's life.
TEST(SpinBoxAccessible, ShowsWhatQtShows) {
  std::vector<Seen> qt;
  std::vector<std::unique_ptr<QAbstractSpinBox>> keep;  // an interface lives as long as its spin box
  for (const auto& [what, make] : Boxes()) {
    keep.push_back(make());
    qt.push_back(Look(*keep.back()));
    EXPECT_EQ(qt.back().role, QAccessible::SpinBox) << what;
  }
  InstallLineEditAccessibility();
  InstallSpinBoxAccessibility();
  for (std::size_t i = 0; i < Boxes().size(); ++i) {
    const auto& [what, make] = Boxes()[i];
    std::unique_ptr<QAbstractSpinBox> box = make();
    EXPECT_EQ(Look(*box), qt[i]) << what;
  }
}

// The word and the sentence where Qt 6.4's own answer never returns: at the end of "12" and at
// both ends of a Chinese prefix or suffix; also at the end of an editable list's text.
TEST(SpinBoxAccessible, AnswersTheWordAndSentenceAtTheEnds) {
  InstallLineEditAccessibility();
  InstallSpinBoxAccessibility();
  struct Case {
    const char *prefix, *suffix;
    int offset;
    QAccessible::TextBoundaryType type;
    const char* item;
    int start, end;
  };
  const std::vector<Case> cases{
      {"", "", 2, QAccessible::WordBoundary, "12", 0, 2},
      {"", "", 2, QAccessible::SentenceBoundary, "12", 0, 2},
      {"", " 秒", 4, QAccessible::WordBoundary, " 秒", 2, 4},  // a Han character is no word of its own to Qt
      {"", " 秒", 4, QAccessible::SentenceBoundary, "12 秒", 0, 4},
      {"第 ", "", 0, QAccessible::WordBoundary, "第 ", 0, 2},
      {"第 ", "", 0, QAccessible::SentenceBoundary, "第 12", 0, 4},
  };
  for (const Case& c : cases) {
    std::unique_ptr<QSpinBox> box = Number<QSpinBox>(12, c.prefix, c.suffix);
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(box.get())->textInterface();
    int start = -2, end = -2;
    const QString item = text->textAtOffset(c.offset, c.type, &start, &end);
    EXPECT_EQ(item.toStdString(), c.item) << box->text().toStdString() << " at " << c.offset;
    EXPECT_EQ(start, c.start) << box->text().toStdString() << " at " << c.offset;
    EXPECT_EQ(end, c.end) << box->text().toStdString() << " at " << c.offset;
  }
  QComboBox list;
  list.setEditable(true);
  list.addItem(QStringLiteral("9600"));
  QAccessibleInterface* field = QAccessible::queryAccessibleInterface(list.lineEdit());
  ASSERT_NE(field, nullptr);
  int start = -2, end = -2;
  EXPECT_EQ(field->textInterface()->textAtOffset(4, QAccessible::WordBoundary, &start, &end), QStringLiteral("9600"));
}

}  // namespace
}  // namespace tqm::test
