// The splash on the virtual clock: when the main window opens and the splash closes, what clicks
// and reactivations do (a reactivation never stops its close), the link's colours and the address
// it opens; its size on scaled screens and what a screen reader reads of it.
#include <gtest/gtest.h>

#include <QAccessible>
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

  // On the picture's own label, from which the click goes on to the window.
  void ClickPicture() { QTest::mouseClick(splash->Picture(), Qt::LeftButton, {}, QPoint(400, 300)); }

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

// Work areas in logical pixels: a desktop at 100 %, the offscreen screen, a 1080-line laptop at
// 150 % (taskbar off), the same screen at 200 %, a 1024-line screen at 150 %.
TEST(SplashLayout, ThePictureShrinksEvenlyUntilTheWholeWindowFitsTheWorkArea) {
  const struct {
    QSize room;
    QSize picture;
    QSize window;
  } cases[] = {
      {{1920, 1040}, {800, 641}, {801, 712}}, {{800, 800}, {800, 641}, {801, 712}},
      {{1280, 690}, {773, 619}, {774, 690}},  {{960, 500}, {535, 429}, {536, 500}},
      {{853, 682}, {763, 611}, {764, 682}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 x %2").arg(c.room.width()).arg(c.room.height()).toStdString());
    const SplashLayout layout = SplashLayoutFor(c.room);
    EXPECT_EQ(layout.picture, c.picture);
    EXPECT_EQ(layout.window, c.window);
    EXPECT_LE(layout.window.height(), c.room.height());
  }
}

// Everything on the splash through the accessibility interface: the window, the picture as a
// graphic with its name, description and size, the frame and the two lines in it.
TEST_F(SplashTest, AScreenReaderReadsThePictureAndEveryLine) {
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(splash.data());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("TQM4820"));
  std::vector<QString> read;
  std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
    for (int i = 0; i < node->childCount(); ++i) {
      QAccessibleInterface* child = node->child(i);
      read.push_back(child->text(QAccessible::Name));
      walk(child);
    }
  };
  walk(window);
  EXPECT_EQ(read, (std::vector<QString>{QStringLiteral("TQM4820 六通道温度变送模块"), QStringLiteral("版权信息"),
                                        splash->Label1()->text(), QStringLiteral("labURL")}));

  QAccessibleInterface* picture = QAccessible::queryAccessibleInterface(splash->Picture());
  EXPECT_EQ(picture->role(), QAccessible::Graphic);
  EXPECT_TRUE(picture->text(QAccessible::Description).contains(QStringLiteral("PT100、PT1000")));
  ASSERT_NE(picture->imageInterface(), nullptr);
  EXPECT_EQ(picture->imageInterface()->imageSize(), QSize(800, 641));
}

}  // namespace
}  // namespace tqm
