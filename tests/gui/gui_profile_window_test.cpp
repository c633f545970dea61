// The window "模块参数" on Qt's offscreen platform over the scripted serial library and the
// virtual clock: opened from the menu, its controls, a read shown in the table, the buttons during
// a run, saving to a folder that cannot be written, opening a bad file, one run at a time beside
// the live window. Renders <build>/looks/profile_window.png and the two windows waiting for each
// other (profile_waits_for_live.png, live_waits_for_profile.png).
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QStyle>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "console/list_entries.h"
#include "protocol/registers.h"
#include "gui/frm_live.h"
#include "gui/frm_main.h"
#include "gui/frm_profile.h"
#include "tests/support/qt_literals.h"
#include "tests/gui/support/fake_line_window.h"
#include "tests/support/fake_module.h"

namespace tqm::test {
namespace {

// The profile window of a window open at 9600 to station 1, a module answering there.
class ProfileWindow : public FakeLineWindow {
 public:
  ProfileWindow() {
    sio_.AddPort(1);
    module_.regs = {{reg::kStationAddress, 1}, {reg::kLineRate, 5}, {reg::kBacklight, 1},
                    {reg::kInputType, 0},      {reg::kRelayUpper, 800}, {reg::kHardwareId, 2571},
                    {reg::kModuleTemperature, 312}, {reg::kChannelOffset + 1, static_cast<std::uint16_t>(-125)}};
    module_.AttachTo(*sio_.Find(1));
    LoadAndOpen();
    Type("Slaveaddr", "1");
    window_->ProfileAction()->trigger();
    profile_ = &window_->ShowProfileWindow();  // the one the menu entry opened
  }
  // A control of the profile window.
  template <typename W = QWidget>
  W* Find(const char* name) const {
    return FindIn<W>(*profile_, name);
  }
  QString Cell(int row, int column) const { return Find<QTableWidget>("tblSettings")->item(row, column)->text(); }
  void RunToEnd() {
    ASSERT_TRUE(runtime_.RunUntil([&] { return !profile_->Session().Busy(); }, 100000));
  }

  FakeModule module_;
  frmProfile* profile_ = nullptr;
};

TEST_F(ProfileWindow, OpensFromTheToolsMenuWithItsControls) {
  EXPECT_EQ(window_->ProfileAction()->text(), U("模块参数…"));
  EXPECT_EQ(profile_->windowTitle(), U("模块参数"));
  EXPECT_TRUE(profile_->isVisible());
  EXPECT_EQ(Find<QLineEdit>("txtStation")->text(), U("1"));
  for (const char* name : {"cmdRead", "cmdWrite", "cmdSave", "cmdOpen", "cmdStop", "cmdBatch"}) Find(name);
  EXPECT_EQ(Find<QPushButton>("cmdRead")->text(), U("从模块读取"));
  EXPECT_EQ(Find<QPushButton>("cmdSave")->text(), U("保存到文件…"));
  EXPECT_FALSE(Find<QCheckBox>("chkCommunication")->isChecked());
  EXPECT_EQ(Find<QCheckBox>("chkCommunication")->text(), U("包括通信参数"));
  EXPECT_EQ(Find<QTableWidget>("tblSettings")->rowCount(), 28);
  EXPECT_EQ(Cell(0, 0), U("站地址"));
  EXPECT_EQ(Cell(12, 1), U("02F8"));
  EXPECT_FALSE(Find<QPushButton>("cmdStop")->isEnabled());
}

// Every heading and every entry of the table's first four columns is whole in its column, in
// both languages, also once the module column names its station ("In the module (station 1)").
TEST_F(ProfileWindow, HeadingsAndEntriesAreWholeInTheirColumns) {
  const auto expectWhole = [](const QTableWidget& table) {
    const QHeaderView& header = *table.horizontalHeader();
    const int headerMargin = 2 * header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    const int cellMargin = 2 * (table.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &table) + 1);
    for (int c = 0; c < 4; ++c) {
      const QString heading = table.horizontalHeaderItem(c)->text();
      EXPECT_LE(header.fontMetrics().horizontalAdvance(heading) + headerMargin, table.columnWidth(c)) << heading.toStdString();
      for (int r = 0; r < table.rowCount(); ++r) {
        const QString entry = table.item(r, c)->text();
        EXPECT_LE(table.fontMetrics().horizontalAdvance(entry) + cellMargin, table.columnWidth(c)) << entry.toStdString();
      }
    }
  };
  profile_->ReadClicked();
  RunToEnd();
  expectWhole(*Find<QTableWidget>("tblSettings"));
#ifdef TQM_ENGLISH_CHECKS
  const InEnglish english;
  frmProfile inEnglish(window_->Core(), *window_, messages_);
  inEnglish.show();
  inEnglish.ReadClicked();
  ASSERT_TRUE(runtime_.RunUntil([&] { return !inEnglish.Session().Busy(); }, 100000));
  auto* table = FindIn<QTableWidget>(inEnglish, "tblSettings");
  EXPECT_EQ(table->horizontalHeaderItem(2)->text(), "In the module (station 1)");
  EXPECT_EQ(table->item(0, 0)->text(), "Station address");
  expectWhole(*table);
#endif
}

// A screen reader on a control keeps it while the window updates during a read: every control's
// accessibility object stays the same one, at the same place among its parent's children.
TEST_F(ProfileWindow, ControlsKeepTheirAccessibilityObjectsWhileAReadRuns) {
  struct Seen {
    QWidget* widget;
    QAccessible::Id id;
    int index;
  };
  std::vector<Seen> seen;
  for (QWidget* w : profile_->findChildren<QWidget*>()) {
    if (w->objectName().isEmpty() || !w->isVisible()) continue;
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    ASSERT_NE(a, nullptr);
    seen.push_back({w, QAccessible::uniqueId(a), a->parent() != nullptr ? a->parent()->indexOfChild(a) : -1});
  }
  ASSERT_NE(std::find_if(seen.begin(), seen.end(), [](const Seen& s) { return s.widget->objectName() == "chkCommunication"; }),
            seen.end());
  profile_->ReadClicked();
  int looks = 0;
  while (profile_->Session().Busy() && looks < 400) {
    runtime_.AdvanceBy(20);
    ++looks;
    for (const Seen& s : seen) {
      QAccessibleInterface* now = QAccessible::accessibleInterface(s.id);
      ASSERT_NE(now, nullptr) << s.widget->objectName().toStdString() << " after " << looks * 20 << " ms";
      EXPECT_TRUE(now->isValid());
      EXPECT_EQ(now->object(), s.widget);
      EXPECT_EQ(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(s.widget)), s.id);
      if (now->parent() != nullptr) {
        EXPECT_EQ(now->parent()->indexOfChild(now), s.index) << s.widget->objectName().toStdString();
      }
    }
  }
  EXPECT_GT(looks, 10) << "the read ran a while";
  EXPECT_FALSE(profile_->Session().Busy());
}

// A screen reader's press on "保存到文件…" or "从文件打开…" is answered before the file dialog opens
// (Qt's press on a button is an animated click, which clicks a moment later).
TEST_F(ProfileWindow, FileButtonsAnswerTheirAccessibleActionBeforeTheDialog) {
  profile_->ReadClicked();
  RunToEnd();  // something to save
  int asked = 0;
  profile_->SetFileChooser([&](QWidget*, bool) {
    ++asked;
    return QString();  // cancelled
  });
  for (const char* name : {"cmdSave", "cmdOpen"}) {
    SCOPED_TRACE(name);
    asked = 0;
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(Find<QPushButton>(name));
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->actionInterface(), nullptr);
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(asked, 0) << "the action waits for the dialog";
    EXPECT_TRUE(QTest::qWaitFor([&] { return asked == 1; }, 2000));
  }
}

TEST_F(ProfileWindow, ReadShowsTheModulesValuesAndOnlyStopWorksMeanwhile) {
  Find<QPushButton>("cmdRead")->click();
  EXPECT_FALSE(Find<QPushButton>("cmdWrite")->isEnabled());
  EXPECT_TRUE(Find<QPushButton>("cmdStop")->isEnabled());
  EXPECT_FALSE(window_->findChild<QPushButton*>("cmdIdRead")->isEnabled()) << "device buttons off";
  RunToEnd();
  EXPECT_TRUE(window_->findChild<QPushButton*>("cmdIdRead")->isEnabled());
  EXPECT_EQ(Cell(1, 2), U("9600"));
  EXPECT_EQ(Cell(5, 2), U("PT100三线"));
  EXPECT_EQ(Cell(13, 2), U("-12.5"));
  EXPECT_EQ(Cell(20, 2), U("80.0"));
  EXPECT_EQ(Cell(26, 2), U("2571"));
  EXPECT_EQ(Cell(27, 2), U("31.2"));
  EXPECT_EQ(Cell(13, 3), U("-12.5")) << "an empty profile takes the module's values";
  EXPECT_EQ(Find<QTableWidget>("tblSettings")->horizontalHeaderItem(2)->text(), U("模块中的值 (站 1)"));
  EXPECT_EQ(Find<QProgressBar>("progress")->value(), Find<QProgressBar>("progress")->maximum());
  const QString dir = QStringLiteral(TQM_LOOKS_DIR);
  QDir().mkpath(dir);
  EXPECT_TRUE(profile_->grab().save(dir + "/profile_window.png", "PNG"));
  EXPECT_TRUE(window_->grab().save(dir + "/main_window_menu.png", "PNG"));
}

TEST_F(ProfileWindow, SavingWhereNothingCanBeWrittenSaysSoAndKeepsTheValues) {
  Find<QPushButton>("cmdRead")->click();
  RunToEnd();
  profile_->SetFileChooser([](QWidget*, bool) { return QStringLiteral("/proc/no-such-folder/p.json"); });
  Find<QPushButton>("cmdSave")->click();
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_NE(messages_.shown[0].text.find("无法保存文件"), std::string::npos);
  EXPECT_EQ(Cell(13, 3), U("-12.5"));

  QTemporaryDir dir;
  const QString path = dir.filePath("p.json");
  profile_->SetFileChooser([&](QWidget*, bool) { return path; });
  Find<QPushButton>("cmdSave")->click();
  EXPECT_EQ(messages_.shown.size(), 1u);
  QFile saved(path);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_TRUE(saved.readAll().contains("\"format\": \"tqm4820-profile\""));
}

TEST_F(ProfileWindow, BadFileIsRefusedWithItsReasonAndNothingIsWritten) {
  QTemporaryDir dir;
  const QString path = dir.filePath("bad.json");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(R"({"format": "tqm4820-profile", "version": 3})");
  file.close();
  profile_->SetFileChooser([&](QWidget*, bool) { return path; });
  sio_.Find(1)->writes.clear();
  Find<QPushButton>("cmdOpen")->click();
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_NE(messages_.shown[0].text.find("文件版本为 3"), std::string::npos);
  EXPECT_NE(messages_.shown[0].text.find("未写入任何模块"), std::string::npos);
  Find<QPushButton>("cmdWrite")->click();  // still no profile
  EXPECT_TRUE(sio_.Find(1)->writes.empty());
}

// A folder or a file above 1 MiB is refused before anything is read from it.
TEST_F(ProfileWindow, FileThatIsTooLargeOrNoFileIsRefusedUnread) {
  QTemporaryDir dir;
  const QString large = dir.filePath("large.json");
  QFile file(large);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_TRUE(file.resize(2 * 1024 * 1024));
  file.close();
  for (const auto& [path, reason] : {std::pair{large, "文件过大 (大于 1 MiB)"}, std::pair{dir.path(), "不是普通文件"}}) {
    messages_.shown.clear();
    profile_->SetFileChooser([&](QWidget*, bool) { return path; });
    Find<QPushButton>("cmdOpen")->click();
    ASSERT_EQ(messages_.shown.size(), 1u);
    // The message shows the path as the system writes it (backslashes on Windows).
    EXPECT_EQ(messages_.shown[0].text.rfind(
                  "无法打开文件: " + QDir::toNativeSeparators(path).toStdString() + "\n" + reason, 0),
              0u)
        << messages_.shown[0].text;
  }
}

TEST_F(ProfileWindow, StationOutsideOneTo254IsRefused) {
  Find<QLineEdit>("txtStation")->setText("0");
  Find<QPushButton>("cmdRead")->click();
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].text, "请输入1~254之间的站地址");
  Find<QLineEdit>("txtBatchStations")->setText("1-300");
  Find<QPushButton>("cmdBatch")->click();
  EXPECT_EQ(messages_.shown.size(), 2u);
  EXPECT_FALSE(profile_->Session().Busy());
}

// Whichever window runs holds the module: the other's buttons that talk to it wait and say why,
// and come back when the run ends.
TEST_F(ProfileWindow, LiveReadoutAndProfileRunsWaitForEachOther) {
  window_->ShowLiveWindow();
  frmLive& live = *window_->LiveWindow();
  auto* start = live.findChild<QPushButton*>(QStringLiteral("liveStart"));
  auto* notice = live.findChild<QLabel*>(QStringLiteral("liveNotice"));
  const QString dir = QStringLiteral(TQM_LOOKS_DIR);
  QDir().mkpath(dir);

  start->click();
  ASSERT_TRUE(live.Readout().Running());
  runtime_.AdvanceBy(1500);
  const QString liveRuns = U("实时曲线正在读取模块, 请先停止");
  for (const char* name : {"cmdRead", "cmdWrite", "cmdBatch"}) {
    EXPECT_FALSE(Find<QPushButton>(name)->isEnabled()) << name;
    EXPECT_EQ(Find<QPushButton>(name)->toolTip(), liveRuns) << name;
  }
  EXPECT_TRUE(Find<QPushButton>("cmdOpen")->isEnabled()) << "files are not the module";
  EXPECT_EQ(Find<QLabel>("lblStatus")->text(), liveRuns);
  EXPECT_TRUE(profile_->grab().save(dir + "/profile_waits_for_live.png", "PNG"));
  live.findChild<QPushButton*>(QStringLiteral("liveStop"))->click();
  EXPECT_TRUE(Find<QPushButton>("cmdRead")->isEnabled());
  EXPECT_EQ(Find<QPushButton>("cmdRead")->toolTip(), QString());
  EXPECT_EQ(Find<QLabel>("lblStatus")->text(), QString());

  Find<QPushButton>("cmdRead")->click();
  const QString profileRuns = U("模块参数正在读写模块，请先停止");
  EXPECT_FALSE(start->isEnabled());
  EXPECT_EQ(start->toolTip(), profileRuns);
  EXPECT_EQ(notice->text(), profileRuns);
  EXPECT_TRUE(live.grab().save(dir + "/live_waits_for_profile.png", "PNG"));
  RunToEnd();
  EXPECT_TRUE(start->isEnabled());
  EXPECT_EQ(notice->text(), QString());
}

// A module answering 700 ms after each request cannot keep up with 1 s: the window shows the
// interval the samples really come at and says why. Renders live_too_slow.png.
TEST_F(ProfileWindow, LiveWindowShowsTheAchievedIntervalAndAModuleTooSlowForTheChosenOne) {
  module_.lateBy = [](int) { return std::uint64_t{690}; };
  window_->ShowLiveWindow();
  frmLive& live = *window_->LiveWindow();
  live.resize(900, 560);
  auto* achieved = live.findChild<QLabel*>(QStringLiteral("liveAchieved"));
  ASSERT_NE(achieved, nullptr);
  live.findChild<QPushButton*>(QStringLiteral("liveStart"))->click();
  EXPECT_EQ(achieved->text(), QString());
  runtime_.AdvanceBy(12500);
  EXPECT_TRUE(achieved->text().startsWith(U("实际间隔 3.0 秒（模块应答太慢：读取一次需 "))) << achieved->text().toStdString();
  EXPECT_TRUE(achieved->text().endsWith(U("秒，长于所选间隔 1.0 秒）")));
  const QString dir = QStringLiteral(TQM_LOOKS_DIR);
  QDir().mkpath(dir);
  QApplication::processEvents();  // the status row's layout follows the longer text
  EXPECT_TRUE(live.grab().save(dir + "/live_too_slow.png", "PNG"));
  live.Readout().Stop();
}

// The other windows are top-level windows of their own: closing the main window stops their work
// as "停止" would and closes them, so the program ends with it.
TEST_F(ProfileWindow, ClosingTheMainWindowStopsTheLiveReadoutAndItsLogAndClosesTheOthers) {
  QTemporaryDir dir;
  const QString logPath = dir.filePath(QStringLiteral("log.csv"));
  window_->SetFileChooser([&](const QString&, const QString&, const QString&, bool) { return logPath; });
  window_->ShowLiveWindow();
  frmLive& live = *window_->LiveWindow();
  live.findChild<QCheckBox*>(QStringLiteral("liveLog"))->click();
  QCoreApplication::processEvents();  // the file is asked for once the click has returned
  live.findChild<QPushButton*>(QStringLiteral("liveStart"))->click();
  ASSERT_TRUE(live.Readout().Running());
  runtime_.AdvanceBy(2200);  // two samples, the third under way
  window_->ShowNetPortsWindow();

  EXPECT_TRUE(window_->close());

  EXPECT_TRUE(live.Readout().Stopping()) << "the third sample's answer is still taken";
  EXPECT_FALSE(live.isVisible());
  EXPECT_FALSE(profile_->isVisible());
  runtime_.AdvanceBy(5000);  // nothing reads on where nobody sees it
  EXPECT_FALSE(live.Readout().Running());
  EXPECT_EQ(live.Readout().Store().Size(), 3u);
  QFile log(logPath);
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QByteArray text = log.readAll();
  EXPECT_EQ(text.count('\n'), 4) << "the header and every sample, each line whole";
  EXPECT_TRUE(text.endsWith('\n'));
  for (QWidget* w : QApplication::topLevelWidgets()) {
    EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
  }
}

TEST_F(ProfileWindow, ClosingTheMainWindowStopsAProfileRead) {
  Find<QPushButton>("cmdRead")->click();
  runtime_.AdvanceBy(200);
  ASSERT_TRUE(profile_->Session().Busy());

  const std::size_t sent = sio_.Find(1)->writes.size();

  EXPECT_TRUE(window_->close());

  EXPECT_FALSE(profile_->isVisible());
  RunToEnd();  // at once, or once an answer already coming in is in
  EXPECT_EQ(sio_.Find(1)->writes.size(), sent) << "nothing more is asked";
  EXPECT_TRUE(window_->findChild<QPushButton*>("cmdIdRead")->isEnabled()) << "the module is let go";
}

}  // namespace
}  // namespace tqm::test
