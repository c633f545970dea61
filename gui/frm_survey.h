// The window "总线巡检": the stations that answer on the open port, in a table that "持续读取"
// turns into the cabinet's dashboard, with export, a row menu and "逐个编址…". It only shows: the
// work is the survey layer's (BusSurvey, BusWatch, AddressAssigner) over the main window's
// request path.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "console/console_core.h"
#include "console/host_interfaces.h"
#include "gui/file_output.h"
#include "live/live_sample.h"
#include "serial/sio.h"
#include "survey/address_assigner.h"
#include "survey/bus_survey.h"
#include "survey/bus_watch.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace tqm {

class frmAssign;

// What a row's menu asks of the main window, for the row's station.
struct SurveyRowActions {
  std::function<void(std::uint8_t)> useInMain;  // "用于主窗口"
  std::function<void(std::uint8_t)> profile;    // "模块参数…"
  std::function<void(std::uint8_t)> live;       // "实时曲线…"
  BusSurvey::RateSwitch switchRate;             // "全部波特率": the port panel at another rate
  std::function<void(AddressAssigner&)> assignerMade;  // "逐个编址…" opened the first time
};

class frmSurvey : public QWidget {
  Q_OBJECT

 public:
  // `ports`: what tells a network port (for "全部波特率"); may be null.
  frmSurvey(ConsoleCore& core, IRuntime& runtime, IMessageBox& messages, const IPortDirectory* ports,
            SurveyRowActions actions, std::function<SampleTime()> wallClock, QWidget* parent = nullptr);
  ~frmSurvey() override;

  void SetFileChooser(SaveFileChooser chooser) { chooseFile_ = std::move(chooser); }
  BusSurvey& Survey() { return *survey_; }
  BusWatch& Watch() { return *watch_; }

  // The buttons' actions (also what tests press).
  void StartClicked();
  void StopClicked();
  void ExportClicked();
  void WatchClicked();
  void LogClicked();
  frmAssign& AssignClicked();
  // The row menu's entries for the table's row `row`.
  void RowAction(int row, int entry);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Build();
  void BuildTable();
  void Refresh();
  void ShowRow(std::size_t index);
  void ShowSample(std::size_t index);
  void ShowRowMenu(const QPoint& at);
  void StopLog(const QString& why);
  void Tell(const QString& text);
  bool EveryRateAllowed() const;

  ConsoleCore& core_;
  IRuntime& runtime_;
  IMessageBox& messages_;
  const IPortDirectory* ports_;
  SurveyRowActions actions_;
  SaveFileChooser chooseFile_;
  std::unique_ptr<BusSurvey> survey_;
  std::unique_ptr<BusWatch> watch_;
  std::unique_ptr<ICsvFile> log_;
  std::unique_ptr<frmAssign> assign_;
  std::vector<Subscription> subscriptions_;

  QLineEdit* stations_ = nullptr;
  QSpinBox* window_ = nullptr;
  QCheckBox* allRates_ = nullptr;
  QPushButton* start_ = nullptr;
  QPushButton* stop_ = nullptr;
  QPushButton* export_ = nullptr;
  QPushButton* assignButton_ = nullptr;
  QPushButton* watchButton_ = nullptr;
  QPushButton* logButton_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLabel* status_ = nullptr;
  QTableWidget* table_ = nullptr;
};

// "逐个编址": a first address, a count, "开始" and "停止", and what the assignment says.
class frmAssign : public QWidget {
  Q_OBJECT

 public:
  frmAssign(ConsoleCore& core, IRuntime& runtime, QWidget* parent);
  ~frmAssign() override;
  AddressAssigner& Assigner() { return *assigner_; }
  void StartClicked();
  void StopClicked();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Refresh();

  std::unique_ptr<AddressAssigner> assigner_;
  std::vector<Subscription> subscriptions_;
  QSpinBox* first_ = nullptr;
  QSpinBox* count_ = nullptr;
  QPushButton* start_ = nullptr;
  QPushButton* stop_ = nullptr;
  QLabel* status_ = nullptr;
};

}  // namespace tqm
