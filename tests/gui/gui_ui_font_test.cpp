// The windows' typeface: which installed family is chosen (a Chinese Windows lists its fonts by
// their Chinese names too), and the chart's texts drawn in a font that has every character.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QTableWidget>
#include <QValueAxis>

#include "chart/live_chart.h"
#include "gui/frm_live.h"
#include "gui/ui_font.h"

namespace tqm {
namespace {

TEST(UiFont, ChoosesThePreferredInstalledFamilySpeltAsInstalled) {
  const struct {
    const char* system;
    QStringList installed;
    QString chosen;
  } cases[] = {
      {"Chinese Windows, English names", {"Arial", "Microsoft YaHei UI", "SimSun", "Tahoma"}, "SimSun"},
      {"Chinese Windows, Chinese names", {"Arial", "微软雅黑", "宋体"}, "宋体"},
      {"Windows without SimSun", {"Segoe UI", "Microsoft YaHei", "Microsoft YaHei UI"}, "Microsoft YaHei UI"},
      {"only the Chinese name of YaHei", {"Segoe UI", "微软雅黑"}, "微软雅黑"},
      {"wine under zh_CN", {"Tahoma", "文泉驿微米黑"}, "文泉驿微米黑"},
      {"Debian", {"DejaVu Sans", "WenQuanYi Micro Hei"}, "WenQuanYi Micro Hei"},
      {"Debian with Noto", {"DejaVu Sans", "Noto Sans CJK SC"}, "Noto Sans CJK SC"},
      {"other spelling", {"simsun"}, "simsun"},
      {"no CJK font", {"DejaVu Sans", "Tahoma"}, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChooseUiFontFamily(c.installed), c.chosen) << c.system;
  }
}

TEST(UiFont, TheChartsUnitAndMarksAreDrawnInTheWindowsFontWhichHasEveryCharacter) {
  LiveChart chart{LiveChartLooks()};
  const QValueAxis* axis = chart.ValueAxis();
  EXPECT_EQ(axis->titleText(), QStringLiteral("温度 (°C)"));
  EXPECT_EQ(axis->titleFont().family(), UiFontFamily());
  EXPECT_EQ(axis->labelsFont().family(), UiFontFamily());
  EXPECT_TRUE(FontHasEveryCharacter(axis->titleFont(), axis->titleText()));
  EXPECT_TRUE(FontHasEveryCharacter(UiFont(9), QStringLiteral("错误")));
  EXPECT_FALSE(FontHasEveryCharacter(UiFont(9), QString::fromUcs4(U"\U000E0001")));
}

// The family applies to every kind of widget, also those for which the platform has a font of
// its own (message boxes, menus, table headings: a serif face under wine).
TEST(UiFont, AppliesToEveryKindOfWidget) {
  QApplication::setFont(QFont(QStringLiteral("DejaVu Serif")), "QMessageBox");
  QApplication::setFont(QFont(QStringLiteral("DejaVu Serif")), "QHeaderView");
  UseUiFontEverywhere();
  for (const char* kind : {"QMessageBox", "QHeaderView", "QMenu", "QLabel", "QTableWidget"}) {
    EXPECT_EQ(QApplication::font(kind).family(), UiFontFamily()) << kind;
  }
  QMessageBox box(QMessageBox::Information, QStringLiteral("TQM4820"), QStringLiteral("无法保存文件"));
  EXPECT_EQ(box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->font().family(), UiFontFamily());
  QTableWidget table(1, 1);
  EXPECT_EQ(table.horizontalHeader()->font().family(), UiFontFamily());
}

}  // namespace
}  // namespace tqm
