// The live readout's chart (Qt Charts): the six channels against local clock time. A channel's
// curve is one line series per piece without gaps, so a faulty sensor or a silent module leaves a
// gap; where a fault begins a mark "错误" stands at the last value drawn. The points come from
// the readout's thinned curves, so drawing costs the same after a day as after a minute.
#pragma once

#include <QChartView>
#include <QColor>
#include <array>
#include <vector>

#include "plot/live_plot.h"

class QLineSeries;
class QScatterSeries;
class QDateTimeAxis;
class QValueAxis;

namespace tqm {

class LiveChart : public QChartView, public LivePlot {
  Q_OBJECT

 public:
  explicit LiveChart(const LivePlotLooks& looks, QWidget* parent = nullptr);

  QWidget* Widget() override { return this; }
  void Show(const TrendThinner& trend, const std::array<bool, kLiveChannels>& visible) override;
  std::vector<QList<QPointF>> DrawnSegments(int c) const override;
  QList<QPointF> DrawnFaultMarks(int c) const override;
  QDateTimeAxis* TimeAxis() const { return timeAxis_; }
  QValueAxis* ValueAxis() const { return valueAxis_; }

 private:
  QLineSeries* Piece(int c, std::size_t i);
  // Ticks on round local clock times; seconds shown while a step is shorter than a minute.
  void ShowTimeRange(qint64 firstMs, qint64 lastMs);
  using Curve = std::vector<std::vector<TrendPoint>>;  // a channel's pieces between gaps
  void SetValueRange(const std::array<Curve, kLiveChannels>& curves);

  QDateTimeAxis* timeAxis_ = nullptr;
  QValueAxis* valueAxis_ = nullptr;
  std::array<std::vector<QLineSeries*>, kLiveChannels> pieces_;
  std::array<std::size_t, kLiveChannels> piecesUsed_{};
  std::array<QScatterSeries*, kLiveChannels> marks_{};
};

}  // namespace tqm
