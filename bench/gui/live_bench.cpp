// Cost of one more sample on the live readout's chart when 1,000 / 10,000 / 86,400 samples (a
// day at 1 s) are already in: the sample is kept and thinned, the chart takes the new curves,
// and the event loop draws it. The thinning keeps the points drawn bounded, so the cost must
// not grow with the run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cmath>

#include "chart/live_chart.h"
#include "gui/frm_live.h"
#include "live/sample_store.h"
#include "live/trend_thinning.h"

namespace {

constexpr std::int64_t kStartMs = 1798761600000;

// The same curve at every run length (three slow swings over the run), so that what is measured
// is the number of samples, not how busy the picture is: a wigglier curve costs Qt Charts more
// to lay out whatever the count.
tqm::LiveSample SampleAt(std::int64_t i, std::int64_t runLength) {
  tqm::LiveSample s;
  s.time = {kStartMs + i * 1000, 480};
  s.answered = true;
  for (std::size_t c = 0; c < s.channels.size(); ++c) {
    s.channels[c] = static_cast<std::int16_t>(200 + 30 * static_cast<int>(c) + 
                                    15 * std::sin(6.283185 * 3.0 * static_cast<double>(i) / runLength + c));
  }
  s.channels[2] = tqm::kFaultTenths;  // one faulty sensor, as on a real bench now and then
  return s;
}

struct ShownChart {
  explicit ShownChart(std::int64_t samples) : length(samples) {
    chart.resize(880, 360);
    chart.show();
    for (next = 0; next < samples; ++next) {
      store.Add(SampleAt(next, length));
      trend.Add(SampleAt(next, length));
    }
    chart.Show(trend, visible);
    QApplication::processEvents();
  }
  tqm::SampleStore store;
  tqm::TrendThinner trend;
  tqm::LiveChart chart{tqm::LiveChartLooks()};
  std::array<bool, tqm::kLiveChannels> visible{true, true, true, true, true, true};
  std::int64_t length;
  std::int64_t next = 0;
};

void BM_ChartPerSample(benchmark::State& state) {
  ShownChart shown(state.range(0));
  for (auto _ : state) {
    const tqm::LiveSample s = SampleAt(shown.next++, shown.length);
    shown.store.Add(s);
    shown.trend.Add(s);
    shown.chart.Show(shown.trend, shown.visible);
    QApplication::processEvents();
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_ChartPerSample)->Arg(1000)->Arg(10000)->Arg(86400)->Iterations(300)->Repetitions(3)
    ->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace
