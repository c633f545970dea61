// The live readout's chart as the window "实时曲线" sees it. The chart draws with Qt Charts (and
// the OpenGL libraries that pulls in), which no other window needs: it is built into a module of
// its own (chart/), loaded when the window is first made (plot/live_plot_loader.h), so the tool
// starts without them.
#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QString>
#include <array>
#include <vector>

#include "live/live_sample.h"
#include "live/trend_thinning.h"

class QWidget;

namespace tqm {

// What the chart writes, in the window's language and typeface: the module keeps no catalogue
// and chooses no font of its own.
struct LivePlotLooks {
  QFont font;
  QString valueTitle;  // the value axis: "温度 (°C)"
  QString faultLabel;  // beside a fault mark
  QString markName;    // a channel's fault marks, "%1" its number: "CH%1 错误"
};

// The colour of channel c (0..5) in the chart and on its check box "CHn".
QColor LiveChannelColor(int c);

class LivePlot {
 public:
  virtual ~LivePlot() = default;
  // The chart's widget; its parent owns it (and with it this object).
  virtual QWidget* Widget() = 0;
  // Redraws from the curves; hidden channels draw nothing and do not widen the value axis.
  virtual void Show(const TrendThinner& trend, const std::array<bool, kLiveChannels>& visible) = 0;
  // For tests: the pieces of channel c as drawn (x in ms since the epoch, y in degrees).
  virtual std::vector<QList<QPointF>> DrawnSegments(int c) const = 0;
  virtual QList<QPointF> DrawnFaultMarks(int c) const = 0;
};

}  // namespace tqm

// The module's one entry point: a new chart, or null.
extern "C" {
using TqmNewLivePlot = tqm::LivePlot* (*)(const tqm::LivePlotLooks* looks);
}
#define TQM_NEW_LIVE_PLOT_SYMBOL "tqm_new_live_plot"
