#include "startup/frm_splash.h"
#include "startup/splash_picture.h"

#include <QCoreApplication>
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <algorithm>
#include <functional>
#include <utility>

#include "console/brand.h"
#include "startup/module1.h"
#include "gui/ui_font.h"

namespace tqm {

// A label that reports mouse moves and clicks itself instead of passing them to the frame under
// it, so hovering the link is not immediately undone by the frame's own move handler.
class LinkLabel : public QLabel {
 public:
  LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) { setMouseTracking(true); }
  std::function<void()> onMove;
  std::function<void()> onPress;
  std::function<void()> onClick;

 protected:
  void mouseMoveEvent(QMouseEvent* e) override {
    e->accept();
    if (onMove) onMove();
  }
  void mousePressEvent(QMouseEvent* e) override {
    e->accept();
    if (onPress) onPress();
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    e->accept();
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onClick) onClick();
  }
};

namespace {

constexpr int kPictureWidth = 800;
constexpr int kPictureHeight = 641;
// The copyright frame below the picture, as wide as the window.
constexpr int kFrameTop = 642;
constexpr int kFrameHeight = 67;
constexpr qreal kLabelPointSize = 9.0;
constexpr int kLabelLeft = 8;
constexpr int kLineGap = 3;

QString VersionLine() {
  return QCoreApplication::translate("frmSplash", "TQM4820 温度变送模块调试软件 Brisquel") + QStringLiteral(" ") +
         QString::fromUtf8(brand::kVersion);
}

}  // namespace

frmSplash::frmSplash(Module1& module)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint),
      module_(module),
      timer_(module.deps_.runtime.CreateTimer()) {
  setObjectName(QStringLiteral("frmSplash"));
  setAccessibleName(QStringLiteral("TQM4820"));
  setAttribute(Qt::WA_DeleteOnClose);
  setFont(UiFont(kLabelPointSize));
  timer_->SetInterval(kTimerMs);
  tickSubscription_ = timer_->Tick.Subscribe([this] { OnTick(); });
  BuildPicture();
  BuildCopyrightFrame();
  FitToScreen();
  CentreOnScreen();
}

frmSplash::~frmSplash() = default;

QLabel* frmSplash::labURL() const { return link_; }

SplashLayout SplashLayoutFor(const QSize& room) {
  const int besidePicture = frmSplash::kWidth - kPictureWidth;
  const int belowPicture = frmSplash::kHeight - kPictureHeight;
  // Only the picture's own width counts: the blank column beside it holds nothing to lose.
  const double scale = std::min({1.0, double(room.width()) / kPictureWidth,
                                 double(room.height() - belowPicture) / kPictureHeight});
  if (scale >= 1.0) return {{kPictureWidth, kPictureHeight}, {frmSplash::kWidth, frmSplash::kHeight}};
  const QSize picture(qRound(kPictureWidth * scale), qRound(kPictureHeight * scale));
  return {picture, {picture.width() + besidePicture, picture.height() + belowPicture}};
}

// A label of Qt's own holds the picture, so a screen reader finds it as a graphic with a name
// and a description of what it shows. It takes no clicks: they reach the window (a click on the
// picture closes it).
void frmSplash::BuildPicture() {
  picture_ = new QLabel(this);
  picture_->setObjectName(QStringLiteral("Picture"));
  // Read as an image, not through the pixmap cache: its memory then goes with the splash
  // instead of staying cached for the rest of the run.
  picture_->setPixmap(QPixmap::fromImage(TakeSplashPicture()));
  picture_->setAccessibleName(QCoreApplication::translate("frmSplash", "TQM4820 六通道温度变送模块"));
  picture_->setAccessibleDescription(QCoreApplication::translate(
      "frmSplash", "产品图片：六通道温度变送模块，RS-485 通讯；CH1 至 CH6 六路输入，支持 PT100、PT1000 及 "
                   "K、J、R、S、T、E、B、N 型热电偶；两路继电器输出"));
}

// The window's fixed size is in logical pixels, which display scaling enlarges: at 150 % a
// laptop's work area is lower than the window, at 200 % most screens are. There the picture is
// scaled down until the whole window fits; where it fits, nothing changes.
void frmSplash::FitToScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const SplashLayout layout =
      screen != nullptr ? SplashLayoutFor(screen->availableGeometry().size()) : SplashLayoutFor({kWidth, kHeight});
  picture_->setScaledContents(layout.picture != picture_->pixmap().size());
  picture_->setGeometry(QRect(QPoint(0, 0), layout.picture));
  frame_->setGeometry(0, layout.picture.height() + kFrameTop - kPictureHeight, layout.window.width(), kFrameHeight);
  setFixedSize(layout.window);
}

void frmSplash::BuildCopyrightFrame() {
  frame_ = new QGroupBox(QCoreApplication::translate("frmSplash", "版权信息"), this);
  frame_->setObjectName(QStringLiteral("Frame1"));
  frame_->setMouseTracking(true);
  frame_->installEventFilter(this);

  label1_ = new QLabel(VersionLine(), frame_);
  label1_->setObjectName(QStringLiteral("Label1"));

  link_ = new LinkLabel(QString::fromUtf8(brand::kMakerUrl), frame_);
  link_->setObjectName(QStringLiteral("labURL"));
  link_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  link_->setAccessibleName(QStringLiteral("labURL"));
  link_->onMove = [this] { SetLinkColor(Qt::blue); };
  link_->onClick = [this] { OnLinkClick(); };
  link_->onPress = [this] { OnFramePress(); };
  SetLinkColor(Qt::black);
  PlaceLabels();
}

// Label1 one line below the frame's caption; labURL, sized to its text, on the next line with
// its right end under Label1's.
void frmSplash::PlaceLabels() {
  const int captionHeight = frame_->fontMetrics().height();
  label1_->adjustSize();
  label1_->move(kLabelLeft, captionHeight + kLineGap);
  link_->adjustSize();
  const int linkLeft = label1_->geometry().right() + 1 - link_->width();
  link_->move(linkLeft, label1_->geometry().bottom() + 1 + kLineGap);
}

void frmSplash::CentreOnScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  QRect placed = rect();
  placed.moveCenter(screen->availableGeometry().center());
  move(placed.topLeft());
}

QColor frmSplash::LinkColor() const { return link_->palette().color(QPalette::WindowText); }

void frmSplash::SetLinkColor(const QColor& color) {
  QPalette palette = link_->palette();
  palette.setColor(QPalette::WindowText, color);
  link_->setPalette(palette);
}

// Only starts: an activation after the main window opened may come from the system alone (a
// message box of the main window's load closing hands the activation back to the splash), and the
// splash must still close on time.
void frmSplash::OnActivate() {
  if (module_.SplashTimerOn && !timer_->IsRunning()) {
    // Start() would restart the countdown; a running timer keeps its rhythm.
    timer_->Start();
  }
}

// A user who presses on the copyright frame or its link after the main window opened keeps the
// splash open (to read or follow the link) until its picture is clicked.
void frmSplash::OnFramePress() {
  if (!module_.SplashTimerOn) timer_->Stop();
}

void frmSplash::OnTick() {
  ++splashTicks_;
  if (splashTicks_ == kMainWindowTick) {
    module_.SplashTimerOn = false;
    if (module_.deps_.showMainWindow) module_.deps_.showMainWindow();
  }
  if (splashTicks_ == kCloseTick) {
    timer_->Stop();
    splashTicks_ = 0;
    close();
  }
}

void frmSplash::OnPictureClick() {
  timer_->Stop();
  close();
}

void frmSplash::OnLinkClick() { module_.deps_.urls.Open(link_->text()); }

bool frmSplash::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) OnActivate();
  return QWidget::event(e);
}

void frmSplash::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  OnActivate();
}

// The program ends when its last window closes; Qt leaves a splash window out of that count,
// so closing the splash before the main window opens would otherwise leave a windowless process.
void frmSplash::closeEvent(QCloseEvent* e) {
  QWidget::closeEvent(e);
  if (e->isAccepted() && !AnotherWindowIsOpen() && module_.deps_.endProgram) module_.deps_.endProgram();
}

bool frmSplash::AnotherWindowIsOpen() const {
  const QWidgetList windows = QApplication::topLevelWidgets();
  return std::any_of(windows.begin(), windows.end(), [this](const QWidget* w) {
    return w != this && w->isVisible() && w->testAttribute(Qt::WA_QuitOnClose);
  });
}

// Presses on the frame and Label1 reach us too (those widgets ignore them), so only presses
// outside the frame count as clicks on the picture.
bool frmSplash::OnPicture(const QPoint& pos) const {
  return rect().contains(pos) && !frame_->geometry().contains(pos);
}

void frmSplash::mousePressEvent(QMouseEvent* e) {
  const QPoint pos = e->position().toPoint();
  pressOnPicture_ = e->button() == Qt::LeftButton && OnPicture(pos);
  if (frame_->geometry().contains(pos)) OnFramePress();
  e->accept();
}

void frmSplash::mouseReleaseEvent(QMouseEvent* e) {
  const bool click = pressOnPicture_ && e->button() == Qt::LeftButton && OnPicture(e->position().toPoint());
  pressOnPicture_ = false;
  e->accept();
  if (click) OnPictureClick();
}

bool frmSplash::eventFilter(QObject* watched, QEvent* e) {
  if (watched == frame_ && e->type() == QEvent::MouseMove) SetLinkColor(Qt::black);
  return QWidget::eventFilter(watched, e);
}

}  // namespace tqm
