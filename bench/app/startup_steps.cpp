// Where the tool's start-up goes: its steps from entering main to the splash's first paint, in
// the tool's order, each timed and followed by the resident memory; then, measured alone after
// the paint, what two pieces cost by themselves: decoding the splash picture (part of building
// the splash) and listing the serial ports (which the tool does when the main window opens). Prints one JSON object per step: "step", "ms" it took, "rss_kib", "anon_kib"
// and "file_kib" after it. The time before main (loading the program and its libraries) is what
// app_probe --startup's process start to first paint leaves over.
#include <time.h>

#include <QApplication>
#include <QImage>
#include <cstdio>
#include <memory>

#include "bench/app/probe_support.h"
#include "serial/qt/qt_runtime.h"
#include "serial/qt/qt_serial_lib.h"
#include "startup/module1.h"
#include "app/tool_app.h"
#include "startup/url_opener.h"

namespace {

std::int64_t last = 0;

void Step(const char* name) {
  const std::int64_t now = tqm::probe::ClockNs(CLOCK_MONOTONIC);
  std::printf("{\"step\": \"%s\", \"ms\": %.2f, \"rss_kib\": %ld, \"anon_kib\": %ld, \"file_kib\": %ld}\n", name,
              static_cast<double>(now - last) / 1e6, tqm::probe::StatusKiB("VmRSS"), tqm::probe::StatusKiB("RssAnon"),
              tqm::probe::StatusKiB("RssFile"));
  std::fflush(stdout);
  last = now;
}

void Alone() {
  last = tqm::probe::ClockNs(CLOCK_MONOTONIC);
  const QImage picture(QStringLiteral(":/tqm4820/splash.png"));
  Step("alone: splash picture decoded");
  const tqm::QtSerialLib ports;
  Step("alone: serial ports listed");
}

}  // namespace

int main(int argc, char** argv) {
  last = tqm::probe::ClockNs(CLOCK_MONOTONIC);
  Step("main entered");
  QApplication app(argc, argv);
  Step("QApplication");
  // The language's catalogues and the windows' font (the font database); the splash's picture
  // decodes on its own thread meanwhile.
  tqm::ToolApp::NameApplication();
  Step("language and font");
  tqm::QtRuntime runtime;
  tqm::DesktopUrlOpener urls;
  Step("runtime, url opener");
  tqm::Module1 module({runtime, urls, [] {}, [] { QCoreApplication::exit(0); }});
  const tqm::probe::FirstPaint firstPaint(QStringLiteral("frmSplash"), [] {
    Step("first paint handled");
    Alone();
    QCoreApplication::exit(0);
  });
  module.Main();
  Step("splash built, shown and painted");
  return QApplication::exec();
}
