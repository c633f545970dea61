#include "gui/ui_font.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>

namespace tqm {

const QStringList& UiFontPreference() {
  // SimSun first, the window's own font; then the Chinese Windows UI font; then what Debian's CJK
  // packages install. Each also under its Chinese name: a Chinese system (and wine under a zh_CN
  // locale) may list a family by that name alone.
  static const QStringList kPreferred{
      QStringLiteral("SimSun"),          QStringLiteral("宋体"),
      QStringLiteral("Microsoft YaHei UI"), QStringLiteral("Microsoft YaHei"),
      QStringLiteral("微软雅黑"),         QStringLiteral("WenQuanYi Micro Hei"),
      QStringLiteral("文泉驿微米黑"),     QStringLiteral("Noto Sans CJK SC")};
  return kPreferred;
}

QString ChooseUiFontFamily(const QStringList& installed) {
  for (const QString& family : UiFontPreference()) {
    for (const QString& present : installed) {
      if (present.compare(family, Qt::CaseInsensitive) == 0) return present;
    }
  }
  return {};
}

QString UiFontFamily() {
  static const QString chosen = [] {
    const QString family = ChooseUiFontFamily(QFontDatabase::families());
    return family.isEmpty() ? QFont().family() : family;  // the captions may then show boxes
  }();
  return chosen;
}

QFont UiFont(double pointSize, bool bold) {
  QFont font(UiFontFamily());
  font.setPointSizeF(pointSize);
  font.setBold(bold);
  return font;
}

void UseUiFontEverywhere() {
  QFont font = QApplication::font();
  font.setFamilies({UiFontFamily()});
  QApplication::setFont(font);  // without a class name: the fonts per kind of widget are dropped
}

bool FontHasEveryCharacter(const QFont& font, const QString& text) {
  const QFontMetrics metrics(font);
  for (const char32_t c : text.toUcs4()) {
    if (!metrics.inFontUcs4(c)) return false;
  }
  return true;
}

}  // namespace tqm
