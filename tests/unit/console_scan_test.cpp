// The scan button in the window's core: the exact scan log, the port and rate selected from the
// answer, the button's enabled state, the reply timer the scan leaves behind.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "codec/frame.h"
#include "console/console_core.h"
#include "tests/support/console_rig.h"

namespace tqm::test {
namespace {

const Bytes kReply = AppendCheck({0x00, 0x03, 0x0A, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5});

std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

// What the scan added to the monitor.
std::string ScanLog(const ConsoleRig& rig) {
  return rig.core->MonitorText().substr(std::string(kMonitorStart).size());
}

// Clicks the scan button and runs until the button is enabled again.
void ScanToTheEnd(ConsoleRig& rig) {
  rig.core->ScanClicked();
  ASSERT_TRUE(rig.runtime.RunUntil([&] { return rig.view.IsEnabled(Control::Command1); }, 120000));
}

TEST(ScanButton, ModuleOnCom4BehindThreeAbsentPortsLogsEveryAttemptAndSelectsIt) {
  ConsoleRig rig;
  rig.sio.AddPort(4).responder = AnswerWith({{20, kReply}});
  rig.Load();
  rig.view.SetListIndex(Control::ComboPort, -1);
  rig.view.SetListIndex(Control::Combt, 5);
  rig.view.SetListIndex(Control::bt, 3);
  rig.view.SetText(Control::fhGPRSaddr, "7");

  rig.core->ScanClicked();
  EXPECT_FALSE(rig.view.IsEnabled(Control::Command1));
  EXPECT_EQ(rig.core->PendingCommand(), ConsoleCore::kScanning);
  EXPECT_EQ(rig.view.ListIndex(Control::bt), 0);
  EXPECT_EQ(rig.view.Text(Control::fhGPRSaddr), " ");
  rig.runtime.AdvanceBy(299);
  EXPECT_EQ(ScanLog(rig), "");  // the first attempt comes 300 ms after the click
  ASSERT_TRUE(rig.runtime.RunUntil([&] { return rig.view.IsEnabled(Control::Command1); }, 5000));

  EXPECT_EQ(ScanLog(rig), Lines({"开始检测: COM-1, 波特率 = 300",
                                 "完成检测: COM-1, 波特率 = 300, 通讯超时",
                                 "开始检测: COM-2, 波特率 = 300",
                                 "完成检测: COM-2, 波特率 = 300, 通讯超时",
                                 "开始检测: COM-3, 波特率 = 300",
                                 "完成检测: COM-3, 波特率 = 300, 通讯超时",
                                 "开始检测: COM-4, 波特率 = 300",
                                 "收到: \r\n    " + GetHEXString(kReply),
                                 "完成检测: COM-4, 波特率 = 300, 通讯正常",
                                 "检测完成!"}));
  EXPECT_EQ(rig.view.monitor, rig.core->MonitorText());
  EXPECT_EQ(rig.view.Text(Control::ComboPort), "COM4");
  EXPECT_EQ(rig.view.Text(Control::Combt), "300");
  EXPECT_EQ(rig.core->Scanner(), nullptr);  // released inside its own AllOK
  EXPECT_EQ(rig.core->PendingCommand(), ConsoleCore::kScanning);
  EXPECT_EQ(rig.Timer1().Interval(), 300u);
  EXPECT_FALSE(rig.core->Comm().PortOpen());
}

// Where the module answers decides the selection; a port missing from the list (plugged in after
// load) selects no entry, so "打开" cannot open a port other than the one the log names.
struct FoundCase {
  const char* name;
  int port;
  std::int32_t rate;
  bool listedAtLoad;
  const char* comboPort;  // text shown afterwards, "" for none
  const char* combt;
  friend void PrintTo(const FoundCase& c, std::ostream* os) { *os << c.name; }
};

class ScanButtonSelects : public testing::TestWithParam<FoundCase> {};

TEST_P(ScanButtonSelects, TheAnsweringPortAndRate) {
  const FoundCase c = GetParam();
  ConsoleRig rig;
  rig.sio.AddPort(1);
  if (c.listedAtLoad) rig.sio.AddPort(c.port);
  rig.Load();
  if (!c.listedAtLoad) rig.sio.AddPort(c.port);
  rig.sio.Find(c.port)->responder = AnswerAtRate(c.rate, kReply, 10);
  ScanToTheEnd(rig);

  EXPECT_EQ(rig.view.Text(Control::ComboPort), c.comboPort);
  EXPECT_EQ(rig.view.Text(Control::Combt), c.combt);
  EXPECT_NE(ScanLog(rig).find("完成检测: COM-" + std::to_string(c.port) + ", 波特率 = " +
                              std::to_string(c.rate) + ", 通讯正常\r\n检测完成!\r\n"),
            std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScanButtonSelects,
    testing::Values(FoundCase{"Listed19200", 3, 19200, true, "COM3", "19200"},
                    FoundCase{"Listed115200", 12, 115200, true, "COM12", "115200"},
                    FoundCase{"NotListed", 5, 57600, false, "", "57600"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ScanButton, NoModuleLeavesTheSelectionAndA10msReplyTimerAndDecodesNothingAfter) {
  ConsoleRig rig;
  rig.sio.AddPorts({1, 2});
  rig.Load();
  rig.view.SetListIndex(Control::ComboPort, 1);
  rig.view.SetListIndex(Control::Combt, 5);
  ScanToTheEnd(rig);

  const std::string log = ScanLog(rig);
  EXPECT_TRUE(log.ends_with(Lines({"开始检测: COM-16, 波特率 = 300",
                                   "完成检测: COM-16, 波特率 = 300, 通讯超时", "检测完成!"})));
  EXPECT_NE(log.find("完成检测: COM-2, 波特率 = 115200, 通讯超时"), std::string::npos);
  EXPECT_EQ(rig.view.Text(Control::ComboPort), "COM2");
  EXPECT_EQ(rig.view.Text(Control::Combt), "9600");
  EXPECT_EQ(rig.view.Text(Control::bt), "300");
  EXPECT_EQ(rig.view.Text(Control::fhGPRSaddr), " ");
  EXPECT_EQ(rig.Timer1().Interval(), 10u);

  // A reply before the next device command is neither decoded nor logged.
  rig.core->OpenClicked();
  ASSERT_TRUE(rig.core->Comm().PortOpen());
  const std::string before = rig.core->MonitorText();
  rig.sio.Feed(2, kReply);
  rig.runtime.AdvanceBy(1000);
  EXPECT_EQ(rig.core->MonitorText(), before);
  EXPECT_EQ(rig.core->PendingCommand(), ConsoleCore::kScanning);
}

}  // namespace
}  // namespace tqm::test
