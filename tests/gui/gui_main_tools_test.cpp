// The main window's own menu entries: saving the monitor (every line, and a folder that cannot
// be written), listing the ports again when the port list drops down, the help, and the live
// window's interval field.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <memory>

#include "console/list_entries.h"
#include "gui/frm_live.h"
#include "gui/frm_main.h"
#include "tests/support/console_rig.h"

namespace tqm::test {
namespace {

class MainWindowTools : public ::testing::Test {
 protected:
  MainWindowTools() {
    sio_.AddPort(1);
    window_ = std::make_unique<frmMain>(ConsoleDeps{sio_, runtime_, settings_, messages_});
    window_->SetUrlOpener([this](const QUrl& url) { opened_.push_back(url); });
    window_->SetFileChooser([this](const QString&, const QString&, const QString&, bool) { return answer_; });
  }
  QAction* Action(const char* name) { return window_->findChild<QAction*>(QString::fromLatin1(name)); }

  VirtualRuntime runtime_;
  FakeSerialLib sio_{&runtime_};
  FakeSettings settings_;
  FakeMessageBox messages_;
  std::vector<QUrl> opened_;
  QString answer_;
  std::unique_ptr<frmMain> window_;
};

TEST_F(MainWindowTools, SavesEveryLineOfTheMonitorAsTheCoreKeepsIt) {
  QTemporaryDir dir;
  for (int i = 0; i < 100001; ++i) window_->Core().AppendMonitor("接收: 01 03 0C " + std::to_string(i));
  answer_ = dir.filePath(QStringLiteral("通讯记录.txt"));
  Action("actionSaveMonitor")->trigger();
  QFile saved(answer_);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll(), QByteArray::fromStdString(window_->Core().MonitorText()));
  EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(MainWindowTools, AFolderThatCannotBeWrittenGetsAMessageAndLeavesTheMonitor) {
  const std::string before = window_->Core().MonitorText();
  answer_ = QStringLiteral("/nonexistent-folder/通讯记录.txt");
  Action("actionSaveMonitor")->trigger();
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].text.rfind("无法写入文件 /nonexistent-folder/通讯记录.txt：", 0), 0u)
      << messages_.shown[0].text;
  EXPECT_EQ(window_->Core().MonitorText(), before);
}

TEST_F(MainWindowTools, OpeningThePortListListsThePortsAgain) {
  auto* ports = window_->findChild<QComboBox*>(QStringLiteral("ComboPort"));
  ASSERT_EQ(ports->count(), 1);
  sio_.AddPort(4);
  ports->showPopup();
  ports->hidePopup();
  ASSERT_EQ(ports->count(), 2);
  EXPECT_EQ(ports->itemText(1), QStringLiteral("COM4"));
  EXPECT_EQ(ports->currentText(), QStringLiteral("COM1"));
  sio_.AddPort(7);
  Action("actionRefreshPorts")->trigger();
  EXPECT_EQ(ports->count(), 3);
}

TEST_F(MainWindowTools, HelpNamesTheProgramAndOpensTheManual) {
  const QString about = frmMain::AboutText();
  for (const char* part : {"TQM4820R/P/K 调试软件", "V1.1", "1.1.0", "MIT", TQM_MAKER_URL}) {
    EXPECT_TRUE(about.contains(QString::fromUtf8(part))) << part;
  }
  EXPECT_TRUE(about.contains(QString::fromLatin1(qVersion())));
  Action("actionManual")->trigger();
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0], frmMain::ManualAddress());
  EXPECT_TRUE(opened_[0].isValid());
}

// The field follows the open rate's minimum until the user types: a typed value is what starts.
TEST_F(MainWindowTools, LiveIntervalFollowsTheMinimumUntilTheUserTypesOne) {
  window_->SetListIndex(Control::Combt, kRatePosition9600);
  window_->Core().OpenClicked();
  window_->ShowLiveWindow();
  frmLive& live = *window_->LiveWindow();
  auto* interval = live.findChild<QLineEdit*>(QStringLiteral("liveInterval"));
  auto* readModule = live.findChild<QCheckBox*>(QStringLiteral("liveReadModule"));
  EXPECT_EQ(interval->text(), QStringLiteral("1"));
  readModule->setChecked(true);  // two requests per sample: 1.3 s at 9600
  EXPECT_EQ(interval->text(), QStringLiteral("1.3"));
  readModule->setChecked(false);
  EXPECT_EQ(interval->text(), QStringLiteral("1"));

  readModule->setChecked(true);
  interval->selectAll();
  QTest::keyClicks(interval, QStringLiteral("5"));
  live.findChild<QPushButton*>(QStringLiteral("liveStart"))->click();
  ASSERT_TRUE(live.Readout().Running());
  EXPECT_EQ(live.Readout().IntervalMs(), 5000u);
  EXPECT_EQ(interval->text(), QStringLiteral("5"));
  live.Readout().Stop();
}

// A screen reader toggles the box without a click: it is ticked exactly while a file is written.
TEST_F(MainWindowTools, LiveLogBoxToggledThroughAccessibilityIsTickedOnlyWithAFile) {
  QTemporaryDir dir;
  window_->SetListIndex(Control::Combt, kRatePosition9600);
  window_->Core().OpenClicked();
  window_->ShowLiveWindow();
  frmLive& live = *window_->LiveWindow();
  auto* box = live.findChild<QCheckBox*>(QStringLiteral("liveLog"));
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
  ASSERT_NE(accessible, nullptr);
  QAccessibleActionInterface* actions = accessible->actionInterface();
  ASSERT_NE(actions, nullptr);
  const QString toggle = QAccessibleActionInterface::toggleAction();
  ASSERT_TRUE(actions->actionNames().contains(toggle));

  answer_.clear();  // the file dialog is cancelled
  actions->doAction(toggle);
  EXPECT_FALSE(box->isChecked());
  EXPECT_FALSE(accessible->state().checked);
  EXPECT_FALSE(live.Readout().Logging());

  answer_ = dir.filePath(QStringLiteral("log.csv"));
  actions->doAction(toggle);
  EXPECT_TRUE(box->isChecked());
  EXPECT_TRUE(accessible->state().checked);
  EXPECT_TRUE(live.Readout().Logging());
  EXPECT_TRUE(QFile::exists(answer_));

  actions->doAction(toggle);
  EXPECT_FALSE(box->isChecked());
  EXPECT_FALSE(live.Readout().Logging());
}

}  // namespace
}  // namespace tqm::test
