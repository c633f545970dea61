// The entry point of the chart's module (tqm4820-chart), which plot/live_plot_loader.cpp loads.
#include <QtGlobal>

#include "chart/live_chart.h"

extern "C" Q_DECL_EXPORT tqm::LivePlot* tqm_new_live_plot(const tqm::LivePlotLooks* looks) {
  return new tqm::LiveChart(*looks);
}
