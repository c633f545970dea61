// Cost of one monitor line in the console core with 1,000 / 10,000 / 100,000 lines already
// logged: the core keeps the exact text, so each append must cost the same however long it is.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "console/console_core.h"

namespace {

using namespace tqm;

// A machine without serial ports, timers that never fire, and a window that shows nothing.
class NoPorts : public ISerialLib {
 public:
  // Each call on this library answers with the error code, so no port ever opens.
  int sio_open(int) override { return sio::kBadPort; }
  int sio_close(int) override { return sio::kBadPort; }
  int sio_ioctl(int, int, int) override { return sio::kBadPort; }
  int sio_flowctrl(int, int) override { return sio::kBadPort; }
  int sio_DTR(int, int) override { return sio::kBadPort; }
  int sio_RTS(int, int) override { return sio::kBadPort; }
  long sio_getbaud(int) override { return sio::kBadPort; }
  // The timeout argument is left as the caller had it; only the return value tells that nothing
  // was read.
  int sio_GetWriteTimeouts(int, std::uint32_t&) override { return sio::kBadPort; }
  int sio_SetWriteTimeouts(int, std::uint32_t) override { return sio::kBadPort; }
  int sio_write(int, const std::uint8_t*, int) override { return sio::kBadPort; }
  int sio_read(int, std::uint8_t*, int) override { return sio::kBadPort; }
};

class IdleTimer : public ITimer {
 public:
  // Only the flag changes. No clock stands behind it, so no tick can fall into the timed loop.
  void Start() override { running_ = true; }
  void Stop() override { running_ = false; }
  // Kept so that Interval() gives back what was set.
  void SetInterval(std::uint32_t ms) override { interval_ = ms; }
  std::uint32_t Interval() const override { return interval_; }
  bool IsRunning() const override { return running_; }

 private:
  std::uint32_t interval_ = 0;
  bool running_ = false;
};

class IdleRuntime : public IRuntime {
 public:
  std::unique_ptr<ITimer> CreateTimer() override { return std::make_unique<IdleTimer>(); }
  // Time stands still: the difference between two readings is 0.
  std::uint32_t TickCount() override { return 0; }
  void ProcessPendingEvents() override {}
};

class NoSettings : public ISettingsStore {
 public:
  // An empty optional means nothing is stored, which differs from a stored empty string.
  std::optional<std::string> Read(const std::string&, const std::string&) override { return {}; }
  // Dropped, so a run leaves no settings behind and a later Read still finds nothing.
  void Write(const std::string&, const std::string&, const std::string&) override {}
};

class NoMessages : public IMessageBox {
 public:
  void Show(const std::string&, MessageIcon, const std::string&) override {}
};

class BlindView : public IConsoleView {
 public:
  std::string Text(Control) const override { return {}; }
  void SetText(Control, const std::string&) override {}
  // Goes with ListCount() of 0: a list without entries has no selection, whatever SetListItems was
  // given.
  int ListIndex(Control) const override { return -1; }
  void SetListIndex(Control, int) override {}
  int ListCount(Control) const override { return 0; }
  std::string ListItem(Control, int) const override { return {}; }
  void SetListItems(Control, const std::vector<std::string>&, const std::vector<std::string>&) override {}
  void SetEnabled(Control, bool) override {}
  bool IsEnabled(Control) const override { return true; }
  // Keeps the compiler from discarding the call's argument, while the cost of drawing the text
  // stays out of the result.
  void MonitorAppend(const std::string& text) override { benchmark::DoNotOptimize(text.data()); }
  void MonitorReset(const std::string&) override {}
};

void BM_CoreMonitorAppend(benchmark::State& state) {
  NoPorts sio;
  IdleRuntime runtime;
  NoSettings settings;
  NoMessages messages;
  BlindView view;
  ConsoleCore core(ConsoleDeps{sio, runtime, settings, messages}, view);
  core.Load();
  const std::string line = "发送: \r\n01 03 00 28 00 01 04 02";
  // Fills the log outside the timed loop, so this work is not in the reported time. The range
  // counts appends; each text holds a line break of its own.
  for (std::int64_t i = 0; i < state.range(0); ++i) core.AppendMonitor(line);
  // Each timed append really lengthens the log.
  for (auto _ : state) core.AppendMonitor(line);
  // Reported unchanged beside the times, to tell the three log sizes apart.
  state.counters["lines_before"] = static_cast<double>(state.range(0));
}
// A fixed count keeps the timed lines few against the lines already there (and memory sane).
BENCHMARK(BM_CoreMonitorAppend)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(200000)->Repetitions(3);

}  // namespace
