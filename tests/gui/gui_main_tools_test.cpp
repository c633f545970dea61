// The main window's own menu entries: saving the monitor (every line, and a folder that cannot
// be written), listing the ports again when the port list drops down, the help, and the live
// window's interval field.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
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
#include "tests/gui/support/fake_line_window.h"

namespace tqm::test {
namespace {

class MainWindowTools : public FakeLineWindow {
 protected:
  MainWindowTools() {
    sio_.AddPort(1);
    Load();
    window_->SetUrlOpener([this](const QUrl& url) { opened_.push_back(url); });
    window_->SetFileChooser([this](const QString&, const QString&, const QString&, bool) { return answer_; });
  }
  QAction* Action(const char* name) { return Find<QAction>(name); }

  std::vector<QUrl> opened_;
  QString answer_;
};

TEST_F(MainWindowTools, SavesEveryLineOfTheMonitorAsTheCoreKeepsIt) {
  QTemporaryDir dir;
  for (int i = 0; i < 100001; ++i) window_->Core().AppendMonitor("接收: 01 03 0C " + std::to_string(i));
  answer_ = dir.filePath(QStringLiteral("通讯记录.txt"));
  Action("actionSaveMonitor")->trigger();
  QCoreApplication::processEvents();  // the file is asked for once the entry has returned
  QFile saved(answer_);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll(), QByteArray::fromStdString(window_->Core().MonitorText()));
  EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(MainWindowTools, AFolderThatCannotBeWrittenGetsAMessageAndLeavesTheMonitor) {
  const std::string before = window_->Core().MonitorText();
  answer_ = QStringLiteral("/nonexistent-folder/通讯记录.txt");
  Action("actionSaveMonitor")->trigger();
  QCoreApplication::processEvents();  // the file is asked for once the entry has returned
  ASSERT_EQ(messages_.shown.size(), 1u);
  // The path as the system writes it: "\nonexistent-folder\通讯记录.txt" on Windows.
  const std::string shown = QDir::toNativeSeparators(answer_).toStdString();
  EXPECT_EQ(messages_.shown[0].text.rfind("无法写入文件 " + shown + "：", 0), 0u) << messages_.shown[0].text;
#ifdef Q_OS_WIN
  EXPECT_EQ(shown.find('/'), std::string::npos) << shown;
#endif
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

TEST_F(MainWindowTools, AboutNamesTheProgramVersionAndLicencesHonestly) {
  const QString about = frmMain::AboutText();
  for (const char* part : {"TQM4820R/P/K 调试软件", "V1.1", "1.1.0", "MIT", "LGPL-3.0", "GPL-3.0", TQM_MAKER_URL,
                           "对应源代码", TQM_MAKER_EMAIL}) {
    EXPECT_TRUE(about.contains(QString::fromUtf8(part))) << part;
  }
  EXPECT_TRUE(about.contains(QString::fromLatin1(qVersion())));
}

// The manual is found where each package puts it, relative to the program's folder, in the
// page of the language asked for.
TEST_F(MainWindowTools, TheManualIsFoundBesideTheProgramOrInItsDocumentFolder) {
  const struct {
    const char* layout;
    const char* folder;  // relative to the root; the program is in root/bin
  } cases[] = {{"Windows setup or zip", "bin"}, {"Debian package", "share/doc/tqm4820"}, {"build folder", "docs"}};
  for (const auto& c : cases) {
    QTemporaryDir root;
    const QDir dir(root.path());
    ASSERT_TRUE(dir.mkpath(QStringLiteral("bin")) && dir.mkpath(QString::fromLatin1(c.folder)));
    for (const char* page : {"manual.html", "manual_en.html"}) {
      QFile file(dir.filePath(QString::fromLatin1(c.folder) + '/' + QString::fromLatin1(page)));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString bin = dir.filePath(QStringLiteral("bin"));
    const QString folder = QFileInfo(dir.filePath(QString::fromLatin1(c.folder))).canonicalFilePath();
    EXPECT_EQ(frmMain::ManualPath(bin, Language::Chinese), folder + QStringLiteral("/manual.html")) << c.layout;
    EXPECT_EQ(frmMain::ManualPath(bin, Language::English), folder + QStringLiteral("/manual_en.html")) << c.layout;
  }
  QTemporaryDir empty;
  EXPECT_TRUE(frmMain::ManualPath(empty.path(), Language::Chinese).isEmpty());
}

// The build folder holds the manual (rendered at build time): "使用说明" opens that file in the
// UI's language, never a web address.
TEST_F(MainWindowTools, HelpOpensTheInstalledManual) {
  Action("actionManual")->trigger();
  ASSERT_EQ(opened_.size(), 1u) << "no manual beside the tests' bin folder";
  EXPECT_TRUE(opened_[0].isLocalFile());
  EXPECT_EQ(opened_[0].toLocalFile(), frmMain::ManualPath(QCoreApplication::applicationDirPath(), Language::Chinese));
  EXPECT_TRUE(opened_[0].toLocalFile().endsWith(QStringLiteral("/manual.html")));
  EXPECT_TRUE(messages_.shown.empty());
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

// A screen reader toggles the box without a click: the action returns before the file dialog
// opens, the box is unticked while the dialog is open, and ticked exactly while a file is written.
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

  int asked = 0;
  window_->SetFileChooser([&](const QString&, const QString&, const QString&, bool) {
    ++asked;
    EXPECT_FALSE(box->isChecked()) << "drawn ticked before a file is chosen";
    EXPECT_FALSE(accessible->state().checked) << "reported ticked before a file is chosen";
    return answer_;
  });
  answer_.clear();  // the file dialog is cancelled
  actions->doAction(toggle);
  EXPECT_EQ(asked, 0) << "the action waits for the dialog";
  EXPECT_FALSE(box->isChecked());
  QCoreApplication::processEvents();
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(box->isChecked());
  EXPECT_FALSE(accessible->state().checked);
  EXPECT_FALSE(live.Readout().Logging());

  answer_ = dir.filePath(QStringLiteral("log.csv"));
  actions->doAction(toggle);
  EXPECT_FALSE(box->isChecked());
  QCoreApplication::processEvents();
  EXPECT_EQ(asked, 2);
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
