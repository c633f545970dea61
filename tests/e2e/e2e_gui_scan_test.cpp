// The scan through the real window on real parts: the virtual module at 19200 behind COM3, two
// other mapped pseudo-terminals that never answer, Qt Serial Port, precise QTimers on a running
// event loop. The scan must end at COM3 and "19200", and that port must then open and read the
// module.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "gui/frm_main.h"
#include "gui/qt_settings_store.h"
#include "tests/support/qt_literals.h"
#include "serial/qt/port_map.h"
#include "serial/qt/qt_runtime.h"
#include "serial/qt/qt_serial_lib.h"
#include "tests/support/console_rig.h"
#include "tests/support/pty_pair.h"
#include "tests/support/sim_process.h"

namespace tqm {
namespace {

// Two silent ports at every rate (about 5.4 s each) and the module's port up to 19200 (about
// 4 s): a minute is reached only by a scan that hangs.
constexpr int kScanLimitMs = 60000;
constexpr int kReplyLimitMs = 5000;


TEST(ScanThroughTheWindow, FindsTheModuleAtCom3And19200AndThePortThenReadsIt) {
  test::SimProcess sim({"--rate", "19200", "--hw-id", "4660", "--response-delay-ms", "10"});
  ASSERT_TRUE(sim.ok()) << "the virtual module did not start";
  test::PtyPair silent1;
  test::PtyPair silent2;
  ASSERT_TRUE(silent1.ok() && silent2.ok());
  QtSerialLib lib(PortMap({{1, silent1.SlavePath(), "silent"},
                           {2, silent2.SlavePath(), "silent"},
                           {3, sim.PtyPath(), "virtual module"}}));
  QtRuntime runtime;
  QTemporaryDir dir;
  QtSettingsStore settings(dir.filePath(QStringLiteral("tqm4820.ini")));
  test::FakeMessageBox messages;
  frmMain window(ConsoleDeps{lib, runtime, settings, messages});
  window.show();

  auto* scan = window.findChild<QPushButton*>(QStringLiteral("Command1"));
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
  EXPECT_EQ(window.findChild<QComboBox*>(QStringLiteral("ComboPort"))->currentText(), "COM3");
  EXPECT_EQ(window.findChild<QComboBox*>(QStringLiteral("Combt"))->currentText(), "19200");
  EXPECT_TRUE(messages.shown.empty());

  // The selection the scan left is what "打开" uses; the module then answers a device command.
  QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("cmdOpenPort")), Qt::LeftButton);
  ASSERT_TRUE(window.Core().Comm().PortOpen());
  EXPECT_EQ(window.Core().Comm().PortNumber(), 3);
  auto* station = window.findChild<QLineEdit*>(QStringLiteral("Slaveaddr"));
  station->setText(QStringLiteral("1"));
  QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("cmdIdRead")), Qt::LeftButton);
  auto* id = window.findChild<QLineEdit*>(QStringLiteral("random_ID"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return id->text() == "4660"; }, kReplyLimitMs)) << id->text().toStdString();
  EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
}  // namespace tqm
