// The console's message boxes as Qt dialogs: the box is inspected and closed from inside its own
// modal loop, as a user would close it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include "gui/qt_message_box.h"

namespace tqm {
namespace {

struct SeenBox {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int buttons = 0;
  QString buttonText;
  Qt::TextFormat format = Qt::AutoText;
  QString shownText;  // what the box's label draws: markup stays characters
};

// Shows the box and returns what was on screen; the box is closed with its OK button.
SeenBox ShowAndClose(const std::string& text, MessageIcon icon, const std::string& title) {
  SeenBox seen;
  QTimer::singleShot(0, [&seen] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    QString label;
    for (const QLabel* l : box->findChildren<QLabel*>()) {
      if (l->text() == box->text()) label = l->textFormat() == Qt::PlainText ? l->text() : QString();
    }
    seen = {box->windowTitle(), box->text(), box->icon(), static_cast<int>(box->buttons().size()),
            box->buttons().front()->text(), box->textFormat(), label};
    box->button(QMessageBox::Ok)->click();
  });
  QtMessageBox().Show(text, icon, title);
  return seen;
}

TEST(QtMessageBox, ShowsTextTitleIconAndOneOkButton) {
  const SeenBox warning = ShowAndClose("未发现串口!", MessageIcon::Information, "警告");
  EXPECT_EQ(warning.title, QString::fromUtf8("警告"));
  EXPECT_EQ(warning.text, QString::fromUtf8("未发现串口!"));
  EXPECT_EQ(warning.icon, QMessageBox::Information);
  EXPECT_EQ(warning.buttons, 1);
}

TEST(QtMessageBox, WithoutATitleShowsTheApplicationsNameAndNoIcon) {
  QApplication::setApplicationName("tqm4820");
  const SeenBox plain = ShowAndClose("请先选择通道\r\n", MessageIcon::None, "");
  EXPECT_EQ(plain.title, "tqm4820");
  EXPECT_EQ(plain.icon, QMessageBox::NoIcon);
  EXPECT_EQ(plain.buttons, 1);
}

// Texts from files, the module or the system are shown as they are: a model name "<h1>…" or a
// link in a profile file is no markup.
TEST(QtMessageBox, ShowsOutsideTextAsPlainText) {
  const std::string text = "model 的值 \"<h1>K</h1><a href='x'>y</a>\" 不是已知型号";
  const SeenBox box = ShowAndClose(text, MessageIcon::Information, "模块参数");
  EXPECT_EQ(box.format, Qt::PlainText);
  EXPECT_EQ(box.shownText, QString::fromStdString(text));
}

}  // namespace
}  // namespace tqm
