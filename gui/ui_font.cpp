#include "gui/ui_font.h"

#include <QFontDatabase>
#include <QStringList>

namespace tqm {

QString UiFontFamily() {
  // In order of preference; the last two come with Debian's CJK font packages.
  static const QStringList kPreferred{"SimSun", "宋体", "WenQuanYi Micro Hei", "Noto Sans CJK SC"};
  static const QString chosen = [] {
    const QStringList installed = QFontDatabase::families();
    for (const QString& family : kPreferred) {
      if (installed.contains(family, Qt::CaseInsensitive)) return family;
    }
    return QFont().family();  // whatever the system has; the captions may then show boxes
  }();
  return chosen;
}

QFont UiFont(double pointSize, bool bold) {
  QFont font(UiFontFamily());
  font.setPointSizeF(pointSize);
  font.setBold(bold);
  return font;
}

}  // namespace tqm
