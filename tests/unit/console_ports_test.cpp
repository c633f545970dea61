// Listing the ports again: the open port, the selection and the stored settings stay.
#include <gtest/gtest.h>

#include "console/list_entries.h"
#include "tests/support/console_rig.h"

namespace tqm::test {
namespace {

// Drives port list refreshes through a ConsoleRig: each test adds or removes ports in the scripted
// serial library, calls RefreshPortList and reads back what the view shows. A port that is open
// stays listed even when its device is gone, while a closed one drops out. CountingRescan stands
// in for the device rescan and counts its calls.
struct CountingRescan : IPortRescan {
  void RescanDevices() override { ++count; }
  int count = 0;
};

std::vector<std::string> Entries(const FakeView& view) {
  std::vector<std::string> items;
  for (int i = 0; i < view.ListCount(Control::ComboPort); ++i) items.push_back(view.ListItem(Control::ComboPort, i));
  return items;
}

TEST(ConsolePorts, RefreshKeepsTheOpenPortItsSelectionAndTheSettings) {
  ConsoleRig rig;
  rig.sio.AddPort(1);
  rig.sio.AddPort(3);
  // The stored value is a zero-based list position, not a port number: with COM1 and COM3 listed,
  // "1" selects COM3.
  rig.settings.values[{"Config", "ComPort"}] = "1";
  CountingRescan rescan;
  rig.Load(/*withDirectory=*/false, &rescan);
  ASSERT_EQ(rig.view.Text(Control::ComboPort), "COM3");
  rig.view.SetListIndex(Control::Combt, kRatePosition9600);
  rig.core->OpenClicked();
  ASSERT_TRUE(rig.core->Comm().PortOpen());
  // Taken after the open, so the comparison at the end covers the refresh alone.
  const auto stored = rig.settings.values;

  rig.sio.AddPort(2);
  rig.sio.RemovePort(3);  // the adapter behind the open port went away
  // Drops the calls made by loading and opening, which would otherwise trip the loop below.
  rig.sio.calls.clear();
  rig.core->RefreshPortList();

  EXPECT_EQ(rescan.count, 1);
  EXPECT_EQ(Entries(rig.view), (std::vector<std::string>{"COM1", "COM2", "COM3"}));
  EXPECT_EQ(rig.view.Text(Control::ComboPort), "COM3");
  EXPECT_TRUE(rig.core->Comm().PortOpen());
  for (const std::string& call : rig.sio.calls) {
    EXPECT_NE(call, "sio_close(3)");
    EXPECT_NE(call, "sio_open(3)");
  }
  EXPECT_EQ(rig.settings.values, stored);
}

TEST(ConsolePorts, RefreshWithThePortClosedFollowsTheSelectedPortOrDropsIt) {
  ConsoleRig rig;
  rig.sio.AddPort(1);
  rig.sio.AddPort(3);
  rig.Load();
  rig.view.SetListIndex(Control::ComboPort, 1);  // COM3

  rig.sio.AddPort(2);
  rig.core->RefreshPortList();
  EXPECT_EQ(Entries(rig.view), (std::vector<std::string>{"COM1", "COM2", "COM3"}));
  // COM2 now sorts in ahead of COM3, so keeping the same port means moving the index from 1 to 2.
  EXPECT_EQ(rig.view.ListIndex(Control::ComboPort), 2);

  rig.sio.RemovePort(3);
  rig.core->RefreshPortList();
  EXPECT_EQ(Entries(rig.view), (std::vector<std::string>{"COM1", "COM2"}));
  // -1 is no selection; the refresh does not fall back to a neighbouring port.
  EXPECT_EQ(rig.view.ListIndex(Control::ComboPort), -1);
  EXPECT_TRUE(rig.messages.shown.empty());
}

// The adapter went away and a refresh emptied the list: "打开" says there is nothing to open.
TEST(ConsolePorts, OpenWithAnEmptyListSaysThereIsNoPort) {
  ConsoleRig rig;
  rig.sio.AddPort(3);
  rig.Load();
  rig.sio.RemovePort(3);
  rig.core->RefreshPortList();
  ASSERT_EQ(rig.view.ListCount(Control::ComboPort), 0);
  rig.sio.calls.clear();

  rig.core->OpenClicked();

  EXPECT_EQ(rig.core->MonitorText(), std::string(kMonitorStart) +
                                         "没有可打开的串口: 请接上串口设备, 再点“工具”→“刷新串口列表”\r\n");
  // The click gives up before it makes any serial library call.
  EXPECT_TRUE(rig.sio.calls.empty());
  EXPECT_FALSE(rig.core->Comm().PortOpen());
}

}  // namespace
}  // namespace tqm::test
