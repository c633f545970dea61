// The main window on a laptop screen at 150 % scaling: 1920 x 1080 pixels are 1280 x 720 logical
// pixels, of which about 690 lines are left above the taskbar, lower than the fixed window. The
// window then fits that work area, its content keeps its size and arrangement and scrolls, and
// every control can be brought into view. Runs on an offscreen screen of 1280 x 690 logical
// pixels at a device pixel ratio of 1.5 (QT_QPA_PLATFORM=offscreen:configfile=laptop-150.json,
// tests/gui/CMakeLists.txt). The splash, too, shows whole there.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <memory>

#include "gui/frm_main.h"
#include "startup/frm_splash.h"
#include "tests/gui/support/fake_line_window.h"
#include "tests/gui/support/started_splash.h"

namespace tqm::test {
namespace {

class SmallScreen : public FakeLineWindow {
 protected:
  SmallScreen() {
    sio_.AddPort(1);
    Load();
    QCoreApplication::processEvents();  // the layout follows the size the window took
  }
};

TEST_F(SmallScreen, TheWindowFitsTheWorkAreaAndItsContentScrolls) {
  const QRect workArea = window_->screen()->availableGeometry();
  ASSERT_LT(workArea.height(), window_->FullSize().height()) << "the screen is not small";
  EXPECT_TRUE(workArea.contains(window_->frameGeometry()));
  EXPECT_EQ(window_->minimumSize(), window_->maximumSize());  // still a fixed size
  EXPECT_EQ(window_->Content()->size(), QSize(656, 686));      // and arrangement
  QScrollArea* scroll = window_->ContentScroll();
  EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
  EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());    // widened by the bar instead
  EXPECT_EQ(scroll->viewport()->width(), 656);
}

TEST_F(SmallScreen, EveryControlCanBeScrolledIntoView) {
  QScrollArea* scroll = window_->ContentScroll();
  const QList<QWidget*> controls = window_->Content()->findChildren<QWidget*>();
  int checked = 0;
  for (QWidget* control : controls) {
    if (!control->isVisible() || !(qobject_cast<QAbstractButton*>(control) || qobject_cast<QLineEdit*>(control) ||
                                   qobject_cast<QComboBox*>(control))) {
      continue;
    }
    scroll->ensureWidgetVisible(control, 0, 0);
    const QRect shown(control->mapTo(scroll->viewport(), QPoint(0, 0)), control->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(shown)) << control->objectName().toStdString();
    ++checked;
  }
  EXPECT_GT(checked, 50);
}

// The splash, taller than this work area at its full size, shows whole: its picture shrinks.
TEST(SmallScreenSplash, TheWholeSplashIsInTheWorkArea) {
  StartedSplash started;
  frmSplash* splash = started.splash();
  ASSERT_NE(splash, nullptr);
  const QRect workArea = splash->screen()->availableGeometry();
  ASSERT_LT(workArea.height(), frmSplash::kHeight) << "the screen is not small";
  EXPECT_TRUE(workArea.contains(splash->frameGeometry()));
  EXPECT_EQ(splash->Picture()->size(), QSize(773, 619));
  EXPECT_TRUE(splash->rect().contains(splash->CopyrightFrame()->geometry()));
  splash->close();
}

}  // namespace
}  // namespace tqm::test
