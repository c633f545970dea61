// Network ports through the real window against real servers on 127.0.0.1: ser2net (started by
// the test with a configuration of its own) in front of the virtual module's pty, raw and RFC
// 2217, and a proxy that delays every segment by 100 ms each way. The ports come from
// TQM4820_PORTS as URLs, as a script would give them; the window runs on the tool's router.
#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <memory>
#include <string>

#include "codec/frame.h"
#include "console/list_entries.h"
#include "gui/frm_live.h"
#include "gui/frm_main.h"
#include "gui/frm_profile.h"
#include "tests/support/qt_literals.h"
#include "serial/port_router.h"
#include "serial/qt/qt_net_connection.h"
#include "serial/qt/qt_serial_lib.h"
#include "tests/support/net_servers.h"
#include "tests/gui/support/module_window.h"

namespace tqm {
namespace {

constexpr int kReplyLimitMs = 5000;
// A scan that finds the module on its second attempt ends in about 3 s; one that misses it tries
// every rate and ends in well under 20 s.
constexpr int kScanLimitMs = 20000;


class NetworkThroughTheWindow : public test::ModuleWindow {
 protected:
  // The module (at `rate`) on its pty, ser2net in front of it, and the window with `ports` as
  // TQM4820_PORTS ("%RAW%" and "%RFC%" stand for ser2net's ports).
  ::testing::AssertionResult Start(const Options& moduleArgs, std::string ports) {
    if (::testing::AssertionResult started = StartModule(moduleArgs); !started) return started;
    ser2net_ = std::make_unique<test::Ser2NetProcess>(ModulePath());
    if (!ser2net_->ok()) return ::testing::AssertionFailure() << "ser2net did not start";
    Replace(ports, "%RAW%", std::to_string(ser2net_->RawPort()));
    Replace(ports, "%RFC%", std::to_string(ser2net_->Rfc2217Port()));
    MapPorts(ports);
    ShowOnRouter();
    return ::testing::AssertionSuccess();
  }
  // The virtual module as a Modbus TCP gateway (it prints its URL where a line's path would be),
  // named by TQM4820_PORTS as port 1.
  ::testing::AssertionResult StartGateway(Options moduleArgs) {
    moduleArgs.insert(moduleArgs.begin(), {"--modbus-tcp", "127.0.0.1:0"});
    if (::testing::AssertionResult started = StartModule(moduleArgs); !started) return started;
    MapPorts("1=" + modules_.back()->PtyPath());
    ShowOnRouter();
    return ::testing::AssertionSuccess();
  }
  // The window on the tool's router over a Qt serial library of the port map.
  void ShowOnRouter() {
    window_.reset();
    lib_ = std::make_unique<QtSerialLib>();
    router_ = std::make_unique<PortRouter>(*lib_, connector_, runtime_);
    Show(router_->Backend());
  }
  static void Replace(std::string& text, const std::string& what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what)) text.replace(at, what.size(), with);
  }

  ::testing::AssertionResult Open(int portPosition, int ratePosition) { return OpenAt(portPosition, ratePosition, "1"); }

  // "读全部温度" and what the six fields then show ("" when no answer came in time).
  QString ReadAll(int waitMs = kReplyLimitMs) {
    Click("cmdAllTempsRead");
    (void)QTest::qWaitFor([&] { return Shown("PT_T6") != QStringLiteral(" "); }, waitMs);
    return Shown("PT_T1") + "," + Shown("PT_T2") + "," + Shown("PT_T6");
  }

  std::unique_ptr<test::Ser2NetProcess> ser2net_;
  QtNetConnector connector_;
  std::unique_ptr<PortRouter> router_;
};

TEST_F(NetworkThroughTheWindow, RawTcpThroughSer2NetReadsTheModule) {
  ASSERT_TRUE(Start({}, "1=tcp://127.0.0.1:%RAW%"));
  EXPECT_EQ(Shown("ComboPort").toStdString(), "tcp://127.0.0.1:" + std::to_string(ser2net_->RawPort()));
  ASSERT_TRUE(Open(0, kRatePosition9600)) << window_->MonitorText().toStdString();
  EXPECT_EQ(ReadAll(), QStringLiteral("21.5,22.3,18.7"));
}

TEST_F(NetworkThroughTheWindow, RateSetOverRfc2217ReachesTheLine) {
  ASSERT_TRUE(Start({"--rate", "19200"}, "1=rfc2217://127.0.0.1:%RFC%"));
  ASSERT_TRUE(Open(0, ModuleRatePosition(19200))) << window_->MonitorText().toStdString();
  EXPECT_EQ(ReadAll(), QStringLiteral("21.5,22.3,18.7"));
  Click("cmdClosePort");
  // At 9600 the module hears noise and stays silent: the rate really is the line's.
  ASSERT_TRUE(Open(0, kRatePosition9600));
  EXPECT_EQ(ReadAll(1500), QStringLiteral(" , , "));
}

// "自动查找" on an RFC 2217 port: ser2net opens the module's line at 9600 and the module runs at
// 600, so only a rate the scan sets through the server reaches it. The attempt at 300 goes
// unanswered, the one at 600 finds the module, and the panel's choice then opens and reads it.
TEST_F(NetworkThroughTheWindow, ScanFindsTheModuleAtItsRateThroughRfc2217) {
  ASSERT_TRUE(Start({"--rate", "600"}, "1=rfc2217://127.0.0.1:%RFC%"));
  const std::string url = "rfc2217://127.0.0.1:" + std::to_string(ser2net_->Rfc2217Port());
  auto* scan = Find<QPushButton>("Command1");
  ASSERT_NE(scan, nullptr);
  window_->ShowScanAction()->trigger();
  QTest::mouseClick(scan, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return scan->isEnabled(); }, kScanLimitMs)) << "scan did not end";

  const QString log = window_->MonitorText();
  EXPECT_TRUE(log.contains(U(("完成检测: " + url + ", 波特率 = 300, 通讯超时\r\n").c_str()))) << log.toStdString();
  EXPECT_TRUE(log.endsWith(U(("完成检测: " + url + ", 波特率 = 600, 通讯正常\r\n检测完成!\r\n").c_str())))
      << log.toStdString();
  EXPECT_EQ(Shown("ComboPort").toStdString(), url);
  EXPECT_EQ(Shown("Combt"), "600");

  Click("cmdOpenPort");
  ASSERT_TRUE(window_->Core().Comm().PortOpen()) << window_->MonitorText().toStdString();
  Type("Slaveaddr", "1");
  EXPECT_EQ(ReadAll(), QStringLiteral("21.5,22.3,18.7"));
  EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(NetworkThroughTheWindow, SlowLinkWithExtraAnswerTimeLosesNoReply) {
  ASSERT_TRUE(Start({}, "1=tcp://127.0.0.1:%RAW%"));
  test::DelayingProxy link(ser2net_->RawPort(), 100);
  // The network port of the settings, as "网络端口" leaves it: 300 ms extra answer time.
  window_->Core().SetNetworkPorts({{"tcp://127.0.0.1:" + std::to_string(link.Port()), 300}});
  ASSERT_TRUE(Open(1, kRatePosition9600)) << window_->MonitorText().toStdString();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ReadAll(), QStringLiteral("21.5,22.3,18.7")) << i;
}

TEST_F(NetworkThroughTheWindow, ServerGoneWhileOpenIsAPulledAdapter) {
  ASSERT_TRUE(Start({}, "1=tcp://127.0.0.1:%RAW%"));
  ASSERT_TRUE(Open(0, kRatePosition9600));
  const std::string url = "tcp://127.0.0.1:" + std::to_string(ser2net_->RawPort());
  ser2net_->Stop();
  QTest::qWait(200);
  Click("cmdAllTempsRead");
  EXPECT_TRUE(window_->MonitorText().contains(U(("发送失败: 连接已断开 (" + url + ")").c_str())))
      << window_->MonitorText().toStdString();
  EXPECT_FALSE(window_->Core().Comm().PortOpen());
}

TEST_F(NetworkThroughTheWindow, RefusedConnectionFailsTheOpenWithTheReason) {
  const std::uint16_t nobody = test::FreeLoopbackPort();
  ASSERT_TRUE(Start({}, "1=tcp://127.0.0.1:" + std::to_string(nobody) + ";2=tcp://127.0.0.1:99999"));
  EXPECT_FALSE(Open(0, kRatePosition9600));
  const std::string url = "tcp://127.0.0.1:" + std::to_string(nobody);
  EXPECT_TRUE(window_->MonitorText().contains(
      U(("打开失败: " + url + ": 连接被拒绝, 该主机的端口 " + std::to_string(nobody) + " 上没有服务在监听").c_str())))
      << window_->MonitorText().toStdString();
  EXPECT_TRUE(window_->MonitorText().contains(U("端口设置有误, 已跳过: 2=tcp://127.0.0.1:99999")));
}

TEST_F(NetworkThroughTheWindow, ConnectThatNeverCompletesFailsWithinTheBound) {
  test::StalledListener silent;
  ASSERT_TRUE(StartGateway({}));  // any module; the port under test leads to the silent listener
  const std::string url = "tcp://127.0.0.1:" + std::to_string(silent.Port());
  window_->Core().SetNetworkPorts({{url, 0}});
  QElapsedTimer clock;
  clock.start();
  EXPECT_FALSE(Open(1, kRatePosition9600));
  EXPECT_LT(clock.elapsed(), 3000) << "the open waits no longer than its 2 s bound";
  EXPECT_TRUE(window_->MonitorText().contains(U(("打开失败: " + url + ": 连接超时, 2 秒内主机没有应答").c_str())))
      << window_->MonitorText().toStdString();
  EXPECT_TRUE(Find<QPushButton>("cmdOpenPort")->isEnabled());
}

TEST_F(NetworkThroughTheWindow, GatewayReadsTheModuleAndShowsItsFramesAsOnTheLine) {
  ASSERT_TRUE(StartGateway({"--faulty", "3"}));
  ASSERT_TRUE(Open(0, kRatePosition9600)) << window_->MonitorText().toStdString();
  EXPECT_EQ(ReadAll(), QStringLiteral("21.5,22.3,18.7"));
  EXPECT_EQ(Shown("PT_T3"), U("错误"));
  // The monitor shows the module's RTU frames, checks and all, not the MBAP frames on the wire.
  EXPECT_TRUE(window_->MonitorText().contains(U(("发送: \r\n" + GetHEXString(*BuildFrame("01 03 00 28 00 06"))).c_str())))
      << window_->MonitorText().toStdString();
}

// "模块参数" reads every setting through the gateway, as through a serial line: 28 requests, 28
// answers, none lost.
TEST_F(NetworkThroughTheWindow, ProfileWindowReadsEverySettingThroughTheGateway) {
  ASSERT_TRUE(StartGateway({"--model", "K", "--hw-id", "2571"}));
  Choose("Model", 2);
  ASSERT_TRUE(Open(0, kRatePosition9600));
  frmProfile& profile = window_->ShowProfileWindow();
  const qsizetype before = window_->MonitorText().size();
  profile.findChild<QPushButton*>("cmdRead")->click();
  ASSERT_TRUE(profile.Session().Busy()) << profile.Session().Status();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !profile.Session().Busy(); }, 60000));
  const QString added = window_->MonitorText().mid(before);
  EXPECT_EQ(added.count(U("发送: ")), 28);
  EXPECT_EQ(added.count(U("接收: ")), 28) << profile.Session().Status();
  EXPECT_EQ(profile.findChild<QTableWidget*>("tblSettings")->item(26, 2)->text(), U("2571"));
}

// "实时曲线" samples the module through an RFC 2217 port behind ser2net: every sample answered.
TEST_F(NetworkThroughTheWindow, LiveReadoutSamplesThroughRfc2217) {
  ASSERT_TRUE(Start({}, "1=rfc2217://127.0.0.1:%RFC%"));
  ASSERT_TRUE(Open(0, kRatePosition9600)) << window_->MonitorText().toStdString();
  window_->ShowLiveWindow();
  frmLive& live = *window_->LiveWindow();
  live.findChild<QLineEdit*>(QStringLiteral("liveInterval"))->setText(QStringLiteral("1"));
  QTest::mouseClick(live.findChild<QPushButton*>(QStringLiteral("liveStart")), Qt::LeftButton);
  ASSERT_TRUE(live.Readout().Running());
  ASSERT_TRUE(QTest::qWaitFor([&] { return live.Readout().Store().Size() >= 3; }, 20000));
  QTest::mouseClick(live.findChild<QPushButton*>(QStringLiteral("liveStop")), Qt::LeftButton);
  for (const LiveSample& sample : live.Readout().Store().Samples()) {
    EXPECT_TRUE(sample.answered);
    EXPECT_EQ(sample.channels[0], 215);
  }
}

TEST_F(NetworkThroughTheWindow, GatewayExceptionAndGarbageAreNeverValues) {
  for (const char* fault : {"exception", "garbage"}) {
    SCOPED_TRACE(fault);
    window_.reset();
    ASSERT_TRUE(StartGateway({"--fault", fault}));
    ASSERT_TRUE(Open(0, kRatePosition9600));
    EXPECT_EQ(ReadAll(1500), QStringLiteral(" , , "));
    const QString monitor = window_->MonitorText();
    if (std::string_view(fault) == "exception") {
      EXPECT_TRUE(monitor.contains(U(GetHEXString(*BuildFrame("01 83 04")).c_str()))) << monitor.toStdString();
    } else {
      EXPECT_TRUE(monitor.contains(U("接收(校验错误)"))) << monitor.toStdString();
    }
  }
}

}  // namespace
}  // namespace tqm
