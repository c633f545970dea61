// Resident memory that the traffic monitor costs per line in the real window: the production
// window, offscreen, gets N lines through the core's own AppendMonitor (as a read and its reply
// log them: "发送: " / request, "接收: " / reply), painting after every 100 lines as the event
// loop would; then "CLR". Prints one JSON object:
//   lines, text_bytes (the core's monitor text), rss_before_kib, rss_after_kib, rss_cleared_kib.
//   monitor_memory --lines N
#include <QApplication>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/app/probe_support.h"
#include "codec/frame.h"
#include "app/tool_app.h"

namespace {

constexpr int kPaintEvery = 100;

// A message would wait for a click; the measurement reports it instead.
class NoMessages : public tqm::IMessageBox {
 public:
  void Show(const std::string& text, tqm::MessageIcon, const std::string&) override {
    std::fprintf(stderr, "monitor_memory: message \"%s\"\n", text.c_str());
  }
};

int LinesArg(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "--lines") return std::atoi(argv[i + 1]);
  }
  return 0;
}

void Settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
  const int lines = LinesArg(argc, argv);
  if (lines <= 0 || lines % 4 != 0) {
    std::fprintf(stderr, "usage: monitor_memory --lines N (a multiple of 4)\n");
    return 2;
  }
  QApplication app(argc, argv);
  tqm::ToolApp::NameApplication();
  tqm::QtRuntime runtime;
  tqm::QtSerialLib sio;
  tqm::QtSettingsStore settings;
  NoMessages messages;
  tqm::frmMain window(tqm::ConsoleDeps{sio, runtime, settings, messages});
  window.show();
  Settle();
  const std::string request = "发送: \r\n" + tqm::GetHEXString(tqm::AppendCheck({0x01, 0x03, 0x00, 0x28, 0x00, 0x06}));
  const std::string reply = "接收: \r\n" + tqm::GetHEXString(tqm::AppendCheck(
      {0x01, 0x03, 0x0C, 0x00, 0xD7, 0x00, 0xDF, 0x00, 0xC6, 0x00, 0xFA, 0x01, 0x31, 0x00, 0xBB}));
  const long before = tqm::probe::StatusKiB("VmRSS");
  for (int i = 0; i < lines / 4; ++i) {
    window.Core().AppendMonitor(request);
    window.Core().AppendMonitor(reply);
    if ((i * 4) % kPaintEvery == 0) QApplication::processEvents();
  }
  Settle();
  const long after = tqm::probe::StatusKiB("VmRSS");
  const std::size_t textBytes = window.Core().MonitorText().size();
  if (auto* clear = window.findChild<QPushButton*>(QStringLiteral("Command23"))) clear->click();
  Settle();
  const long cleared = tqm::probe::StatusKiB("VmRSS");
  std::printf("{\"lines\": %d, \"text_bytes\": %zu, \"rss_before_kib\": %ld, \"rss_after_kib\": %ld, "
              "\"rss_cleared_kib\": %ld}\n", lines, textBytes, before, after, cleared);
  return 0;
}
