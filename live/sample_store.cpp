/*
 * Keeps the samples and folds each valid channel value into running totals as it is added, so
 * reading a statistic needs no pass over the samples.
 */
#include "live/sample_store.h"

#include <algorithm>

namespace tqm {

std::optional<double> ChannelStats::Average() const {
  if (count == 0) return std::nullopt;
  return static_cast<double>(sum) / static_cast<double>(count);
}

void SampleStore::Clear() {
  samples_.clear();
  stats_ = {};
  noAnswer_ = 0;
}

void SampleStore::Add(const LiveSample& sample) {
  samples_.push_back(sample);
  if (!sample.answered) ++noAnswer_;
  for (int c = 0; c < kLiveChannels; ++c) {
    if (!sample.HasValue(c)) continue;
    const std::int16_t v = sample.channels[static_cast<std::size_t>(c)];
    ChannelStats& s = stats_[static_cast<std::size_t>(c)];
    // The first value sets both bounds; otherwise the initial 0 would remain the minimum of a
    // channel reading 215.
    s.min = s.count == 0 ? v : std::min(s.min, v);
    s.max = s.count == 0 ? v : std::max(s.max, v);
    s.sum += v;
    ++s.count;
  }
}

}  // namespace tqm
