// "调试记录" on Qt's offscreen platform over the scripted serial library and the virtual clock,
// with a real SQLite file in the tests' own data folder: a read and a write of the profile window
// and the main window's restart recorded with the operator of the settings (a button read is none), the records in the table with their details, the
// CSV export and the report (PDF and HTML), and recording turned off; a survey's stations and the
// addresses given recorded too. Renders
// <build>/looks/records_window.png.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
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
#include "tests/support/bus_rig.h"
#include "tests/gui/support/fake_line_window.h"
#include "tests/support/fake_module.h"
#include "tests/support/qt_literals.h"

namespace tqm::test {
namespace {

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

  QTemporaryDir folder_;
  FakeModule module_;
  frmProfile* profile_ = nullptr;
};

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
  std::vector<records::RecordEvent> Stored() {
    const QDeadlineTimer patience(10000);
    while (!window_->Records().Recorder()->Idle() && !patience.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 10);
    records::SqlRecords db;
    EXPECT_TRUE(db.Open(std::get<records::RecordsTarget>(records::ParseRecordsTarget("sqlite:" + File()))));
    auto events = db.Events({}, 0, 100).value_or(std::vector<records::RecordEvent>{});
    std::reverse(events.begin(), events.end());
    return events;
  }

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
  std::vector<std::string> seen;
  for (const records::RecordEvent& e : events) {
    seen.push_back(e.action + ":" + std::to_string(e.station.value_or(0)) + ":" + e.result + ":" +
                   std::to_string(e.hardwareId.value_or(0)));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"assign_address:30:ok:2561", "assign_address:31:ok:2562", "survey:30:ok:2561",
                                            "survey:31:ok:2562"}));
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
