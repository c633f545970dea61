// Loads the chart's module (chart/) the first time a chart is asked for, and keeps it loaded: the
// charts made from it live as long as their windows (modules/module_loader.h).
#pragma once

#include <QString>

#include "plot/live_plot.h"

namespace tqm {

struct NewPlot {
  LivePlot* plot = nullptr;  // null when the module could not be loaded; `error` says why
  QString error;
};

NewPlot NewLivePlot(const LivePlotLooks& looks);

}  // namespace tqm
