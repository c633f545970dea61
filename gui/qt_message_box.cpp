#include "gui/qt_message_box.h"

#include <QApplication>
#include <QMessageBox>

namespace tqm {

void QtMessageBox::Show(const std::string& text, MessageIcon icon, const std::string& title) {
  const QString caption =
      title.empty() ? QApplication::applicationName() : QString::fromStdString(title);
  QMessageBox box(icon == MessageIcon::Information ? QMessageBox::Information : QMessageBox::NoIcon,
                  caption, QString::fromStdString(text), QMessageBox::Ok, parent_);
  box.exec();
}

}  // namespace tqm
