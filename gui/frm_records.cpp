/*
 * Lists recorded events from an SQL database, shows the selected one in full, and writes them out
 * as CSV or as a report on one module. Reload is the centre: it turns the filter fields into a
 * RecordFilter, opens the database if need be, runs the query and hands it to the table's model.
 * The model then holds a query of that connection, so ForgetQuery has to come before the
 * connection is closed. The CSV and the report do not read the table; they fetch the events again
 * from the database, page by page.
 */
#include "gui/frm_records.h"

#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QSqlError>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

#include "console/host_interfaces.h"
#include "gui/file_output.h"
#include "gui/qt_text.h"
#include "gui/window_records.h"
#include "gui/work_area.h"
#include "live/live_csv.h"
#include "profiles/profile_record.h"
#include "records/qt/report_pdf.h"
#include "records/report_html.h"
#include "texts/catalogue.h"

namespace tqm {
namespace {

// The context here must match the one in the QT_TRANSLATE_NOOP marks, otherwise the lookup finds
// no translation and the source text is shown.
QString U(const char* zh) { return QCoreApplication::translate("frmRecords", zh); }

// The query's columns (SqlRecords' order).
enum Column { kUid, kTime, kOffset, kVersion, kHost, kOperator, kPort, kStation, kModel, kHardwareId, kAction, kResult, kDetails };

// The result words the records hold, in the filter's order ("failed": records of earlier versions).
constexpr const char* kResults[] = {"ok",          "differs",     "no_answer", "exception", "bad_value", "bad_reply",
                                    "port_failed", "interrupted", "slow",      "conflict",  "failed"};
// The filter lists these in this order. An event with some other action can still be found by
// leaving the filter on its first entry.
constexpr std::string_view kActions[] = {records::action::kReadAll, records::action::kWrite, records::action::kApply,
                                         records::action::kBatchStation, records::action::kSurvey,
                                         records::action::kAssignAddress, records::action::kRestart,
                                         records::action::kResetLine};

// RFC 4180 quoting; a cell that a spreadsheet would take as a formula (an operator or port name
// is outside text) gets a leading apostrophe, so that it is shown as the text it is.
QString CsvField(const std::string& text) {
  QString field = Q(text);
  // Done before the quoting, so that the apostrophe ends up inside the quotes: =1,2 becomes
  // "'=1,2". A leading minus counts too, so -5 is written as '-5.
  if (!field.isEmpty() && QStringLiteral("=+-@\t\r").contains(field.front())) field.prepend(QLatin1Char('\''));
  if (field.contains(QLatin1Char(',')) || field.contains(QLatin1Char('"')) || field.contains(QLatin1Char('\n')) ||
      field.contains(QLatin1Char('\r'))) {
    // Inner quotes are doubled before the outer pair is added, or the outer pair would be doubled
    // with them: a"b becomes "a""b".
    field.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    field = QLatin1Char('"') + field + QLatin1Char('"');
  }
  return field;
}

// A missing number gives an empty field, so it cannot be mistaken for a recorded 0.
std::string Optional(const std::optional<std::int64_t>& v) { return v ? std::to_string(*v) : std::string{}; }
std::string Optional(const std::optional<int>& v) { return v ? std::to_string(*v) : std::string{}; }

}  // namespace

QVariant RecordsModel::data(const QModelIndex& index, int role) const {
  // Only the displayed text is changed. QSqlQueryModel::record() reads its values through data()
  // with the edit role, so the details and the report still get the stored codes and times.
  if (role != Qt::DisplayRole) return QSqlQueryModel::data(index, role);
  if (index.column() == kTime) {
    const qlonglong utc = QSqlQueryModel::data(index, role).toLongLong();
    // The offset is stored with each event, so a row shows the local time of the place where it
    // was recorded, not of this computer. `this->` is needed because the parameter hides the
    // index() method.
    const int offset = QSqlQueryModel::data(this->index(index.row(), kOffset), role).toInt();
    // Keeps date and time to the second and drops what follows; character 10 is the T between
    // them. 2026-12-31T10:15:00+08:00 is shown as 2026-12-31 10:15:00.
    return Q(IsoLocalTime({utc, offset}).substr(0, 19).replace(10, 1, " "));
  }
  if (index.column() == kAction) return Q(records::ActionName(S(QSqlQueryModel::data(index, role).toString())));
  if (index.column() == kResult) return Q(records::ResultName(S(QSqlQueryModel::data(index, role).toString())));
  return QSqlQueryModel::data(index, role);
}

// The first query runs during construction, so the window opens with its table already filled or
// with the reason why it is empty.
frmRecords::frmRecords(WindowRecords& records, IMessageBox& messages, QWidget* parent)
    : QWidget(parent, Qt::Window), records_(records), messages_(messages) {
  Build();
  KeepInWorkArea(this, Placement::Centre);
  Reload();
}

// The model is a child widget object, deleted by the base class after this class's own members are
// gone, so its query has to be released here.
frmRecords::~frmRecords() { ForgetQuery(); }

// Even a cleared model keeps a query made by the connection's driver: it gets one of no
// connection before the connection closes, or its next clear() uses a driver already gone.
void frmRecords::ForgetQuery() {
  model_->clear();
  model_->setQuery(QSqlQuery());
}

void frmRecords::Build() {
  setObjectName("frmRecords");
  setWindowTitle(U(QT_TRANSLATE_NOOP("frmRecords", "调试记录")));
  setAccessibleName(windowTitle());
  resize(900, 500);  // within a 1366 x 768 screen at 150 %

  // Two rows of filters, so that they fit a 1366 x 768 screen at 150 % in either language: where
  // and when, then what and how it ended.
  auto* filters = new QHBoxLayout;
  auto* choices = new QHBoxLayout;
  QHBoxLayout* row = filters;
  // `row` is captured by reference: pointing it at the other layout further down sends the fields
  // that follow into the second row.
  const auto labelled = [this, &row](const char* caption, QWidget* field, const char* name) {
    auto* label = new QLabel(U(caption), this);
    label->setBuddy(field);
    field->setObjectName(name);
    field->setAccessibleName(label->text());
    row->addWidget(label);
    row->addWidget(field);
  };
  hardwareId_ = new QLineEdit(this);
  hardwareId_->setMaximumWidth(80);
  labelled(QT_TRANSLATE_NOOP("frmRecords", "硬件ID"), hardwareId_, "filterHardwareId");
  station_ = new QLineEdit(this);
  station_->setMaximumWidth(50);
  labelled(QT_TRANSLATE_NOOP("frmRecords", "站"), station_, "filterStation");
  dated_ = new QCheckBox(U(QT_TRANSLATE_NOOP("frmRecords", "日期")), this);
  dated_->setObjectName("filterDated");
  filters->addWidget(dated_);
  // The last 30 days are just a suggestion; the two dates have no effect until the box before them
  // is ticked.
  from_ = new QDateEdit(QDate::currentDate().addDays(-30), this);
  from_->setCalendarPopup(true);
  labelled(QT_TRANSLATE_NOOP("frmRecords", "从"), from_, "filterFrom");
  to_ = new QDateEdit(QDate::currentDate(), this);
  to_->setCalendarPopup(true);
  labelled(QT_TRANSLATE_NOOP("frmRecords", "到"), to_, "filterTo");
  filters->addStretch(1);
  row = choices;
  action_ = new QComboBox(this);
  // The visible text is translated, while the item's data is what the filter uses. This entry
  // carries an empty string, which stands for no choice.
  action_->addItem(U(QT_TRANSLATE_NOOP("frmRecords", "全部")), QString());
  for (std::string_view a : kActions) action_->addItem(Q(records::ActionName(std::string(a))), Q(a));
  labelled(QT_TRANSLATE_NOOP("frmRecords", "操作"), action_, "filterAction");
  result_ = new QComboBox(this);
  result_->addItem(U(QT_TRANSLATE_NOOP("frmRecords", "全部")), QString());
  for (const char* r : kResults) result_->addItem(Q(records::ResultName(r)), QString::fromLatin1(r));
  labelled(QT_TRANSLATE_NOOP("frmRecords", "结果"), result_, "filterResult");
  // The lists are as wide as a short name, and their popups as wide as the longest.
  for (QComboBox* list : {action_, result_}) {
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(8);
    // The scroll bar's width is added so that it does not cover the end of the longest name. The
    // list must be filled before this, since its entries are what is measured.
    list->view()->setMinimumWidth(list->view()->sizeHintForColumn(0) + list->view()->verticalScrollBar()->sizeHint().width());
  }
  auto* find = new QPushButton(U(QT_TRANSLATE_NOOP("frmRecords", "查询")), this);
  find->setObjectName("find");
  find->setDefault(true);
  connect(find, &QPushButton::clicked, this, [this] { Reload(); });
  connect(hardwareId_, &QLineEdit::returnPressed, this, [this] { Reload(); });
  connect(station_, &QLineEdit::returnPressed, this, [this] { Reload(); });
  choices->addWidget(find);
  choices->addStretch(1);

  model_ = new RecordsModel(this);
  table_ = new QTableView(this);
  table_->setObjectName("recordsTable");
  table_->setAccessibleName(windowTitle());
  table_->setModel(model_);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setStretchLastSection(true);
  details_ = new QPlainTextEdit(this);
  details_->setObjectName("recordDetails");
  details_->setAccessibleName(U(QT_TRANSLATE_NOOP("frmRecords", "详细信息")));
  details_->setReadOnly(true);
  auto* split = new QSplitter(Qt::Vertical, this);
  split->addWidget(table_);
  split->addWidget(details_);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 1);

  auto* actions = new QHBoxLayout;
  // Takes a pointer to a member function, so each button is tied to its handler when it is made,
  // and the buttons stand in the order of the calls.
  const auto button = [this, actions](const char* caption, const char* name, void (frmRecords::*slot)()) {
    auto* b = new QPushButton(U(caption), this);
    b->setObjectName(name);
    connect(b, &QPushButton::clicked, this, slot);
    actions->addWidget(b);
  };
  button(QT_TRANSLATE_NOOP("frmRecords", "导出 CSV…"), "exportCsv", &frmRecords::ExportClicked);
  button(QT_TRANSLATE_NOOP("frmRecords", "调试报告…"), "report", &frmRecords::ReportClicked);
  button(QT_TRANSLATE_NOOP("frmRecords", "数据库…"), "database", &frmRecords::DatabaseClicked);
  auto* operatorLabel = new QLabel(U(QT_TRANSLATE_NOOP("frmRecords", "操作员")), this);
  operator_ = new QLineEdit(Q(records_.OperatorName()), this);
  operator_->setObjectName("operator");
  operator_->setAccessibleName(operatorLabel->text());
  operator_->setPlaceholderText(Q(records::LoginName()));
  operator_->setMaximumWidth(140);
  operatorLabel->setBuddy(operator_);
  // Stored when the user presses Enter or leaves the field, not at each keystroke. The placeholder
  // shows the login name while the field is empty.
  connect(operator_, &QLineEdit::editingFinished, this, [this] { records_.SetOperatorName(S(operator_->text().trimmed())); });
  actions->addWidget(operatorLabel);
  actions->addWidget(operator_);
  enabled_ = new QCheckBox(U(QT_TRANSLATE_NOOP("frmRecords", "记录调试操作")), this);
  enabled_->setObjectName("recordingOn");
  // Set before the signal is connected, so that showing the stored choice does not count as the
  // user changing it.
  enabled_->setChecked(records_.Enabled());
  connect(enabled_, &QCheckBox::toggled, this, [this](bool on) {
    records_.SetEnabled(on);
    ShowState();
  });
  actions->addWidget(enabled_);
  actions->addStretch(1);

  database_ = new QLabel(this);
  database_->setObjectName("databaseShown");
  database_->setWordWrap(true);
  database_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  state_ = new QLabel(this);
  state_->setObjectName("recordsState");
  state_->setWordWrap(true);

  auto* root = new QVBoxLayout(this);
  root->addLayout(filters);
  root->addLayout(choices);
  root->addWidget(split, 1);
  root->addLayout(actions);
  root->addWidget(database_);
  root->addWidget(state_);
  // The selection model comes into being with setModel, so this has to follow it. A later setModel
  // would bring a new one without this connection; Reload therefore changes the query inside the
  // same model.
  connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { ShowDetails(); });
}

// Reads the fields as they stand at the call. A number field that is empty or does not hold a
// whole number adds no condition.
records::RecordFilter frmRecords::Filter() const {
  records::RecordFilter filter;
  bool ok = false;
  const qlonglong id = hardwareId_->text().trimmed().toLongLong(&ok);
  if (ok) filter.hardwareId = id;
  const int station = station_->text().trimmed().toInt(&ok);
  if (ok) filter.station = station;
  if (dated_->isChecked()) {
    filter.sinceUtcMs = QDateTime(from_->date(), QTime(0, 0)).toMSecsSinceEpoch();
    // The end is the midnight after the chosen day, so that the whole day lies before it: for 3
    // May it is 4 May 00:00. Adding a calendar day rather than 24 hours keeps this right when the
    // clocks change.
    filter.untilUtcMs = QDateTime(to_->date().addDays(1), QTime(0, 0)).toMSecsSinceEpoch();
  }
  filter.action = S(action_->currentData().toString());
  filter.result = S(result_->currentData().toString());
  return filter;
}

void frmRecords::Reload() {
  // The old query goes first, because the connection may be opened anew below. It also empties the
  // table, so after a failure no rows of an earlier search remain beside the error.
  ForgetQuery();
  const records::RecordsTarget target = records_.Target();
  QString shown = U(QT_TRANSLATE_NOOP("frmRecords", "数据库: ")) + Q(target.Shown());
  if (!records::PostgresAvailable()) shown += QStringLiteral("\n") + Q(Say(txt::kRecordsNoPostgresHere));
  database_->setText(shown);
  // A connection that is open and has no error is kept. One that reported an error is opened
  // again, so pressing the search button is also the way to retry.
  if (!db_.IsOpen() || db_.Error().size() > 0) db_.Open(target);
  std::optional<QSqlQuery> query = db_.IsOpen() ? db_.Query(Filter()) : std::nullopt;
  if (!query || !query->exec()) {
    // A failed exec leaves its reason in the query; if the database object has an error of its
    // own, or no query was made, that one is shown.
    state_->setText(Q(db_.Error().empty() && query ? S(query->lastError().text()) : db_.Error()));
    return;
  }
  model_->setQuery(std::move(*query));
  // Indexed by Column, so the order must follow the enum. The three empty titles belong to columns
  // that are hidden.
  const char* headers[] = {"", QT_TRANSLATE_NOOP("frmRecords", "时间"), "", QT_TRANSLATE_NOOP("frmRecords", "软件版本"),
                           QT_TRANSLATE_NOOP("frmRecords", "电脑"), QT_TRANSLATE_NOOP("frmRecords", "操作员"),
                           QT_TRANSLATE_NOOP("frmRecords", "端口"), QT_TRANSLATE_NOOP("frmRecords", "站"),
                           QT_TRANSLATE_NOOP("frmRecords", "型号"), QT_TRANSLATE_NOOP("frmRecords", "硬件ID"),
                           QT_TRANSLATE_NOOP("frmRecords", "操作"), QT_TRANSLATE_NOOP("frmRecords", "结果"), ""};
  // Has to follow setQuery, because setHeaderData refuses a section the model does not have yet.
  for (int c = 0; c < model_->columnCount(); ++c) model_->setHeaderData(c, Qt::Horizontal, U(headers[c]));
  // Hidden but still in the model: the time column needs the offset, and the details pane the
  // rest. Clearing the model removed its columns, so hiding and ordering are repeated at each
  // load.
  for (int c : {kUid, kOffset, kVersion, kDetails}) table_->hideColumn(c);
  QHeaderView* header = table_->horizontalHeader();
  const int order[] = {kTime, kAction, kResult, kStation, kHardwareId, kModel, kPort, kOperator, kHost};
  // Each move shifts the columns it passes, so the present position is looked up every time. The
  // station is column 7 of the query but stands at 9 once time, action and result have moved to
  // the front.
  for (int i = 0; i < static_cast<int>(std::size(order)); ++i) header->moveSection(header->visualIndex(order[i]), i);
  table_->resizeColumnsToContents();
  // Also replaces an error that a failed earlier load left in this label.
  ShowState();
}

void frmRecords::ShowState() {
  const QString waiting = records_.StatusText();
  // The notice that recording is off takes precedence over the status text of the records.
  state_->setText(!records_.Enabled() ? U(QT_TRANSLATE_NOOP("frmRecords", "调试记录已关闭: 新的操作不会被记录")) : waiting);
}

void frmRecords::ShowDetails() {
  const int row = table_->currentIndex().row();
  // Without a current row the index is invalid and its row is -1.
  if (row < 0) return details_->clear();
  const records::RecordEvent e = records::SqlRecords::EventOfRow(model_->record(row));
  const QJsonDocument json = QJsonDocument::fromJson(QByteArray::fromStdString(e.details));
  QString text = Q(IsoLocalTime({e.utcMs, e.offsetMinutes})) + QStringLiteral("  ") + Q(records::ActionName(e.action)) +
                 QStringLiteral("  ") + Q(records::ResultName(e.result)) + QStringLiteral(" (") + Q(e.result) +
                 QStringLiteral(")\n") + U(QT_TRANSLATE_NOOP("frmRecords", "操作员")) +
                 QStringLiteral(": ") + Q(e.operatorName) + QStringLiteral("  ") + U(QT_TRANSLATE_NOOP("frmRecords", "电脑")) +
                 QStringLiteral(": ") + Q(e.host) + QStringLiteral("  ") + U(QT_TRANSLATE_NOOP("frmRecords", "软件版本")) +
                 QStringLiteral(": ") + Q(e.toolVersion) + QStringLiteral("\n");
  // Details that do not parse as JSON give a null document and are shown as stored; otherwise they
  // are indented for reading.
  text += json.isNull() ? Q(e.details) : QString::fromUtf8(json.toJson(QJsonDocument::Indented));
  details_->setPlainText(text);
}

QString frmRecords::DetailsText() const { return details_->toPlainText(); }

// Returns an empty string on success and the message to show on failure.
QString frmRecords::ExportCsv(const QString& path) {
  // UTF-8 with its byte order mark: a spreadsheet then reads Chinese names as Chinese.
  QString csv = QStringLiteral("\uFEFFtime,action,result,station,hardware_id,model,port,operator,host,tool_version,uid,details\r\n");
  // Pages of 1000 until one comes back short: 2500 events take offsets 0, 1000 and 2000, and
  // exactly 2000 events take a third, empty page.
  for (std::size_t offset = 0;; offset += 1000) {
    // Uses the fields as they are now, so the export can differ from the table if a filter was
    // changed without searching again.
    const auto page = db_.Events(Filter(), offset, 1000);
    if (!page) return Q(db_.Error());
    for (const records::RecordEvent& e : *page) {
      // The order must match the heading line. Action and result are written as their stored
      // codes, not as translated names, so the file does not depend on the language.
      const std::string fields[] = {IsoLocalTime({e.utcMs, e.offsetMinutes}), e.action, e.result, Optional(e.station),
                                    Optional(e.hardwareId), e.model, e.port, e.operatorName, e.host, e.toolVersion, e.uid,
                                    e.details};
      QStringList row;
      for (const std::string& f : fields) row << CsvField(f);
      csv += row.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    if (page->size() < 1000) break;
  }
  QString error;
  // The text is complete before the file is touched, so a database error halfway leaves no partial
  // export behind.
  return WriteWholeFile(path, csv.toUtf8(), &error) ? QString() : CannotWriteText(path, error);
}

QString frmRecords::SaveReport(std::int64_t hardwareId, const QString& path) {
  const auto module = db_.Module(hardwareId);
  // No module and no error means the number is unknown, which gets its own message; otherwise the
  // database's error is returned.
  if (!module) return db_.Error().empty() ? Q(Say(txt::kCliReportNoModule, {std::to_string(hardwareId)})) : Q(db_.Error());
  // A new filter with nothing but the hardware number: dates, station, action and result chosen in
  // the window do not shorten the module's history.
  records::RecordFilter filter;
  filter.hardwareId = hardwareId;
  std::vector<records::RecordEvent> history;
  for (std::size_t offset = 0;; offset += 1000) {
    const auto page = db_.Events(filter, offset, 1000);
    if (!page) return Q(db_.Error());
    history.insert(history.end(), page->begin(), page->end());
    if (page->size() < 1000) break;
  }
  const std::string html = records::ReportHtml(*module, history, {TQM_PACKAGE_VERSION, records::NowShown(), RecordedSettingShown});
  std::string bytes = html;
  // The ending of the name decides the format, in capitals or not: .html and .htm keep the HTML,
  // and any other name, even one without an ending, gets a PDF.
  if (!path.endsWith(QStringLiteral(".html"), Qt::CaseInsensitive) && !path.endsWith(QStringLiteral(".htm"), Qt::CaseInsensitive)) {
    std::string why;
    const auto pdf = records::PdfOfHtml(html, why);
    if (!pdf) return Q(why);
    bytes = *pdf;
  }
  QString error;
  return WriteWholeFile(path, QByteArray::fromStdString(bytes), &error) ? QString() : CannotWriteText(path, error);
}

void frmRecords::ExportClicked() {
  const QString path = QFileDialog::getSaveFileName(this, U(QT_TRANSLATE_NOOP("frmRecords", "导出 CSV")),
                                                    U(QT_TRANSLATE_NOOP("frmRecords", "调试记录.csv")),
                                                    U(QT_TRANSLATE_NOOP("frmRecords", "CSV 文件 (*.csv)")));
  if (path.isEmpty()) return;
  if (const QString error = ExportCsv(path); !error.isEmpty()) {
    messages_.Show(S(error), MessageIcon::Information, S(windowTitle()));
  }
}

void frmRecords::ReportClicked() {
  std::optional<std::int64_t> id = Filter().hardwareId;
  if (const int row = table_->currentIndex().row(); row >= 0) {
    const records::RecordEvent e = records::SqlRecords::EventOfRow(model_->record(row));
    // The selected row wins over the typed number: with 12 in the field and a row of module 34
    // selected, the report is on 34. A row without a hardware number falls back to the field.
    if (e.hardwareId) id = e.hardwareId;
  }
  if (!id) {
    messages_.Show(S(U(QT_TRANSLATE_NOOP("frmRecords", "请先选择一条带硬件ID的记录, 或在“硬件ID”中输入"))), MessageIcon::Information,
                   S(windowTitle()));
    return;
  }
  const QString path = QFileDialog::getSaveFileName(
      this, U(QT_TRANSLATE_NOOP("frmRecords", "调试报告")), U(QT_TRANSLATE_NOOP("frmRecords", "调试报告")) + QStringLiteral("-%1.pdf").arg(*id),
      U(QT_TRANSLATE_NOOP("frmRecords", "PDF 文件 (*.pdf);;HTML 文件 (*.html)")));
  if (path.isEmpty()) return;
  if (const QString error = SaveReport(*id, path); !error.isEmpty()) {
    messages_.Show(S(error), MessageIcon::Information, S(windowTitle()));
  }
}

void frmRecords::DatabaseClicked() {
  bool ok = false;
  const QString hint = records::PostgresAvailable()
                           ? U(QT_TRANSLATE_NOOP("frmRecords", "postgresql://用户@主机:5432/数据库 或 sqlite:路径; 留空为本机的默认文件"))
                           : Q(Say(txt::kRecordsNoPostgresHere)) + U(QT_TRANSLATE_NOOP("frmRecords", "\nsqlite:路径; 留空为本机的默认文件"));
  const QString text = QInputDialog::getText(this, U(QT_TRANSLATE_NOOP("frmRecords", "数据库")), hint, QLineEdit::Normal,
                                             Q(records_.DatabaseText()), &ok);
  // `ok` tells a cancelled dialog from an empty text that was confirmed, which is a valid entry
  // here.
  if (!ok) return;
  if (const auto error = UseDatabase(text)) messages_.Show(*error, MessageIcon::Information, S(windowTitle()));
}

std::optional<std::string> frmRecords::UseDatabase(const QString& text) {
  // A refused text returns before anything is touched, so the present connection and table stay as
  // they are.
  if (auto error = records_.SetDatabaseText(S(text.trimmed()))) return error;
  ForgetQuery();
  // Closed explicitly, since Reload would go on using an open connection without errors even
  // though the target has changed.
  db_.Close();
  Reload();
  // Says only that the text was accepted. If the new database cannot be opened, Reload has put the
  // reason in the state label.
  return std::nullopt;
}

}  // namespace tqm
