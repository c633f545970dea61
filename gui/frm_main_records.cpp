// The main window's commissioning records: the recorder over the window's settings, the
// profile window's work recorded, "工具" → "调试记录…", and "调试记录: N 条待保存" at the right
// of the menu bar while records wait in the spool.
#include <QCoreApplication>
#include <QLabel>
#include <QMenuBar>

#include "console/model_input_types.h"
#include "gui/frm_main.h"
#include "gui/frm_profile.h"
#include "gui/frm_records.h"
#include "gui/frm_survey.h"
#include "gui/window_records.h"

namespace tqm {
namespace {

QString U(const char* zh) { return QCoreApplication::translate("frmMain", zh); }

}  // namespace

void frmMain::AddRecords() {
  records_ = std::make_unique<WindowRecords>(deps_.runtime, deps_.settings);
  records_->WatchButtons(*core_);
  AddMenuEntry(MainMenu::Tools, U(QT_TRANSLATE_NOOP("frmMain", "调试记录…")), [this] { ShowRecordsWindow(); })
      ->setObjectName("actionRecords");
  recordsStatus_ = new QLabel(menuBar_);
  recordsStatus_->setObjectName("recordsStatus");
  recordsStatus_->setStyleSheet(QStringLiteral("color: #b00000; padding-right: 6px;"));
  menuBar_->setCornerWidget(recordsStatus_, Qt::TopRightCorner);
  records_->Changed.Add([this] { ShowRecordsStatus(); });
  ShowRecordsStatus();
}

void frmMain::ShowRecordsStatus() {
  const QString text = records_->StatusText();
  recordsStatus_->setText(text);
  recordsStatus_->setAccessibleName(text);
  recordsStatus_->setVisible(!text.isEmpty());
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
