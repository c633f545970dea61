// The splash on the virtual clock: when the main window opens and the splash closes, what clicks
// and reactivations do (a reactivation never stops its close), the link's colours and the address it opens.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <functional>
#include <memory>
#include <vector>

#include "console/brand.h"
#include "gui/ui_font.h"
#include "startup/frm_splash.h"
#include "startup/module1.h"
#include "tests/support/virtual_runtime.h"

namespace tqm {
namespace {

class RecordingUrlOpener : public IUrlOpener {
 public:
  void Open(const QString& address) override { opened.push_back(address); }
  std::vector<QString> opened;
};

class SplashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    module.Main();
    splash = module.Splash();
    ASSERT_NE(splash, nullptr);
  }

  void TearDown() override {
    if (mainWindow) mainWindow->close();
    ReleaseClosedWindows();
  }

  // What "close and unload" leaves behind is released on the next turn of the event loop.
  static void ReleaseClosedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  bool SplashGone() {
    ReleaseClosedWindows();
    return splash.isNull();
  }

  void ClickPicture() { QTest::mouseClick(splash.data(), Qt::LeftButton, {}, QPoint(400, 300)); }

  void ExpectKeptUntilThePictureIsClicked() {
    EXPECT_FALSE(splash->TimerRunning());
    runtime.AdvanceTo(10000);
    ASSERT_FALSE(SplashGone());
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->SplashTicks(), 16);
    ClickPicture();
    EXPECT_TRUE(SplashGone());
    EXPECT_TRUE(mainWindow->isVisible());
  }

  void Reactivate() {
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(splash.data(), &activate);
  }

  test::VirtualRuntime runtime;
  RecordingUrlOpener urls;
  int mainWindowShows = 0;
  int programEnds = 0;
  std::unique_ptr<QWidget> mainWindow;
  std::function<void()> duringLoad;  // runs inside the main window's opening
  Module1 module{{runtime, urls, [this] {
                    ++mainWindowShows;
                    mainWindow = std::make_unique<QWidget>();
                    if (duringLoad) duringLoad();
                    mainWindow->show();
                  },
                  [this] { ++programEnds; }}};
  QPointer<frmSplash> splash;
};

TEST_F(SplashTest, WindowIsAFixedBorderlessSplashWithTheVersionLineAndTheLink) {
  EXPECT_EQ(splash->size(), QSize(801, 712));
  EXPECT_TRUE(splash->windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_EQ(splash->windowType(), Qt::SplashScreen);  // kept out of the task bar
  EXPECT_EQ(splash->CopyrightFrame()->title(), QStringLiteral("版权信息"));
  EXPECT_EQ(splash->Label1()->text(), QStringLiteral("TQM4820 温度变送模块调试软件 Brisquel V1.1"));
  EXPECT_EQ(splash->labURL()->text(), QString::fromUtf8(brand::kMakerUrl));
  EXPECT_EQ(splash->Label1()->font().family(), UiFontFamily());
  EXPECT_EQ(splash->Label1()->font().pointSizeF(), 9.0);

  const QRect version = splash->Label1()->geometry();
  const QRect link = splash->labURL()->geometry();
  EXPECT_EQ(link.right(), version.right());
  EXPECT_GT(link.top(), version.bottom());
  EXPECT_TRUE(splash->CopyrightFrame()->rect().contains(link));
}

TEST_F(SplashTest, OpensTheMainWindowAtOnePointFiveSecondsAndClosesAtTwo) {
  EXPECT_TRUE(module.SplashTimerOn);
  runtime.AdvanceTo(1499);
  EXPECT_EQ(mainWindowShows, 0);
  EXPECT_EQ(splash->SplashTicks(), 14);

  runtime.AdvanceTo(1500);
  EXPECT_EQ(mainWindowShows, 1);
  EXPECT_FALSE(module.SplashTimerOn);
  EXPECT_TRUE(splash->isVisible());

  runtime.AdvanceTo(1999);
  EXPECT_TRUE(splash->isVisible());
  runtime.AdvanceTo(2000);
  EXPECT_TRUE(SplashGone());
  runtime.AdvanceTo(5000);
  EXPECT_EQ(mainWindowShows, 1);
  EXPECT_TRUE(mainWindow->isVisible());
  EXPECT_EQ(programEnds, 0);  // the program goes on with its main window
}

TEST_F(SplashTest, ClickOnThePictureBeforeTickFifteenEndsTheProgramWithoutTheMainWindow) {
  runtime.AdvanceTo(1000);
  ClickPicture();
  EXPECT_TRUE(SplashGone());
  EXPECT_EQ(programEnds, 1);
  runtime.AdvanceTo(5000);
  EXPECT_EQ(mainWindowShows, 0);
}

TEST_F(SplashTest, ClickOnThePictureAfterTickFifteenClosesAtOnceAndKeepsTheMainWindow) {
  runtime.AdvanceTo(1700);
  ClickPicture();
  EXPECT_TRUE(SplashGone());
  runtime.AdvanceTo(5000);
  EXPECT_EQ(mainWindowShows, 1);
  EXPECT_TRUE(mainWindow->isVisible());
  EXPECT_EQ(programEnds, 0);
}

TEST_F(SplashTest, SplashClosingAsTheLastWindowEndsTheProgram) {
  runtime.AdvanceTo(1600);
  mainWindow->close();  // the user closed the main window while the splash was still up
  runtime.AdvanceTo(2000);
  EXPECT_TRUE(SplashGone());
  EXPECT_EQ(programEnds, 1);
}

TEST_F(SplashTest, ClicksOnTheFrameAndItsVersionLineDoNotClose) {
  QTest::mouseClick(splash->CopyrightFrame(), Qt::LeftButton, {}, QPoint(600, 10));
  QTest::mouseClick(splash->Label1(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_FALSE(SplashGone());
  runtime.AdvanceTo(1500);
  EXPECT_EQ(mainWindowShows, 1);
}

TEST_F(SplashTest, ReactivationBeforeTickFifteenKeepsTheTimersRhythm) {
  runtime.AdvanceTo(1050);
  Reactivate();
  runtime.AdvanceTo(1500);
  EXPECT_EQ(mainWindowShows, 1);
}

// Activations after the main window opened come from the system too: the no-port message box of
// the main window's load, closed by the user, hands the activation back to the splash. The splash
// still closes half a second after the main window opened.
TEST_F(SplashTest, ReactivationAfterTickFifteenLeavesTheCloseOnTime) {
  runtime.AdvanceTo(1600);
  Reactivate();
  EXPECT_TRUE(splash->TimerRunning());
  runtime.AdvanceTo(2000);
  EXPECT_TRUE(SplashGone());
  EXPECT_TRUE(mainWindow->isVisible());
}

TEST_F(SplashTest, AMessageBoxClosingDuringTheMainWindowsLoadDoesNotKeepTheSplash) {
  duringLoad = [this] { Reactivate(); };  // the box closed inside tick 15
  runtime.AdvanceTo(1500);
  ASSERT_EQ(mainWindowShows, 1);
  runtime.AdvanceTo(2000);
  EXPECT_TRUE(SplashGone());
}

TEST_F(SplashTest, PressOnTheFrameAfterTickFifteenKeepsTheSplashUntilThePictureIsClicked) {
  runtime.AdvanceTo(1600);
  QTest::mouseClick(splash->CopyrightFrame(), Qt::LeftButton, {}, QPoint(600, 10));
  ExpectKeptUntilThePictureIsClicked();
}

TEST_F(SplashTest, PressOnTheLinkAfterTickFifteenKeepsTheSplashUntilThePictureIsClicked) {
  runtime.AdvanceTo(1600);
  QTest::mouseClick(splash->labURL(), Qt::LeftButton, {}, QPoint(3, 3));
  ExpectKeptUntilThePictureIsClicked();
}

TEST_F(SplashTest, LinkTurnsBlueUnderTheMouseAndBlackOverTheRestOfTheFrame) {
  EXPECT_EQ(splash->LinkColor(), QColor(Qt::black));
  QTest::mouseMove(splash->labURL(), QPoint(3, 3));
  EXPECT_EQ(splash->LinkColor(), QColor(Qt::blue));
  QTest::mouseMove(splash->CopyrightFrame(), QPoint(700, 50));
  EXPECT_EQ(splash->LinkColor(), QColor(Qt::black));
  QTest::mouseMove(splash->labURL(), QPoint(3, 3));
  EXPECT_EQ(splash->LinkColor(), QColor(Qt::blue));
}

TEST_F(SplashTest, ClickingTheLinkOpensTheMakersAddressAndKeepsTheSplash) {
  QTest::mouseClick(splash->labURL(), Qt::LeftButton, {}, QPoint(3, 3));
  ASSERT_EQ(urls.opened.size(), 1u);
  EXPECT_EQ(urls.opened.front(), QString::fromUtf8(brand::kMakerUrl));
  EXPECT_FALSE(SplashGone());
  runtime.AdvanceTo(1500);
  EXPECT_EQ(mainWindowShows, 1);
}

}  // namespace
}  // namespace tqm
