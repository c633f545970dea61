// Looks, checked as a person would on the rendered windows: the splash and the main window are
// written to <build>/looks/*.png, every caption is in the windows' one typeface and its characters exist in it
// (no missing-glyph boxes), no control's text is cut off by the control, and the main window
// keeps its fixed size.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRawFont>
#include <QStyle>
#include <QTest>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QStyleOptionFrame>
#include <QTableWidget>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "codec/frame.h"
#include "console/list_entries.h"
#include "gui/frm_live.h"
#include "gui/frm_main.h"
#include "gui/frm_profile.h"
#include "gui/monitor_view.h"
#include "gui/ui_font.h"
#include "startup/frm_splash.h"
#include "tests/gui/support/fake_line_window.h"
#include "tests/gui/support/started_splash.h"
#include "tests/support/fake_module.h"
#include "tests/support/fake_serial.h"
#include "tests/support/virtual_runtime.h"
#include "tests/support/virtual_wall_clock.h"
#include "texts/qt/languages.h"

namespace tqm {
namespace {

// A piece of text a control draws, the font it is drawn in and the room the control gives it.
struct Caption {
  QString where;  // object name and kind, for messages
  QString text;
  QFont font;
  QRect room;
};

QString Name(const QWidget* w, const char* kind) {
  return (w->objectName().isEmpty() ? QStringLiteral("(unnamed)") : w->objectName()) + " " + kind;
}

// What `text` in `font` needs: its advance across (lines included), and the height of its ink
// (a line's full height includes leading that draws nothing, and the styles centre the ink).
QSize TextSize(const QFont& font, const QString& text) {
  const QFontMetrics metrics(font);
  const QSize lines = metrics.size(Qt::TextShowMnemonic, text);
  if (text.contains(QLatin1Char('\n'))) return lines;
  return {lines.width(), metrics.tightBoundingRect(text).height()};
}

void AddButton(QAbstractButton* b, std::vector<Caption>& out) {
  if (auto* box = qobject_cast<QCheckBox*>(b)) {
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    const QRect room = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
    out.push_back({Name(box, "check box"), box->text(), box->font(), room});
  }
  auto* push = qobject_cast<QPushButton*>(b);
  if (push == nullptr) return;
  QStyleOptionButton option;
  option.initFrom(push);
  option.text = push->text();
  const QRect room = push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push);
  out.push_back({Name(push, "button"), push->text(), push->font(), room});
}

void AddLabel(QLabel* l, std::vector<Caption>& out) {
  if (l->text().isEmpty() || l->wordWrap()) return;
  out.push_back({Name(l, "label"), l->text(), l->font(), l->contentsRect()});
}

void AddGroupBox(QGroupBox* g, std::vector<Caption>& out) {
  if (g->title().isEmpty()) return;
  QStyleOptionGroupBox option;
  option.initFrom(g);
  option.text = g->title();
  option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
  option.textAlignment = g->alignment();
  const QRect room = g->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, g);
  // The label's room is sized from the title itself; what limits it is the box's own width.
  out.push_back({Name(g, "frame caption"), g->title(), g->font(), room.intersected(g->rect())});
}

void AddComboBox(QComboBox* c, std::vector<Caption>& out) {
  QStyleOptionComboBox option;
  option.initFrom(c);
  option.editable = c->isEditable();
  const QRect room = c->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, c);
  for (int i = 0; i < c->count(); ++i) {
    out.push_back({Name(c, "list entry"), c->itemText(i), c->font(), room});
  }
  if (c->isEditable()) out.push_back({Name(c, "list text"), c->currentText(), c->font(), room});
}

void AddLineEdit(QLineEdit* e, std::vector<Caption>& out) {
  if (e->text().isEmpty()) return;
  QStyleOptionFrame option;
  option.initFrom(e);
  option.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, e) : 0;
  const QRect room = e->style()->subElementRect(QStyle::SE_LineEditContents, &option, e);
  out.push_back({Name(e, "field"), e->text(), e->font(), room});
}

// Every caption the user can see in `window` (hidden controls are left out).
std::vector<Caption> VisibleCaptions(QWidget& window) {
  std::vector<Caption> captions;
  for (QWidget* w : window.findChildren<QWidget*>()) {
    if (!w->isVisibleTo(&window)) continue;
    if (auto* b = qobject_cast<QAbstractButton*>(w)) AddButton(b, captions);
    if (auto* l = qobject_cast<QLabel*>(w)) AddLabel(l, captions);
    if (auto* g = qobject_cast<QGroupBox*>(w)) AddGroupBox(g, captions);
    if (auto* c = qobject_cast<QComboBox*>(w)) AddComboBox(c, captions);
    if (auto* e = qobject_cast<QLineEdit*>(w)) AddLineEdit(e, captions);
  }
  return captions;
}

// The characters of `text` that the font actually chosen for `font` has no glyph for.
QString MissingGlyphs(const QFont& font, const QString& text) {
  const QRawFont used = QRawFont::fromFont(font);
  QString missing;
  for (const char32_t ch : text.toUcs4()) {
    if (ch == '&' || QChar::isSpace(ch)) continue;  // mnemonic marker and line breaks draw nothing
    if (!used.supportsCharacter(ch)) missing += QString::fromUcs4(&ch, 1);
  }
  return missing;
}

void ExpectEveryGlyphAndNoClipping(QWidget& window) {
  const std::vector<Caption> captions = VisibleCaptions(window);
  ASSERT_FALSE(captions.empty());
  for (const Caption& c : captions) {
    SCOPED_TRACE(c.where.toStdString() + " \"" + c.text.toStdString() + "\"");
    EXPECT_EQ(c.font.family().toStdString(), UiFontFamily().toStdString());  // for Chinese and Latin alike
    EXPECT_EQ(MissingGlyphs(c.font, c.text).toStdString(), "")
        << "in " << QRawFont::fromFont(c.font).familyName().toStdString();
    const QSize needed = TextSize(c.font, c.text);
    EXPECT_LE(needed.width(), c.room.width());
    EXPECT_LE(needed.height(), c.room.height());
  }
}

// Writes the window as it is drawn, for a person to look at.
void Render(QWidget& window, const QString& fileName) {
  const QDir looks(QStringLiteral(TQM_LOOKS_DIR));
  ASSERT_TRUE(looks.mkpath(QStringLiteral(".")));
  const QString path = looks.filePath(fileName);
  EXPECT_TRUE(window.grab().save(path, "PNG")) << path.toStdString();
}

// The check itself: it must see a glyph the font lacks and a caption wider than its label.
TEST(LooksCheckTest, SeesAMissingGlyphAndAClippedCaption) {
  QWidget window;
  auto* label = new QLabel(QStringLiteral("温度变送模块"), &window);
  label->setFont(UiFont(9));
  label->setGeometry(0, 0, 20, 40);
  const std::vector<Caption> captions = VisibleCaptions(window);
  ASSERT_EQ(captions.size(), 1u);
  EXPECT_GT(TextSize(captions[0].font, captions[0].text).width(), captions[0].room.width());
  EXPECT_EQ(MissingGlyphs(label->font(), captions[0].text), QString());
  EXPECT_EQ(MissingGlyphs(label->font(), QStringLiteral("温\U0001F321")), QStringLiteral("\U0001F321"));
}

TEST(LooksTest, Splash) {
  test::StartedSplash started;
  frmSplash& splash = *started.splash();
  Render(splash, QStringLiteral("splash.png"));
  EXPECT_EQ(splash.size(), QSize(801, 712));
  ExpectEveryGlyphAndNoClipping(splash);
  // The picture is the embedded one, at its full size.
  EXPECT_EQ(QPixmap(QStringLiteral(":/tqm4820/splash.png")).size(), QSize(800, 641));
}

class MainWindowLooksTest : public test::FakeLineWindow {
 protected:
  MainWindowLooksTest() {
    sio_.AddPort(1);
    sio_.AddPort(3);
  }
  // Renders the window as `fileName`; `fault` and `start` are its texts for a faulty sensor and
  // for the start button.
  void LiveWindowWithAFaultyChannel(const QString& fileName, const QString& fault, const QString& start);

  test::FakeModule module_;
  test::VirtualWallClock clock_{runtime_, 1798794000000};  // 2027-01-01T09:00:00+08:00
};

TEST_F(MainWindowLooksTest, MainWindow) {
  frmMain& window = Load();
  Render(window, QStringLiteral("main_window.png"));
  EXPECT_EQ(window.Content()->size(), QSize(656, 686));
  EXPECT_EQ(window.size(), QSize(656, 686 + window.MenuBar()->height()));
  EXPECT_EQ(window.minimumSize(), window.maximumSize());
  EXPECT_FALSE(window.windowIcon().isNull());
  ExpectEveryGlyphAndNoClipping(window);
}

#ifdef TQM_ENGLISH_CHECKS
// The same window in English: every caption still fits at the fixed size.
TEST_F(MainWindowLooksTest, MainWindowInEnglish) {
  const test::InEnglish english;
  frmMain& window = Load();
  Render(window, QStringLiteral("main_window_en.png"));
  EXPECT_EQ(window.Content()->size(), QSize(656, 686));
  ExpectEveryGlyphAndNoClipping(window);
}
#endif

// The live readout after two minutes at 1 s: CH3's sensor faulty from the start, CH5's for a
// while in the middle, and a stretch where the module did not answer.
TEST_F(MainWindowLooksTest, LiveWindowWithAFaultyChannel) {
  LiveWindowWithAFaultyChannel(QStringLiteral("live_window.png"), QStringLiteral("错误"), QStringLiteral("开始"));
}

#ifdef TQM_ENGLISH_CHECKS
TEST_F(MainWindowLooksTest, LiveWindowWithAFaultyChannelInEnglish) {
  const test::InEnglish english;
  LiveWindowWithAFaultyChannel(QStringLiteral("live_window_en.png"), QStringLiteral("Fault"), QStringLiteral("Start"));
}
#endif

void MainWindowLooksTest::LiveWindowWithAFaultyChannel(const QString& fileName, const QString& fault,
                                                       const QString& start) {
  module_.AttachTo(*sio_.Find(1));
  frmMain& window = Load();
  window.SetLiveClock(clock_);
  window.SetListIndex(Control::ComboPort, 0);
  window.SetListIndex(Control::Combt, kRatePosition9600);
  window.SetText(Control::Slaveaddr, "1");
  window.Core().OpenClicked();
  window.ShowLiveWindow();
  frmLive& live = *window.LiveWindow();
  live.resize(900, 620);
  for (int second = 0; second < 120; ++second) {
    const double t = second / 20.0;
    for (std::uint16_t c = 0; c < 6; ++c) {
      module_.regs[static_cast<std::uint16_t>(0x28 + c)] =
          static_cast<std::uint16_t>(static_cast<std::int16_t>(200 + 30 * c + 15 * std::sin(t + c)));
    }
    module_.regs[0x2A] = 0xF800;
    if (second >= 50 && second < 70) module_.regs[0x2C] = 0xF800;
    module_.answers = [second](int, const Bytes&) { return second < 85 || second >= 95; };
    if (second == 0) {
      ASSERT_TRUE(live.Readout().Start("1"));
    }
    runtime_.AdvanceBy(1000);
  }
  live.Readout().Stop();
  QCoreApplication::processEvents();  // the layout follows the texts set meanwhile
  Render(live, fileName);
  ExpectEveryGlyphAndNoClipping(live);
  EXPECT_FALSE(live.Chart()->DrawnFaultMarks(2).isEmpty());
  EXPECT_EQ(live.Table()->item(2, 0)->text(), fault);
  EXPECT_EQ(live.findChild<QPushButton*>(QStringLiteral("liveStart"))->text(), start);
}

TEST_F(MainWindowLooksTest, ProfileWindow) {
  frmProfile& profile = Load().ShowProfileWindow();
  ExpectEveryGlyphAndNoClipping(profile);
}

#ifdef TQM_ENGLISH_CHECKS
TEST_F(MainWindowLooksTest, ProfileWindowInEnglish) {
  const test::InEnglish english;
  frmProfile& profile = Load().ShowProfileWindow();
  Render(profile, QStringLiteral("profile_window_en.png"));
  ExpectEveryGlyphAndNoClipping(profile);
  EXPECT_EQ(profile.windowTitle(), QStringLiteral("Module settings"));
}
#endif

// A long monitor with a frame too long for one row and a selection across rows, drawn.
TEST_F(MainWindowLooksTest, MonitorWithManyLinesAWrappedFrameAndASelection) {
  frmMain& window = Load();
  for (int i = 0; i < 1000; ++i) {
    window.Core().AppendMonitor("发送: \r\n" + GetHEXString(AppendCheck({0x01, 0x03, 0x00, 0x28, 0x00, 0x06})));
  }
  Bytes garbage;
  for (int i = 0; i < 60; ++i) garbage.push_back(static_cast<std::uint8_t>(0xA0 + i));
  window.Core().AppendMonitor("接收: \r\n" + GetHEXString(garbage));
  auto* monitor = Find<MonitorView>("txtMonitor");
  ASSERT_NE(monitor, nullptr);
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  monitor->setFocus();  // the caret shows where the selection ends
  for (int i = 0; i < 4; ++i) QTest::keyClick(monitor, Qt::Key_Up, Qt::ShiftModifier);
  QApplication::processEvents();
  Render(window, QStringLiteral("main_window_monitor.png"));
  EXPECT_EQ(monitor->LineCount(), 2 + 2 * 1000 + 2 + 1);
  EXPECT_TRUE(monitor->ShownText().endsWith(monitor->SelectedText()));
  EXPECT_TRUE(monitor->SelectedText().contains(QStringLiteral("\n")));  // reaches back past the frame
}

}  // namespace
}  // namespace tqm
