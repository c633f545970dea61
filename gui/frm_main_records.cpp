// The main window's commissioning records: the recorder over the window's settings, the
// profile window's work recorded, "工具" → "调试记录…", and "调试记录: N 条待保存" at the right
// of the menu bar while records wait in the spool.
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMenuBar>
#include <algorithm>

#include "console/model_input_types.h"
#include "gui/frm_main.h"
#include "gui/frm_profile.h"
#include "gui/frm_records.h"
#include "gui/frm_survey.h"
#include "gui/window_records.h"

namespace tqm {
namespace {

QString U(const char* zh) { return QCoreApplication::translate("frmMain", zh); }

constexpr int kStatusPadding = 6;  // the label's own padding on the right
constexpr int kStatusGap = 12;     // between the last menu and the label

}  // namespace

void frmMain::AddRecords() {
  records_ = std::make_unique<WindowRecords>(deps_.runtime, deps_.settings);
  records_->WatchButtons(*core_);
  AddMenuEntry(MainMenu::Tools, U(QT_TRANSLATE_NOOP("frmMain", "调试记录…")), [this] { ShowRecordsWindow(); })
      ->setObjectName("actionRecords");
  recordsStatus_ = new QLabel(menuBar_);
  recordsStatus_->setObjectName("recordsStatus");
  recordsStatus_->setStyleSheet(QStringLiteral("color: #b00000; padding-right: %1px;").arg(kStatusPadding));
  menuBar_->setCornerWidget(recordsStatus_, Qt::TopRightCorner);
  menuBar_->installEventFilter(this);
  records_->Changed.Add([this] { ShowRecordsStatus(); });
  ShowRecordsStatus();
}

// The reason can be long (a server's own words): the label keeps to the room right of the menus,
// elided, and the whole text is its tool tip and accessible name.
void frmMain::ShowRecordsStatus() {
  const QString text = records_->StatusText();
  const QList<QAction*> menus = menuBar_->actions();
  const int menusEnd = menus.isEmpty() ? 0 : menuBar_->actionGeometry(menus.last()).right();
  recordsStatus_->ensurePolished();  // the style sheet's font and padding, before they are measured
  const QMargins margins = recordsStatus_->contentsMargins();
  const int room = std::max(0, menuBar_->width() - menusEnd - kStatusGap - margins.left() - margins.right() - kStatusPadding);
  recordsStatus_->setText(recordsStatus_->fontMetrics().elidedText(text, Qt::ElideRight, room));
  recordsStatus_->setToolTip(text);
  recordsStatus_->setAccessibleName(text);
  // The menu bar places its corner widget again only when it is shown, not when its text grows.
  recordsStatus_->hide();
  recordsStatus_->setVisible(!text.isEmpty());
}

void frmMain::RecordsStatusEvent(QObject* watched, QEvent* event) {
  if (watched == menuBar_ && event->type() == QEvent::Resize && recordsStatus_ != nullptr) ShowRecordsStatus();
}

void frmMain::WatchProfileForRecords() {
  records_->Watch(profileWindow_->Session(), [this] { return Text(Control::ComboPort); },
                  [this] { return SelectedModelName(); });
  profileWindow_->onFileOpened = [this](const std::string& path, const std::string& bytes) {
    records_->ProfileFile(path, bytes);
  };
}

std::string frmMain::SelectedModelName() {
  const ModuleModel* model = SelectedModel(*this);
  return model != nullptr ? std::string(model->name) : std::string{};
}

void frmMain::WatchSurveyForRecords() {
  records_->WatchSurvey(surveyWindow_->Survey(), [this] { return Text(Control::ComboPort); },
                        [this] { return SelectedModelName(); });
}

frmRecords& frmMain::ShowRecordsWindow() {
  if (!recordsWindow_) recordsWindow_ = std::make_unique<frmRecords>(*records_, deps_.messages);
  recordsWindow_->Reload();
  recordsWindow_->show();
  recordsWindow_->raise();
  recordsWindow_->activateWindow();
  return *recordsWindow_;
}

}  // namespace tqm
