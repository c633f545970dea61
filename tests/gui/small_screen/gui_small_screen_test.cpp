// Every window on a small screen: a laptop's 1366 x 768 at 150 % (910 x 485 logical pixels above
// the taskbar) and at 125 %, and a 1280 x 1024 screen at 150 % (853 x 650). Each runs on an
// offscreen screen of that work area at its device pixel ratio (QT_QPA_PLATFORM=offscreen:
// configfile=..., tests/gui/CMakeLists.txt), in both languages. Each window opens within the work
// area with its frame (the title bar a window manager would add: the offscreen platform has none,
// so the frame the windows allow for is counted), and every control in it is in view or can be
// scrolled into view. The main window keeps its fixed content and arrangement and scrolls.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QHeaderView>
#include <functional>
#include <memory>

#include "gui/frm_live.h"
#include "gui/frm_main.h"
#include "gui/frm_net_ports.h"
#include "gui/frm_profile.h"
#include "gui/frm_records.h"
#include "gui/frm_survey.h"
#include "gui/qt_message_box.h"
#include "gui/ui_font.h"
#include "gui/work_area.h"
#include "startup/frm_splash.h"
#include "texts/qt/languages.h"
#include "tests/gui/support/fake_line_window.h"
#include "tests/gui/support/started_splash.h"
#include "tests/support/bus_rig.h"

namespace tqm::test {
namespace {

bool IsControl(const QWidget* w) {
  return qobject_cast<const QAbstractButton*>(w) != nullptr || qobject_cast<const QLineEdit*>(w) != nullptr ||
         qobject_cast<const QComboBox*>(w) != nullptr || qobject_cast<const QAbstractItemView*>(w) != nullptr ||
         qobject_cast<const QPlainTextEdit*>(w) != nullptr || qobject_cast<const QProgressBar*>(w) != nullptr ||
         (qobject_cast<const QLabel*>(w) != nullptr && !static_cast<const QLabel*>(w)->text().isEmpty());
}

// The window's own scroll area around its content (ScrollingContent, or the main window's).
QScrollArea* ContentScrollOf(const QWidget* control) {
  for (QWidget* up = control->parentWidget(); up != nullptr; up = up->parentWidget()) {
    if (auto* scroll = qobject_cast<QScrollArea*>(up); scroll != nullptr && scroll->objectName() == "contentScroll") {
      return scroll;
    }
  }
  return nullptr;
}

bool InsideItemView(const QWidget* control) {
  for (QWidget* up = control->parentWidget(); up != nullptr; up = up->parentWidget()) {
    if (qobject_cast<QAbstractItemView*>(up) != nullptr) return true;
  }
  return false;
}

// The window framed as a window manager would frame it, at its place, lies inside the work area.
void ExpectFramedInWorkArea(const QWidget& window) {
  const QRect workArea = WorkArea(window);
  const QRect framed(window.frameGeometry().topLeft(), window.size().grownBy(FrameMargins(window)));
  EXPECT_TRUE(workArea.contains(framed)) << window.objectName().toStdString() << ": " << framed.x() << ","
                                         << framed.y() << " " << framed.width() << "x" << framed.height()
                                         << " in " << workArea.width() << "x" << workArea.height();
}

// Every visible control is whole in the window, directly or once its window's content has been
// scrolled to it; returns how many were looked at.
int ExpectEveryControlReachable(QWidget& window) {
  int checked = 0;
  for (QWidget* control : window.findChildren<QWidget*>()) {
    if (!control->isVisibleTo(&window) || !IsControl(control)) continue;
    if (InsideItemView(control)) continue;  // a table's cells and headers scroll with the table
    const std::string name = window.objectName().toStdString() + "/" + control->objectName().toStdString() + " " +
                             control->metaObject()->className();
    // A table without scroll bars shows every row and column (the live window's CH1 to CH6).
    if (auto* view = qobject_cast<QAbstractItemView*>(control)) {
      if (view->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) {
        EXPECT_EQ(view->verticalScrollBar()->maximum(), 0) << name;
      }
      if (view->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) {
        EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0) << name;
      }
    }
    if (QScrollArea* scroll = ContentScrollOf(control)) {
      // The whole control (ensureWidgetVisible would bring a field's cursor into view, not the field).
      const QRect inContent(control->mapTo(scroll->widget(), QPoint(0, 0)), control->size());
      scroll->ensureVisible(inContent.center().x(), inContent.center().y(), inContent.width() / 2 + 1,
                            inContent.height() / 2 + 1);
      const QRect shown(control->mapTo(scroll->viewport(), QPoint(0, 0)), control->size());
      EXPECT_TRUE(scroll->viewport()->rect().contains(shown))
          << name << " at " << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height() << " in "
          << scroll->viewport()->width() << "x" << scroll->viewport()->height();
      EXPECT_TRUE(window.rect().contains(QRect(scroll->viewport()->mapTo(&window, QPoint(0, 0)),
                                               scroll->viewport()->size())))
          << name;
    } else {
      EXPECT_TRUE(window.rect().contains(QRect(control->mapTo(&window, QPoint(0, 0)), control->size()))) << name;
    }
    ++checked;
  }
  return checked;
}

// What the window shows, for a look: <build>/looks/small-screen/910x485@1.5/Chinese-frmLive.png.
void SaveLook(QWidget& window) {
  const QScreen* screen = window.screen();
  const QString folder = QStringLiteral(TQM_LOOKS_DIR "/small-screen/%1x%2@%3")
                             .arg(screen->size().width()).arg(screen->size().height()).arg(screen->devicePixelRatio());
  QDir().mkpath(folder);
  const QString language = CurrentLanguage() == Language::Chinese ? QStringLiteral("Chinese") : QStringLiteral("English");
  const QString name = window.objectName().isEmpty() ? QString::fromLatin1(window.metaObject()->className()) : window.objectName();
  EXPECT_TRUE(window.grab().save(folder + "/" + language + "-" + name + ".png", "PNG"));
}

void ExpectFits(QWidget& window, int controls) {
  SCOPED_TRACE(window.objectName().toStdString());
  QCoreApplication::processEvents();  // deferred fitting, the layouts
  EXPECT_TRUE(window.isVisible());
  ExpectFramedInWorkArea(window);
  EXPECT_GE(ExpectEveryControlReachable(window), controls);
  SaveLook(window);
}

// Runs `open` (which shows a modal box) and checks the box as it shows, then closes it.
void ExpectModalFits(const std::function<void()>& open, int controls) {
  bool seen = false;
  QTimer::singleShot(0, [&] {
    QTimer::singleShot(0, [&] {  // after the box's own fitting
      QWidget* box = QApplication::activeModalWidget();
      ASSERT_NE(box, nullptr);
      seen = true;
      ExpectFits(*box, controls);
      qobject_cast<QDialog*>(box)->done(0);
    });
  });
  open();
  QCoreApplication::processEvents();
  EXPECT_TRUE(seen);
}

QString LongText() {
  QString text = QString::fromUtf8("无法保存文件: ");
  for (int i = 0; i < 12; ++i) text += QStringLiteral("/media/usb/a-rather-long-folder-name-%1").arg(i);
  return text + QString::fromUtf8("\n磁盘已满 (No space left on device)\n窗口中的参数未受影响, 请换一个位置保存。");
}

class SmallScreen : public FakeLineWindow, public ::testing::WithParamInterface<Language> {
 protected:
  SmallScreen() {
    UseUiFontEverywhere();  // as the tool does at its start: table headings and boxes in it too
    ApplyLanguage(GetParam());
    sio_.AddPort(1);
    Load();
    QCoreApplication::processEvents();  // the layout follows the size the window took
  }
  ~SmallScreen() override { ApplyLanguage(Language::Chinese); }
};

TEST_P(SmallScreen, TheMainWindowFitsTheWorkAreaAndItsContentScrolls) {
  const QRect workArea = window_->screen()->availableGeometry();
  ASSERT_LT(workArea.height(), window_->FullSize().height()) << "the screen is not small";
  ExpectFits(*window_, 50);
  EXPECT_EQ(window_->minimumSize(), window_->maximumSize());  // still a fixed size
  EXPECT_EQ(window_->Content()->size(), QSize(656, 686));      // and arrangement
  QScrollArea* scroll = window_->ContentScroll();
  EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
  EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());    // widened by the bar instead
  EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0) << "not even a pixel to scroll across";
  EXPECT_GE(scroll->viewport()->width(), 656);
}

TEST_P(SmallScreen, TheProfileWindowFits) { ExpectFits(window_->ShowProfileWindow(), 12); }

TEST_P(SmallScreen, TheSurveyWindowFits) {
  frmSurvey& survey = window_->ShowSurveyWindow();
  ExpectFits(survey, 12);
  ExpectFits(survey.AssignClicked(), 4);
}

// Where the screen is as wide as a laptop's at 150 % (910 logical pixels), the window opens wide
// enough for every column of a surveyed station, the longest state and input type among them, in
// either language (a 1280 x 1024 screen at 150 % is narrower than the English table: it scrolls).
TEST_P(SmallScreen, TheSurveyWindowShowsEveryColumnOfTheStationsFound) {
  sim::Bus bus;
  bus.Add(ModuleAt(5, 0x1005), sim::ResponderOptions{});
  bus.Add(ModuleAt(9, 0x1009), sim::ResponderOptions{});
  bus.Add(ModuleAt(9, 0x2009), sim::ResponderOptions{});  // two at one station: the longest state
  sio_.Find(1)->responder = BusResponder(bus, runtime_, nullptr);
  Choose("Combt", kRatePosition9600);
  Click("cmdOpenPort");
  frmSurvey& survey = window_->ShowSurveyWindow();
  FindIn<QLineEdit>(survey, "txtStations")->setText(QStringLiteral("1-10"));
  FindIn<QPushButton>(survey, "cmdStart")->click();
  ASSERT_TRUE(runtime_.RunUntil([&] { return !survey.Survey().Running(); }, 60000));
  QCoreApplication::processEvents();  // the columns follow their contents
  auto* table = FindIn<QTableWidget>(survey, "tblStations");
  ASSERT_EQ(table->rowCount(), 2);
  ExpectFramedInWorkArea(survey);
  if (WorkArea(survey).width() < 910) GTEST_SKIP() << "narrower than a laptop's screen at 150 %";
  EXPECT_LE(table->horizontalHeader()->length(), table->viewport()->width());
  EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0);
  SaveLook(survey);
}

TEST_P(SmallScreen, TheLiveWindowFits) {
  window_->ShowLiveWindow();
  ExpectFits(*window_->LiveWindow(), 14);
}

TEST_P(SmallScreen, TheNetworkPortsWindowFits) {
  frmNetPorts& ports = window_->ShowNetPortsWindow();
  for (int i = 0; i < 3; ++i) FindIn<QAbstractButton>(ports, "cmdNetAdd")->click();
  ExpectFits(ports, 6);
}

TEST_P(SmallScreen, TheRecordsWindowAndItsDatabaseBoxFit) {
  frmRecords& records = window_->ShowRecordsWindow();
  ExpectFits(records, 16);
  ExpectModalFits([&] { FindIn<QAbstractButton>(records, "database")->click(); }, 3);
}

TEST_P(SmallScreen, TheBoxesFit) {
  ExpectModalFits([&] { window_->ShowAbout(); }, 2);
  ExpectModalFits([&] { QtMessageBox(window_.get()).Show(LongText().toStdString(), MessageIcon::Information, ""); }, 2);
  QAction* otherLanguage = Find<QAction>(GetParam() == Language::Chinese ? "actEnglish" : "actChinese");
  ExpectModalFits([&] { otherLanguage->trigger(); }, 2);  // the language notice
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, SmallScreen, ::testing::Values(Language::Chinese, Language::English),
                         [](const ::testing::TestParamInfo<Language>& language) { return language.param == Language::Chinese ? "Chinese" : "English"; });

// The splash, taller than this work area at its full size, shows whole: its picture shrinks.
TEST(SmallScreenSplash, TheWholeSplashIsInTheWorkArea) {
  StartedSplash started;
  frmSplash* splash = started.splash();
  ASSERT_NE(splash, nullptr);
  const QRect workArea = splash->screen()->availableGeometry();
  ASSERT_LT(workArea.height(), frmSplash::kHeight) << "the screen is not small";
  EXPECT_TRUE(workArea.contains(splash->frameGeometry()));
  EXPECT_LE(splash->Picture()->height(), workArea.height());
  EXPECT_TRUE(splash->rect().contains(splash->CopyrightFrame()->geometry()));
  splash->close();
}

}  // namespace
}  // namespace tqm::test
