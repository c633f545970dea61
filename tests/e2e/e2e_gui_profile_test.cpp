// Module profiles through the real windows against virtual modules in their own processes:
// read every setting, save the file, apply it to a second module with other values and verify,
// and a batch over stations 1, 2, 3 on one bus where station 3 is absent.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "console/list_entries.h"
#include "gui/frm_main.h"
#include "gui/frm_profile.h"
#include "tests/support/qt_literals.h"
#include "tests/gui/support/module_window.h"

namespace tqm::test {
namespace {

constexpr int kModelK = 2;
// A read is 28 requests and a full write 2 x 22, about half a second each; only a stuck run
// comes near this.
constexpr int kRunLimitMs = 120000;


using Options = std::vector<std::string>;

const Options kModuleA{"--model", "K", "--input-type", "21", "--offsets", "-12.5,0,1.5,0,0,3276.7",
                      "--enable", "1,0,1,0,1,0", "--backlight", "0", "--relay-mode", "1,0",
                      "--relay-source", "0,6", "--relay-upper", "95.5,80", "--relay-lower", "-20,-10",
                      "--hw-id", "2571"};
const Options kModuleB{"--model", "K", "--hw-id", "7"};

Options WithStations(Options options, const char* stations) {
  options.insert(options.end(), {"--stations", stations});
  return options;
}

class ProfileThroughTheWindow : public ModuleWindow {
 protected:
  // Modules on COM1 and COM2 (TQM4820_PORTS), the main window with the K model, the profile window.
  ::testing::AssertionResult Start(const Options& com1, const Options& com2) {
    if (::testing::AssertionResult shown = ShowOnModules({com1, com2}); !shown) return shown;
    Choose("Model", kModelK);
    Type("Slaveaddr", "1");
    window_->ProfileAction()->trigger();
    profile_ = &window_->ShowProfileWindow();
    profile_->SetFileChooser([this](QWidget*, bool) { return file_; });
    return ::testing::AssertionSuccess();
  }

  ::testing::AssertionResult OpenCom(int position) { return OpenAt(position, kRatePosition9600); }

  template <typename W = QPushButton>
  W* Find(const char* name) const { return FindIn<W>(*profile_, name); }

  // Presses a button of the profile window and waits for its run to end.
  ::testing::AssertionResult Run(const char* button) {
    Find(button)->click();
    if (!profile_->Session().Busy()) return ::testing::AssertionFailure() << button << " did not start: "
                                                                          << profile_->Session().Status();
    if (!QTest::qWaitFor([&] { return !profile_->Session().Busy(); }, kRunLimitMs)) {
      return ::testing::AssertionFailure() << button << " did not end";
    }
    return ::testing::AssertionSuccess();
  }
  QString Cell(int row, int column) const { return Find<QTableWidget>("tblSettings")->item(row, column)->text(); }
  int Count(const char* text) const { return static_cast<int>(window_->MonitorText().count(U(text))); }

  QString file_;
  frmProfile* profile_ = nullptr;
};

TEST_F(ProfileThroughTheWindow, ReadSaveApplyToAnotherModuleAndVerify) {
  ASSERT_TRUE(Start(kModuleA, kModuleB));
  ASSERT_TRUE(OpenCom(0));
  ASSERT_TRUE(Run("cmdRead"));
  EXPECT_EQ(Count("发送: "), 28);
  EXPECT_EQ(Count("接收: "), 28);
  EXPECT_EQ(Cell(5, 2), U("E型热电偶"));
  EXPECT_EQ(Cell(12, 2), U("-12.5"));
  EXPECT_EQ(Cell(20, 2), U("95.5"));
  EXPECT_EQ(Cell(26, 2), U("2571"));
  // For a person to look at: the window after reading a virtual module.
  ASSERT_TRUE(QDir().mkpath(QStringLiteral(TQM_LOOKS_DIR)));
  EXPECT_TRUE(profile_->grab().save(QStringLiteral(TQM_LOOKS_DIR "/profile_window_read.png"), "PNG"));
  file_ = dir_.filePath("module-a.json");
  Find("cmdSave")->click();
  ASSERT_TRUE(QFile::exists(file_));
  EXPECT_TRUE(messages_.shown.empty());

  // The second module, with its factory values, gets the first one's profile from the file.
  ASSERT_TRUE(OpenCom(1));
  Find("cmdOpen")->click();
  ASSERT_TRUE(messages_.shown.empty()) << messages_.shown[0].text;
  ASSERT_TRUE(Run("cmdRead"));
  EXPECT_EQ(Cell(12, 2), U("0"));
  const qsizetype before = window_->MonitorText().size();
  ASSERT_TRUE(Run("cmdWrite"));
  const QString written = window_->MonitorText().mid(before);
  EXPECT_TRUE(written.contains(U("01 06 02 F8 FF 83"))) << "offset -12.5 to station 1, not 00";
  EXPECT_FALSE(written.contains(U("01 06 00 1F"))) << "communication settings only when asked";
  EXPECT_TRUE(profile_->Session().Status().rfind("站 1: 写入 ", 0) == 0);
  EXPECT_NE(profile_->Session().Status().find("全部已验证"), std::string::npos) << profile_->Session().Status();
  for (int row = 4; row < static_cast<int>(kProfileSettingCount); ++row) {
    EXPECT_EQ(Cell(row, 2), Cell(row, 3)) << Cell(row, 0).toStdString();
  }
  EXPECT_EQ(Cell(26, 2), U("7")) << "the identifier is information, never written";
}

TEST_F(ProfileThroughTheWindow, BatchOverABusSkipsTheAbsentStation) {
  ASSERT_TRUE(Start(WithStations(kModuleB, "1,2"), kModuleA));
  ASSERT_TRUE(OpenCom(1));  // the single module A: its profile
  ASSERT_TRUE(Run("cmdRead"));
  ASSERT_TRUE(OpenCom(0));  // the bus
  Find<QLineEdit>("txtBatchStations")->setText("1-3");
  ASSERT_TRUE(Run("cmdBatch"));
  const auto& summary = profile_->Session().Summary();
  ASSERT_EQ(summary.size(), 3u);
  EXPECT_EQ(summary[0], "站 1: 写入 22 项, 全部已验证");
  EXPECT_EQ(summary[1], "站 2: 写入 22 项, 全部已验证");
  EXPECT_EQ(summary[2], "站 3: 无应答, 已跳过");
  EXPECT_TRUE(Find<QPlainTextEdit>("txtSummary")->toPlainText().contains(U("站 3: 无应答, 已跳过")));
  EXPECT_TRUE(FindIn<QPushButton>(*window_, "cmdIdRead")->isEnabled());
}

}  // namespace
}  // namespace tqm::test
