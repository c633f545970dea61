// Memory after a simulated 24-hour live readout at 1 s: the real window and its live window on
// the virtual clock, a scripted module with drifting temperatures and one faulty sensor, 86,400
// samples through the request sequencer, so the monitor holds every request and reply (172,800
// entries). Prints one JSON object: the resident memory at the end, and the monitor's share,
// measured as what clearing it gives back.
#if defined(__GLIBC__) || defined(__linux__)
#include <malloc.h>
#define TQM_HAVE_MALLOC_TRIM 1
#endif

#include <QApplication>
#include <QElapsedTimer>
#include <cmath>
#include <algorithm>
#include <cstdio>

#include "bench/app/probe_support.h"
#include "console/list_entries.h"
#include "gui/frm_live.h"
#include "gui/frm_main.h"
#include "tests/support/console_rig.h"
#include "tests/support/fake_module.h"
#include "tests/support/virtual_wall_clock.h"

namespace {

constexpr int kSamples = 86400;

double MiB(long kib) { return static_cast<double>(kib) / 1024.0; }

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QElapsedTimer elapsed;
  elapsed.start();
  tqm::test::VirtualRuntime runtime;
  tqm::test::FakeSerialLib sio{&runtime};
  tqm::test::FakeSettings settings;
  tqm::test::FakeMessageBox messages;
  tqm::test::FakeModule module;
  tqm::test::VirtualWallClock clock(runtime, 1798761600000);  // 2027-01-01T00:00:00Z
  module.AttachTo(sio.AddPort(1));

  tqm::frmMain window(tqm::ConsoleDeps{sio, runtime, settings, messages});
  window.SetLiveClock(clock);
  window.show();
  window.SetListIndex(tqm::Control::Combt, tqm::kRatePosition9600);
  window.SetText(tqm::Control::Slaveaddr, "1");
  window.Core().OpenClicked();
  window.ShowLiveWindow();
  tqm::frmLive& live = *window.LiveWindow();
  live.hide();  // drawn once at the end: the point is what a day keeps, not a day of painting
  if (!live.Readout().Start("1")) return 1;
  for (int second = 0; live.Readout().Store().Size() < static_cast<std::size_t>(kSamples); ++second) {
    for (std::uint16_t c = 0; c < 6; ++c) {
      module.regs[static_cast<std::uint16_t>(0x28 + c)] = static_cast<std::uint16_t>(
          static_cast<std::int16_t>(200 + 30 * c + 15 * std::sin(second / 900.0 + c)));
    }
    module.regs[0x2A] = 0xF800;
    runtime.AdvanceBy(1000);
    if (second % 600 == 0) {
      module.heard.clear();  // the script's own records, not the tool's
      sio.Find(1)->writes.clear();
      sio.calls.clear();
      QApplication::processEvents();
    }
  }
  live.Readout().Stop();
  live.show();
  QApplication::processEvents();
  const long rss = tqm::probe::StatusKiB("VmRSS");
  const long hwm = tqm::probe::StatusKiB("VmHWM");
  const std::size_t monitorBytes = window.Core().MonitorText().size();
  const std::size_t entries = monitorBytes == 0 ? 0 : static_cast<std::size_t>(
      std::count(window.Core().MonitorText().begin(), window.Core().MonitorText().end(), '\n')) / 2;
  window.Core().ClearClicked();
  QApplication::processEvents();
#ifdef TQM_HAVE_MALLOC_TRIM
  malloc_trim(0);  // hand the freed monitor back, so that the difference is its share
#endif
  const long cleared = tqm::probe::StatusKiB("VmRSS");
  std::printf(
      "{\"samples\": %zu, \"monitor_entries\": %zu, \"monitor_text_mib\": %.1f, \"rss_mib\": %.1f, "
      "\"hwm_mib\": %.1f, \"rss_after_clear_mib\": %.1f, \"monitor_mib\": %.1f, \"seconds\": %.1f}\n",
      live.Readout().Store().Size(), entries, static_cast<double>(monitorBytes) / 1048576.0, MiB(rss),
      MiB(hwm), MiB(cleared), MiB(rss - cleared), static_cast<double>(elapsed.elapsed()) / 1000.0);
  return 0;
}
