// The Windows tool as it runs (ToolApp: splash, main window, Win32 serial library, settings in
// the registry) against the virtual module on COM1, under wine. tools/windows/wine-e2e runs it:
// the module is a native process on a pty that wine maps as COM1, and the rig swaps or ends it
// when this program asks (a file in TQM_WINE_RIG). Not a ctest test: it needs that rig. The suite
// NoPortAtStart runs alone, before the module is there.
#include <gtest/gtest.h>

#include <windows.h>

#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>
#include <string_view>

#include "codec/frame.h"
#include "protocol/module_rates.h"
#include "gui/frm_live.h"
#include "gui/frm_main.h"
#include "gui/frm_profile.h"
#include "tests/support/qt_literals.h"
#include "app/tool_app.h"
#include "files/process_end.h"
#include "tests/wine/process_cpu.h"

namespace tqm {
namespace {

// A reply takes about 450 ms by design; only a broken path comes near this.
constexpr int kReplyLimitMs = 5000;
constexpr int kStartLimitMs = 20000;
constexpr int kScanLimitMs = 60000;
constexpr int kRigLimitMs = 15000;
constexpr int kProfileLimitMs = 60000;
constexpr int kLiveLimitMs = 30000;
constexpr std::size_t kLiveSamples = 3;
constexpr int k19200 = tqm::ModuleRatePosition(19200);


std::string HexWithCheck(std::string_view frameText) { return GetHEXString(*BuildFrame(frameText)); }

// Asks the rig to do `what` ("unplug": end the module; "replug": start a new one on COM1) and
// waits until it says done, keeping the tool's event loop running meanwhile.
bool AskRig(const char* what) {
  const QDir rig(qEnvironmentVariable("TQM_WINE_RIG"));
  const QString done = rig.filePath(QStringLiteral("done-") + what);
  QFile::remove(done);
  QFile request(rig.filePath(QStringLiteral("request")));
  if (!request.open(QIODevice::WriteOnly) || request.write(what) < 0) return false;
  request.close();
  return QTest::qWaitFor([&] { return QFile::exists(done); }, kRigLimitMs);
}

// Runs the event loop for `ms` as the tool's own loop runs: QTest::qWait wakes every 10 ms itself,
// which would be counted as the tool's processor time.
void IdleFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// One tool for the whole program, as a user runs it: the tests below follow one another.
class WindowsTool : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ToolApp::NameApplication();
    tool_ = new ToolApp;
    tool_->Start();
  }
  static void TearDownTestSuite() {
    delete tool_;
    tool_ = nullptr;
  }

  static frmMain* Window() { return tool_->MainWindow(); }

  template <typename W>
  static W* Find(const char* name) {
    W* widget = Window()->findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  static void Click(const char* button) {
    if (auto* b = Find<QPushButton>(button)) QTest::mouseClick(b, Qt::LeftButton);
  }
  static QString Shown(const char* name) {
    if (auto* field = Window()->findChild<QLineEdit*>(QString::fromLatin1(name))) return field->text();
    auto* list = Find<QComboBox>(name);
    return list != nullptr ? list->currentText() : QString();
  }

  static ::testing::AssertionResult Open() {
    if (auto* rates = Find<QComboBox>("Combt")) rates->setCurrentIndex(k19200);
    Click("cmdOpenPort");
    if (!Window()->Core().Comm().PortOpen()) return ::testing::AssertionFailure() << "COM1 did not open";
    if (auto* station = Find<QLineEdit>("Slaveaddr")) station->setText(QStringLiteral("1"));
    return ::testing::AssertionSuccess();
  }

  // "读取全部": the six fields fill from one exchange, whose two lines end the monitor.
  static void ExpectReadAll(const char* const (&shown)[6], std::string_view reply) {
    const char* fields[] = {"PT_T1", "PT_T2", "PT_T3", "PT_T4", "PT_T5", "PT_T6"};
    const qsizetype before = Window()->MonitorText().size();
    Click("cmdAllTempsRead");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Shown("PT_T6") != " "; }, kReplyLimitMs))
        << "no reply; monitor gained " << Window()->MonitorText().mid(before).toStdString();
    for (int k = 0; k < 6; ++k) EXPECT_EQ(Shown(fields[k]), U(shown[k])) << fields[k];
    EXPECT_EQ(Window()->MonitorText().mid(before).toStdString(),
              "发送: \r\n" + HexWithCheck("01 03 00 28 00 06") + "\r\n接收: \r\n" +
                  HexWithCheck(reply) + "\r\n");
  }

  static ToolApp* tool_;
};

ToolApp* WindowsTool::tool_ = nullptr;

TEST_F(WindowsTool, ReachesItsWindowListsCom1ReadsAllAndScanFindsTheModule) {
  ASSERT_TRUE(QTest::qWaitFor([] { return Window() != nullptr && Window()->isVisible(); },
                              kStartLimitMs))
      << "the main window did not appear";
  auto* ports = Find<QComboBox>("ComboPort");
  ASSERT_NE(ports, nullptr);
  ASSERT_EQ(ports->count(), 1);
  EXPECT_EQ(ports->itemText(0), "COM1");
  EXPECT_FALSE(ports->itemData(0, Qt::ToolTipRole).toString().isEmpty()) << "no tooltip";
  // The rig stored texts that are no numbers; as on Linux, the port reads as none chosen and the
  // rate as the first.
  EXPECT_EQ(Shown("ComboPort"), "");
  EXPECT_EQ(Shown("Combt"), "300");
  ports->setCurrentIndex(0);

  ASSERT_TRUE(Open());
  const char* first[] = {"21.5", "22.3", "错误", "25.0", "-0.5", "18.7"};
  ExpectReadAll(first, "01 03 0C 00 D7 00 DF F8 00 00 FA FF FB 00 BB");
  if (!qEnvironmentVariableIsEmpty("TQM_WINE_SHOTS")) {
    Window()->grab().save(QDir(qEnvironmentVariable("TQM_WINE_SHOTS")).filePath("read-all.png"));
  }

  Click("cmdClosePort");
  auto* scan = Find<QPushButton>("Command1");
  ASSERT_NE(scan, nullptr);
  Window()->ShowScanAction()->trigger();
  QTest::mouseClick(scan, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return scan->isEnabled(); }, kScanLimitMs)) << "scan did not end";
  const QString log = Window()->MonitorText();
  EXPECT_TRUE(log.contains(U("完成检测: COM-1, 波特率 = 9600, 通讯超时")));
  EXPECT_TRUE(log.endsWith(U("完成检测: COM-1, 波特率 = 19200, 通讯正常\r\n检测完成!\r\n")))
      << log.toStdString();
  EXPECT_EQ(Shown("ComboPort"), "COM1");
  EXPECT_EQ(Shown("Combt"), "19200");
}

// "模块参数" (工具 menu) reads every setting of the module through the main window's port.
TEST_F(WindowsTool, TheProfileWindowReadsEverySettingOfTheModule) {
  ASSERT_NE(Window(), nullptr);
  ASSERT_TRUE(Open());
  frmProfile& profile = Window()->ShowProfileWindow();
  EXPECT_TRUE(profile.isVisible());
  auto* read = profile.findChild<QPushButton*>(QStringLiteral("cmdRead"));
  ASSERT_NE(read, nullptr);
  read->click();
  ASSERT_TRUE(profile.Session().Busy()) << profile.Session().Status();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !profile.Session().Busy(); }, kProfileLimitMs))
      << "the read did not end";
  EXPECT_EQ(profile.Session().Status(), "已从站 1 读取全部参数");
  if (!qEnvironmentVariableIsEmpty("TQM_WINE_SHOTS")) {
    profile.grab().save(QDir(qEnvironmentVariable("TQM_WINE_SHOTS")).filePath("profile-read.png"));
  }
  profile.close();
  Click("cmdClosePort");
}

// "实时曲线" (工具 menu): samples of the six temperatures, drawn with Qt Charts, the faulty
// channel marked rather than drawn.
TEST_F(WindowsTool, TheLiveWindowChartsTheModulesTemperatures) {
  ASSERT_NE(Window(), nullptr);
  ASSERT_TRUE(Open());
  Window()->ShowLiveWindow();
  frmLive* live = Window()->LiveWindow();
  ASSERT_NE(live, nullptr);
  EXPECT_TRUE(live->isVisible());
  live->findChild<QLineEdit*>(QStringLiteral("liveInterval"))->setText(QStringLiteral("1"));
  live->findChild<QPushButton*>(QStringLiteral("liveStart"))->click();
  ASSERT_TRUE(live->Readout().Running());
  ASSERT_TRUE(QTest::qWaitFor([&] { return live->Readout().Store().Size() >= kLiveSamples; },
                              kLiveLimitMs))
      << "samples: " << live->Readout().Store().Size();
  live->findChild<QPushButton*>(QStringLiteral("liveStop"))->click();
  EXPECT_FALSE(live->Readout().Running());
  for (const LiveSample& sample : live->Readout().Store().Samples()) {
    ASSERT_TRUE(sample.answered);
    EXPECT_EQ(sample.channels[0], 215);
    EXPECT_TRUE(sample.IsFault(2));
  }
  EXPECT_EQ(live->Chart()->DrawnSegments(0).size(), 1u);
  EXPECT_TRUE(live->Chart()->DrawnSegments(2).empty());
  EXPECT_EQ(live->Chart()->DrawnFaultMarks(2).size(), 1);
  if (!qEnvironmentVariableIsEmpty("TQM_WINE_SHOTS")) {
    live->grab().save(QDir(qEnvironmentVariable("TQM_WINE_SHOTS")).filePath("live.png"));
  }
  live->close();
  Click("cmdClosePort");
}

// A raw TCP network port (the rig's second module behind a native ser2net): added as the window
// "网络端口" adds it, listed after COM1 by its URL, read through wine's sockets.
TEST_F(WindowsTool, ReadsASecondModuleThroughARawTcpPort) {
  ASSERT_NE(Window(), nullptr);
  const std::string url = qEnvironmentVariable("TQM_WINE_NET_URL").toStdString();
  ASSERT_FALSE(url.empty()) << "the rig gave no network port";
  if (Window()->Core().Comm().PortOpen()) Click("cmdClosePort");
  Window()->Core().SetNetworkPorts({{url, 0}});
  auto* ports = Find<QComboBox>("ComboPort");
  ASSERT_EQ(ports->count(), 2);
  EXPECT_EQ(ports->itemText(1).toStdString(), url);
  ports->setCurrentIndex(1);
  if (auto* rates = Find<QComboBox>("Combt")) rates->setCurrentIndex(tqm::ModuleRatePosition(9600));
  Click("cmdOpenPort");
  ASSERT_TRUE(Window()->Core().Comm().PortOpen()) << Window()->MonitorText().toStdString();
  if (auto* station = Find<QLineEdit>("Slaveaddr")) station->setText(QStringLiteral("1"));
  const char* temps[] = {"21.5", "22.3", "19.8", "25.0", "30.5", "18.7"};
  ExpectReadAll(temps, "01 03 0C 00 D7 00 DF 00 C6 00 FA 01 31 00 BB");
  Click("cmdClosePort");
  Window()->Core().SetNetworkPorts({});
  ports->setCurrentIndex(0);
}

TEST_F(WindowsTool, KeepsWorkingWhenTheModuleGoesAwayAndReadsANewOne) {
  ASSERT_NE(Window(), nullptr);
  ASSERT_TRUE(Open());
  ASSERT_TRUE(AskRig("unplug")) << "the rig did not end the module";

  // The port stays open on a line that is gone: the poll goes on, cheaply.
  // wine counts processor time in 10 ms steps: twenty seconds tell 0.05 % apart.
  constexpr int kWatchMs = 20000;
  const double before = test::ProcessCpuMs();
  IdleFor(kWatchMs);
  const double usedPercent = (test::ProcessCpuMs() - before) / kWatchMs * 100.0;
  std::printf("CPU with the module gone: %.2f %% of a core\n", usedPercent);
  // The printed figure is the measurement (0.7 to 0.9 % here, most of it wine's own 50 ms timer
  // cost); a busy CI machine moves it by more than its distance to 1 %. What must never happen is
  // a loop that spins on the dead line, which takes a whole core: that is what fails here.
  EXPECT_LT(usedPercent, 10.0);
  Click("cmdAllTempsRead");  // no answer can come; nothing may hang or crash
  QTest::qWait(1000);
  EXPECT_TRUE(Window()->isVisible());

  Click("cmdClosePort");
  ASSERT_TRUE(AskRig("replug")) << "the rig did not start a new module";
  ASSERT_TRUE(Open());
  const char* second[] = {"30.0", "30.1", "30.2", "30.3", "30.4", "30.5"};
  ExpectReadAll(second, "01 03 0C 01 2C 01 2D 01 2E 01 2F 01 30 01 31");
}

// Run alone, with nothing behind COM1 (wine-e2e does, before the module starts): the main
// window's load warns "未发现串口!" inside the splash's tick. When the user closes the box, the
// system activates the splash again; the splash must still close, not stay behind the window.
TEST(NoPortAtStart, TheSplashClosesAfterTheWarningIsClosed) {
  ToolApp::NameApplication();
  ToolApp tool;
  // The box runs its own loop inside the splash's tick, so it is found and closed from a timer
  // that runs in that loop, after a moment as a user reads it.
  QString text;
  QString title;
  bool splashBehindTheBox = false;
  QTimer user;
  user.setInterval(300);
  QObject::connect(&user, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    user.stop();
    text = box->text();
    title = box->windowTitle();
    splashBehindTheBox = tool.Module().Splash() != nullptr;
    box->button(QMessageBox::Ok)->click();
  });
  user.start();
  tool.Start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !text.isEmpty(); }, kStartLimitMs)) << "no warning";
  EXPECT_EQ(text, U("未发现串口!"));
  EXPECT_EQ(title, U("警告"));
  EXPECT_TRUE(splashBehindTheBox);
  EXPECT_TRUE(QTest::qWaitFor([&] { return tool.Module().Splash() == nullptr; }, kReplyLimitMs))
      << "the splash stayed after the warning";
  ASSERT_NE(tool.MainWindow(), nullptr);
  EXPECT_TRUE(tool.MainWindow()->isVisible());
}

}  // namespace
}  // namespace tqm

namespace {

int RunTests(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}

}  // namespace

// The process ends as the command line's does: this console program's end under wine waited, now
// and then, for good in the runtime's teardown after the records' thread had written.
int main(int argc, char** argv) { tqm::files::EndProcess(RunTests(argc, argv)); }
