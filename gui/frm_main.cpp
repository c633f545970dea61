// The window as the core's view: each Control maps to one widget; widget events go to the core.
#include "gui/frm_main.h"
#include "gui/frm_records.h"
#include "gui/window_records.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QWindow>
#include <QSignalBlocker>

#include "gui/file_dialogs.h"
#include "gui/frm_net_ports.h"
#include "gui/frm_profile.h"
#include "gui/frm_survey.h"
#include "gui/monitor_view.h"
#include "gui/qt_text.h"

namespace tqm {
frmMain::frmMain(ConsoleDeps deps, QWidget* parent) : QWidget(parent, Qt::Window), deps_(deps) {
  BuildWindow();
  KeepInWorkArea(this, Placement::Centre, [this](const QSize& room) { FitToWorkArea(room); });
  ConnectEvents();
  core_ = std::make_unique<ConsoleCore>(deps_, *this);
  monitor_->SetSource(&core_->MonitorText());  // the monitor draws the core's text in place
  core_->Load();
  AddToolWindows();
  AddToolEntries();
  AddRecords();
  AddLanguageEntries();
}

frmMain::~frmMain() {
  // Unloading closes the port; widget signals that fire while the children are destroyed must
  // no longer reach the core.
  live_.reset();
  liveLink_.reset();
  surveyWindow_.reset();  // it works through the core, as the profile window does
  profileWindow_.reset();
  recordsWindow_.reset();
  records_.reset();
  std::unique_ptr<ConsoleCore> core = std::move(core_);
  core.reset();
  monitor_->SetSource(nullptr);
}

QString frmMain::MonitorText() const { return Q(core_->MonitorText()); }

QWidget* frmMain::Widget(Control c) const {
  auto it = controls_.find(c);
  return it == controls_.end() ? nullptr : it->second;
}

QComboBox* frmMain::ListOf(Control c) const { return qobject_cast<QComboBox*>(Widget(c)); }
QLineEdit* frmMain::FieldOf(Control c) const { return qobject_cast<QLineEdit*>(Widget(c)); }

std::string frmMain::Text(Control c) const {
  if (QLineEdit* field = FieldOf(c)) return S(field->text());
  QComboBox* list = ListOf(c);
  if (list == nullptr) return {};
  if (list->isEditable()) return S(list->currentText());
  return list->currentIndex() < 0 ? std::string{} : S(list->itemText(list->currentIndex()));
}

void frmMain::SetText(Control c, const std::string& text) {
  if (QLineEdit* field = FieldOf(c)) {
    field->setText(Q(text));
    return;
  }
  QComboBox* list = ListOf(c);
  if (list == nullptr) return;
  if (list->isEditable()) {
    list->setEditText(Q(text));
  } else {
    // A drop-down list can only show one of its entries: the text selects the matching one,
    // silently, as every selection made in code.
    const int match = list->findText(Q(text), Qt::MatchExactly | Qt::MatchCaseSensitive);
    const QSignalBlocker quiet(list);
    if (match >= 0) list->setCurrentIndex(match);
  }
}

int frmMain::ListIndex(Control c) const {
  QComboBox* list = ListOf(c);
  if (list == nullptr) return -1;
  // Typed text in an editable box selects the entry it spells out, or none.
  if (list->isEditable()) return list->findText(list->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
  return list->currentIndex();
}

void frmMain::SetListIndex(Control c, int index) {
  QComboBox* list = ListOf(c);
  if (list == nullptr) return;
  // The core's own selection: its handler runs from the core, once, not again from the signal.
  const QSignalBlocker quiet(list);
  const bool wasTyped = list->isEditable() && ListIndex(c) != list->currentIndex();
  if (wasTyped && index == list->currentIndex()) {
    list->setEditText(list->itemText(index));  // Qt would see no change: restore the entry's text
    return;
  }
  list->setCurrentIndex(index);
}

int frmMain::ListCount(Control c) const {
  QComboBox* list = ListOf(c);
  return list == nullptr ? 0 : list->count();
}

std::string frmMain::ListItem(Control c, int index) const {
  QComboBox* list = ListOf(c);
  if (list == nullptr || index < 0 || index >= list->count()) return {};
  return S(list->itemText(index));
}

void frmMain::SetListItems(Control c, const std::vector<std::string>& items,
                           const std::vector<std::string>& toolTips) {
  QComboBox* list = ListOf(c);
  if (list == nullptr) return;
  // Replacing the entries is not a choice: no change handling runs.
  const QSignalBlocker quiet(list);
  const QString editText = list->isEditable() ? list->currentText() : QString();
  list->clear();
  for (std::size_t i = 0; i < items.size(); ++i) {
    list->addItem(Q(items[i]));
    if (i < toolTips.size() && !toolTips[i].empty()) {
      list->setItemData(static_cast<int>(i), Q(toolTips[i]), Qt::ToolTipRole);
    }
  }
  list->setCurrentIndex(-1);
  if (list->isEditable()) list->setEditText(editText);
}

void frmMain::SetEnabled(Control c, bool enabled) {
  if (QWidget* widget = Widget(c)) widget->setEnabled(enabled);
}

bool frmMain::IsEnabled(Control c) const {
  QWidget* widget = Widget(c);
  return widget != nullptr && widget->isEnabled();
}

void frmMain::SetCommandsEnabled(bool enabled) {
  for (const auto& entry : commandButtons_) entry.second->setEnabled(enabled);
}

void frmMain::MonitorAppend(const std::string&) { monitor_->TextAppended(); }

void frmMain::MonitorReset(const std::string&) { monitor_->TextReplaced(); }

void frmMain::ConnectEvents() {
  connect(openButton_, &QPushButton::clicked, this, [this] {
    if (!Forwarding()) return;
    // A network port's open waits up to 2 s for its connection: the pointer shows it is busy.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    core_->OpenClicked();
    QGuiApplication::restoreOverrideCursor();
  });
  connect(closeButton_, &QPushButton::clicked, this, [this] { if (Forwarding()) core_->CloseClicked(); });
  connect(clearButton_, &QPushButton::clicked, this, [this] { if (Forwarding()) core_->ClearClicked(); });
  connect(scanButton_, &QPushButton::clicked, this, [this] { if (Forwarding()) core_->ScanClicked(); });
  for (const auto& [id, button] : commandButtons_) {
    connect(button, &QPushButton::clicked, this, [this, commandId = id] {
      if (Forwarding()) core_->CommandClicked(commandId);
    });
  }

  QComboBox* model = ListOf(Control::Model);
  const auto modelTouched = [this] { if (Forwarding()) core_->ModelClicked(); };
  connect(model, &QComboBox::currentIndexChanged, this, modelTouched);
  connect(model, &QComboBox::activated, this, modelTouched);
  connect(model, &QComboBox::editTextChanged, this, modelTouched);

  QComboBox* rates = ListOf(Control::bt);
  const auto rateTouched = [this] { if (Forwarding()) core_->RateListTouched(); };
  connect(rates, &QComboBox::currentIndexChanged, this, rateTouched);
  connect(rates, &QComboBox::activated, this, rateTouched);
  rates->installEventFilter(this);
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
  RecordsStatusEvent(watched, event);
  if (event->type() == QEvent::FocusOut && watched == Widget(Control::bt) && Forwarding()) {
    core_->RateListTouched();
  }
  return QWidget::eventFilter(watched, event);
}

// "实时曲线" and "模块参数" are top-level windows of their own, so the program would go on running
// with either open: closing the main window stops their work as "停止" would and closes them (and
// "网络端口"), and the program ends with its last window.
void frmMain::closeEvent(QCloseEvent* event) {
  if (live_) live_->close();
  if (profileWindow_) profileWindow_->close();
  if (surveyWindow_) surveyWindow_->close();
  if (netPortsWindow_) netPortsWindow_->close();
  QWidget::closeEvent(event);
}

void frmMain::FinishWorkInFlight(int boundMs) {
  const QDeadlineTimer deadline(boundMs);
  while (core_->Sequencer().Busy() && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
  }
}

QSize frmMain::FullSize() const { return {kWidth, kHeight + menuBar_->sizeHint().height()}; }

void frmMain::FitToWorkArea(const QSize& room) {
  const QSize fitted = FittedSize(FullSize(), room, style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  // Each bar only where its direction lacks room: where the window fits, no bar ever shows and
  // the window looks exactly as without the scroll area; a vertical bar alone never brings a
  // horizontal one of a pixel's range (rounding at 150 %).
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const QSize view(fitted.width(), fitted.height() - menuBar_->sizeHint().height());
  const bool wide = view.width() < kWidth + (view.height() < kHeight ? bar : 0);
  const bool tall = view.height() - (wide ? bar : 0) < kHeight;
  scroll_->setVerticalScrollBarPolicy(tall ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  scroll_->setHorizontalScrollBarPolicy(wide ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  setFixedSize(fitted);
}

QSize FittedSize(const QSize& full, const QSize& room, int barExtent) {
  bool tall = full.height() > room.height();
  bool wide = full.width() > room.width();
  if (!tall && !wide) return full;
  // A vertical bar takes width beside the content, a horizontal one height below it, so one bar
  // can make the other needed.
  for (int pass = 0; pass < 2; ++pass) {
    wide = wide || full.width() + (tall ? barExtent : 0) > room.width();
    tall = tall || full.height() + (wide ? barExtent : 0) > room.height();
  }
  const QSize wanted(full.width() + (tall ? barExtent : 0), full.height() + (wide ? barExtent : 0));
  return wanted.boundedTo(room);
}

}  // namespace tqm
