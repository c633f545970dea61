// Times "从模块读取" (28 reads) and a full "写入模块" (22 writes, then 22 reads back) through the
// real windows, the production adapters and Qt's event loop, against the virtual module on a
// pseudo-terminal at one line rate, paced like a wire (--wire-paced). Prints one JSON object; the
// nominal time of a request is the line's own: the request and its reply on the line at 10 bits
// a byte, plus the module's 10 ms response delay (the window's requests end when the reply is
// whole). The wire-paced module makes that a floor: the request, too, takes its time.
//
// Usage: profile_bench --rate 9600|115200
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "gui/frm_main.h"
#include "gui/frm_profile.h"
#include "serial/qt/qt_runtime.h"
#include "serial/qt/qt_serial_lib.h"
#include "gui/qt_settings_store.h"
#include "tests/support/sim_process.h"

namespace tqm {
namespace {

constexpr int kRunLimitMs = 180000;
constexpr double kModuleDelayMs = 10;  // the virtual module's default response delay
constexpr int kBitsPerByte = 10;

class QuietBox : public IMessageBox {
 public:
  void Show(const std::string& text, MessageIcon, const std::string&) override { shown = text; }
  std::string shown;
};

double NominalMs(const RequestSequencer& seq, int rate) {
  double sum = 0;
  for (const SeqRequest& r : seq.Requests()) {
    const double bytes = 8 + static_cast<double>(r.ReplyLength());
    sum += kModuleDelayMs + bytes * kBitsPerByte * 1000.0 / rate;
  }
  return sum;
}

// Presses `button` and returns the milliseconds until the run ended, or -1.
double Timed(frmProfile& window, const char* button) {
  QElapsedTimer clock;
  clock.start();
  QEventLoop loop;
  Subscription ended = window.Session().Changed.Subscribe([&] {
    if (!window.Session().Busy()) loop.quit();
  });
  window.findChild<QPushButton*>(button)->click();
  if (!window.Session().Busy()) return -1;
  QTimer::singleShot(kRunLimitMs, &loop, &QEventLoop::quit);
  loop.exec();
  if (window.Session().Busy()) return -1;
  return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

int Run(int rate) {
  test::SimProcess sim({"--model", "K", "--rate", std::to_string(rate), "--wire-paced"});
  if (!sim.ok()) return 2;
  qputenv("TQM4820_PORTS", "1=" + QByteArray::fromStdString(sim.PtyPath()));
  QTemporaryDir dir;
  QtRuntime runtime;
  QtSerialLib lib;
  QtSettingsStore settings(dir.filePath("tqm4820.ini"));
  QuietBox messages;
  int status = 1;
  {
    frmMain window(ConsoleDeps{lib, runtime, settings, messages});
    window.show();
    window.findChild<QComboBox*>("Model")->setCurrentIndex(2);
    const int position = window.findChild<QComboBox*>("Combt")->findText(QString::number(rate));
    window.findChild<QComboBox*>("Combt")->setCurrentIndex(position);
    window.findChild<QPushButton*>("cmdOpenPort")->click();
    window.findChild<QLineEdit*>("Slaveaddr")->setText("1");
    frmProfile& reader = window.ShowProfileWindow();
    const double readMs = Timed(reader, "cmdRead");
    const RequestSequencer& seq = window.Core().Sequencer();
    const double readNominal = NominalMs(seq, rate);
    const std::size_t reads = seq.Requests().size();

    // A second window that has never read the module writes every setting and reads it back.
    const std::optional<std::string> file = reader.Session().SaveText();
    frmProfile writer(window.Core(), window, messages);
    if (file && !writer.Session().Open(*file)) {
      const double writeMs = Timed(writer, "cmdWrite");
      const double writeNominal = NominalMs(seq, rate);
      const bool verified = writer.Session().Status().find("全部已验证") != std::string::npos;
      std::printf("{\"rate\": %d, \"read_requests\": %zu, \"read_ms\": %.1f, \"read_nominal_ms\": %.1f, "
                  "\"write_requests\": %zu, \"write_ms\": %.1f, \"write_nominal_ms\": %.1f, \"verified\": %s}\n",
                  rate, reads, readMs, readNominal, seq.Requests().size(), writeMs, writeNominal,
                  verified ? "true" : "false");
      status = readMs > 0 && writeMs > 0 && verified ? 0 : 1;
    }
  }
  return status;  // the module ends with `sim`
}

}  // namespace
}  // namespace tqm

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  int rate = 9600;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--rate") == 0) rate = std::atoi(argv[i + 1]);
  }
  return tqm::Run(rate);
}
