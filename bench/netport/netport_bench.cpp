// Times "读全部温度" (one request, a 29-byte answer at 9600 bit/s) through the real window and the
// production adapters: on the virtual module's pty, through ser2net's raw accepter on 127.0.0.1,
// and through a proxy that delays every segment by 100 ms each way (extra answer time 300 ms).
// Prints one JSON object with each path's mean time per read and the reads that got no answer.
//
// Usage: netport_bench [--reads N]
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "console/list_entries.h"
#include "gui/frm_main.h"
#include "gui/qt_settings_store.h"
#include "serial/port_router.h"
#include "serial/qt/qt_net_connection.h"
#include "serial/qt/qt_runtime.h"
#include "serial/qt/qt_serial_lib.h"
#include "tests/support/net_servers.h"
#include "tests/support/sim_process.h"

namespace tqm {
namespace {

constexpr int kReadLimitMs = 5000;

class QuietBox : public IMessageBox {
 public:
  void Show(const std::string&, MessageIcon, const std::string&) override {}
};

struct PathResult {
  double meanMs = -1;
  int lost = 0;
};

// `reads` read-alls on port position `position` of a window over `ports` (TQM4820_PORTS) plus
// the settings' network ports `network`.
PathResult Measure(const std::string& ports, const std::vector<NetPortSetting>& network, int position, int reads) {
  qputenv("TQM4820_PORTS", QByteArray::fromStdString(ports));
  QTemporaryDir dir;
  QtRuntime runtime;
  QtSerialLib lib;
  QtNetConnector connector;
  PortRouter router(lib, connector, runtime);
  QtSettingsStore settings(dir.filePath("tqm4820.ini"));
  QuietBox messages;
  frmMain window(ConsoleDeps{router.Backend(), runtime, settings, messages});
  window.show();
  if (!network.empty()) window.Core().SetNetworkPorts(network);
  window.findChild<QComboBox*>("ComboPort")->setCurrentIndex(position);
  window.findChild<QComboBox*>("Combt")->setCurrentIndex(kRatePosition9600);
  window.findChild<QPushButton*>("cmdOpenPort")->click();
  window.findChild<QLineEdit*>("Slaveaddr")->setText("1");
  PathResult result;
  if (!window.Core().Comm().PortOpen()) return result;
  auto* last = window.findChild<QLineEdit*>("PT_T6");
  auto* button = window.findChild<QPushButton*>("cmdAllTempsRead");
  double total = 0;
  int answered = 0;
  for (int i = 0; i < reads; ++i) {
    QTest::qWait(20);  // the previous reply's decode is done; the line is quiet
    QElapsedTimer clock;
    clock.start();
    button->click();
    if (QTest::qWaitFor([&] { return last->text() != " "; }, kReadLimitMs)) {
      total += static_cast<double>(clock.nsecsElapsed()) / 1e6;
      ++answered;
    } else {
      ++result.lost;
    }
  }
  if (answered > 0) result.meanMs = total / answered;
  return result;
}

int Run(int reads) {
  test::SimProcess sim({});
  if (!sim.ok()) return 2;
  const PathResult pty = Measure("1=" + sim.PtyPath(), {}, 0, reads);
  test::Ser2NetProcess ser2net(sim.PtyPath());
  if (!ser2net.ok()) return 2;
  const std::string raw = "tcp://127.0.0.1:" + std::to_string(ser2net.RawPort());
  const PathResult loopback = Measure("1=" + raw, {}, 0, reads);
  test::DelayingProxy link(ser2net.RawPort(), 100);
  const PathResult slow =
      Measure("1=" + raw, {{"tcp://127.0.0.1:" + std::to_string(link.Port()), 300}}, 1, reads);
  std::printf("{\"reads\": %d, \"pty_ms\": %.1f, \"pty_lost\": %d, \"ser2net_ms\": %.1f, \"ser2net_lost\": %d, "
              "\"link_ms\": %.1f, \"link_lost\": %d, \"link_extra_ms\": 300}\n",
              reads, pty.meanMs, pty.lost, loopback.meanMs, loopback.lost, slow.meanMs, slow.lost);
  return pty.meanMs > 0 && loopback.meanMs > 0 && slow.meanMs > 0 ? 0 : 1;
}

}  // namespace
}  // namespace tqm

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  int reads = 20;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--reads") == 0) reads = std::atoi(argv[i + 1]);
  }
  return tqm::Run(reads);
}
