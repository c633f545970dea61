#include "gui/frm_live.h"

#include <QCoreApplication>
#include <QCheckBox>
#include <QFont>
#include <QCloseEvent>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "console/decoder.h"
#include "live/live_csv.h"
#include "gui/deferred.h"
#include "gui/file_dialogs.h"
#include "gui/ui_font.h"
#include "gui/work_area.h"
#include "plot/live_plot_loader.h"
#include "gui/qt_text.h"
#include "texts/catalogue.h"

namespace tqm {
namespace {

QString Degrees(std::int16_t tenths) { return Q(FormatOneDecimal(tenths)); }

QString CurrentText(const LiveSample* last, int c) {
  if (last == nullptr) return {};
  if (!last->answered) return Q(Say(txt::kOutcomeSilence));
  if (last->IsFault(c)) return Q(Say(txt::kSensorFault));
  return Degrees(last->channels[static_cast<std::size_t>(c)]);
}

QPushButton* Button(const char* objectName, const QString& caption) {
  auto* button = new QPushButton(caption);
  button->setObjectName(QString::fromLatin1(objectName));
  return button;
}

}  // namespace

SampleTime SystemWallClock::Now() {
  const QDateTime now = QDateTime::currentDateTime();
  return {now.toMSecsSinceEpoch(), now.offsetFromUtc() / 60};
}

frmLive::frmLive(LiveDeps deps, QWidget* parent)
    : QWidget(parent, Qt::Window),
      deps_(deps),
      readout_(std::make_unique<LiveReadout>(deps)),
      chooseFile_(DialogSaveFileChooser(this)) {
  setObjectName(QStringLiteral("frmLive"));
  setWindowTitle(QCoreApplication::translate("frmLive", "实时曲线"));
  setFont(UiFont(9));
  Build();
  subscriptions_.push_back(readout_->SampleAdded.Subscribe([this] { ShowSamples(); }));
  subscriptions_.push_back(readout_->Notice.Subscribe([this](const std::string& t) { ShowNotice(t); }));
  subscriptions_.push_back(readout_->RunningChanged.Subscribe([this](bool on) { ShowRunning(on); }));
  subscriptions_.push_back(readout_->BlockedChanged.Subscribe([this] { ShowRunning(readout_->Running()); }));
  ShowRunning(false);
  ShowSamples();
  resize(900, 620);
  KeepInWorkArea(this);
}

frmLive::~frmLive() {
  subscriptions_.clear();
  readout_.reset();
}

LivePlotLooks LiveChartLooks() {
  constexpr double kChartPt = 9;
  LivePlotLooks looks;
  looks.font = UiFont(kChartPt);
  looks.valueTitle = QCoreApplication::translate("LiveChart", "温度 (°C)");
  looks.faultLabel = Q(Say(txt::kSensorFault));
  looks.markName = QCoreApplication::translate("LiveChart", "CH%1 错误");
  return looks;
}

// The chart from its module; where the module is missing, the rest of the window works and the
// chart's place says why.
QWidget* frmLive::BuildChart() {
  const NewPlot made = NewLivePlot(LiveChartLooks());
  chart_ = made.plot;
  if (chart_ != nullptr) return chart_->Widget();
  auto* missing = new QLabel(QCoreApplication::translate("frmLive", "无法加载曲线模块: %1").arg(made.error));
  missing->setObjectName(QStringLiteral("liveChartMissing"));
  missing->setWordWrap(true);
  missing->setAlignment(Qt::AlignCenter);
  return missing;
}

void frmLive::Build() {
  auto* layout = new QVBoxLayout(ScrollingContent(this));
  layout->addWidget(BuildControls());
  layout->addWidget(BuildChannels());
  QWidget* chart = BuildChart();
  // Low enough for a laptop at 150 % (the table below must show all six rows); the chart takes
  // every pixel the window has beyond that.
  chart->setMinimumHeight(160);
  layout->addWidget(chart, 1);

  table_ = new QTableWidget(kLiveChannels, 4);
  table_->setObjectName(QStringLiteral("liveTable"));
  table_->setHorizontalHeaderLabels({QCoreApplication::translate("frmLive", "当前"), QCoreApplication::translate("frmLive", "最小"), QCoreApplication::translate("frmLive", "最大"),
                                     QCoreApplication::translate("frmLive", "平均")});
  QStringList rows;
  for (int c = 0; c < kLiveChannels; ++c) rows << QStringLiteral("CH%1").arg(c + 1);
  table_->setVerticalHeaderLabels(rows);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  for (int r = 0; r < kLiveChannels; ++r) {
    for (int col = 0; col < 4; ++col) {
      auto* item = new QTableWidgetItem;
      item->setTextAlignment(Qt::AlignCenter);
      table_->setItem(r, col, item);
    }
  }
  table_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  table_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);  // all six rows, always
  layout->addWidget(table_);

  auto* status = new QHBoxLayout;
  module_ = new QLabel;
  module_->setObjectName(QStringLiteral("liveModule"));
  noAnswer_ = new QLabel;
  noAnswer_->setObjectName(QStringLiteral("liveNoAnswer"));
  achieved_ = new QLabel;
  achieved_->setObjectName(QStringLiteral("liveAchieved"));
  notice_ = new QLabel;
  notice_->setObjectName(QStringLiteral("liveNotice"));
  notice_->setStyleSheet(QStringLiteral("color: #b00000"));
  status->addWidget(noAnswer_);
  status->addSpacing(24);
  status->addWidget(achieved_);
  status->addSpacing(24);
  status->addWidget(module_);
  status->addSpacing(24);
  status->addWidget(notice_, 1);
  layout->addLayout(status);
}

QWidget* frmLive::BuildControls() {
  auto* row = new QWidget;
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 0, 0, 0);
  h->addWidget(new QLabel(QCoreApplication::translate("frmLive", "间隔(秒)")));
  interval_ = new QLineEdit(QStringLiteral("1"));
  interval_->setObjectName(QStringLiteral("liveInterval"));
  interval_->setAccessibleName(QCoreApplication::translate("frmLive", "间隔(秒)"));
  interval_->setMaximumWidth(70);
  interval_->setAlignment(Qt::AlignCenter);
  h->addWidget(interval_);
  minimum_ = new QLabel;
  minimum_->setObjectName(QStringLiteral("liveMinimum"));
  // Room for the widest text it shows, so the row does not shift when the rate changes.
  minimum_->setMinimumWidth(minimum_->fontMetrics().horizontalAdvance(QCoreApplication::translate("frmLive", "（串口未打开）")) + 8);
  h->addWidget(minimum_);
  start_ = Button("liveStart", QCoreApplication::translate("frmLive", "开始"));
  stop_ = Button("liveStop", QCoreApplication::translate("frmLive", "停止"));
  export_ = Button("liveExport", QCoreApplication::translate("frmLive", "导出CSV…"));
  h->addWidget(start_);
  h->addWidget(stop_);
  h->addWidget(export_);
  readModule_ = new QCheckBox(QCoreApplication::translate("frmLive", "同时读取模块温度"));
  readModule_->setObjectName(QStringLiteral("liveReadModule"));
  log_ = new QCheckBox(QCoreApplication::translate("frmLive", "记录到文件…"));
  log_->setObjectName(QStringLiteral("liveLog"));
  h->addWidget(readModule_);
  h->addWidget(log_);
  h->addStretch(1);
  connect(start_, &QPushButton::clicked, this, [this] { StartClicked(); });
  connect(stop_, &QPushButton::clicked, this, [this] { readout_->Stop(); });
  connect(export_, &QPushButton::clicked, this, [this] { ExportClicked(); });
  connect(readModule_, &QCheckBox::toggled, this, [this](bool on) {
    readout_->SetReadModule(on);
    RefreshMinimum();
  });
  // The box's state, not a click: the accessibility interface's toggle and the keyboard change it
  // without one.
  connect(log_, &QCheckBox::toggled, this, [this](bool on) { LogToggled(on); });
  return row;
}

QWidget* frmLive::BuildChannels() {
  auto* row = new QWidget;
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 0, 0, 0);
  h->addWidget(new QLabel(QCoreApplication::translate("frmLive", "显示:")));
  for (int c = 0; c < kLiveChannels; ++c) {
    auto* box = new QCheckBox(QStringLiteral("CH%1").arg(c + 1));
    box->setObjectName(QStringLiteral("liveShowCH%1").arg(c + 1));
    box->setChecked(true);
    // Bold in the window's own family: a style sheet's font-weight fixed the family at the
    // system's default as well, a serif face under wine, where the rest of the window is sans.
    QFont bold;
    bold.setBold(true);
    box->setFont(bold);
    QPalette palette = box->palette();
    palette.setColor(QPalette::WindowText, LiveChannelColor(c));
    box->setPalette(palette);
    connect(box, &QCheckBox::toggled, this, [this] { ShowSamples(); });
    channels_[static_cast<std::size_t>(c)] = box;
    h->addWidget(box);
  }
  h->addStretch(1);
  return row;
}

std::array<bool, kLiveChannels> frmLive::Visible() const {
  std::array<bool, kLiveChannels> visible{};
  for (std::size_t c = 0; c < visible.size(); ++c) visible[c] = channels_[c]->isChecked();
  return visible;
}

void frmLive::RefreshMinimum() {
  if (!deps_.link.PortOpen()) {
    minimum_->setText(QCoreApplication::translate("frmLive", "（串口未打开）"));
    return;
  }
  const std::uint32_t ms = readout_->MinimumIntervalMs();
  minimum_->setText(QCoreApplication::translate("frmLive", "最小 %1 秒").arg(Q(SecondsText(ms))));
  // The default of 1 s, raised to what the open rate allows (and back when it allows more); a
  // value the user typed stays, so a start that is too short is refused rather than changed.
  if (interval_->text() == autoInterval_) {
    autoInterval_ = ms > 1000 ? Q(SecondsText(ms)) : QStringLiteral("1");
    interval_->setText(autoInterval_);
  }
}

void frmLive::showEvent(QShowEvent* event) {
  RefreshMinimum();
  if (chartStale_) ShowSamples();
  QWidget::showEvent(event);
}

// Coming back to the window after opening the port, or at another rate, shows that rate's minimum.
void frmLive::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && !readout_->Running()) RefreshMinimum();
  QWidget::changeEvent(event);
}

void frmLive::closeEvent(QCloseEvent* event) {
  // Closing the window ends the readout; the samples stay for the next look.
  readout_->Stop();
  QWidget::closeEvent(event);
}

void frmLive::StartClicked() {
  RefreshMinimum();
  lastNotice_.clear();
  notice_->clear();
  readout_->Start(interval_->text().toStdString());
}

void frmLive::ShowRunning(bool running) {
  // While the profile window holds the module, "开始" waits, and the notice line says why.
  const QString blocked = Q(readout_->Blocked());
  start_->setEnabled(!running && blocked.isEmpty());
  start_->setToolTip(blocked);
  notice_->setText(blocked.isEmpty() ? lastNotice_ : blocked);
  stop_->setEnabled(running);
  interval_->setEnabled(!running);
  readModule_->setEnabled(!running);
  export_->setEnabled(readout_->Store().Size() > 0);
}

void frmLive::ShowNotice(const std::string& text) {
  lastNotice_ = Q(text);
  notice_->setText(Q(text));
  ShowLogging();
}

void frmLive::ShowSamples() {
  const SampleStore& store = readout_->Store();
  // A window out of sight (minimised, or not opened again yet) draws when it is shown.
  chartStale_ = !isVisible();
  if (!chartStale_ && chart_ != nullptr) chart_->Show(readout_->Trend(), Visible());
  const LiveSample* last = store.Last();
  for (int c = 0; c < kLiveChannels; ++c) {
    const ChannelStats& s = store.Stats(c);
    const bool any = s.count > 0;
    table_->item(c, 0)->setText(CurrentText(last, c));
    table_->item(c, 1)->setText(any ? Degrees(s.min) : QString());
    table_->item(c, 2)->setText(any ? Degrees(s.max) : QString());
    table_->item(c, 3)->setText(any ? QString::number(*s.Average() / 10.0, 'f', 1) : QString());
  }
  noAnswer_->setText(QCoreApplication::translate("frmLive", "无应答 %1 次").arg(store.NoAnswerCount()));
  ShowAchieved();
  QString module;
  if (last != nullptr && last->moduleRead) {
    module = QCoreApplication::translate("frmLive", "模块温度 ") + (last->HasModule() ? Degrees(last->module) : Q(Say(txt::kSensorFault)));
  }
  module_->setText(module);
  export_->setEnabled(store.Size() > 0);
}

// The interval the samples really come at, and why when the module cannot keep up with the chosen one.
void frmLive::ShowAchieved() {
  const std::optional<std::uint32_t> achieved = readout_->AchievedIntervalMs();
  QString text = achieved ? QCoreApplication::translate("frmLive", "实际间隔 %1 秒").arg(Q(SecondsText(*achieved))) : QString();
  const bool slow = achieved && readout_->TooSlow();
  if (slow) {
    text += QCoreApplication::translate("frmLive", "（模块应答太慢：读取一次需 %1 秒，长于所选间隔 %2 秒）")
                .arg(Q(SecondsText(readout_->LastReadMs())), Q(SecondsText(readout_->IntervalMs())));
  }
  achieved_->setText(text);
  achieved_->setStyleSheet(slow ? QStringLiteral("color: #b00000") : QString());
}

void frmLive::ExportClicked() {
  const QString suggested = QCoreApplication::translate("frmLive", "实时曲线-%1.csv")
                                .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
  const QString path = chooseFile_(QCoreApplication::translate("frmLive", "导出CSV"), suggested, QStringLiteral("CSV (*.csv)"), false);
  if (path.isEmpty()) return;
  const std::string text = CsvText(readout_->Store().Samples());
  QString error;
  if (!WriteWholeFile(path, QByteArray::fromStdString(text), &error)) {
    deps_.messages.Show(CannotWriteText(path, error).toStdString(), MessageIcon::Information, QCoreApplication::translate("frmLive", "实时曲线").toStdString());
  }
}

// Ticked exactly while a file is written; setting it here is no new choice of the user.
void frmLive::ShowLogging() {
  const QSignalBlocker quiet(log_);
  log_->setChecked(readout_->Logging());
}

// Ticking the box asks for a file: the box stays unticked until one is chosen and opened, and
// the dialog opens after the tick has returned (a screen reader's toggle action is answered at
// once, not when the dialog closes).
void frmLive::LogToggled(bool on) {
  if (!on) {
    readout_->StopLog();
    return;
  }
  ShowLogging();
  if (askingForLog_) return;
  askingForLog_ = true;
  Later(this, [this] { AskForLogFile(); });
}

void frmLive::AskForLogFile() {
  const QString path = chooseFile_(QCoreApplication::translate("frmLive", "记录到文件"), QCoreApplication::translate("frmLive", "实时记录.csv"),
                                   QStringLiteral("CSV (*.csv)"), true);
  QString error;
  std::unique_ptr<QtCsvFile> file = path.isEmpty() ? nullptr : QtCsvFile::Open(path, &error);
  if (!path.isEmpty() && file == nullptr) {
    deps_.messages.Show(CannotWriteText(path, error).toStdString(), MessageIcon::Information, QCoreApplication::translate("frmLive", "实时曲线").toStdString());
  }
  if (file != nullptr) readout_->StartLog(std::move(file));
  askingForLog_ = false;
  ShowLogging();
}

}  // namespace tqm
