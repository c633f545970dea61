/*
 * Lists the stations that answer on a bus, then keeps their temperatures current while they are
 * read again and again. A button starts work in survey_, watch_ or the assigner; their signals
 * come back through subscriptions_ to fill cells and to call Refresh, which sets buttons, progress
 * and status from what is running. Table row, survey row and watched station share one index, so a
 * survey has to fill the table before watching starts. Samples can also go to a CSV log, and a
 * second window, owned by the first, assigns addresses.
 */
#include "gui/frm_survey.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "console/list_entries.h"
#include "gui/file_dialogs.h"
#include "gui/qt_text.h"
#include "gui/ui_font.h"
#include "gui/work_area.h"
#include "live/live_csv.h"
#include "netport/net_url.h"
#include "survey/station_list.h"
#include "survey/survey_export.h"

namespace tqm {
namespace {

constexpr double kFontPt = 10.5;

// A text of the window in the chosen language (marked for lupdate with QT_TRANSLATE_NOOP).
QString U(const char* zh) { return QCoreApplication::translate("frmSurvey", zh); }

// kCh1 is 7 and leaves room for six channels, so kState is 13, kPortRate 14 and kColumns 15. Code
// addresses a channel as kCh1 + c, so the six must stay adjacent.
enum Column { kStation, kId, kInput, kRate, kParity, kStop, kModuleTemp, kCh1, kState = kCh1 + 6, kPortRate, kColumns };

// The order must match Column, since headings are placed by position. A missing entry would still
// compile and leave a null pointer at the end. The texts are only marked here; BuildTable
// translates them through U.
const char* const kHeaders[kColumns] = {
    QT_TRANSLATE_NOOP("frmSurvey", "站"),     QT_TRANSLATE_NOOP("frmSurvey", "硬件标识"),
    QT_TRANSLATE_NOOP("frmSurvey", "输入类型"), QT_TRANSLATE_NOOP("frmSurvey", "波特率"),
    QT_TRANSLATE_NOOP("frmSurvey", "校验"),    QT_TRANSLATE_NOOP("frmSurvey", "停止位"),
    QT_TRANSLATE_NOOP("frmSurvey", "模块温度"), "CH1", "CH2", "CH3", "CH4", "CH5", "CH6",
    QT_TRANSLATE_NOOP("frmSurvey", "状态"),    QT_TRANSLATE_NOOP("frmSurvey", "巡检波特率")};

// An absent word shows as "-", while a word of 0 is a real value and goes through the text
// function.
QString Word(const std::optional<std::uint16_t>& word, std::string (*text)(std::uint16_t)) {
  return word ? Q(text(*word)) : QStringLiteral("-");
}
QString Temperature(const std::optional<std::int16_t>& tenths) {
  return tenths ? Q(TemperatureText(*tenths)) : QStringLiteral("-");
}
// Dividing by 1000.0 keeps the fraction: 12340 ms gives "12.3", where an integer division would
// lose the tenths.
QString Seconds(std::uint32_t ms) { return QString::number(ms / 1000.0, 'f', 1); }

// The window's width at which the table shows every column beside its vertical scroll bar: the
// headings' widths, a little more for contents wider than a heading (a temperature such as
// "-200.0" under "CH1"), the table's frame and the content's margins.
int WidthForEveryColumn(const QTableWidget& table, const QMargins& margins) {
  constexpr int kContentSlack = 3;
  const QHeaderView& header = *table.horizontalHeader();
  int columns = 0;
  for (int c = 0; c < table.columnCount(); ++c) {
    // A fixed column already has its final size, so that is taken as it is; the others are
    // measured by their heading, because the table has no rows yet when Build asks.
    const bool fixed = header.sectionResizeMode(c) == QHeaderView::Fixed;
    columns += (fixed ? header.sectionSize(c) : header.sectionSizeHint(c) + kContentSlack);
  }
  return columns + 2 * table.frameWidth() + table.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &table) +
         margins.left() + margins.right();
}

QPushButton* Button(const char* objectName, const QString& caption) {
  auto* button = new QPushButton(caption);
  button->setObjectName(objectName);
  button->setAccessibleName(caption);
  return button;
}

}  // namespace

// Handlers touch the widgets, so Build runs before the subscriptions and the first Refresh. The
// survey takes its rate switch from actions_, as the parameter has been moved from by then. The
// file chooser starts as the dialog and can be replaced through SetFileChooser.
frmSurvey::frmSurvey(ConsoleCore& core, IRuntime& runtime, IMessageBox& messages, const IPortDirectory* ports,
                     SurveyRowActions actions, std::function<SampleTime()> wallClock, QWidget* parent)
    : QWidget(parent, Qt::Window), core_(core), runtime_(runtime), messages_(messages), ports_(ports),
      actions_(std::move(actions)), chooseFile_(DialogSaveFileChooser(this)) {
  survey_ = std::make_unique<BusSurvey>(core_, runtime_, actions_.switchRate);
  watch_ = std::make_unique<BusWatch>(core_, runtime_, std::move(wallClock));
  Build();
  subscriptions_.push_back(survey_->RowAdded.Subscribe([this](std::size_t i) { ShowRow(i); }));
  subscriptions_.push_back(survey_->Progressed.Subscribe([this] { Refresh(); }));
  subscriptions_.push_back(survey_->Ended.Subscribe([this](SurveyEnd) { Refresh(); }));
  subscriptions_.push_back(watch_->Sampled.Subscribe([this](std::size_t i) { ShowSample(i); }));
  subscriptions_.push_back(watch_->CycleDone.Subscribe([this](std::uint32_t) { Refresh(); }));
  // However a watch ends, its log closes with it. The empty reason means no message, and closing
  // before Refresh lets the log button come up unpressed.
  subscriptions_.push_back(watch_->Ended.Subscribe([this](WatchEnd) {
    StopLog({});
    Refresh();
  }));
  Refresh();
}

frmSurvey::~frmSurvey() {
  // The assignment window is both a Qt child and owned by assign_, so it is deleted here, while
  // this window is still whole, and Qt then drops it from the children. The subscriptions go
  // before the two stops, so that nothing signalled while stopping reaches a window being
  // destroyed.
  assign_.reset();
  subscriptions_.clear();
  survey_->Stop();
  watch_->Stop();
}

void frmSurvey::Build() {
  setObjectName("frmSurvey");
  setWindowTitle(U(QT_TRANSLATE_NOOP("frmSurvey", "总线巡检")));
  setFont(UiFont(kFontPt));
  auto* layout = new QVBoxLayout(ScrollingContent(this));

  auto* top = new QHBoxLayout;
  auto* stationsLabel = new QLabel(U(QT_TRANSLATE_NOOP("frmSurvey", "站地址范围")));
  stations_ = new QLineEdit(QStringLiteral("1-254"));
  stations_->setObjectName("txtStations");
  stations_->setAccessibleName(stationsLabel->text());
  stations_->setToolTip(U(QT_TRANSLATE_NOOP("frmSurvey", "如 1-254 或 1-32,100")));
  stationsLabel->setBuddy(stations_);
  auto* windowLabel = new QLabel(U(QT_TRANSLATE_NOOP("frmSurvey", "应答窗口 (ms)")));
  window_ = new QSpinBox;
  window_->setObjectName("spnWindow");
  window_->setRange(1, 60000);
  window_->setValue(static_cast<int>(RequestSequencer::kDefaultProbeWindowMs));
  window_->setAccessibleName(windowLabel->text());
  windowLabel->setBuddy(window_);
  allRates_ = new QCheckBox(U(QT_TRANSLATE_NOOP("frmSurvey", "全部波特率")));
  allRates_->setObjectName("chkAllRates");
  allRates_->setToolTip(U(QT_TRANSLATE_NOOP("frmSurvey", "依次以扫描的每个波特率巡检 (仅本地串口或 RFC 2217 端口)")));
  start_ = Button("cmdStart", U(QT_TRANSLATE_NOOP("frmSurvey", "开始")));
  stop_ = Button("cmdStop", U(QT_TRANSLATE_NOOP("frmSurvey", "停止")));
  for (QWidget* w : std::initializer_list<QWidget*>{stationsLabel, stations_, windowLabel, window_, allRates_, start_, stop_}) {
    top->addWidget(w);
  }
  top->addStretch();
  layout->addLayout(top);

  auto* progressRow = new QHBoxLayout;
  progress_ = new QProgressBar;
  progress_->setObjectName("barProgress");
  progress_->setAccessibleName(U(QT_TRANSLATE_NOOP("frmSurvey", "巡检进度")));
  status_ = new QLabel;
  status_->setObjectName("lblStatus");
  status_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  progressRow->addWidget(progress_, 1);
  progressRow->addWidget(status_, 2);
  layout->addLayout(progressRow);

  // BuildTable has to come before the resize at the end, which measures the headings and column
  // modes it sets.
  BuildTable();
  layout->addWidget(table_, 1);

  auto* bottom = new QHBoxLayout;
  export_ = Button("cmdExport", U(QT_TRANSLATE_NOOP("frmSurvey", "导出…")));
  assignButton_ = Button("cmdAssign", U(QT_TRANSLATE_NOOP("frmSurvey", "逐个编址…")));
  watchButton_ = Button("cmdWatch", U(QT_TRANSLATE_NOOP("frmSurvey", "持续读取")));
  watchButton_->setCheckable(true);
  logButton_ = Button("cmdLog", U(QT_TRANSLATE_NOOP("frmSurvey", "记录到文件…")));
  logButton_->setCheckable(true);
  for (QWidget* w : std::initializer_list<QWidget*>{export_, assignButton_, watchButton_, logButton_}) bottom->addWidget(w);
  bottom->addStretch();
  layout->addLayout(bottom);

  connect(start_, &QPushButton::clicked, this, [this] { StartClicked(); });
  connect(stop_, &QPushButton::clicked, this, [this] { StopClicked(); });
  connect(export_, &QPushButton::clicked, this, [this] { ExportClicked(); });
  connect(assignButton_, &QPushButton::clicked, this, [this] { AssignClicked(); });
  connect(watchButton_, &QPushButton::clicked, this, [this] { WatchClicked(); });
  connect(logButton_, &QPushButton::clicked, this, [this] { LogClicked(); });
  // 840 is the least width asked for: columns needing 900 open the window at 900, columns needing
  // 700 still at 840.
  resize(std::max(840, WidthForEveryColumn(*table_, layout->contentsMargins())), 460);
  KeepInWorkArea(this);
}

void frmSurvey::BuildTable() {
  table_ = new QTableWidget(0, kColumns);
  table_->setObjectName("tblStations");
  table_->setAccessibleName(U(QT_TRANSLATE_NOOP("frmSurvey", "应答的站")));
  QStringList headers;
  for (const char* h : kHeaders) headers << U(h);
  table_->setHorizontalHeaderLabels(headers);
  table_->verticalHeader()->hide();
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  QHeaderView* header = table_->horizontalHeader();
  // Every column first fits its contents; the loop below then overrides the mode for the two that
  // wrap.
  header->setSectionResizeMode(QHeaderView::ResizeToContents);
  // The two columns of long words, an input type's name and a state such as "疑似地址冲突或线路干扰",
  // wrap at a width of their own (their rows grow), so that every column shows at the window's
  // width in either language; the others fit their contents.
  const int wrapAt = table_->fontMetrics().horizontalAdvance(QStringLiteral("0000000000000"));
  // The wider of thirteen digits and the column's own heading wins, so a long translated heading
  // isn't cut: with 91 pixels for the digits and 110 for the heading, the column gets 110.
  for (const int column : {kInput, kState}) {
    header->setSectionResizeMode(column, QHeaderView::Fixed);
    header->resizeSection(column, std::max(wrapAt, header->sectionSizeHint(column)));
  }
  table_->setWordWrap(true);
  // Without this, wrapped text would be cut off at the default row height.
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(table_, &QTableWidget::customContextMenuRequested, this, [this](const QPoint& at) { ShowRowMenu(at); });
}

// A port number that yields no network URL counts as a local serial port and is allowed. Among
// network ports just RFC 2217 passes, as that protocol can carry a change of baud rate to the far
// end.
bool frmSurvey::EveryRateAllowed() const {
  const auto url = ParseNetPortUrl(NetworkUrlOf(ports_, core_.Comm().PortNumber()));
  return !url || url->kind == NetPortKind::Rfc2217;
}

// The one place where the controls' state is decided. It reads the running state afresh each time,
// so it can be called after any change, and calling it twice does no harm.
void frmSurvey::Refresh() {
  const bool surveying = survey_->Running();
  const bool watching = watch_->Running();
  const bool busy = surveying || watching || (assign_ && assign_->Assigner().Running());
  start_->setEnabled(!busy);
  stop_->setEnabled(surveying || watching);
  stations_->setEnabled(!busy);
  window_->setEnabled(!busy);
  allRates_->setEnabled(!busy && EveryRateAllowed());
  export_->setEnabled(!surveying && table_->rowCount() > 0);
  // Stays enabled during an assignment, so that the button can bring its window back to the front.
  assignButton_->setEnabled(!surveying && !watching);
  watchButton_->setEnabled(!surveying && table_->rowCount() > 0);
  // A click flips a checkable button by itself, even if the action was refused or cancelled; this
  // puts it back to the real state. setChecked doesn't emit clicked, so the handler isn't entered
  // again.
  watchButton_->setChecked(watching);
  // An open log keeps its button enabled without a watch, as when watching ended while the file
  // dialog was open; otherwise it couldn't be closed from here.
  logButton_->setEnabled(watching || log_ != nullptr);
  logButton_->setChecked(log_ != nullptr);
  // With a maximum of 0 as well as a minimum of 0, QProgressBar shows its endless busy animation;
  // at least 1 keeps it an empty bar before the first survey.
  progress_->setMaximum(static_cast<int>(std::max<std::size_t>(1, survey_->Total())));
  progress_->setValue(static_cast<int>(survey_->Done()));
  // During a watch's first cycle no branch applies and the earlier text stays, since there is no
  // cycle time to show yet. Before the first survey Total is 0 and the status is left alone as
  // well.
  if (surveying) {
    Tell(U(QT_TRANSLATE_NOOP("frmSurvey", "%1 / %2 个站, 剩余约 %3 s"))
             .arg(survey_->Done()).arg(survey_->Total()).arg(Seconds(survey_->RemainingMs())));
  } else if (watching && watch_->Cycles() > 0) {
    Tell(U(QT_TRANSLATE_NOOP("frmSurvey", "持续读取 %1 个站, 一轮用时 %2 ms"))
             .arg(watch_->Stations().size()).arg(watch_->LastCycleMs()));
  } else if (survey_->Total() > 0 && !watching) {
    Tell(U(QT_TRANSLATE_NOOP("frmSurvey", "询问 %1 个站, 找到 %2 个, 用时 %3 s"))
             .arg(survey_->Done()).arg(survey_->Rows().size()).arg(Seconds(survey_->ElapsedMs())));
  }
}

void frmSurvey::Tell(const QString& text) {
  status_->setText(text);
  status_->setAccessibleName(text);
}

void frmSurvey::StartClicked() {
  const StationList list = ParseStationList(S(stations_->text()));
  // A list that doesn't parse stops here, with the previous survey's table still in place.
  if (!list.error.empty()) {
    messages_.Show(list.error, MessageIcon::Information, S(windowTitle()));
    return;
  }
  SurveyPlan plan;
  plan.stations = list.stations;
  plan.windowMs = static_cast<std::uint32_t>(window_->value());
  // The box can stay ticked while disabled, for instance after a change to another port, so the
  // port is checked again. Otherwise plan.rates keeps its default.
  if (allRates_->isChecked() && EveryRateAllowed()) plan.rates = ScanRates();
  // ShowRow appends at the end, so the old rows must be gone before Start can add the first new
  // one; only then do table rows and survey rows share an index.
  table_->setRowCount(0);
  if (!survey_->Start(plan)) {
    messages_.Show(survey_->Refusal(), MessageIcon::Information, S(windowTitle()));
    return;
  }
  Refresh();
}

void frmSurvey::StopClicked() {
  // One button serves both kinds of work, so both are stopped without asking which one runs.
  survey_->Stop();
  watch_->Stop();
  Refresh();
}

void frmSurvey::ShowRow(std::size_t index) {
  const SurveyRow& row = survey_->Rows()[index];
  // The new row goes at the end. As the table is emptied for each survey and gets one row per
  // RowAdded, this equals index.
  const int r = table_->rowCount();
  table_->insertRow(r);
  const auto set = [&](int column, const QString& text) { table_->setItem(r, column, new QTableWidgetItem(text)); };
  set(kStation, QString::number(row.station));
  set(kId, row.hardwareId ? QString::number(*row.hardwareId) : QStringLiteral("-"));
  set(kInput, Word(row.inputType, InputTypeName));
  set(kRate, Word(row.rateIndex, RateText));
  set(kParity, Word(row.parity, ParityText));
  set(kStop, Word(row.stopBits, StopBitsText));
  set(kModuleTemp, Temperature(row.moduleTemperature));
  // Each channel is optional, so one that wasn't read shows "-" and the cell still gets an item,
  // which ShowSample needs in order to change its text.
  for (int c = 0; c < 6; ++c) set(kCh1 + c, Temperature(row.channels[static_cast<std::size_t>(c)]));
  set(kState, Q(SurveyStateText(row)));
  // The bytes seen are what tells a conflict from noise: in the cell's tooltip, the column stays narrow.
  if (row.state == SurveyState::Conflict) table_->item(r, kState)->setToolTip(Q(GetHEXString(row.seen)));
  set(kPortRate, QString::number(row.portRate));
  if (row.state != SurveyState::Ok) table_->item(r, kState)->setForeground(QColor(192, 0, 0));
  Refresh();
}

// The dashboard: the row's temperatures, and a station that stopped answering in red with the
// time it was last seen; it turns back by itself when it answers again.
void frmSurvey::ShowSample(std::size_t index) {
  const WatchedStation& w = watch_->Stations()[index];
  const int r = static_cast<int>(index);
  // The index comes from the watch, not from the table, so a sample without a row is dropped
  // before any item is touched; it isn't logged either.
  if (r >= table_->rowCount()) return;
  const LiveSample& s = w.last;
  // Three cases, in this order: no answer gives "-", a faulty sensor gives the text for the fault
  // value, and anything else its temperature. The answer is tested first because the channels mean
  // nothing without one.
  for (int c = 0; c < kLiveChannels; ++c) {
    const QString text = !s.answered ? QStringLiteral("-")
                         : s.IsFault(c) ? Q(TemperatureText(reg::kSensorFault))
                                        : Q(TemperatureText(s.channels[static_cast<std::size_t>(c)]));
    table_->item(r, kCh1 + c)->setText(text);
  }
  // Starts from the state the survey found, so a station that answers again gets its own text
  // back, a conflict included, and not a plain "normal".
  QString state = Q(SurveyStateText(survey_->Rows()[index]));
  if (!s.answered) {
    // In "YYYY-MM-DDTHH:MM:SS" the date and separator fill positions 0 to 10, so eight characters
    // from 11 are the time. A station that hasn't answered yet has no lastSeen and shows "-".
    const QString seen = w.lastSeen ? Q(IsoLocalTime(*w.lastSeen).substr(11, 8)) : QStringLiteral("-");  // HH:MM:SS
    state = U(QT_TRANSLATE_NOOP("frmSurvey", "无应答, 最后应答 %1")).arg(seen);
  }
  const QColor background = s.answered ? QColor() : QColor(255, 200, 200);
  for (int c = 0; c < kColumns; ++c) table_->item(r, c)->setBackground(background);
  table_->item(r, kState)->setText(state);
  // Unanswered samples are recorded too. If a write fails, the log alone stops and the watch goes
  // on. The message text, with the log's own failure in it, is built before StopLog destroys the
  // log.
  if (log_ && !log_->Append(WatchCsvRecord(w.station, s))) {
    StopLog(U(QT_TRANSLATE_NOOP("frmSurvey", "记录到文件已停止: %1")).arg(Q(log_->Failure())));
  }
}

// The same button starts and stops. The stations are passed in the order of the survey's rows,
// which ShowSample relies on when it uses a watched station's index as a table row.
void frmSurvey::WatchClicked() {
  if (watch_->Running()) {
    watch_->Stop();
    return Refresh();
  }
  std::vector<std::uint8_t> stations;
  for (const SurveyRow& row : survey_->Rows()) stations.push_back(row.station);
  if (!watch_->Start(stations)) messages_.Show(watch_->Refusal(), MessageIcon::Information, S(windowTitle()));
  Refresh();
}

void frmSurvey::LogClicked() {
  if (log_) {
    StopLog({});
    return Refresh();
  }
  const QString path = chooseFile_(U(QT_TRANSLATE_NOOP("frmSurvey", "记录到文件")), U(QT_TRANSLATE_NOOP("frmSurvey", "总线巡检.csv")),
                                   U(QT_TRANSLATE_NOOP("frmSurvey", "CSV 文件 (*.csv)")), true);
  // A cancelled dialog still needs Refresh, as the click has already pressed the button in.
  if (path.isEmpty()) return Refresh();
  QString error;
  std::unique_ptr<ICsvFile> file = QtCsvFile::Open(path, &error);
  // The header goes into an empty file only, so a file that already has records is continued
  // without a second heading. Without a file the reason comes from Open; if the header fails, it
  // comes from the file.
  if (!file || (file->IsEmpty() && !file->Append(WatchCsvHeader()))) {
    messages_.Show(S(CannotWriteText(path, file ? Q(file->Failure()) : error)), MessageIcon::Information, S(windowTitle()));
    return Refresh();
  }
  // Set only once the header is written, so no sample can get in ahead of it.
  log_ = std::move(file);
  Refresh();
}

void frmSurvey::StopLog(const QString& why) {
  // The log goes before the message shows, so a sample arriving while the message is open finds no
  // log and can't raise the same error again.
  log_.reset();
  if (!why.isEmpty()) messages_.Show(S(why), MessageIcon::Information, S(windowTitle()));
}

void frmSurvey::ExportClicked() {
  const QString path = chooseFile_(U(QT_TRANSLATE_NOOP("frmSurvey", "导出")), U(QT_TRANSLATE_NOOP("frmSurvey", "总线巡检.csv")),
                                   U(QT_TRANSLATE_NOOP("frmSurvey", "CSV 文件 (*.csv);;JSON 文件 (*.json)")), false);
  if (path.isEmpty()) return;
  // The name's ending decides the format, not the filter picked in the dialog: "a.JSON" gives
  // JSON, "a.csv" and "a" give CSV.
  const bool json = path.endsWith(QStringLiteral(".json"), Qt::CaseInsensitive);
  const std::string text = json ? SurveyJsonText(survey_->Rows()) : SurveyCsvText(survey_->Rows());
  QString error;
  if (!WriteWholeFile(path, QByteArray::fromStdString(text), &error)) {
    messages_.Show(S(CannotWriteText(path, error)), MessageIcon::Information, S(windowTitle()));
  }
}

void frmSurvey::ShowRowMenu(const QPoint& at) {
  // The position is relative to the viewport, which is also why the menu is mapped through it
  // below. Under the last row rowAt gives -1 and no menu opens.
  const int row = table_->rowAt(at.y());
  if (row < 0) return;
  QMenu menu(this);
  menu.setObjectName("menuRow");
  const char* entries[] = {QT_TRANSLATE_NOOP("frmSurvey", "用于主窗口"), QT_TRANSLATE_NOOP("frmSurvey", "模块参数…"),
                           QT_TRANSLATE_NOOP("frmSurvey", "实时曲线…")};
  // i is passed on as RowAction's entry, so the order here must match the order of its action
  // table.
  for (int i = 0; i < 3; ++i) {
    menu.addAction(U(entries[i]), this, [this, row, i] { RowAction(row, i); });
  }
  menu.exec(table_->viewport()->mapToGlobal(at));
}

void frmSurvey::RowAction(int row, int entry) {
  // The menu runs its own event loop, and the rows may have changed by the time an entry is
  // chosen, so the row is checked again.
  if (row < 0 || row >= static_cast<int>(survey_->Rows().size())) return;
  const std::uint8_t station = survey_->Rows()[static_cast<std::size_t>(row)].station;
  // Pointers avoid copying the functions. An action the main window left empty is skipped, as
  // calling an empty std::function throws.
  const std::function<void(std::uint8_t)>* action[] = {&actions_.useInMain, &actions_.profile, &actions_.live};
  if (entry >= 0 && entry < 3 && *action[entry]) (*action[entry])(station);
}

frmAssign& frmSurvey::AssignClicked() {
  // Made on first use and then kept, so the subscriptions and assignerMade happen once. Ended
  // tells only of the finish; StatusChanged lets this window also disable its own start button
  // while an assignment is under way.
  if (!assign_) {
    assign_ = std::make_unique<frmAssign>(core_, runtime_, this);
    subscriptions_.push_back(assign_->Assigner().Ended.Subscribe([this](AssignEnd) { Refresh(); }));
    subscriptions_.push_back(assign_->Assigner().StatusChanged.Subscribe([this](const std::string&) { Refresh(); }));
    if (actions_.assignerMade) actions_.assignerMade(assign_->Assigner());
  }
  assign_->show();
  assign_->raise();
  assign_->activateWindow();
  return *assign_;
}

// Closing stops what runs: the table stays for the next opening.
void frmSurvey::closeEvent(QCloseEvent* event) {
  survey_->Stop();
  watch_->Stop();
  // Closing the second window stops its assigner through its own closeEvent.
  if (assign_) assign_->close();
  QWidget::closeEvent(event);
}

// ---- 逐个编址 --------------------------------------------------------------------------------

frmAssign::frmAssign(ConsoleCore& core, IRuntime& runtime, QWidget* parent)
    : QWidget(parent, Qt::Window), assigner_(std::make_unique<AddressAssigner>(core, runtime)) {
  setObjectName("frmAssign");
  setWindowTitle(U(QT_TRANSLATE_NOOP("frmSurvey", "逐个编址")));
  setFont(UiFont(kFontPt));
  auto* layout = new QVBoxLayout(ScrollingContent(this));
  auto* row = new QHBoxLayout;
  auto* firstLabel = new QLabel(U(QT_TRANSLATE_NOOP("frmSurvey", "第一个地址")));
  first_ = new QSpinBox;
  first_->setObjectName("spnFirst");
  first_->setRange(kFirstStation, kLastStation);
  // Modules arrive as station 1, as the status text says, so numbering from 2 leaves 1 free for
  // the next one connected.
  first_->setValue(2);
  first_->setAccessibleName(firstLabel->text());
  firstLabel->setBuddy(first_);
  auto* countLabel = new QLabel(U(QT_TRANSLATE_NOOP("frmSurvey", "数量")));
  count_ = new QSpinBox;
  count_->setObjectName("spnCount");
  // The spin box doesn't know the first address; StartClicked trims a count that would run past
  // the last station.
  count_->setRange(1, kLastStation);
  count_->setAccessibleName(countLabel->text());
  countLabel->setBuddy(count_);
  start_ = Button("cmdAssignStart", U(QT_TRANSLATE_NOOP("frmSurvey", "开始")));
  stop_ = Button("cmdAssignStop", U(QT_TRANSLATE_NOOP("frmSurvey", "停止")));
  for (QWidget* w : std::initializer_list<QWidget*>{firstLabel, first_, countLabel, count_, start_, stop_}) row->addWidget(w);
  layout->addLayout(row);
  status_ = new QLabel(U(QT_TRANSLATE_NOOP("frmSurvey", "模块出厂时为站 1, 请逐个接入")));
  status_->setObjectName("lblAssignStatus");
  status_->setWordWrap(true);
  status_->setAccessibleName(status_->text());
  layout->addWidget(status_);
  connect(start_, &QPushButton::clicked, this, [this] { StartClicked(); });
  connect(stop_, &QPushButton::clicked, this, [this] { StopClicked(); });
  subscriptions_.push_back(assigner_->StatusChanged.Subscribe([this](const std::string& text) {
    status_->setText(Q(text));
    status_->setAccessibleName(Q(text));
  }));
  subscriptions_.push_back(assigner_->Ended.Subscribe([this](AssignEnd) { Refresh(); }));
  Refresh();
  KeepInWorkArea(this, Placement::Keep);
}

frmAssign::~frmAssign() {
  // Unsubscribed before the stop, so a status or end signalled by it can't reach labels and
  // buttons during destruction.
  subscriptions_.clear();
  assigner_->Stop();
}

void frmAssign::Refresh() {
  const bool running = assigner_->Running();
  start_->setEnabled(!running);
  stop_->setEnabled(running);
  first_->setEnabled(!running);
  count_->setEnabled(!running);
}

void frmAssign::StartClicked() {
  AssignPlan plan;
  plan.first = static_cast<std::uint8_t>(first_->value());
  // Cuts the count to the addresses left. If kLastStation were 254, a first address of 250 and a
  // count of 10 would give min(10, 5) = 5, that is 250 to 254.
  plan.count = std::min(count_->value(), kLastStation - first_->value() + 1);
  // A refusal is shown in the status line, not in a message box, and the buttons stay as they were
  // because nothing started.
  if (!assigner_->Start(plan)) {
    status_->setText(Q(assigner_->Refusal()));
    return;
  }
  Refresh();
}

void frmAssign::StopClicked() {
  assigner_->Stop();
  Refresh();
}

void frmAssign::closeEvent(QCloseEvent* event) {
  // An assignment doesn't go on behind a closed window; the assigner itself stays for the next
  // opening.
  assigner_->Stop();
  QWidget::closeEvent(event);
}

}  // namespace tqm
