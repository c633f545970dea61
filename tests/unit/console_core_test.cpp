// The window's behaviour without widgets: load, the stored port settings, Open and Close, the
// request path, the monitor's exact text and the reply timer.
#include <gtest/gtest.h>

#include <ostream>

#include "console/console_core.h"
#include "tests/support/console_rig.h"

namespace tqm::test {
namespace {

TEST(ConsoleLoad, ListsFoundPortsWithTheirDevicesAsToolTips) {
  ConsoleRig rig;
  rig.sio.AddPorts({3, 12});
  rig.ports.described[3] = {"/dev/ttyUSB0", "USB-Serial Controller"};
  rig.ports.described[12] = {"/dev/ttyACM0", ""};
  rig.Load(/*withDirectory=*/true);

  const auto& port = rig.view.At(Control::ComboPort);
  EXPECT_EQ(port.items, (std::vector<std::string>{"COM3", "COM12"}));
  EXPECT_EQ(port.toolTips, (std::vector<std::string>{"/dev/ttyUSB0 USB-Serial Controller", "/dev/ttyACM0"}));
  // First run: nothing stored selects the first port and the first rate.
  EXPECT_EQ(rig.view.Text(Control::ComboPort), "COM3");
  EXPECT_EQ(rig.view.Text(Control::Combt), "300");
  EXPECT_EQ(rig.view.ListIndex(Control::StopBit), 0);
  EXPECT_EQ(rig.view.ListIndex(Control::Parity), 0);
  EXPECT_EQ(rig.view.ListIndex(Control::Model), 0);
  EXPECT_EQ(rig.view.At(Control::IN_Type).items.size(), 4u);  // the R model's types
  EXPECT_TRUE(rig.messages.shown.empty());
  EXPECT_EQ(rig.core->MonitorText(), kMonitorStart);
  EXPECT_EQ(rig.view.monitor, kMonitorStart);
  EXPECT_NE(rig.core->Scanner(), nullptr);
}

TEST(ConsoleLoad, WithoutPortsWarnsOnceAndStillRestoresTheRate) {
  ConsoleRig rig;
  rig.settings.values[{"Config", "Baudrate"}] = "5";
  rig.Load();

  ASSERT_EQ(rig.messages.shown.size(), 1u);
  EXPECT_EQ(rig.messages.shown[0].text, "未发现串口!");
  EXPECT_EQ(rig.messages.shown[0].icon, MessageIcon::Information);
  EXPECT_EQ(rig.messages.shown[0].title, "警告");
  EXPECT_TRUE(rig.view.At(Control::ComboPort).items.empty());
  EXPECT_EQ(rig.view.Text(Control::Combt), "9600");

  rig.sio.calls.clear();
  rig.core->OpenClicked();  // no port entry: nothing happens
  EXPECT_TRUE(rig.sio.calls.empty());
  EXPECT_TRUE(rig.settings.values.count({"Config", "ComPort"}) == 0);
}

// A group is named only where joining it helps (the port directory leaves it empty for mode
// 0600 or root's group); for the rest only the owner, or a udev rule, can help.
TEST(ConsoleLoad, RefusedDevicesGetOneMonitorLineWithAdviceThatHelps) {
  ConsoleRig rig;
  rig.ports.refused = {{"/dev/ttyUSB0", "dialout"}, {"/dev/ttyACM0", ""}, {"/dev/ttyS0", "dialout"}};
  rig.Load(/*withDirectory=*/true);

  EXPECT_EQ(rig.core->MonitorText(),
            std::string(kMonitorStart) +
                "无权限打开串口: /dev/ttyACM0。只有设备的所有者可以打开它, 请联系管理员添加 udev 规则, "
                "让当前用户可以读写该设备。 无权限打开串口: /dev/ttyUSB0, /dev/ttyS0。请将当前用户加入"
                "用户组 dialout (sudo usermod -aG dialout $USER), 重新登录后再打开本软件。\r\n");
  ASSERT_EQ(rig.messages.shown.size(), 1u);
  EXPECT_EQ(rig.messages.shown[0].text, "未发现串口!");
}

struct StoredCase {
  const char* comPort;     // nullptr: missing key
  const char* baudrate;
  int expectedPort;        // position in a list of three ports
  int expectedRate;        // position in the twelve rates
  friend void PrintTo(const StoredCase& c, std::ostream* os) {
    *os << "ComPort=" << (c.comPort ? c.comPort : "(missing)")
        << " Baudrate=" << (c.baudrate ? c.baudrate : "(missing)");
  }
};

class ConsoleStoredSettings : public ::testing::TestWithParam<StoredCase> {};

TEST_P(ConsoleStoredSettings, SelectStoredPositionsOrNothing) {
  const StoredCase& c = GetParam();
  ConsoleRig rig;
  for (int n : {1, 2, 4}) rig.sio.AddPort(n);
  if (c.comPort != nullptr) rig.settings.values[{"Config", "ComPort"}] = c.comPort;
  if (c.baudrate != nullptr) rig.settings.values[{"Config", "Baudrate"}] = c.baudrate;
  rig.Load();
  EXPECT_EQ(rig.view.ListIndex(Control::ComboPort), c.expectedPort);
  EXPECT_EQ(rig.view.ListIndex(Control::Combt), c.expectedRate);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConsoleStoredSettings,
    ::testing::Values(StoredCase{nullptr, nullptr, 0, 0}, StoredCase{"1", "11", 1, 11},
                      StoredCase{" 2 ", "3", 2, 3},
                      // Not positions of these lists: the port stored last has gone, and the
                      // rate list starts as on a first start.
                      StoredCase{"5", "12", -1, 0},
                      StoredCase{"-1", "-1", -1, 0},      // what an Open with nothing chosen stored
                      StoredCase{"0", "9600", 0, 0},      // the rate where its position belongs
                      // Unreadable positions: no port, the first rate.
                      StoredCase{"abc", "1.5", -1, 0}, StoredCase{"", "99999999999", -1, 0},
                      StoredCase{"99999999999999999999", "0.5", -1, 0}, StoredCase{"0.5", "2", -1, 2}));

// The tool never loses a choice silently: a settings file it cannot read, or a write it cannot
// store, gets one monitor line at the start and at each "打开".
TEST(ConsolePortPanel, SettingsThatCannotBeReadOrStoredAreSaidInTheMonitor) {
  ConsoleRig rig;
  rig.sio.AddPort(1);
  rig.settings.readProblem = "设置文件不是普通文件, 未读取, 本次使用默认设置: /home/u/.config/tqm4820.conf";
  rig.Load();
  EXPECT_EQ(rig.core->MonitorText(), std::string(kMonitorStart) + rig.settings.readProblem + "\r\n");

  rig.settings.writeProblem = "/home/u/.config/tqm4820.conf: 磁盘已满";
  rig.core->OpenClicked();
  rig.core->CloseClicked();
  rig.core->OpenClicked();
  const std::string line = "无法保存设置: /home/u/.config/tqm4820.conf: 磁盘已满\r\n";
  EXPECT_EQ(rig.core->MonitorText(), std::string(kMonitorStart) + rig.settings.readProblem + "\r\n" + line + line);

  rig.settings.writeProblem.clear();  // the disk has room again
  rig.core->CloseClicked();
  rig.core->OpenClicked();
  EXPECT_EQ(rig.core->MonitorText(), std::string(kMonitorStart) + rig.settings.readProblem + "\r\n" + line + line);
}

TEST(ConsolePortPanel, OpensTheChosenPortAndStoresBothPositions) {
  ConsoleRig rig;
  rig.sio.AddPorts({3, 12});
  rig.Load();
  rig.view.SetListIndex(Control::ComboPort, 1);
  rig.view.SetListIndex(Control::Combt, 6);
  rig.view.SetListIndex(Control::StopBit, 1);
  rig.view.SetListIndex(Control::Parity, 2);
  rig.core->OpenClicked();

  EXPECT_TRUE(rig.sio.Find(12)->open);
  EXPECT_EQ(rig.sio.Find(12)->baudCode, 13);           // 19200
  EXPECT_EQ(rig.sio.Find(12)->mode, 24 | 3 | 4);       // even, eight data bits, two stop bits
  EXPECT_FALSE(rig.view.IsEnabled(Control::ComboPort));
  EXPECT_FALSE(rig.view.IsEnabled(Control::cmdOpenPort));
  EXPECT_TRUE(rig.view.IsEnabled(Control::cmdClosePort));
  EXPECT_FALSE(rig.view.IsEnabled(Control::Command1));
  EXPECT_EQ((rig.settings.values[{"Config", "ComPort"}]), "1");
  EXPECT_EQ((rig.settings.values[{"Config", "Baudrate"}]), "6");

  rig.core->CloseClicked();
  EXPECT_FALSE(rig.sio.Find(12)->open);
  EXPECT_TRUE(rig.view.IsEnabled(Control::ComboPort));
  EXPECT_TRUE(rig.view.IsEnabled(Control::cmdOpenPort));
  EXPECT_FALSE(rig.view.IsEnabled(Control::cmdClosePort));
  EXPECT_TRUE(rig.view.IsEnabled(Control::Command1));
}

TEST(ConsolePortPanel, FailedOpenStaysClosedWithoutAMessageBoxAndStillStores) {
  ConsoleRig rig;
  rig.sio.AddPort(1);
  rig.Load();
  rig.view.SetListIndex(Control::Combt, 9);  // 56000: the channel has no code for it
  rig.core->OpenClicked();

  EXPECT_FALSE(rig.core->Comm().PortOpen());
  EXPECT_TRUE(rig.view.IsEnabled(Control::cmdOpenPort));
  EXPECT_FALSE(rig.view.IsEnabled(Control::cmdClosePort));
  EXPECT_FALSE(rig.view.IsEnabled(Control::Command1));
  EXPECT_TRUE(rig.messages.shown.empty());
  EXPECT_EQ(rig.core->MonitorText(), std::string(kMonitorStart) + "打开失败: COM1: 本软件不支持波特率 56000\r\n");
  EXPECT_EQ((rig.settings.values[{"Config", "Baudrate"}]), "9");
}

TEST(ConsolePortPanel, OpenStoresOnlyPositionsOfTheLists) {
  ConsoleRig rig;
  rig.sio.AddPort(1);
  rig.settings.values[{"Config", "Baudrate"}] = "5";
  rig.Load();
  rig.view.SetListIndex(Control::Combt, -1);
  rig.core->OpenClicked();
  EXPECT_EQ((rig.settings.values[{"Config", "ComPort"}]), "0");
  EXPECT_EQ((rig.settings.values[{"Config", "Baudrate"}]), "5");
}

// One monitor line per failed "打开", with the reason the serial library gave.
TEST(ConsolePortPanel, FailedOpenSaysWhyInOneMonitorLine) {
  using Failure = IPortDirectory::OpenFailure;
  struct Case {
    IPortDirectory::OpenFailureInfo failure;
    const char* line;
  };
  const Case cases[] = {
      {{Failure::NotFound, {}, ""}, "打开失败: COM2 (/dev/ttyUSB0): 找不到该串口, 请检查设备是否已连接"},
      {{Failure::InUse, {}, ""}, "打开失败: COM2 (/dev/ttyUSB0): 串口已被其他程序占用, 请先关闭占用它的程序"},
      {{Failure::NoPermission, {"/dev/ttyUSB0", "dialout"}, ""},
       "打开失败: COM2 (/dev/ttyUSB0): 无权限打开串口: /dev/ttyUSB0。请将当前用户加入用户组 dialout "
       "(sudo usermod -aG dialout $USER), 重新登录后再打开本软件。"},
      {{Failure::NoPermission, {"/dev/ttyUSB0", ""}, ""},
       "打开失败: COM2 (/dev/ttyUSB0): 无权限打开串口: /dev/ttyUSB0。只有设备的所有者可以打开它, "
       "请联系管理员添加 udev 规则, 让当前用户可以读写该设备。"},
      {{Failure::SettingsRefused, {}, "Unsupported operation"},
       "打开失败: COM2 (/dev/ttyUSB0): 串口不接受所选的波特率、停止位或校验设置 (Unsupported operation)"},
      {{Failure::Other, {}, "Input/output error"},
       "打开失败: COM2 (/dev/ttyUSB0): 系统无法打开该串口 (Input/output error)"},
      {{Failure::None, {}, ""}, "打开失败: COM2 (/dev/ttyUSB0)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ConsoleRig rig;
    rig.sio.AddPort(2);
    rig.ports.described[2] = {"/dev/ttyUSB0", ""};
    rig.Load(/*withDirectory=*/true);
    rig.Line(2).openFails = true;
    rig.ports.failures[2] = c.failure;
    rig.core->OpenClicked();
    EXPECT_EQ(rig.core->MonitorText(), std::string(kMonitorStart) + c.line + "\r\n");
    EXPECT_TRUE(rig.messages.shown.empty());
  }
}

TEST(ConsoleRequestPath, ClosedPortRefusesWithTheApplicationTitle) {
  ConsoleRig rig;
  rig.sio.AddPort(1);
  rig.Load();
  rig.core->SendHexCommand("01 03 00 28 00 01");

  ASSERT_EQ(rig.messages.shown.size(), 1u);
  EXPECT_EQ(rig.messages.shown[0].text, "串口未打开!");
  EXPECT_EQ(rig.messages.shown[0].icon, MessageIcon::Information);
  EXPECT_EQ(rig.messages.shown[0].title, "");
  EXPECT_TRUE(rig.Line().writes.empty());
  EXPECT_EQ(rig.core->MonitorText(), kMonitorStart);
}

// An adapter pulled while open: the frame went nowhere, so it is not shown as sent, and the
// panel shows the port closed; "打开" takes the port afresh once it is back.
TEST(ConsoleRequestPath, WriteToAVanishedPortIsShownAsFailedAndClosesThePanel) {
  ConsoleRig rig;
  rig.LoadAndOpen();
  const auto stored = rig.settings.values;
  rig.sio.RemovePort(1);
  rig.core->SendHexCommand("01 03 00 28 00 01");

  EXPECT_EQ(rig.core->MonitorText(),
            std::string(kMonitorStart) + "发送失败: 串口已断开 (COM1)\r\n01 03 00 28 00 01 04 02\r\n");
  EXPECT_FALSE(rig.core->Comm().PortOpen());
  EXPECT_TRUE(rig.view.IsEnabled(Control::ComboPort));
  EXPECT_TRUE(rig.view.IsEnabled(Control::cmdOpenPort));
  EXPECT_FALSE(rig.view.IsEnabled(Control::cmdClosePort));
  EXPECT_TRUE(rig.view.IsEnabled(Control::Command1));
  EXPECT_TRUE(rig.messages.shown.empty());
  EXPECT_EQ(rig.settings.values, stored);

  rig.sio.AddPort(1);  // plugged back in
  rig.core->OpenClicked();
  ASSERT_TRUE(rig.core->Comm().PortOpen());
  rig.core->SendHexCommand("01 03 00 28 00 01");
  EXPECT_EQ(rig.Line().writes.size(), 1u);
  EXPECT_TRUE(rig.core->MonitorText().ends_with("发送: \r\n01 03 00 28 00 01 04 02\r\n"));
}

TEST(ConsoleMonitor, SentFramesAndClearGiveTheExactText) {
  ConsoleRig rig;
  rig.LoadAndOpen();
  rig.core->SendHexCommand("01 03 00 28 00 01");
  EXPECT_EQ(rig.Line().writes.back(), (Bytes{0x01, 0x03, 0x00, 0x28, 0x00, 0x01, 0x04, 0x02}));
  EXPECT_EQ(rig.core->MonitorText(),
            std::string(kMonitorStart) + "发送: \r\n01 03 00 28 00 01 04 02\r\n");

  rig.core->ClearClicked();
  EXPECT_EQ(rig.core->MonitorText(), " ");
  EXPECT_EQ(rig.view.monitor, " ");
  rig.core->SendHexCommand("01 03 00 28 00 01");
  rig.core->AppendMonitor("x");
  EXPECT_EQ(rig.core->MonitorText(), " 发送: \r\n01 03 00 28 00 01 04 02\r\nx\r\n");
  EXPECT_EQ(rig.view.monitor, rig.core->MonitorText());
}

// A frame of bytes goes out as it is and the monitor shows those bytes; frame text is only the
// way to those bytes, and text that forms no frame sends nothing.
TEST(ConsoleRequestPath, FrameBytesAndFrameTextTakeOnePath) {
  ConsoleRig rig;
  rig.LoadAndOpen();
  const Bytes frame{0x01, 0x06, 0x00, 0x1E, 0x00, 0x02, 0x68, 0x0D};
  rig.core->SendFrame(frame);
  rig.core->SendHexCommand("01 06 00 1E 00 02");
  rig.core->SendHexCommand("01 0G");
  ASSERT_EQ(rig.Line().writes.size(), 2u);
  EXPECT_EQ(rig.Line().writes[0], frame);
  EXPECT_EQ(rig.Line().writes[1], frame);
  EXPECT_EQ(rig.core->MonitorText(), std::string(kMonitorStart) + "发送: \r\n01 06 00 1E 00 02 68 0D\r\n" +
                                         "发送: \r\n01 06 00 1E 00 02 68 0D\r\n");
}

TEST(ConsoleMonitor, EachLineReachesTheViewAsOneAppend) {
  ConsoleRig rig;
  rig.Load();
  const int before = rig.view.monitorAppends;
  for (int i = 0; i < 1000; ++i) rig.core->AppendMonitor("line");
  EXPECT_EQ(rig.view.monitorAppends - before, 1000);
  EXPECT_EQ(rig.view.monitor, rig.core->MonitorText());
}

TEST(ConsoleReplyTimer, TwoOnCommsHundredMsApartGiveOneTickAfterTheSecond) {
  ConsoleRig rig;
  rig.Load();
  VirtualTimer& timer1 = rig.Timer1();
  rig.core->Comm().OnComm.Raise();
  rig.runtime.AdvanceBy(100);
  rig.core->Comm().OnComm.Raise();
  rig.runtime.AdvanceBy(299);
  EXPECT_EQ(timer1.TickCount(), 0);
  rig.runtime.AdvanceBy(1);
  EXPECT_EQ(timer1.TickCount(), 1);
  EXPECT_FALSE(timer1.IsRunning());  // the tick stops it: one decode per reply
  rig.runtime.AdvanceBy(2000);
  EXPECT_EQ(timer1.TickCount(), 1);
}

TEST(ConsoleReplyTimer, ReplyIsDecodedOneIntervalAfterTheChannelsOnComm) {
  ConsoleRig rig;
  rig.LoadAndOpen();
  rig.Answer({0x01, 0x03, 0x02, 0x00, 0xFA});
  std::uint64_t onCommAt = 0;
  Subscription watch = rig.core->Comm().OnComm.Subscribe([&] { onCommAt = rig.runtime.Now(); });
  rig.core->CommandClicked(CommandId::Ch1Read);

  ASSERT_TRUE(rig.runtime.RunUntil([&] { return onCommAt != 0; }, 1000));
  rig.runtime.AdvanceTo(onCommAt + 299);
  EXPECT_EQ(rig.view.Text(Control::PT_T1), " ");
  rig.runtime.AdvanceTo(onCommAt + 300);
  EXPECT_EQ(rig.view.Text(Control::PT_T1), "25.0");
}

TEST(ConsoleReplyTimer, WindowHandlerRunsFirstOnTimer1) {
  ConsoleRig rig;
  rig.Load();
  bool stoppedBeforeLaterHandlers = false;
  Subscription later = rig.Timer1().Tick.Subscribe(
      [&] { stoppedBeforeLaterHandlers = !rig.Timer1().IsRunning(); });
  rig.Timer1().Start();
  rig.runtime.AdvanceBy(300);
  EXPECT_TRUE(stoppedBeforeLaterHandlers);
}

TEST(ConsoleReplyTimer, AfterAScanRepliesAreNeitherTimedNorDecoded) {
  ConsoleRig rig;
  rig.LoadAndOpen();
  rig.core->ScanClicked();
  ASSERT_EQ(rig.core->PendingCommand(), ConsoleCore::kScanning);
  ASSERT_TRUE(rig.runtime.RunUntil([&] { return rig.view.IsEnabled(Control::Command1); }, 60000));

  rig.view.SetListIndex(Control::Combt, 5);
  rig.core->OpenClicked();
  const std::string before = rig.core->MonitorText();
  bool onCommSeen = false;
  Subscription watch = rig.core->Comm().OnComm.Subscribe([&] { onCommSeen = true; });
  rig.sio.Feed(1, AppendCheck({0x01, 0x03, 0x02, 0x00, 0xFA}));
  rig.runtime.AdvanceBy(1000);

  EXPECT_TRUE(onCommSeen);
  EXPECT_FALSE(rig.Timer1().IsRunning());
  rig.core->DecodeReply();  // even when called, it leaves the bytes where they are
  EXPECT_EQ(rig.core->Comm().DataLen(), 7);
  EXPECT_EQ(rig.core->MonitorText(), before);
}

TEST(ConsoleUnload, ClosesThePortAndReleasesScannerAndChannel) {
  ConsoleRig rig;
  rig.LoadAndOpen();
  rig.core->Unload();
  EXPECT_FALSE(rig.Line().open);
  EXPECT_EQ(rig.core->Scanner(), nullptr);
  rig.core.reset();  // a second unload from the destructor is harmless
}

}  // namespace
}  // namespace tqm::test
