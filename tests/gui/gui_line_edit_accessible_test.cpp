// Text fields on the accessibility bus: the tool's interface shows a screen reader what Qt's own
// line edit interface shows (role, name, states, value, text and editable text), and keeps the
// field's action while it is greyed, where Qt's own lists none (its AT-SPI bridge then answers a
// question about action 0 with "No such object path"). Spin boxes and combo boxes keep Qt's own:
// theirs keep an action while greyed.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleTextInterface>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <functional>
#include <ostream>
#include <memory>
#include <vector>

#include "gui/line_edit_accessible.h"
#include "tests/gui/support/accessible_text_seen.h"

namespace tqm::test {
namespace {

struct Seen {
  QAccessible::Role role;
  QString name, description, value;
  bool disabled, focusable, editable, readOnly, password, selectable;
  QStringList actions;
  TextSeen text;
  bool editableText;
  bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& s, std::ostream* out) {
  *out << s.role << " " << s.name.toStdString() << "|" << s.description.toStdString() << "|" << s.value.toStdString()
       << " states " << s.disabled << s.focusable << s.editable << s.readOnly << s.password << s.selectable
       << " actions " << s.actions.join(',').toStdString() << " ";
  PrintTo(s.text, out);
  *out << " editable " << s.editableText;
}

Seen Look(QWidget& control) {
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&control);
  const QAccessible::State s = a->state();
  Seen seen{a->role(), a->text(QAccessible::Name), a->text(QAccessible::Description), a->text(QAccessible::Value),
            bool(s.disabled), bool(s.focusable), bool(s.editable), bool(s.readOnly), bool(s.passwordEdit),
            bool(s.selectableText), a->actionInterface()->actionNames(), LookAtText(a->textInterface()),
            a->editableTextInterface() != nullptr};
  return seen;
}

using Make = std::function<std::unique_ptr<QWidget>()>;

std::unique_ptr<QLineEdit> Field(const char* text) { return std::make_unique<QLineEdit>(QString::fromUtf8(text)); }

const std::vector<std::pair<const char*, Make>>& Fields() {
  static const std::vector<std::pair<const char*, Make>> fields{
      {"station field", [] { return Field("1"); }},
      {"named, centred, cursor inside a word",
       [] {
         auto f = Field("1-5,8 站");
         f->setAccessibleName(QStringLiteral("批量站地址"));
         f->setAlignment(Qt::AlignCenter);
         f->setCursorPosition(2);
         return f;
       }},
      {"placeholder", [] {
         auto f = Field("");
         f->setPlaceholderText(QStringLiteral("如 1-5,8"));
         return f;
       }},
      {"selection and margins",
       [] {
         auto f = Field("4101 temperature");
         f->setTextMargins(6, 3, 6, 3);
         f->setSelection(5, 4);
         return f;
       }},
      {"read-only", [] {
         auto f = Field("31.2");
         f->setReadOnly(true);
         return f;
       }},
      {"password", [] {
         auto f = Field("secret");
         f->setEchoMode(QLineEdit::Password);
         return f;
       }},
      {"no echo", [] {
         auto f = Field("secret");
         f->setEchoMode(QLineEdit::NoEcho);
         return f;
       }},
      {"no focus", [] {
         auto f = Field("9600");
         f->setFocusPolicy(Qt::NoFocus);
         return f;
       }},
  };
  return fields;
}

// One test: Qt's own interfaces are looked at before the tool's factory is installed, which then
// stays for the program's life.
TEST(LineEditAccessible, ShowsWhatQtShowsAndKeepsTheActionWhileGreyed) {
  std::vector<Seen> qtEnabled, qtGreyed;
  std::vector<std::unique_ptr<QWidget>> keep;  // a field's interface lives as long as the field
  for (const auto& [what, make] : Fields()) {
    keep.push_back(make());
    qtEnabled.push_back(Look(*keep.back()));
    keep.back()->setEnabled(false);
    qtGreyed.push_back(Look(*keep.back()));
    EXPECT_TRUE(qtGreyed.back().actions.isEmpty()) << what << ": Qt's own interface keeps its action now";
  }
  InstallLineEditAccessibility();
  for (std::size_t i = 0; i < Fields().size(); ++i) {
    const auto& [what, make] = Fields()[i];
    std::unique_ptr<QWidget> field = make();
    const Seen enabled = Look(*field);
    EXPECT_EQ(enabled, qtEnabled[i]) << what;
    field->setEnabled(false);
    Seen greyed = Look(*field);
    EXPECT_EQ(greyed.actions, enabled.actions) << what;
    greyed.actions = qtGreyed[i].actions;
    EXPECT_EQ(greyed, qtGreyed[i]) << what;  // the rest as Qt shows it, the greyed state among it
  }
}

// A label's buddy is named by the label, and the value set through the interface goes through the
// field's validator, as in Qt's; a greyed field's action does nothing.
TEST(LineEditAccessible, TakesItsNameFromItsLabelAndItsValueThroughItsValidator) {
  InstallLineEditAccessibility();
  QWidget window;
  auto* label = new QLabel(QStringLiteral("站地址"), &window);
  auto* field = new QLineEdit(QStringLiteral("1"), &window);
  label->setBuddy(field);
  field->setValidator(new QIntValidator(1, 254, field));
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(field);
  EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("站地址"));
  a->setText(QAccessible::Value, QStringLiteral("300"));
  EXPECT_EQ(field->text(), QStringLiteral("1"));
  a->setText(QAccessible::Value, QStringLiteral("12"));
  EXPECT_EQ(field->text(), QStringLiteral("12"));
  a->editableTextInterface()->insertText(2, QStringLiteral("3"));
  EXPECT_EQ(field->text(), QStringLiteral("123"));
  field->setEnabled(false);
  a->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
  EXPECT_FALSE(field->hasFocus());
}

// The bridge offers a control with a value interface "increase" and "decrease" beside its own
// actions, so greyed spin boxes keep actions; a combo box lists its own whether greyed or not.
TEST(LineEditAccessible, GreyedSpinBoxesAndComboBoxesKeepActionsWithQtsOwnInterface) {
  InstallLineEditAccessibility();
  QSpinBox spin;
  QDoubleSpinBox doubleSpin;
  QComboBox list;
  QComboBox editableList;
  editableList.setEditable(true);
  for (QWidget* control : std::initializer_list<QWidget*>{&spin, &doubleSpin, &list, &editableList}) {
    control->setEnabled(false);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(control);
    const bool actions = !a->actionInterface()->actionNames().isEmpty() || a->valueInterface() != nullptr;
    EXPECT_TRUE(actions) << control->metaObject()->className();
  }
}

// The word and the sentence at an offset, also where Qt 6.4's own answer never returns (at the
// text's end, where the caret is after typing, and at the start of Chinese text); elsewhere as Qt's.
TEST(LineEditAccessible, AnswersTheWordAndSentenceAtEveryOffsetIncludingTheEnds) {
  InstallLineEditAccessibility();
  struct Case {
    const char* text;
    int offset;
    QAccessible::TextBoundaryType type;
    const char* item;
    int start, end;
  };
  const std::vector<Case> cases{
      {"abc", 3, QAccessible::WordBoundary, "abc", 0, 3},
      {"abc", 3, QAccessible::SentenceBoundary, "abc", 0, 3},
      {"12.5", 4, QAccessible::WordBoundary, "12.5", 0, 4},
      {"中文测试", 0, QAccessible::WordBoundary, "中文测试", 0, 4},
      {"中文测试", 4, QAccessible::SentenceBoundary, "中文测试", 0, 4},
      {"abc def", 7, QAccessible::WordBoundary, "def", 4, 7},
      {"abc def", 5, QAccessible::WordBoundary, "def", 4, 7},  // as Qt's
      {"abc def", 3, QAccessible::WordBoundary, " ", 3, 4},    // as Qt's
      {"abc def", 8, QAccessible::WordBoundary, "", -1, -1},   // past the end
  };
  for (const Case& c : cases) {
    QLineEdit field(QString::fromUtf8(c.text));
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(&field)->textInterface();
    ASSERT_NE(text, nullptr);
    int start = -2, end = -2;
    const QString item = text->textAtOffset(c.offset, c.type, &start, &end);
    EXPECT_EQ(item.toStdString(), c.item) << c.text << " at " << c.offset;
    EXPECT_EQ(start, c.start) << c.text << " at " << c.offset;
    EXPECT_EQ(end, c.end) << c.text << " at " << c.offset;
  }
}

}  // namespace
}  // namespace tqm::test
