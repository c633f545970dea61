#include "gui/qt_message_box.h"

#include <QMessageBox>
#include <string>

#include "console/brand.h"
#include "gui/work_area.h"

namespace tqm {

void QtMessageBox::Show(const std::string& text, MessageIcon icon, const std::string& title) {
  const QString caption =
      QString::fromStdString(title.empty() ? std::string(brand::kAppTitle) : title);
  QMessageBox box(icon == MessageIcon::Information ? QMessageBox::Information : QMessageBox::NoIcon,
                  caption, QString::fromStdString(text), QMessageBox::Ok, parent_);
  // The texts carry file contents, the module's words and the system's: never markup.
  box.setTextFormat(Qt::PlainText);
  KeepInWorkArea(&box, Placement::Keep);
  box.exec();
}

}  // namespace tqm
