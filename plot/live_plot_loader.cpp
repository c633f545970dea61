/*
 * Looks up the module's entry point once, keeps that outcome even when it failed, and calls it for
 * each chart.
 */
#include "plot/live_plot_loader.h"

#include "modules/module_loader.h"

namespace tqm {

NewPlot NewLivePlot(const LivePlotLooks& looks) {
  static const ModuleSymbol entry = LoadModuleSymbol(QStringLiteral("tqm4820-chart"), TQM_NEW_LIVE_PLOT_SYMBOL);
  NewPlot result;
  result.error = entry.error;
  if (entry.address != nullptr) result.plot = reinterpret_cast<TqmNewLivePlot>(entry.address)(&looks);
  return result;
}

}  // namespace tqm
