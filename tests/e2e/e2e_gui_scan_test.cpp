// The scan through the real window on real parts: the virtual module at 19200 behind COM3, two
// other mapped pseudo-terminals that never answer, Qt Serial Port, precise QTimers on a running
// event loop. The scan must end at COM3 and "19200", and that port must then open and read the
// module.
#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "gui/frm_main.h"
#include "tests/support/qt_literals.h"
#include "serial/qt/port_map.h"
#include "serial/qt/qt_serial_lib.h"
#include "tests/gui/support/module_window.h"
#include "tests/support/pty_pair.h"

namespace tqm {
namespace {

// Two silent ports at every rate (about 5.4 s each) and the module's port up to 19200 (about
// 4 s): a minute is reached only by a scan that hangs.
constexpr int kScanLimitMs = 60000;
constexpr int kReplyLimitMs = 5000;


class ScanThroughTheWindow : public test::ModuleWindow {};

TEST_F(ScanThroughTheWindow, FindsTheModuleAtCom3And19200AndThePortThenReadsIt) {
  ASSERT_TRUE(StartModule({"--rate", "19200", "--hw-id", "4660", "--response-delay-ms", "10"}));
  test::PtyPair silent1;
  test::PtyPair silent2;
  ASSERT_TRUE(silent1.ok() && silent2.ok());
  lib_ = std::make_unique<QtSerialLib>(PortMap({{1, silent1.SlavePath(), "silent"},
                                                {2, silent2.SlavePath(), "silent"},
                                                {3, ModulePath(), "virtual module"}}));
  frmMain& window = Show(*lib_);

  auto* scan = Find<QPushButton>("Command1");
  ASSERT_NE(scan, nullptr);
  window.ShowScanAction()->trigger();
  ASSERT_TRUE(scan->isVisible());
  QTest::mouseClick(scan, Qt::LeftButton);
  ASSERT_FALSE(scan->isEnabled());
  ASSERT_TRUE(QTest::qWaitFor([&] { return scan->isEnabled(); }, kScanLimitMs)) << "scan did not end";

  const QString log = window.MonitorText();
  EXPECT_TRUE(log.contains(U("完成检测: COM-1, 波特率 = 115200, 通讯超时")));
  EXPECT_TRUE(log.contains(U("完成检测: COM-2, 波特率 = 115200, 通讯超时")));
  EXPECT_TRUE(log.contains(U("完成检测: COM-3, 波特率 = 9600, 通讯超时")));
  EXPECT_TRUE(log.endsWith(U("完成检测: COM-3, 波特率 = 19200, 通讯正常\r\n检测完成!\r\n"))) << log.toStdString();
  EXPECT_EQ(Shown("ComboPort"), "COM3");
  EXPECT_EQ(Shown("Combt"), "19200");
  EXPECT_TRUE(messages_.shown.empty());

  // The selection the scan left is what "打开" uses; the module then answers a device command.
  Click("cmdOpenPort");
  ASSERT_TRUE(window.Core().Comm().PortOpen());
  EXPECT_EQ(window.Core().Comm().PortNumber(), 3);
  Type("Slaveaddr", "1");
  Click("cmdIdRead");
  EXPECT_TRUE(QTest::qWaitFor([&] { return Shown("random_ID") == "4660"; }, kReplyLimitMs))
      << Shown("random_ID").toStdString();
  EXPECT_TRUE(messages_.shown.empty());
}

}  // namespace
}  // namespace tqm
