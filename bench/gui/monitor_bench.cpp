// Cost of one more monitor line when 1,000 / 10,000 / 100,000 lines are already shown. The
// monitor is never trimmed, so a line must cost the same however long it has grown; "paint"
// also lets the event loop lay out and draw the view after each line; "listened" is the cost with
// a screen reader listening (each line's text-inserted event made and sent).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <string>

#include "gui/monitor_view.h"

namespace {

constexpr const char* kLine = "01 03 00 28 00 01 84 02\r\n";  // one request, as the core logs it

// The view as it is with an assistive client listening (the event goes nowhere here).
class ListenedView : public tqm::MonitorView {
 protected:
  bool Listened() const override { return true; }
  void Announce(QAccessibleEvent&) const override {}
};

// The view over a text of its own, grown as the console core grows its monitor text.
template <typename View = tqm::MonitorView>
struct ShownMonitor {
  explicit ShownMonitor(int lines) {
    tqm::ConfigureMonitor(view);
    view.SetSource(&text);
    view.resize(630, 107);
    view.show();
    for (int i = 0; i < lines; ++i) Append();
    QApplication::processEvents();
  }
  void Append() {
    text += kLine;
    view.TextAppended();
  }
  std::string text;
  View view;
};

void BM_MonitorAppend(benchmark::State& state) {
  ShownMonitor<> monitor(static_cast<int>(state.range(0)));
  for (auto _ : state) monitor.Append();
  state.SetItemsProcessed(state.iterations());
}

void BM_MonitorAppendListened(benchmark::State& state) {
  ShownMonitor<ListenedView> monitor(static_cast<int>(state.range(0)));
  for (auto _ : state) monitor.Append();
  state.SetItemsProcessed(state.iterations());
}

void BM_MonitorAppendAndPaint(benchmark::State& state) {
  ShownMonitor<> monitor(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    monitor.Append();
    QApplication::processEvents();
  }
  state.SetItemsProcessed(state.iterations());
}

// A fixed number of lines per run keeps "already shown" close to the named count.
BENCHMARK(BM_MonitorAppend)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(2000)
    ->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MonitorAppendListened)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(2000)
    ->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MonitorAppendAndPaint)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(2000)
    ->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace
