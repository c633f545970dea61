// The window "总线巡检" on Qt's offscreen platform over the scripted serial library carrying
// virtual modules, on the virtual clock: opened from the menu, a survey shown in its table, the
// export, "停止" mid-way while the other windows keep off the line, the row menu reaching the main
// window, "持续读取" with a station that stops answering and its log, and "逐个编址…".
// Renders <build>/looks/survey_window.png and survey_watch.png.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>

#include "gui/frm_main.h"
#include "gui/frm_profile.h"
#include "gui/frm_survey.h"
#include "tests/gui/support/fake_line_window.h"
#include "tests/support/bus_rig.h"
#include "tests/support/qt_literals.h"

namespace tqm::test {
namespace {

// Each test starts with the main window loaded, port 1 open and the survey window opened over a
// virtual bus with one module at station 5 and two at station 9. The tests press the survey
// window's real buttons and move the virtual clock themselves, so a survey of minutes takes no
// real time.
class SurveyWindow : public FakeLineWindow {
 protected:
  SurveyWindow() {
    sio_.AddPort(1);
    // The second argument is the hardware identity, which the window shows in decimal: 0x1005
    // appears as 4101. The two modules at station 9 have different identities, so that their
    // answers clash.
    bus_.Add(ModuleAt(5, 0x1005), sim::ResponderOptions{});
    bus_.Add(ModuleAt(9, 0x1009), sim::ResponderOptions{});
    bus_.Add(ModuleAt(9, 0x2009), sim::ResponderOptions{});
    auto respond = BusResponder(bus_, runtime_, nullptr);
    // Wraps the bus's own responder to count each request and to let one station fall silent: the
    // first byte of a request is the station it is meant for, and an empty list of pieces means
    // that nothing comes back. The port must have been added before, since Find(1) is dereferenced
    // here.
    sio_.Find(1)->responder = [this, respond](const Bytes& request, std::int32_t rate) {
      ++asked_;
      if (silenced_ == request[0]) return std::vector<FakeSerialLib::Piece>{};
      return respond(request, rate);
    };
    LoadAndOpen();
    // The chooser reads chosen_ when it is called, not now, so a test sets the path just before it
    // presses the button that asks for a file.
    window_->SetFileChooser([this](const QString&, const QString&, const QString&, bool) { return chosen_; });
    for (QAction* a : window_->Menu(MainMenu::Tools)->actions()) {
      if (a->objectName() == QLatin1String("actSurvey")) a->trigger();
    }
    survey_ = &window_->ShowSurveyWindow();
  }
  // Hides the fixture base's Find, so that names are looked up in the survey window alone;
  // MainButton is the way to the main window's buttons.
  template <typename W = QWidget>
  W* Find(const char* name) const {
    return FindIn<W>(*survey_, name);
  }
  // The item is dereferenced unchecked: check the row count before asking for a cell.
  QString Cell(int row, int column) const { return Find<QTableWidget>("tblStations")->item(row, column)->text(); }
  // Runs a whole survey of the given stations, allowing it 60000 ms of virtual time. A failed
  // ASSERT here leaves only this helper, and the calling test goes on.
  void Survey(const char* stations) {
    Find<QLineEdit>("txtStations")->setText(U(stations));
    Find<QPushButton>("cmdStart")->click();
    ASSERT_TRUE(runtime_.RunUntil([&] { return !survey_->Survey().Running(); }, 60000));
  }

  // Taken from the survey's own rows and not from the table, so a test can check the two against
  // each other.
  std::vector<int> Stations() const {
    std::vector<int> stations;
    for (const SurveyRow& row : survey_->Survey().Rows()) stations.push_back(row.station);
    return stations;
  }
  QPushButton* MainButton(const char* name) const { return window_->findChild<QPushButton*>(QLatin1String(name)); }

  sim::Bus bus_;
  // Counts requests to silent and absent stations too, as it is raised before the responder
  // decides on an answer.
  std::size_t asked_ = 0;
  // An int, so that -1 can stand for "no station silenced" beside the station numbers.
  int silenced_ = -1;
  QString chosen_;
  frmSurvey* survey_ = nullptr;
};

TEST_F(SurveyWindow, ListsTheStationsThatAnswerWithTheirStateAndExportsThem) {
  EXPECT_EQ(survey_->windowTitle(), U("总线巡检"));
  EXPECT_EQ(Find<QLineEdit>("txtStations")->text(), U("1-254"));
  EXPECT_EQ(Find<QSpinBox>("spnWindow")->value(), 14);
  EXPECT_FALSE(Find<QPushButton>("cmdExport")->isEnabled());
  for (const char* name : {"cmdStart", "cmdStop", "cmdExport", "cmdAssign", "cmdWatch", "cmdLog", "chkAllRates",
                           "txtStations", "spnWindow", "tblStations", "barProgress"}) {
    // Fails only for a widget that has no accessible name and is not a check box; a check box may
    // do without one, having its own text.
    EXPECT_FALSE(Find(name)->accessibleName().isEmpty() && qobject_cast<QCheckBox*>(Find(name)) == nullptr) << name;
  }
  Survey("1-20");
  auto* table = Find<QTableWidget>("tblStations");
  // Three modules but two rows: the pair at station 9 shares one.
  ASSERT_EQ(table->rowCount(), 2);
  EXPECT_EQ(Cell(0, 0), U("5"));
  EXPECT_EQ(Cell(0, 1), U("4101"));
  EXPECT_EQ(Cell(0, 3), U("9600"));
  EXPECT_EQ(Cell(0, 7), U("21.5"));
  EXPECT_EQ(Cell(0, 13), U("正常"));
  EXPECT_EQ(Cell(1, 0), U("9"));
  EXPECT_EQ(Cell(1, 13), U("疑似地址冲突或线路干扰"));
  // Three characters for each byte less the separator after the last: 3 * 21 - 1 = 62.
  EXPECT_EQ(table->item(1, 13)->toolTip().size(), 3 * 21 - 1) << "the 21 bytes seen";
  // The bar counts stations asked, not stations found.
  EXPECT_EQ(Find<QProgressBar>("barProgress")->value(), 20);
  // The elapsed time is not fixed here: the last two words of the label itself are put into the
  // expected text, so only what stands before them is checked.
  EXPECT_EQ(Find<QLabel>("lblStatus")->text(), U("询问 20 个站, 找到 2 个, 用时 ") + Find<QLabel>("lblStatus")->text().section(' ', -2));

  QTemporaryDir dir;
  chosen_ = dir.filePath(QStringLiteral("bus.csv"));
  Find<QPushButton>("cmdExport")->click();
  QFile csv(chosen_);
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(csv.readAll());
  EXPECT_TRUE(text.startsWith(U("station,hardware_id,state,rate,")));
  EXPECT_TRUE(text.contains(U("\r\n5,4101,正常,9600,none,1.0,0,31.2,21.5,22.3,19.8,25,30.5,18.7,9600\r\n"))) << text.toStdString();
  // Only the ending of the path differs from the first export, and it alone brings JSON instead of
  // CSV.
  chosen_ = dir.filePath(QStringLiteral("bus.json"));
  Find<QPushButton>("cmdExport")->click();
  QFile json(chosen_);
  ASSERT_TRUE(json.open(QIODevice::ReadOnly));
  EXPECT_TRUE(json.readAll().contains("\"state\": \"conflict\""));

  // 1366 x 768 at 150 % leaves about 910 x 480 for a window.
  EXPECT_LE(survey_->width(), 850);
  EXPECT_LE(survey_->height(), 470);
  EXPECT_LE(survey_->minimumSizeHint().width(), 900);
  const QString looks = QStringLiteral(TQM_LOOKS_DIR);
  QDir().mkpath(looks);
  EXPECT_TRUE(survey_->grab().save(looks + "/survey_window.png", "PNG"));
}

TEST_F(SurveyWindow, TheWholeBusListsEveryStationThatAnswersAndNoOther) {
  // Added after the fixture set up the responder, and still found: the responder works on bus_
  // itself, not on a copy of its first state.
  bus_.Add(ModuleAt(60, 0x1060), sim::ResponderOptions{});
  bus_.Add(ModuleAt(250, 0x1250), sim::ResponderOptions{});
  Survey("1-254");
  EXPECT_EQ(Stations(), (std::vector<int>{5, 9, 60, 250}));
  auto* table = Find<QTableWidget>("tblStations");
  ASSERT_EQ(table->rowCount(), 4);
  // Identities in decimal again: 0x1060 is 4192 and 0x1250 is 4688. Station 9 has a dash, as no
  // single identity can be given for two modules.
  const char* expected[][3] = {{"5", "4101", "正常"}, {"9", "-", "疑似地址冲突或线路干扰"},
                               {"60", "4192", "正常"}, {"250", "4688", "正常"}};
  for (int row = 0; row < 4; ++row) {
    EXPECT_EQ(Cell(row, 0), U(expected[row][0])) << row;
    EXPECT_EQ(Cell(row, 1), U(expected[row][1])) << row;
    EXPECT_EQ(Cell(row, 13), U(expected[row][2])) << row;
  }
  EXPECT_EQ(Find<QProgressBar>("barProgress")->value(), 254);
}

// While the survey holds the line, nothing else talks to the module: the main window's device
// buttons, "模块参数" and "实时曲线" wait and say why; "停止" ends it at once with the rows found.
TEST_F(SurveyWindow, StopEndsASurveyMidWayAndTheOtherWindowsWaitUntilThen) {
  frmProfile& profile = window_->ShowProfileWindow();
  window_->ShowLiveWindow();
  QWidget& live = *window_->LiveWindow();
  survey_->show();
  Find<QLineEdit>("txtStations")->setText(U("1-254"));
  Find<QPushButton>("cmdStart")->click();
  // Twenty stations done is past both 5 and 9, so their rows exist, and still far from the 254
  // asked for.
  ASSERT_TRUE(runtime_.RunUntil([&] { return survey_->Survey().Done() >= 20; }, 20000));
  EXPECT_FALSE(MainButton("cmdIdRead")->isEnabled());
  const QString surveyRuns = U("总线巡检正在读取模块");
  auto* read = FindIn<QPushButton>(profile, "cmdRead");
  EXPECT_FALSE(read->isEnabled());
  // The two windows share the reason but not the punctuation: a plain comma and a space here, a
  // full-width comma in the live window.
  EXPECT_EQ(read->toolTip(), surveyRuns + U(", 请先停止"));
  auto* liveStart = live.findChild<QPushButton*>(QStringLiteral("liveStart"));
  EXPECT_FALSE(liveStart->isEnabled());
  EXPECT_EQ(liveStart->toolTip(), surveyRuns + U("，请先停止"));
  EXPECT_FALSE(Find<QPushButton>("cmdStart")->isEnabled());
  EXPECT_FALSE(Find<QPushButton>("cmdExport")->isEnabled());
  EXPECT_FALSE(Find<QPushButton>("cmdAssign")->isEnabled());

  Find<QPushButton>("cmdStop")->click();
  EXPECT_FALSE(survey_->Survey().Running());
  // Read after the stop, so that it is the final count, which the status line must repeat.
  const std::size_t done = survey_->Survey().Done();
  EXPECT_LT(done, 254u);
  EXPECT_EQ(Stations(), (std::vector<int>{5, 9}));
  EXPECT_EQ(Find<QTableWidget>("tblStations")->rowCount(), 2);
  EXPECT_TRUE(Find<QLabel>("lblStatus")->text().startsWith(U("询问 %1 个站, 找到 2 个, 用时 ").arg(done)))
      << Find<QLabel>("lblStatus")->text().toStdString();
  // Two virtual seconds with the count unchanged show that no timer left over from the survey
  // sends another request.
  const std::size_t asked = asked_;
  runtime_.AdvanceBy(2000);
  EXPECT_EQ(asked_, asked) << "nothing asked after 停止";
  EXPECT_EQ(window_->Core().Sequencer().Holder(), nullptr);
  EXPECT_TRUE(MainButton("cmdIdRead")->isEnabled());
  EXPECT_TRUE(read->isEnabled());
  EXPECT_TRUE(liveStart->isEnabled());
  EXPECT_TRUE(Find<QPushButton>("cmdStart")->isEnabled());
  EXPECT_TRUE(Find<QPushButton>("cmdExport")->isEnabled());
}

TEST_F(SurveyWindow, TheRowMenuPutsTheStationIntoTheMainWindowAndTheProfileWindow) {
  Survey("1-10");
  // The arguments are the row and the menu entry: entry 0 fills the main window's station, 1 the
  // profile window's, 2 opens the live curve. Row 0 is station 5, row 1 station 9.
  survey_->RowAction(0, 0);
  EXPECT_EQ(Shown("Slaveaddr"), U("5"));
  survey_->RowAction(0, 1);
  frmProfile& profile = window_->ShowProfileWindow();
  EXPECT_EQ(FindIn<QLineEdit>(profile, "txtStation")->text(), U("5"));
  // Moves the main window to station 9, so that the 5 expected after the next action can only come
  // from that action.
  survey_->RowAction(1, 0);
  EXPECT_EQ(Shown("Slaveaddr"), U("9"));
  survey_->RowAction(0, 2);  // "实时曲线…" for station 5
  EXPECT_EQ(Shown("Slaveaddr"), U("5"));
  ASSERT_NE(window_->LiveWindow(), nullptr);
  EXPECT_TRUE(window_->LiveWindow()->isVisible());
  auto* liveStart = window_->LiveWindow()->findChild<QPushButton*>(QStringLiteral("liveStart"));
  EXPECT_TRUE(liveStart->isEnabled()) << "the survey let the line go";
  liveStart->click();
  ASSERT_TRUE(window_->LiveWindow()->Readout().Running());
  runtime_.AdvanceBy(1000);
  EXPECT_GT(window_->LiveWindow()->Readout().Store().Size(), 0u);
}

TEST_F(SurveyWindow, ContinuousReadingShowsAStationThatStopsAnsweringInRedAndLogsEverySample) {
  Survey("1-8");
  ASSERT_EQ(Find<QTableWidget>("tblStations")->rowCount(), 1);
  QTemporaryDir dir;
  chosen_ = dir.filePath(QStringLiteral("watch.csv"));
  Find<QPushButton>("cmdWatch")->click();
  EXPECT_TRUE(survey_->Watch().Running());
  EXPECT_FALSE(Find<QPushButton>("cmdStart")->isEnabled());
  Find<QPushButton>("cmdLog")->click();
  EXPECT_TRUE(Find<QPushButton>("cmdLog")->isChecked());
  // Some answered rounds first, so that there is a last answer for the state text to name once the
  // station falls silent.
  runtime_.AdvanceBy(200);
  silenced_ = 5;
  runtime_.AdvanceBy(1000);
  auto* table = Find<QTableWidget>("tblStations");
  EXPECT_TRUE(Cell(0, 13).startsWith(U("无应答, 最后应答 "))) << Cell(0, 13).toStdString();
  EXPECT_EQ(table->item(0, 0)->background().color(), QColor(255, 200, 200));
  EXPECT_TRUE(Find<QLabel>("lblStatus")->text().startsWith(U("持续读取 1 个站, 一轮用时 ")));
  const QString looks = QStringLiteral(TQM_LOOKS_DIR);
  EXPECT_TRUE(survey_->grab().save(looks + "/survey_watch.png", "PNG"));
  silenced_ = -1;
  runtime_.AdvanceBy(300);
  EXPECT_EQ(Cell(0, 13), U("正常"));
  Find<QPushButton>("cmdStop")->click();
  EXPECT_FALSE(survey_->Watch().Running());
  EXPECT_EQ(window_->Core().Sequencer().Holder(), nullptr);
  QFile log(chosen_);
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = log.readAll().split('\n');
  // Lines end in CR LF; splitting at the LF leaves the CR on each piece.
  EXPECT_EQ(lines[0], "station,time,ch1,ch2,ch3,ch4,ch5,ch6,module\r");
  EXPECT_TRUE(lines[1].startsWith("5,"));
  // At least six pieces: the header, perhaps an empty piece after the last line end, and so four
  // samples or more.
  EXPECT_GT(lines.size(), 5);
}

TEST_F(SurveyWindow, AssignsTheAddressesOfModulesPluggedInOneAfterAnotherAndRefusesATakenStation) {
  // All three start at station 1 and are told apart by their identities, 2561 to 2563.
  bus_.PlugInOneAtATime({ModuleAt(1, 0x0A01), ModuleAt(1, 0x0A02), ModuleAt(1, 0x0A03)}, sim::ResponderOptions{});
  frmAssign& assign = survey_->AssignClicked();
  EXPECT_EQ(assign.windowTitle(), U("逐个编址"));
  auto* status = FindIn<QLabel>(assign, "lblAssignStatus");
  // First station 30 and a count of 3 give 30, 31 and 32 in the order of plugging in, so the last
  // module, 0x0A03 or 2563, ends at 32.
  FindIn<QSpinBox>(assign, "spnFirst")->setValue(30);
  FindIn<QSpinBox>(assign, "spnCount")->setValue(3);
  FindIn<QPushButton>(assign, "cmdAssignStart")->click();
  EXPECT_FALSE(Find<QPushButton>("cmdStart")->isEnabled()) << "no survey while addresses are given";
  ASSERT_TRUE(runtime_.RunUntil([&] { return !assign.Assigner().Running(); }, 60000));
  EXPECT_EQ(assign.Assigner().Assigned().size(), 3u);
  EXPECT_EQ(status->text(), U("已编址: 硬件标识 2563 → 站 32. 请接入下一个模块"));
  // Asks two stations beyond either end of the range, so that a module given a wrong address
  // nearby would show.
  Survey("28-34");
  EXPECT_EQ(Stations(), (std::vector<int>{30, 31, 32}));
  EXPECT_EQ(Cell(0, 1), U("2561"));
  EXPECT_EQ(Cell(2, 1), U("2563"));

  // Station 5 answers already: the next module keeps its address.
  bus_.PlugInOneAtATime({ModuleAt(1, 0x0A04)}, sim::ResponderOptions{});
  FindIn<QSpinBox>(assign, "spnFirst")->setValue(5);
  FindIn<QSpinBox>(assign, "spnCount")->setValue(1);
  FindIn<QPushButton>(assign, "cmdAssignStart")->click();
  ASSERT_TRUE(runtime_.RunUntil([&] { return !assign.Assigner().Running(); }, 20000));
  EXPECT_EQ(status->text(), U("站 5 已有模块应答"));
  // The list covers the latest run only: the three modules of the first run are no longer in it.
  EXPECT_TRUE(assign.Assigner().Assigned().empty());
  EXPECT_TRUE(FindIn<QPushButton>(assign, "cmdAssignStart")->isEnabled());
  // Station 1 was left empty when the first three modules moved on, so the answer there is the
  // refused module's.
  Survey("1-6");
  EXPECT_EQ(Stations(), (std::vector<int>{1, 5})) << "the module plugged in is still at station 1";
}

}  // namespace
}  // namespace tqm::test
