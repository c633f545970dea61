// Every sample since "开始", kept whole for the CSV, with running statistics per channel over
// the whole run (the span the chart shows). 86,400 samples (24 h at 1 s) take under 3 MiB.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "live/live_sample.h"

namespace tqm {

struct ChannelStats {
  std::int16_t min = 0;
  std::int16_t max = 0;
  std::int64_t sum = 0;  // tenths
  std::int64_t count = 0;

  // Average in tenths; nullopt when there was no value.
  std::optional<double> Average() const;
};

class SampleStore {
 public:
  void Clear();
  void Add(const LiveSample& sample);

  const std::vector<LiveSample>& Samples() const { return samples_; }
  std::size_t Size() const { return samples_.size(); }
  const LiveSample* Last() const { return samples_.empty() ? nullptr : &samples_.back(); }
  // Statistics of channel c (0-based); count 0 when it never had a value.
  const ChannelStats& Stats(int c) const { return stats_[static_cast<std::size_t>(c)]; }
  // Samples that got no valid answer.
  std::int64_t NoAnswerCount() const { return noAnswer_; }

 private:
  std::vector<LiveSample> samples_;
  std::array<ChannelStats, kLiveChannels> stats_{};
  std::int64_t noAnswer_ = 0;
};

}  // namespace tqm
