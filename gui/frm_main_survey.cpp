// "工具" → "总线巡检…": the survey window over this window's core, its row menu reaching back into
// this window (the station field, "模块参数", "实时曲线") and its rate switch through the port panel.
#include "console/list_entries.h"
#include "gui/frm_main.h"
#include "gui/frm_profile.h"
#include "gui/frm_survey.h"
#include "gui/window_records.h"

namespace tqm {

frmSurvey& frmMain::ShowSurveyWindow() {
  if (!surveyWindow_) {
    SurveyRowActions actions;
    actions.useInMain = [this](std::uint8_t station) { SetText(Control::Slaveaddr, std::to_string(station)); };
    actions.profile = [this](std::uint8_t station) {
      SetText(Control::Slaveaddr, std::to_string(station));
      frmProfile& profile = ShowProfileWindow();
      profile.SetStation(station);
    };
    actions.live = [this](std::uint8_t station) {
      SetText(Control::Slaveaddr, std::to_string(station));  // the readout asks the station field
      ShowLiveWindow();
    };
    actions.switchRate = [this](std::int32_t rate) {
      core_->CloseClicked();
      SetListIndex(Control::Combt, ModuleRatePosition(rate));
      core_->OpenClicked();
      return core_->Comm().PortOpen();
    };
    actions.assignerMade = [this](AddressAssigner& assigner) { records_->WatchAssigner(assigner); };
    surveyWindow_ = std::make_unique<frmSurvey>(*core_, deps_.runtime, deps_.messages, deps_.serial.ports,
                                                std::move(actions), [this] { return liveClock_->Now(); });
    if (testChooser_) surveyWindow_->SetFileChooser(testChooser_);
    WatchSurveyForRecords();
  }
  surveyWindow_->show();
  surveyWindow_->raise();
  surveyWindow_->activateWindow();
  return *surveyWindow_;
}

}  // namespace tqm
