/*
 * Fits windows into the usable part of their screen and keeps them there. A keeper object filters
 * the window's events; showing it, a changed screen or changed frame margins lead to one routine,
 * which measures the frame, sizes the window to the room left and then moves it. Sizing comes
 * before placing because the position depends on the final framed size. The free functions below
 * do the geometry without state of their own, and the last one gives a window scrolling content.
 */
#include "gui/work_area.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace tqm {
namespace {

// Fits and places one window; lives as the window's child.
class WorkAreaKeeper : public QObject {
 public:
  WorkAreaKeeper(QWidget* window, Placement placement, std::function<void(const QSize&)> fit)
      : QObject(window), window_(window), placement_(placement), fit_(std::move(fit)) {
    window_->installEventFilter(this);
    // X11 tells the frame a while after the window is mapped, often without moving or resizing it:
    // look for it a few times.
    frameWatch_.setInterval(kFrameWatchMs);
    connect(&frameWatch_, &QTimer::timeout, this, [this] { WatchFrame(); });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != window_) return false;
    switch (event->type()) {
      case QEvent::Show:
        WatchScreen();
        Apply();
        // A message box sizes itself in its own showEvent, after this filter: look again then.
        QTimer::singleShot(0, this, [this] { Apply(); });
        frameLooks_ = 0;
        frameWatch_.start();
        break;
      case QEvent::Move:
      case QEvent::Resize:
        // The window manager has framed the window: its real title bar may be taller.
        if (window_->isVisible() && FrameMargins(*window_) != fittedWith_) Apply();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  void WatchScreen() {
    if (watching_ || window_->windowHandle() == nullptr) return;
    watching_ = true;
    connect(window_->windowHandle(), &QWindow::screenChanged, this, [this] { Apply(); });
  }

  void WatchFrame() {
    // Ticks 1 to 40 look at the frame and the 41st stops the timer; a hidden window stops it at
    // once, and the next show starts the count again.
    if (!window_->isVisible() || ++frameLooks_ > kFrameLooks) {
      frameWatch_.stop();
      return;
    }
    if (FrameMargins(*window_) == fittedWith_) return;
    frameWatch_.stop();
    Apply();
  }

  void Apply() {
    // The resize and move below can send events straight back into the filter, which would call
    // this again before it has finished.
    if (applying_) return;
    applying_ = true;
    fittedWith_ = FrameMargins(*window_);
    const QSize room = RoomInWorkArea(*window_);
    // A `fit` callback takes over the sizing entirely; without one the window only ever shrinks,
    // each side on its own: 1200x900 in a room of 1300x700 becomes 1200x700.
    if (fit_) {
      fit_(room);
    } else if (window_->width() > room.width() || window_->height() > room.height()) {
      window_->resize(window_->size().boundedTo(room));
    }
    const QSize frame = window_->size().grownBy(fittedWith_);
    const QRect area = WorkArea(*window_);
    // Centred the first time only; later calls leave the window where the user put it unless it
    // sticks out.
    const QPoint target = placement_ == Placement::Centre && !placed_
                              ? CentredTopLeft(frame, area)
                              : InsideTopLeft(window_->pos(), frame, area);
    placed_ = true;
    if (target != window_->pos()) window_->move(target);
    applying_ = false;
  }

  QWidget* window_;
  Placement placement_;
  std::function<void(const QSize&)> fit_;
  QMargins fittedWith_;
  bool placed_ = false;
  bool applying_ = false;
  bool watching_ = false;
  static constexpr int kFrameWatchMs = 50;
  static constexpr int kFrameLooks = 40;  // 2 s
  QTimer frameWatch_;
  int frameLooks_ = 0;
};

}  // namespace

QMargins FrameMargins(const QWidget& window) {
  const QWindow* handle = window.windowHandle();
  const QMargins reported = handle != nullptr ? handle->frameMargins() : QMargins();
  // All-zero margins count as not reported yet, so the estimate stands in for them.
  return reported.isNull() ? kFrameEstimate : reported;
}

QRect WorkArea(const QWidget& window) {
  const QScreen* screen = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1366, 728);
}

QSize RoomInWorkArea(const QWidget& window) {
  return WorkArea(window).size().shrunkBy(FrameMargins(window));
}

QPoint CentredTopLeft(const QSize& frame, const QRect& workArea) {
  QRect placed(QPoint(0, 0), frame);
  placed.moveCenter(workArea.center());
  if (placed.top() < workArea.top()) placed.moveTop(workArea.top());
  if (placed.left() < workArea.left()) placed.moveLeft(workArea.left());
  return placed.topLeft();
}

// With an area 1000 wide from 0 and a frame 800 wide, a wanted x of 500 becomes 200.
QPoint InsideTopLeft(const QPoint& wanted, const QSize& frame, const QRect& workArea) {
  // Right and bottom first, then left and top: a frame larger than the area keeps its title bar.
  const int x = std::max(workArea.left(), std::min(wanted.x(), workArea.left() + workArea.width() - frame.width()));
  const int y = std::max(workArea.top(), std::min(wanted.y(), workArea.top() + workArea.height() - frame.height()));
  return {x, y};
}

void KeepInWorkArea(QWidget* window, Placement placement, std::function<void(const QSize& room)> fit) {
  // The parent window deletes the keeper, so what `fit` captures must stay valid as long as the
  // window.
  new WorkAreaKeeper(window, placement, std::move(fit));
}

// The window must have no layout yet; callers fill the returned widget, which the scroll area
// owns.
QWidget* ScrollingContent(QWidget* window) {
  auto* outer = new QVBoxLayout(window);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(window);
  scroll->setObjectName(QStringLiteral("contentScroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("content"));
  scroll->setWidget(content);
  outer->addWidget(scroll);
  return content;
}

}  // namespace tqm
