// The splash window: the product picture, the copyright frame with the version line and the
// maker's link. Its own 100 ms timer opens the main window at tick 15 and closes it at tick 20.
#pragma once

#include <QColor>
#include <QSize>
#include <QWidget>
#include <memory>

#include "serial/event.h"
#include "serial/runtime.h"

class QGroupBox;
class QLabel;

namespace tqm {

class LinkLabel;
class Module1;

// The picture's size and the window's on a work area of `room` logical pixels: 800 x 641 and
// 801 x 712 where the picture fits (the blank column right of it may pass an 800-pixel screen's
// edge), else the picture scaled down evenly until the whole window fits; the copyright frame
// below it keeps its height, since its text does not shrink.
struct SplashLayout {
  QSize picture;
  QSize window;
};
SplashLayout SplashLayoutFor(const QSize& room);

class frmSplash : public QWidget {
 public:
  static constexpr int kWidth = 801;
  static constexpr int kHeight = 712;
  static constexpr int kTimerMs = 100;
  static constexpr int kMainWindowTick = 15;
  static constexpr int kCloseTick = 20;

  // Builds the window (the load step) and releases itself when closed.
  explicit frmSplash(Module1& module);
  ~frmSplash() override;

  int SplashTicks() const { return splashTicks_; }
  bool TimerRunning() const { return timer_->IsRunning(); }
  QColor LinkColor() const;
  QLabel* Label1() const { return label1_; }
  QLabel* Picture() const { return picture_; }
  QLabel* labURL() const;
  QGroupBox* CopyrightFrame() const { return frame_; }

  // The activate handler: starts the timer while SplashTimerOn. Runs on every activation and when
  // the splash is first shown (some window managers never activate a splash window, and the
  // program must still go on to its main window). It never stops the timer: the splash's end
  // does not depend on which window the system activates.
  void OnActivate();
  // A press on the copyright frame, its labels or the link: after the main window opened, it
  // stops the timer, so the splash stays until its picture is clicked.
  void OnFramePress();

 protected:
  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void BuildPicture();
  void BuildCopyrightFrame();
  void FitToScreen();
  void PlaceLabels();
  void CentreOnScreen();
  bool OnPicture(const QPoint& pos) const;
  bool AnotherWindowIsOpen() const;
  void OnTick();
  void OnPictureClick();
  void SetLinkColor(const QColor& color);
  void OnLinkClick();

  Module1& module_;
  QLabel* picture_ = nullptr;
  QGroupBox* frame_ = nullptr;
  QLabel* label1_ = nullptr;
  LinkLabel* link_ = nullptr;
  std::unique_ptr<ITimer> timer_;
  Subscription tickSubscription_;  // declared after timer_ so it is released first
  int splashTicks_ = 0;  // kept across ticks; reset when the splash closes at tick 20
  bool pressOnPicture_ = false;
};

}  // namespace tqm
