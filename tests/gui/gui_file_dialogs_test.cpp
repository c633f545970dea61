// The windows' file dialogs as the user meets them: each belongs to the window that asks, starts
// in Documents the first time and then in the folder last chosen for its kind of file (kept in the
// settings, section "Folders"), whichever window asks for that kind.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "gui/file_dialogs.h"
#include "gui/frm_live.h"
#include "gui/frm_main.h"
#include "gui/frm_profile.h"
#include "tests/gui/support/fake_line_window.h"

namespace tqm::test {
namespace {

struct SeenDialog {
  bool shown = false;
  QString folder;
  QWidget* parent = nullptr;
};

class FileDialogs : public FakeLineWindow {
 protected:
  FileDialogs() {
    sio_.AddPort(1);
    Load();
  }

  // Runs `ask` (which opens a dialog, at once or once it has returned) and answers the dialog
  // with `answer`, or cancels it.
  SeenDialog Answer(const std::function<void()>& ask, const QString& answer) {
    SeenDialog seen;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr || seen.shown) return;
      seen = {true, QDir(dialog->directory()).absolutePath(), dialog->parentWidget()};
      if (answer.isEmpty()) {
        dialog->reject();
      } else {
        dialog->selectFile(answer);
        static_cast<QDialog*>(dialog)->accept();  // the dialog's own accept: its checks, then done
      }
    });
    watch.start();
    ask();
    EXPECT_TRUE(QTest::qWaitFor([&] { return seen.shown && QApplication::activeModalWidget() == nullptr; }, 2000) || answer.isNull());
    return seen;
  }
  void SaveMonitor() { Find<QAction>("actionSaveMonitor")->trigger(); }
  std::string Stored(const char* key) { return settings_.values[{"Folders", key}]; }
  static QString Absolute(const QString& folder) { return QDir(folder).absolutePath(); }
};

TEST_F(FileDialogs, StartInDocumentsThenInTheFolderLastChosenForTheirKind) {
  QTemporaryDir logs;
  const SeenDialog first = Answer([&] { SaveMonitor(); }, QDir(logs.path()).filePath(QStringLiteral("a.txt")));
  ASSERT_TRUE(first.shown);
  EXPECT_EQ(first.folder, Absolute(FileFolders::Documents()));
  EXPECT_NE(first.folder, Absolute(QCoreApplication::applicationDirPath()));
  EXPECT_EQ(first.parent, window_.get());
  EXPECT_TRUE(QFile::exists(QDir(logs.path()).filePath(QStringLiteral("a.txt"))));
  EXPECT_EQ(Stored("MonitorLog"), QDir::toNativeSeparators(logs.path()).toStdString());

  const SeenDialog second = Answer([&] { SaveMonitor(); }, QString());
  EXPECT_EQ(second.folder, Absolute(logs.path()));

  // A folder that has gone since: Documents again.
  settings_.values[{"Folders", "MonitorLog"}] = "/nonexistent-folder";
  EXPECT_EQ(Answer([&] { SaveMonitor(); }, QString()).folder, Absolute(FileFolders::Documents()));
}

TEST_F(FileDialogs, TheLiveWindowsDialogIsItsOwnAndRemembersCsvApart) {
  QTemporaryDir logs;
  Answer([&] { SaveMonitor(); }, QDir(logs.path()).filePath(QStringLiteral("a.txt")));
  window_->ShowLiveWindow();
  frmLive* live = window_->LiveWindow();
  auto* log = live->findChild<QCheckBox*>(QStringLiteral("liveLog"));
  QTemporaryDir csv;
  const SeenDialog seen = Answer([&] { QTest::mouseClick(log, Qt::LeftButton); },
                                 QDir(csv.path()).filePath(QStringLiteral("log.csv")));
  ASSERT_TRUE(seen.shown);
  EXPECT_EQ(seen.parent, live);  // not the main window, which would come in front of the chart
  EXPECT_EQ(seen.folder, Absolute(FileFolders::Documents()));  // not the monitor's folder
  EXPECT_EQ(Stored("Csv"), QDir::toNativeSeparators(csv.path()).toStdString());
  QTest::mouseClick(log, Qt::LeftButton);  // stops the log
  EXPECT_EQ(Answer([&] { QTest::mouseClick(log, Qt::LeftButton); }, QString()).folder, Absolute(csv.path()));
}

TEST_F(FileDialogs, TheProfileWindowsDialogIsItsOwn) {
  frmProfile& profile = window_->ShowProfileWindow();
  const SeenDialog seen = Answer([&] { profile.OpenClicked(); }, QString());
  ASSERT_TRUE(seen.shown);
  EXPECT_EQ(seen.parent, &profile);
  EXPECT_EQ(seen.folder, Absolute(FileFolders::Documents()));
}

}  // namespace
}  // namespace tqm::test
