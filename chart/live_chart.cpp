#include "chart/live_chart.h"

#include <QChart>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "live/time_axis.h"

namespace tqm {
namespace {

constexpr double kDegreesPerTenth = 0.1;

QPointF At(const TrendPoint& p) { return {static_cast<double>(p.utcMs), p.tenths * kDegreesPerTenth}; }

}  // namespace

LiveChart::LiveChart(const LivePlotLooks& looks, QWidget* parent) : QChartView(parent) {
  setObjectName(QStringLiteral("liveChart"));
  setRenderHint(QPainter::Antialiasing);
  // The fault marks' labels may stand outside the plot area; a partial update after the axes
  // moved would leave pieces of them behind, so every redraw paints the whole chart.
  setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
  auto* chart = new QChart;
  chart->legend()->hide();
  chart->setMargins(QMargins(4, 4, 4, 4));
  timeAxis_ = new QDateTimeAxis;
  timeAxis_->setFormat(QStringLiteral("HH:mm:ss"));  // local clock time
  valueAxis_ = new QValueAxis;
  valueAxis_->setTitleText(looks.valueTitle);
  // The chart's theme font is the system's plain one, which has no Chinese on a Chinese Windows
  // under wine and may lack the degree sign elsewhere: the chart draws in the windows' CJK font.
  const QFont& font = looks.font;
  valueAxis_->setTitleFont(font);
  valueAxis_->setLabelsFont(font);
  timeAxis_->setLabelsFont(font);
  valueAxis_->setLabelFormat(QStringLiteral("%.1f"));
  chart->addAxis(timeAxis_, Qt::AlignBottom);
  chart->addAxis(valueAxis_, Qt::AlignLeft);
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  ShowTimeRange(now, now + 60000);
  valueAxis_->setRange(0, 50);
  for (int c = 0; c < kLiveChannels; ++c) {
    auto* marks = new QScatterSeries;
    marks->setName(looks.markName.arg(c + 1));
    marks->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    marks->setMarkerSize(7);
    marks->setColor(LiveChannelColor(c));
    marks->setBorderColor(LiveChannelColor(c));
    marks->setPointLabelsFormat(looks.faultLabel);
    marks->setPointLabelsVisible(true);
    marks->setPointLabelsFont(font);
    marks->setPointLabelsColor(LiveChannelColor(c));
    marks->setPointLabelsClipping(false);
    chart->addSeries(marks);
    marks->attachAxis(timeAxis_);
    marks->attachAxis(valueAxis_);
    marks_[static_cast<std::size_t>(c)] = marks;
  }
  setChart(chart);
}

QLineSeries* LiveChart::Piece(int c, std::size_t i) {
  auto& pieces = pieces_[static_cast<std::size_t>(c)];
  while (pieces.size() <= i) {
    auto* series = new QLineSeries;
    series->setName(QStringLiteral("CH%1").arg(c + 1));
    QPen pen(LiveChannelColor(c));
    pen.setWidthF(1.5);
    series->setPen(pen);
    series->setMarkerSize(4);
    chart()->addSeries(series);
    series->attachAxis(timeAxis_);
    series->attachAxis(valueAxis_);
    pieces.push_back(series);
  }
  return pieces[i];
}

void LiveChart::SetValueRange(const std::array<Curve, kLiveChannels>& curves) {
  double low = 0;
  double high = 0;
  bool any = false;
  for (const Curve& curve : curves) {
    for (const auto& piece : curve) {
      for (const TrendPoint& p : piece) {
        const double v = p.tenths * kDegreesPerTenth;
        low = any ? std::min(low, v) : v;
        high = any ? std::max(high, v) : v;
        any = true;
      }
    }
  }
  if (!any) {
    valueAxis_->setRange(0, 50);
    return;
  }
  // About five steps of 1, 2 or 5 times a power of ten, with a little room above and below.
  const double span = std::max(1.0, (high - low) * 1.1);
  const double magnitude = std::pow(10.0, std::floor(std::log10(span / 5)));
  double step = magnitude;
  for (const double f : {1.0, 2.0, 5.0, 10.0}) {
    step = f * magnitude;
    if (span / step <= 6) break;
  }
  const double bottom = std::floor((low - span * 0.05) / step) * step;
  const double top = std::ceil((high + span * 0.05) / step) * step;
  valueAxis_->setRange(bottom, top);
  valueAxis_->setTickCount(static_cast<int>(std::lround((top - bottom) / step)) + 1);
}

void LiveChart::ShowTimeRange(qint64 firstMs, qint64 lastMs) {
  constexpr qint64 kMinute = 60000;
  constexpr qint64 kDay = 24 * 60 * kMinute;
  const int offsetMinutes = QDateTime::fromMSecsSinceEpoch(lastMs).offsetFromUtc() / 60;
  const TimeAxisLayout axis = RoundTimeAxis(firstMs, lastMs, offsetMinutes);
  timeAxis_->setRange(QDateTime::fromMSecsSinceEpoch(axis.firstMs), QDateTime::fromMSecsSinceEpoch(axis.lastMs));
  timeAxis_->setTickCount(axis.tickCount);
  if (axis.lastMs - axis.firstMs > kDay) {
    timeAxis_->setFormat(QStringLiteral("MM-dd HH:mm"));
  } else {
    timeAxis_->setFormat(axis.stepMs < kMinute ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm"));
  }
}

void LiveChart::Show(const TrendThinner& trend, const std::array<bool, kLiveChannels>& visible) {
  if (trend.BucketCount() > 0) ShowTimeRange(trend.FirstMs(), trend.LastMs());
  // Each shown channel's pieces, made once: the value range needs them before they are drawn.
  std::array<Curve, kLiveChannels> curves;
  for (int c = 0; c < kLiveChannels; ++c) {
    if (visible[static_cast<std::size_t>(c)]) curves[static_cast<std::size_t>(c)] = trend.Segments(c);
  }
  SetValueRange(curves);
  const double bottom = valueAxis_->min();
  for (int c = 0; c < kLiveChannels; ++c) {
    const auto ci = static_cast<std::size_t>(c);
    std::size_t used = 0;
    QList<QPointF> marks;
    if (visible[ci]) {
      for (const auto& piece : curves[ci]) {
        QList<QPointF> points;
        points.reserve(static_cast<qsizetype>(piece.size()));
        for (const TrendPoint& p : piece) points.append(At(p));
        QLineSeries* series = Piece(c, used++);
        // A point alone (a piece between two gaps) would draw nothing as a line: a dot shows it.
        series->setPointsVisible(points.size() == 1);
        series->replace(points);
      }
      for (const FaultMark& m : trend.FaultMarks(c)) {
        marks.append({static_cast<double>(m.utcMs), m.lastTenths ? *m.lastTenths * kDegreesPerTenth : bottom});
      }
    }
    // Pieces no longer needed (a merge joined them, or the channel is hidden) draw nothing.
    for (std::size_t i = used; i < piecesUsed_[ci]; ++i) pieces_[ci][i]->clear();
    piecesUsed_[ci] = used;
    marks_[ci]->replace(marks);
  }
}

std::vector<QList<QPointF>> LiveChart::DrawnSegments(int c) const {
  const auto ci = static_cast<std::size_t>(c);
  std::vector<QList<QPointF>> drawn;
  for (std::size_t i = 0; i < piecesUsed_[ci]; ++i) drawn.push_back(pieces_[ci][i]->points());
  return drawn;
}

QList<QPointF> LiveChart::DrawnFaultMarks(int c) const { return marks_[static_cast<std::size_t>(c)]->points(); }

}  // namespace tqm
