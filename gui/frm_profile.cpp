/*
 * Shows a module's settings beside those of a profile in one table and passes the user's clicks on
 * to a ProfileSession. Data comes back one way: the session raises Changed, RefreshSoon decides
 * whether to draw now or later, and Refresh redraws the widgets from the session's state. The
 * click handlers therefore read the fields, call the session and leave the display alone, apart
 * from the message after a successful save. Build has to run before anything is drawn, because
 * Refresh uses the widgets without checking them.
 */
#include "gui/frm_profile.h"

#include <QCoreApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "console/decoder.h"
#include "console/model_input_types.h"
#include "protocol/registers.h"
#include "gui/file_dialogs.h"
#include "gui/file_output.h"
#include "gui/ui_font.h"
#include "gui/work_area.h"
#include "gui/qt_text.h"
#include "texts/catalogue.h"

namespace tqm {
namespace {

constexpr double kFontPt = 10.5;
constexpr int kInfoRows = 2;  // hardware identifier, module temperature
// The order is the table's column order. kColumns is the count, and the width sum in Build relies
// on kState being the last real column.
enum Column { kName, kRegister, kModule, kProfile, kState, kColumns };

// A text of the window in the chosen language (marked for lupdate with QT_TRANSLATE_NOOP).
QString U(const char* zh) { return QCoreApplication::translate("frmProfile", zh); }

// Local time with its offset from UTC: 2026-12-31T10:15:00+08:00.
std::string NowWithOffset() {
  // One reading of the clock serves both the time and the offset, so the two cannot disagree when
  // the offset changes between two calls.
  const QDateTime now = QDateTime::currentDateTime();
  const int offset = now.offsetFromUtc();
  // The sign is taken off first and written separately, so that division and remainder work on a
  // positive number: an offset of -12600 s gives 210 minutes and is written "-03:30".
  const int minutes = (offset < 0 ? -offset : offset) / 60;
  return now.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toStdString() + (offset < 0 ? "-" : "+") +
         QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0'))
             .arg(minutes % 60, 2, 10, QLatin1Char('0')).toStdString();
}

// Four hexadecimal digits in capitals, padded with zeros: 0x1a becomes "001A".
QString RegisterText(std::uint16_t address) {
  return QStringLiteral("%1").arg(address, 4, 16, QLatin1Char('0')).toUpper();
}

// A missing word leaves the cell empty, which keeps it apart from a word that is zero; `text` is
// called only when there is a word.
QString Optional(const std::optional<std::uint16_t>& word, const std::function<QString(std::uint16_t)>& text) {
  return word ? text(*word) : QString();
}

QColor StateColour(RowMark mark) {
  switch (mark) {
    case RowMark::Verified: return QColor(0, 128, 0);
    case RowMark::Failed: return QColor(192, 0, 0);
    case RowMark::Plain: break;
  }
  return QColor(0, 0, 0);
}

}  // namespace

// The returned function keeps the bare pointer, so `folders` must live as long as the chooser
// does. The texts are looked up at each call, in the language then in force.
frmProfile::FileChooser ProfileFileChooser(FileFolders* folders) {
  return [folders](QWidget* parent, bool save) {
    const QString filter = U(QT_TRANSLATE_NOOP("frmProfile", "模块参数文件 (*.json);;所有文件 (*)"));
    return save ? AskForFile(parent, folders, FileKind::Profile,
                             {U(QT_TRANSLATE_NOOP("frmProfile", "保存到文件")), U("tqm4820-profile.json"), filter})
                : AskForFile(parent, folders, FileKind::Profile,
                             {U(QT_TRANSLATE_NOOP("frmProfile", "从文件打开")), QString(), filter, false});
  };
}

frmProfile::frmProfile(ConsoleCore& core, const IConsoleView& mainView, IMessageBox& messages, QWidget* parent)
    : QWidget(parent, Qt::Window), core_(core), mainView_(mainView), messages_(messages),
      chooseFile_(ProfileFileChooser(nullptr)) {
  // The hooks are called later, so the session asks the main window for the model at that moment
  // and does not keep the one chosen when this window opened. `mainView` must outlive the window
  // for the same reason.
  session_ = std::make_unique<ProfileSession>(
      core_.Sequencer(),
      ProfileSession::Hooks{[this] { return SelectedModel(mainView_); }, [] { return NowWithOffset(); }});
  Build();
  // Subscribed after Build, because a change leads to Refresh and that needs the widgets.
  changed_ = session_->Changed.Subscribe([this] { RefreshSoon(); });
  Refresh();
}

// Redrawing every row takes a millisecond or more; drawn between a reply and the next request it
// would hold up every request of a run. Several changes before the loop runs are drawn once.
void frmProfile::RefreshSoon() {
  // At the start of a run the session is busy but the last drawing was idle, so the buttons are
  // disabled at once; at the end it is no longer busy, so they come back at once. Just the changes
  // in between are put off.
  if (!session_->Busy() || !shownBusy_) {  // not in the middle of a run: at once
    Refresh();
    return;
  }
  if (refreshPending_) return;
  refreshPending_ = true;
  // With `this` as the context object, Qt drops the queued call if the window is destroyed before
  // the event loop gets to it.
  QMetaObject::invokeMethod(this, [this] {
    // Cleared before drawing, so that a change arriving from then on can queue a drawing of its
    // own.
    refreshPending_ = false;
    Refresh();
  }, Qt::QueuedConnection);
}

frmProfile::~frmProfile() {
  // Unsubscribed first, so that nothing Stop sets off can call back into a window that is being
  // destroyed.
  changed_.Reset();
  if (session_->Busy()) session_->Stop();
}

void frmProfile::Build() {
  setObjectName("frmProfile");
  setWindowTitle(U(QT_TRANSLATE_NOOP("frmProfile", "模块参数")));
  setFont(UiFont(kFontPt));
  setAccessibleName(windowTitle());

  auto* root = new QVBoxLayout(ScrollingContent(this));
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(U(QT_TRANSLATE_NOOP("frmProfile", "站地址"))));
  // The main window's address is copied once, as a starting value; later changes there do not
  // reach this field.
  station_ = new QLineEdit(Q(mainView_.Text(Control::Slaveaddr)));
  station_->setObjectName("txtStation");
  station_->setAccessibleName(U(QT_TRANSLATE_NOOP("frmProfile", "站地址")));
  station_->setToolTip(U("1~254"));
  station_->setMaximumWidth(80);
  top->addWidget(station_);
  model_ = new QLabel;
  model_->setObjectName("lblModel");
  top->addWidget(model_, 1);
  communication_ = new QCheckBox(U(QT_TRANSLATE_NOOP("frmProfile", "包括通信参数")));
  communication_->setObjectName("chkCommunication");
  communication_->setToolTip(U(QT_TRANSLATE_NOOP("frmProfile", "站地址、波特率、停止位、校验: 最后写入, 重启模块后生效")));
  top->addWidget(communication_);
  root->addLayout(top);

  // One row for each setting, then the information rows at the end.
  table_ = new QTableWidget(static_cast<int>(kProfileSettingCount) + kInfoRows, kColumns);
  table_->setObjectName("tblSettings");
  table_->setHorizontalHeaderLabels({U(QT_TRANSLATE_NOOP("frmProfile", "参数")), U(QT_TRANSLATE_NOOP("frmProfile", "寄存器")), U(QT_TRANSLATE_NOOP("frmProfile", "模块中的值")), U(QT_TRANSLATE_NOOP("frmProfile", "配置中的值")), U(QT_TRANSLATE_NOOP("frmProfile", "状态"))});
  table_->verticalHeader()->setVisible(false);
  table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->horizontalHeader()->setStretchLastSection(true);
  const auto settings = ProfileSettings();
  // Every cell gets its item here, since QTableWidget returns null for a cell without one and
  // Refresh writes through item() unchecked.
  for (int r = 0; r < table_->rowCount(); ++r) {
    for (int c = 0; c < kColumns; ++c) table_->setItem(r, c, new QTableWidgetItem);
  }
  // Row i belongs to settings[i]. Refresh uses the same index for the session's rows and the
  // profile's words, so the table must not be sorted or have rows inserted among the settings.
  for (std::size_t i = 0; i < settings.size(); ++i) {
    table_->item(static_cast<int>(i), kName)->setText(QCoreApplication::translate("ProfileSetting", settings[i].name));
    table_->item(static_cast<int>(i), kRegister)->setText(RegisterText(settings[i].address));
  }
  const int info = static_cast<int>(settings.size());
  table_->item(info, kName)->setText(U(QT_TRANSLATE_NOOP("frmProfile", "硬件编号")));
  table_->item(info, kRegister)->setText(RegisterText(reg::kHardwareId));
  table_->item(info + 1, kName)->setText(U(QT_TRANSLATE_NOOP("frmProfile", "模块温度")));
  table_->item(info + 1, kRegister)->setText(RegisterText(reg::kModuleTemperature));
  root->addWidget(table_, 1);
  // In the window, so that the widths are measured in its font.
  for (const auto& [column, width] : {std::pair{kName, 90}, {kRegister, 60}, {kModule, 110}, {kProfile, 110}}) {
    // The fixed width is set first because WidenToContents takes the current width as its minimum.
    table_->setColumnWidth(column, width);
    WidenToContents(column);
  }

  // The caption reaches U as a variable, which lupdate cannot read, so each call marks its own
  // literal.
  const auto button = [this](const char* name, const char* caption) {
    auto* b = new QPushButton(U(caption));
    b->setObjectName(name);
    b->setAccessibleName(U(caption));
    return b;
  };
  auto* buttons = new QHBoxLayout;
  read_ = button("cmdRead", QT_TRANSLATE_NOOP("frmProfile", "从模块读取"));
  write_ = button("cmdWrite", QT_TRANSLATE_NOOP("frmProfile", "写入模块"));
  save_ = button("cmdSave", QT_TRANSLATE_NOOP("frmProfile", "保存到文件…"));
  open_ = button("cmdOpen", QT_TRANSLATE_NOOP("frmProfile", "从文件打开…"));
  stop_ = button("cmdStop", QT_TRANSLATE_NOOP("frmProfile", "停止"));
  for (QPushButton* b : {read_, write_, save_, open_, stop_}) buttons->addWidget(b);
  root->addLayout(buttons);

  auto* batchRow = new QHBoxLayout;
  batchRow->addWidget(new QLabel(U(QT_TRANSLATE_NOOP("frmProfile", "批量站地址"))));
  batchStations_ = new QLineEdit;
  batchStations_->setObjectName("txtBatchStations");
  batchStations_->setAccessibleName(U(QT_TRANSLATE_NOOP("frmProfile", "批量站地址")));
  batchStations_->setPlaceholderText(U(QT_TRANSLATE_NOOP("frmProfile", "例如 1-5,8")));
  batchRow->addWidget(batchStations_, 1);
  batch_ = button("cmdBatch", QT_TRANSLATE_NOOP("frmProfile", "批量写入"));
  batchRow->addWidget(batch_);
  root->addLayout(batchRow);

  progress_ = new QProgressBar;
  progress_->setObjectName("progress");
  root->addWidget(progress_);
  status_ = new QLabel;
  status_->setObjectName("lblStatus");
  status_->setWordWrap(true);
  root->addWidget(status_);
  summary_ = new QPlainTextEdit;
  summary_->setObjectName("txtSummary");
  summary_->setReadOnly(true);
  summary_->setMaximumHeight(80);
  root->addWidget(summary_);

  connect(read_, &QPushButton::clicked, this, &frmProfile::ReadClicked);
  connect(write_, &QPushButton::clicked, this, &frmProfile::WriteClicked);
  connect(save_, &QPushButton::clicked, this, &frmProfile::SaveClicked);
  connect(open_, &QPushButton::clicked, this, &frmProfile::OpenClicked);
  connect(stop_, &QPushButton::clicked, this, &frmProfile::StopClicked);
  connect(batch_, &QPushButton::clicked, this, &frmProfile::BatchClicked);
  // Wide enough for the columns (wider in English) and a state; the work area may allow less.
  int columns = 0;
  // Needs the final column widths, so it comes after they are set. Columns of 90, 60, 110 and 110
  // add up to 370, and with 200 more the minimum of 640 still wins; at 500 the window would be 700
  // wide.
  for (int c = kName; c < kState; ++c) columns += table_->columnWidth(c);
  resize(std::max(640, columns + 200), 760);
  KeepInWorkArea(this);
}

// A column never narrower than its heading and its entries ("In the module (station 1)",
// "Station address"); it keeps a width the user gave it that is wider.
void frmProfile::WidenToContents(int column) {
  // Fitting to the contents can also shrink a column, so the old width is remembered and put back
  // if it was larger: 110 stays 110 when the contents need 90, and becomes 140 when they need 140.
  const int kept = table_->columnWidth(column);
  table_->resizeColumnToContents(column);  // the wider of the heading and the entries
  if (table_->columnWidth(column) < kept) table_->setColumnWidth(column, kept);
}

void frmProfile::Refresh() {
  const ProfileSession& s = *session_;
  // The module's words are put into text with the model chosen in the main window, the profile's
  // words with the model the profile itself names, so the two columns may be read with different
  // models. Either pointer can be null.
  const ModuleModel* chosen = SelectedModel(mainView_);
  const std::optional<Profile>& profile = s.Values();
  const ModuleModel* fileModel = profile ? ModelNamed(profile->model) : nullptr;
  const auto settings = ProfileSettings();
  for (std::size_t i = 0; i < settings.size(); ++i) {
    const int r = static_cast<int>(i);
    const ProfileRow& row = s.Rows()[i];
    table_->item(r, kModule)->setText(
        Optional(row.module, [&](std::uint16_t w) { return Q(SettingText(settings[i], w, chosen)); }));
    table_->item(r, kProfile)->setText(profile ? Q(SettingText(settings[i], profile->words[i], fileModel)) : QString());
    table_->item(r, kState)->setText(Q(row.state));
    table_->item(r, kState)->setToolTip(Q(row.state));  // a long state is elided in its cell
    table_->item(r, kState)->setForeground(StateColour(row.mark));
  }
  // The module column names the station its values came from (a batch goes through several).
  const QString moduleHeader = s.ModuleStation() ? U(QT_TRANSLATE_NOOP("frmProfile", "模块中的值 (站 %1)")).arg(*s.ModuleStation()) : U(QT_TRANSLATE_NOOP("frmProfile", "模块中的值"));
  // Measuring the column is left to the moments when the heading changes. A longer value under the
  // same heading does not widen it.
  if (table_->horizontalHeaderItem(kModule)->text() != moduleHeader) {
    table_->horizontalHeaderItem(kModule)->setText(moduleHeader);
    WidenToContents(kModule);
  }
  const int info = static_cast<int>(settings.size());
  table_->item(info, kModule)->setText(s.ModuleHardwareId() ? QString::number(*s.ModuleHardwareId()) : QString());
  table_->item(info, kProfile)->setText(profile && profile->hardwareId ? QString::number(*profile->hardwareId) : QString());
  table_->item(info + 1, kModule)->setText(s.ModuleTemperature() ? Q(FormatGeneral(*s.ModuleTemperature())) : QString());
  table_->item(info + 1, kProfile)->setText(profile && profile->moduleTemperature ? Q(FormatGeneral(*profile->moduleTemperature)) : QString());
  // The information rows have no ProfileRow behind them, so their state is a fixed text.
  for (int r = info; r < info + kInfoRows; ++r) table_->item(r, kState)->setText(U(QT_TRANSLATE_NOOP("frmProfile", "仅供参考")));

  model_->setText(U(QT_TRANSLATE_NOOP("frmProfile", "型号: ")) + (chosen != nullptr ? U(chosen->name) : U(QT_TRANSLATE_NOOP("frmProfile", "(未选择)"))) +
                  (profile ? U(QT_TRANSLATE_NOOP("frmProfile", "    配置: ")) + Q(profile->model) : QString()));
  const bool busy = s.Busy();
  // RefreshSoon compares this with the session to find the start of a run, so it has to follow
  // what the buttons show.
  shownBusy_ = busy;
  for (QWidget* w : std::initializer_list<QWidget*>{read_, write_, save_, open_, batch_, station_,
                                                    batchStations_, communication_}) {
    w->setEnabled(!busy);
  }
  // While the live readout holds the module, the buttons that talk to it wait, and say why.
  const QString blocked = Q(s.Blocked());
  // Must follow the loop above, which would otherwise enable these buttons again. The tooltip is
  // set even when `blocked` is empty, which removes an earlier reason.
  for (QPushButton* b : {read_, write_, batch_}) {
    if (!blocked.isEmpty()) b->setEnabled(false);
    b->setToolTip(blocked);
  }
  stop_->setEnabled(busy);
  // At least 1, because QProgressBar with a range of 0 to 0 shows an endless busy animation. The
  // maximum goes in before the value, since a value outside the range is ignored.
  progress_->setMaximum(static_cast<int>(std::max<std::size_t>(s.ProgressTotal(), 1)));
  progress_->setValue(static_cast<int>(s.ProgressDone()));
  status_->setText(blocked.isEmpty() ? Q(s.Status()) : blocked);
  QString summary;
  for (const std::string& line : s.Summary()) summary += Q(line) + '\n';
  // Replaced only when different, because setPlainText throws away the user's selection and scroll
  // position. Trimming removes the line break the loop leaves at the end.
  if (summary_->toPlainText() != summary.trimmed()) summary_->setPlainText(summary.trimmed());
}

void frmProfile::Tell(const QString& text) { messages_.Show(text.toStdString(), MessageIcon::Information, U(QT_TRANSLATE_NOOP("frmProfile", "模块参数")).toStdString()); }

// The user has already been told when this returns nothing, so callers simply do nothing more.
std::optional<std::uint8_t> frmProfile::Station() {
  const std::optional<std::uint8_t> station = ProfileSession::ParseStation(station_->text().toStdString());
  if (!station) Tell(U(QT_TRANSLATE_NOOP("frmProfile", "请输入1~254之间的站地址")));
  return station;
}

void frmProfile::ReadClicked() {
  if (const auto station = Station()) session_->Read(*station);
}

void frmProfile::WriteClicked() {
  if (const auto station = Station()) session_->Write(*station, communication_->isChecked());
}

// One bad entry refuses the whole list: parsing finishes before the session is called, so no
// station of a faulty list is written.
void frmProfile::BatchClicked() {
  const auto stations = ProfileSession::ParseStations(batchStations_->text().toStdString());
  if (!stations) {
    Tell(U(QT_TRANSLATE_NOOP("frmProfile", "批量站地址有误: 请输入 1~254 之间的站地址, 如 1-5,8")));
    return;
  }
  session_->Batch(*stations, communication_->isChecked());
}

void frmProfile::StopClicked() { session_->Stop(); }

void frmProfile::SaveClicked() {
  // The text is made before the dialog opens, so the user is not asked for a name when there is
  // nothing to save, and the file holds the values as they were at the click.
  const std::optional<std::string> text = session_->SaveText();
  if (!text) return;  // the status line says why
  const QString path = chooseFile_(this, true);
  if (path.isEmpty()) return;
  QString error;
  if (!WriteWholeFile(path, QByteArray::fromStdString(*text), &error)) {
    Tell(U(QT_TRANSLATE_NOOP("frmProfile", "无法保存文件: ")) + ShownPath(path) + '\n' + error + U(QT_TRANSLATE_NOOP("frmProfile", "\n窗口中的参数未受影响, 请换一个位置保存。")));
    return;
  }
  // Written straight to the label, so it lasts until the next Refresh puts the session's own
  // status back.
  status_->setText(U(QT_TRANSLATE_NOOP("frmProfile", "已保存到 ")) + ShownPath(path));
}

void frmProfile::OpenClicked() {
  const QString path = chooseFile_(this, false);
  if (path.isEmpty()) return;
  // Only a regular file, its size checked before it is read: a FIFO would block the window, a
  // device never end.
  QByteArray bytes;
  if (const QString why = ReadSmallFile(path, static_cast<qint64>(kProfileFileLimit), &bytes); !why.isEmpty()) {
    Tell(U(QT_TRANSLATE_NOOP("frmProfile", "无法打开文件: ")) + ShownPath(path) + '\n' + why);
    return;
  }
  const std::optional<std::string> error = session_->Open(bytes.toStdString());
  // Called just for a file the session accepted, with the bytes exactly as read; the callback may
  // be unset.
  if (!error && onFileOpened) onFileOpened(S(path), bytes.toStdString());
  if (error) Tell(U(QT_TRANSLATE_NOOP("frmProfile", "无法使用此配置文件: ")) + Q(*error) + U(QT_TRANSLATE_NOOP("frmProfile", "\n未写入任何模块。")));
}

void frmProfile::closeEvent(QCloseEvent* event) {
  // Closing the window ends its work: nothing goes on writing where the user cannot see it.
  if (session_->Busy()) session_->Stop();
  // Closing hides a widget and destroys it only with Qt::WA_DeleteOnClose, so the destructor stops
  // a run for itself as well.
  QWidget::closeEvent(event);
}

// Changes the text alone. It is parsed at the next read or write, and a run already started keeps
// the station it was given.
void frmProfile::SetStation(std::uint8_t station) { station_->setText(QString::number(station)); }

}  // namespace tqm
