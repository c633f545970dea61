// A window's controls as a test reaches them: by object name, the way a user would use them (a
// click, a choice, typed text), and what they show. A control that is not there is a failure
// reported where it is looked for; the step that wanted it is then left out.
#pragma once

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QWidget>

#include "texts/qt/languages.h"

namespace tqm::test {

// The control `name` inside `root`.
template <typename W = QWidget>
W* FindIn(const QWidget& root, const char* name) {
  W* found = root.findChild<W*>(QString::fromUtf8(name));
  EXPECT_NE(found, nullptr) << name;
  return found;
}

// The control helpers of a fixture whose window is ControlsRoot().
class WindowControls {
 public:
  virtual ~WindowControls() = default;

  template <typename W = QWidget>
  W* Find(const char* name) const {
    return FindIn<W>(*ControlsRoot(), name);
  }
  QComboBox* List(const char* name) const { return Find<QComboBox>(name); }
  QLineEdit* Edit(const char* name) const { return Find<QLineEdit>(name); }
  void Click(const char* button) const {
    if (auto* b = Find<QPushButton>(button)) QTest::mouseClick(b, Qt::LeftButton);
  }
  void Choose(const char* list, int position) const {
    if (auto* l = List(list)) l->setCurrentIndex(position);
  }
  void Type(const char* field, const char* utf8) const {
    if (auto* f = Edit(field)) f->setText(QString::fromUtf8(utf8));
  }
  // What the window shows in a text field, or else in a list.
  QString Shown(const char* name) const {
    if (auto* field = ControlsRoot()->findChild<QLineEdit*>(QString::fromUtf8(name))) return field->text();
    auto* list = List(name);
    return list != nullptr ? list->currentText() : QString();
  }

 protected:
  virtual QWidget* ControlsRoot() const = 0;
};

// The English catalogue while it lives; Chinese again afterwards.
struct InEnglish {
  InEnglish() { ApplyLanguage(Language::English); }
  ~InEnglish() { ApplyLanguage(Language::Chinese); }
  InEnglish(const InEnglish&) = delete;
  InEnglish& operator=(const InEnglish&) = delete;
};

}  // namespace tqm::test
