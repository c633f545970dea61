#include "gui/qt_message_box.h"

#include <QApplication>
#include <QMessageBox>

namespace tqm {

void QtMessageBox::Show(const std::string& text, MessageIcon icon, const std::string& title) {
  const QString caption =
      title.empty() ? QApplication::applicationName() : QString::fromStdString(title);
  QMessageBox box(icon == MessageIcon::Information ? QMessageBox::Information : QMessageBox::NoIcon,
                  caption, QString::fromStdString(text), QMessageBox::Ok, parent_);
  // The texts carry file contents, the module's words and the system's: never markup.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace tqm
