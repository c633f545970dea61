// "调试记录" on Qt's offscreen platform over the scripted serial library and the virtual clock,
// with a real SQLite file in the tests' own data folder: a read and a write of the profile window
// and the main window's restart recorded with the operator of the settings (a button read is none), the records in the table with their details, the
// CSV export and the report (PDF and HTML), and recording turned off; a survey's stations and the
// addresses given recorded too. Renders
// <build>/looks/records_window.png.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>

#include "gui/frm_main.h"
#include "gui/frm_profile.h"
#include "gui/frm_records.h"
#include "gui/frm_survey.h"
#include "gui/window_records.h"
#include "protocol/registers.h"
#include "records/qt/sql_records.h"
#include "records/report_html.h"
#include "tests/support/bus_rig.h"
#include "tests/gui/support/fake_line_window.h"
#include "tests/gui/support/window_controls.h"
#include "tests/support/fake_module.h"
#include "tests/support/qt_literals.h"

namespace tqm::test {
namespace {

// The records in the SQLite file at `path`, oldest first, once the recorder has sent them.
std::vector<records::RecordEvent> StoredIn(frmMain& window, const std::string& path) {
  const QDeadlineTimer patience(10000);
  while (window.Records().Recorder() != nullptr && !window.Records().Recorder()->Idle() && !patience.hasExpired()) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  records::SqlRecords db;
  EXPECT_TRUE(db.Open(std::get<records::RecordsTarget>(records::ParseRecordsTarget("sqlite:" + path))));
  auto events = db.Events({}, 0, 100).value_or(std::vector<records::RecordEvent>{});
  std::reverse(events.begin(), events.end());
  return events;
}

// "action:station:result:hardware id" of each record ("-": no identifier).
std::vector<std::string> Seen(const std::vector<records::RecordEvent>& events) {
  std::vector<std::string> seen;
  for (const records::RecordEvent& e : events) {
    seen.push_back(e.action + ":" + std::to_string(e.station.value_or(0)) + ":" + e.result + ":" +
                   (e.hardwareId ? std::to_string(*e.hardwareId) : "-"));
  }
  return seen;
}

class RecordsWindow : public FakeLineWindow {
 public:
  RecordsWindow() {
    // A database of this test's own, whatever earlier tests left in the data folder.
    settings_.Write("Records", "Database", "sqlite:" + folder_.filePath("records.sqlite").toStdString());
    settings_.Write("Records", "Operator", "张工");
    sio_.AddPort(1);
    module_.regs = {{reg::kStationAddress, 1}, {reg::kLineRate, 5}, {reg::kBacklight, 1}, {reg::kHardwareId, 2571}, {reg::kModuleTemperature, 312}};
    module_.AttachTo(*sio_.Find(1));
    LoadAndOpen();
    Type("Slaveaddr", "1");
    profile_ = &window_->ShowProfileWindow();
  }
  void Run(const char* button) {
    FindIn<QPushButton>(*profile_, button)->click();
    ASSERT_TRUE(runtime_.RunUntil([&] { return !profile_->Session().Busy(); }, 100000));
    // The database answers on its own thread; its answer comes through the event loop.
    const QDeadlineTimer patience(10000);
    while (!window_->Records().Recorder()->Idle() && !patience.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 10);
  }

  std::vector<records::RecordEvent> Stored() { return StoredIn(*window_, folder_.filePath("records.sqlite").toStdString()); }
  // A main-window button, and the virtual time for its reply and any read after it.
  void Press(const char* button) {
    Click(button);
    runtime_.AdvanceBy(3000);
  }
  bool Heard(std::string_view frame) const {
    const Bytes wanted = BuildFrame(frame).value_or(Bytes{});
    return std::find(module_.heard.begin(), module_.heard.end(), wanted) != module_.heard.end();
  }

  QTemporaryDir folder_;
  FakeModule module_;
  frmProfile* profile_ = nullptr;
};

// Each action kind names the module by its hardware identifier: a button's write reads it once
// after its reply, the restart takes it from that read without asking again, the communication
// reset (the restart made the station's module unknown) reads it before its frame; the profile
// window's read, write and batch station carry it with their details.
TEST_F(RecordsWindow, EveryActionKindNamesTheModuleByItsHardwareIdentifier) {
  Choose("LED_ON", 0);
  Press("cmdBacklightWrite");
  const std::size_t afterWrite = module_.heard.size();
  EXPECT_EQ(afterWrite, 2u);  // the write, then the identifier
  Press("cmdRestart");
  EXPECT_EQ(module_.heard.size(), afterWrite + 1);
  Press("cmdCommReset");
  EXPECT_EQ(module_.heard.size(), afterWrite + 3);
  EXPECT_TRUE(Heard("01 06 01 09 A5 5A"));
  Run("cmdRead");
  std::string changed = *profile_->Session().SaveText();  // the backlight back on
  const std::size_t at = changed.find("\"backlight\": false");
  ASSERT_NE(at, std::string::npos) << changed;
  changed.replace(at, 18, "\"backlight\": true");
  ASSERT_EQ(profile_->Session().Open(changed), std::nullopt);
  Run("cmdWrite");
  FindIn<QLineEdit>(*profile_, "txtBatchStations")->setText(U("1"));
  Run("cmdBatch");

  const std::vector<records::RecordEvent> events = Stored();
  EXPECT_EQ(Seen(events), (std::vector<std::string>{"write:1:ok:2571", "restart:1:ok:2571", "reset_line:1:ok:2571",
                                                    "read_all:1:ok:2571", "apply:1:ok:2571", "batch_station:1:ok:2571"}));
  ASSERT_EQ(events.size(), 6u);
  EXPECT_NE(events[0].details.find(R"({"name":"backlight","written":false,"read_back":false,"verified":true)"),
            std::string::npos) << events[0].details;
  EXPECT_NE(events[3].details.find("\"ch1.offset\""), std::string::npos) << events[3].details;
  EXPECT_NE(events[5].details.find(R"("backlight":{"state":"已验证","verified":true})"), std::string::npos) << events[5].details;
  for (const records::RecordEvent& e : events) EXPECT_EQ(e.port, "COM1") << e.action;
}

// A profile written to a station never read on this line: its identifier is read after the write,
// once the profile window has let the line go.
TEST_F(RecordsWindow, AProfileWrittenToAStationNeverReadNamesItsModule) {
  Run("cmdRead");
  const std::string profile = *profile_->Session().SaveText();
  module_.station = 2;
  module_.regs[reg::kBacklight] = 0;
  FindIn<QLineEdit>(*profile_, "txtStation")->setText(U("2"));
  Run("cmdWrite");
  runtime_.AdvanceBy(3000);
  EXPECT_EQ(Seen(Stored()), (std::vector<std::string>{"read_all:1:ok:2571", "apply:2:ok:2571"}));
  EXPECT_TRUE(Heard("02 03 00 21 00 01"));
}

// The identifier read never holds up or fails the work: a module that does not answer it still
// gets its write and its restart, and their records name no module.
TEST_F(RecordsWindow, AModuleSilentToTheIdentifierReadStillGetsItsWriteAndRestart) {
  module_.answers = [](int, const Bytes& request) { return (request[2] << 8 | request[3]) != reg::kHardwareId; };
  Choose("LED_ON", 0);
  Press("cmdBacklightWrite");
  Press("cmdRestart");
  EXPECT_TRUE(Heard("01 06 00 27 00 00"));
  EXPECT_TRUE(Heard("01 06 00 25 55 AA"));
  EXPECT_EQ(Seen(Stored()), (std::vector<std::string>{"write:1:ok:-", "restart:1:ok:-"}));
  EXPECT_TRUE(messages_.shown.empty());
}

// A button's write or restart that no reply follows is recorded as unanswered, as the command
// line records it; one that is answered is recorded as before.
TEST_F(RecordsWindow, AButtonsWriteOrRestartWithoutAReplyIsRecordedUnanswered) {
  module_.answers = [](int, const Bytes&) { return false; };
  Choose("LED_ON", 0);
  Press("cmdBacklightWrite");
  Press("cmdRestart");
  runtime_.AdvanceBy(5000);
  module_.answers = [](int, const Bytes&) { return true; };
  Press("cmdRestart");
  // An echo later than the wait: recorded unanswered, and its late arrival adds no second record.
  const int next = static_cast<int>(module_.heard.size()) + 1;
  module_.lateBy = [next](int frame) { return frame == next ? std::uint64_t{4000} : std::uint64_t{0}; };
  Press("cmdBacklightWrite");
  runtime_.AdvanceBy(3000);
  const std::vector<records::RecordEvent> events = Stored();
  EXPECT_EQ(Seen(events), (std::vector<std::string>{"write:1:no_answer:-", "restart:1:no_answer:-", "restart:1:ok:2571",
                                                    "write:1:no_answer:-"}));
  ASSERT_FALSE(events.empty());
  EXPECT_NE(events[0].details.find(R"({"name":"backlight","written":false,"read_back":null,"verified":false,"result":"no_answer"})"),
            std::string::npos) << events[0].details;
}

// An unanswered write names the module last read at that station on this line.
TEST_F(RecordsWindow, AnUnansweredWriteNamesTheModuleLastReadThere) {
  Run("cmdRead");
  module_.answers = [](int, const Bytes&) { return false; };
  Choose("LED_ON", 0);
  Press("cmdBacklightWrite");
  runtime_.AdvanceBy(5000);
  EXPECT_EQ(Seen(Stored()), (std::vector<std::string>{"read_all:1:ok:2571", "write:1:no_answer:2571"}));
}

TEST_F(RecordsWindow, ReadAndWriteAreRecordedShownExportedAndReported) {
  Run("cmdRead");
  // A profile that differs from the module in its backlight.
  std::string changed = *profile_->Session().SaveText();
  const std::size_t at = changed.find("\"backlight\": true");
  ASSERT_NE(at, std::string::npos) << changed;
  changed.replace(at, 17, "\"backlight\": false");
  ASSERT_EQ(profile_->Session().Open(changed), std::nullopt);
  Run("cmdWrite");
  // The main window's restart button: a record; its reads are none.
  FindIn<QPushButton>(*window_, "cmdIdRead")->click();
  runtime_.AdvanceBy(1000);
  FindIn<QPushButton>(*window_, "cmdRestart")->click();
  runtime_.AdvanceBy(1000);
  const QDeadlineTimer patience(10000);
  while (!window_->Records().Recorder()->Idle() && !patience.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 10);
  frmRecords& records = window_->ShowRecordsWindow();
  QTableView* table = records.Table();
  ASSERT_EQ(records.Model()->rowCount(), 3);
  EXPECT_EQ(records.Model()->index(0, 10).data().toString(), U("重启"));
  EXPECT_EQ(records.Model()->index(1, 10).data().toString(), U("写入配置文件"));
  EXPECT_EQ(records.Model()->index(2, 10).data().toString(), U("读取全部参数"));
  EXPECT_EQ(records.Model()->index(2, 5).data().toString(), U("张工"));
  EXPECT_EQ(records.Model()->index(2, 9).data().toString(), U("2571"));
  table->selectRow(2);
  EXPECT_TRUE(records.DetailsText().contains(U("\"ch1.offset\""))) << records.DetailsText().toStdString();

  const QString csv = folder_.filePath("records.csv");
  ASSERT_EQ(records.ExportCsv(csv), QString());
  QFile file(csv);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(file.readAll());
  EXPECT_TRUE(text.startsWith(U("\uFEFFtime,action,result,station,hardware_id"))) << text.toStdString();
  EXPECT_TRUE(text.contains(U(",read_all,ok,1,2571,"))) << text.toStdString();

  const QString pdf = folder_.filePath("report.pdf");
  ASSERT_EQ(records.SaveReport(2571, pdf), QString());
  QFile report(pdf);
  ASSERT_TRUE(report.open(QIODevice::ReadOnly));
  EXPECT_TRUE(report.read(5) == "%PDF-");
  const QString html = folder_.filePath("report.html");
  ASSERT_EQ(records.SaveReport(2571, html), QString());
  QFile page(html);
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(page.readAll()).contains(U("调试报告")));

  const QString dir = QStringLiteral(TQM_LOOKS_DIR);
  QDir().mkpath(dir);
  records.resize(records.size());
  EXPECT_TRUE(records.grab().save(dir + "/records_window.png", "PNG"));

  // "数据库…" while rows are shown and one is selected: the table follows the other database.
  // There, names that a spreadsheet would take as formulas: exported as text.
  {
    records::SqlRecords other;
    ASSERT_TRUE(other.Open(std::get<records::RecordsTarget>(records::ParseRecordsTarget("sqlite:" + folder_.filePath("other.sqlite").toStdString()))));
    records::RecordEvent hostile;
    hostile.uid = "formulas";
    hostile.utcMs = 1'800'000'000'000;
    hostile.port = "@SUM(A1)";
    hostile.operatorName = "=1+2";
    hostile.action = "restart";
    hostile.result = "ok";
    hostile.details = "{}";
    ASSERT_TRUE(other.Insert({hostile})) << other.Error();
  }
  table->selectRow(0);
  EXPECT_EQ(records.UseDatabase("sqlite:" + folder_.filePath("other.sqlite")), std::nullopt);
  EXPECT_EQ(records.Model()->rowCount(), 1);
  file.close();
  ASSERT_EQ(records.ExportCsv(csv), QString());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().contains(",'@SUM(A1),'=1+2,"));
  file.close();
  EXPECT_EQ(records.UseDatabase("sqlite:" + folder_.filePath("records.sqlite")), std::nullopt);
  EXPECT_EQ(records.Model()->rowCount(), 3);

  // Turned off: the next read is not recorded, and the choice is kept.
  FindIn<QCheckBox>(records, "recordingOn")->setChecked(false);
  EXPECT_EQ(settings_.Read("Records", "Enabled"), "0");
  EXPECT_EQ(window_->Records().Recorder(), nullptr);
  FindIn<QPushButton>(*profile_, "cmdRead")->click();
  ASSERT_TRUE(runtime_.RunUntil([&] { return !profile_->Session().Busy(); }, 100000));
  records.Reload();
  EXPECT_EQ(records.Model()->rowCount(), 3);
}

// The window words a read's result as the command line does, and "调试记录" shows each word by
// its name in the UI's language, in the table, the details and the result filter.
TEST_F(RecordsWindow, TheResultsAreWordedAsOnTheCommandLineAndShownByName) {
  struct ResultCase {
    const char* name;
    std::function<void(FakeModule&)> fault;
    const char* word;
    const char* shown;
    const char* english;
  };
  const ResultCase cases[] = {
      {"answered", [](FakeModule&) {}, "ok", "成功", "ok"},
      {"refused", [](FakeModule& m) { m.refused.insert(reg::kBacklight); }, "exception", "模块拒绝 (异常应答)",
       "refused by the module (exception)"},
      {"damaged", [](FakeModule& m) { m.damaged.insert(reg::kBacklight); }, "bad_reply", "应答有误", "bad reply"},
      {"silent", [](FakeModule& m) { m.answers = [](int, const Bytes&) { return false; }; }, "no_answer", "无应答",
       "not answered"},
  };
  for (const ResultCase& c : cases) {
    FakeModule& m = module_;
    m.refused.clear();
    m.damaged.clear();
    m.answers = [](int, const Bytes&) { return true; };
    c.fault(m);
    Run("cmdRead");
  }
  const std::vector<records::RecordEvent> events = Stored();
  ASSERT_EQ(events.size(), std::size(cases));
  frmRecords& records = window_->ShowRecordsWindow();
  ASSERT_EQ(records.Model()->rowCount(), static_cast<int>(std::size(cases)));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const ResultCase& c = cases[i];
    SCOPED_TRACE(c.name);
    EXPECT_EQ(events[i].result, c.word);
    const int row = static_cast<int>(std::size(cases) - 1 - i);  // newest first
    EXPECT_EQ(records.Model()->index(row, 11).data().toString(), U(c.shown));
    records.Table()->selectRow(row);
    EXPECT_TRUE(records.DetailsText().contains(U(c.shown) + U(" (") + U(c.word) + U(")"))) << records.DetailsText().toStdString();
    InEnglish english;
    EXPECT_EQ(records::ResultName(c.word), c.english);
  }
  auto* filter = FindIn<QComboBox>(records, "filterResult");
  filter->setCurrentIndex(filter->findData(U("no_answer")));
  EXPECT_EQ(filter->currentText(), U("无应答"));
  records.Reload();
  EXPECT_EQ(records.Model()->rowCount(), 1);
}

// Records waiting with a long reason (a file where the database's folder should be): the menu
// bar keeps its menus, the status says how many, and the whole text is its tool tip.
class RecordsWaiting : public FakeLineWindow {
 public:
  RecordsWaiting() {
    QFile blocker(folder_.filePath("share"));
    blocker.open(QIODevice::WriteOnly);
    settings_.Write("Records", "Database", "sqlite:" + folder_.filePath("share").toStdString() +
                                               "/commissioning-records-of-the-whole-plant/records.sqlite");
    sio_.AddPort(1);
    module_.regs = {{reg::kStationAddress, 1}};
    module_.AttachTo(*sio_.Find(1));
    LoadAndOpen();
    Type("Slaveaddr", "1");
  }
  QTemporaryDir folder_;
  FakeModule module_;
};

TEST_F(RecordsWaiting, TheStatusKeepsToTheRoomRightOfTheMenus) {
  FindIn<QPushButton>(*window_, "cmdRestart")->click();
  runtime_.AdvanceBy(1000);
  const QDeadlineTimer patience(10000);
  while (window_->Records().Recorder()->Pending() == 0 && !patience.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 10);
  QApplication::processEvents();
  const QLabel* status = FindIn<QLabel>(*window_, "recordsStatus");
  const QMenuBar* bar = window_->findChild<QMenuBar*>();
  ASSERT_TRUE(status->isVisible());
  EXPECT_TRUE(status->text().startsWith(U("调试记录: 1 条待保存 ("))) << status->text().toStdString();
  EXPECT_TRUE(status->toolTip().contains(U("commissioning-records-of-the-whole-plant"))) << status->toolTip().toStdString();
  EXPECT_EQ(status->accessibleName(), status->toolTip());
  EXPECT_GT(status->geometry().left(), bar->actionGeometry(bar->actions().last()).right());
  EXPECT_GE(status->width(), status->sizeHint().width());  // its whole (elided) text is shown
}

// "总线巡检" and "逐个编址…" on virtual modules plugged in one at a time: each module given an
// address and each station found is one record, with its port, station and hardware identifier.
class SurveyRecords : public FakeLineWindow {
 public:
  SurveyRecords() {
    settings_.Write("Records", "Database", "sqlite:" + File());
    sio_.AddPort(1);
    bus_.PlugInOneAtATime({ModuleAt(1, 0x0A01), ModuleAt(1, 0x0A02)}, sim::ResponderOptions{});
    sio_.Find(1)->responder = BusResponder(bus_, runtime_, nullptr);
    LoadAndOpen();
    survey_ = &window_->ShowSurveyWindow();
  }
  std::string File() const { return folder_.filePath("records.sqlite").toStdString(); }
  std::vector<records::RecordEvent> Stored() { return StoredIn(*window_, File()); }

  QTemporaryDir folder_;
  sim::Bus bus_;
  frmSurvey* survey_ = nullptr;
};

TEST_F(SurveyRecords, EachModuleAddressedAndEachStationFoundIsRecorded) {
  frmAssign& assign = survey_->AssignClicked();
  FindIn<QSpinBox>(assign, "spnFirst")->setValue(30);
  FindIn<QSpinBox>(assign, "spnCount")->setValue(2);
  FindIn<QPushButton>(assign, "cmdAssignStart")->click();
  ASSERT_TRUE(runtime_.RunUntil([&] { return !assign.Assigner().Running(); }, 60000));
  FindIn<QLineEdit>(*survey_, "txtStations")->setText(U("29-31"));
  FindIn<QPushButton>(*survey_, "cmdStart")->click();
  ASSERT_TRUE(runtime_.RunUntil([&] { return !survey_->Survey().Running(); }, 60000));

  const std::vector<records::RecordEvent> events = Stored();
  EXPECT_EQ(Seen(events), (std::vector<std::string>{"assign_address:30:ok:2561", "assign_address:31:ok:2562",
                                                    "survey:30:ok:2561", "survey:31:ok:2562"}));
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].port, "COM1");
  EXPECT_TRUE(events[0].details.find(R"({"from_station":1,"ms":)") == 0) << events[0].details;
  EXPECT_NE(events[2].details.find(R"("rate":9600,"parity":"none","stop_bits":"1.0",)"), std::string::npos) << events[2].details;
  EXPECT_NE(events[2].details.find(R"("state_text":"正常")"), std::string::npos) << events[2].details;

  // Turned off: a survey is not recorded.
  window_->Records().SetEnabled(false);
  FindIn<QPushButton>(*survey_, "cmdStart")->click();
  ASSERT_TRUE(runtime_.RunUntil([&] { return !survey_->Survey().Running(); }, 60000));
  window_->Records().SetEnabled(true);
  EXPECT_EQ(Stored().size(), 4u);
}

}  // namespace
}  // namespace tqm::test
