// The window "实时曲线": interval, start/stop, CSV export and log, per-channel visibility, the
// chart and the table of current, lowest, highest and average values over the run.
#pragma once

#include <QWidget>
#include <array>
#include <memory>

#include "gui/file_output.h"
#include "plot/live_plot.h"
#include "live/live_readout.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tqm {

// Local clock time as the system keeps it, with its offset from UTC at that moment.
class SystemWallClock : public IWallClock {
 public:
  SampleTime Now() override;
};

// The chart's texts and typeface: the window's language and CJK font.
LivePlotLooks LiveChartLooks();

class frmLive : public QWidget {
  Q_OBJECT

 public:
  explicit frmLive(LiveDeps deps, QWidget* parent = nullptr);
  ~frmLive() override;

  LiveReadout& Readout() { return *readout_; }
  // The chart; null when its module could not be loaded (the window says why in its place).
  LivePlot* Chart() const { return chart_; }
  QTableWidget* Table() const { return table_; }
  void SetFileChooser(SaveFileChooser chooser) { chooseFile_ = std::move(chooser); }
  // Shows the minimum interval at the rate now open (the window calls it when shown).
  void RefreshMinimum();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void Build();
  QWidget* BuildControls();
  QWidget* BuildChannels();
  QWidget* BuildChart();
  void StartClicked();
  void ExportClicked();
  void LogToggled(bool on);
  void AskForLogFile();
  void ShowLogging();
  void ShowRunning(bool running);
  void ShowSamples();
  void ShowNotice(const std::string& text);
  void ShowAchieved();
  std::array<bool, kLiveChannels> Visible() const;

  LiveDeps deps_;
  std::unique_ptr<LiveReadout> readout_;
  SaveFileChooser chooseFile_;
  QLineEdit* interval_ = nullptr;
  QLabel* minimum_ = nullptr;
  QPushButton* start_ = nullptr;
  QPushButton* stop_ = nullptr;
  QPushButton* export_ = nullptr;
  QCheckBox* readModule_ = nullptr;
  QCheckBox* log_ = nullptr;
  std::array<QCheckBox*, kLiveChannels> channels_{};
  LivePlot* chart_ = nullptr;
  QTableWidget* table_ = nullptr;
  QLabel* module_ = nullptr;
  QLabel* noAnswer_ = nullptr;
  QLabel* achieved_ = nullptr;
  QLabel* notice_ = nullptr;
  std::vector<Subscription> subscriptions_;
  QString lastNotice_;  // why the readout or the log stopped; back once another window's run lets go
  QString autoInterval_ = QStringLiteral("1");  // what the tool last put in the interval field
  bool chartStale_ = false;
  bool askingForLog_ = false;  // the log's file dialog is asked for or open
};

}  // namespace tqm
