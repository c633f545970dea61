// What the chart draws, with a bounded number of points however long the run: samples are
// gathered in buckets of equal sample count, and when there would be more than `maxBuckets` the
// neighbours merge pairwise and the bucket size doubles. Each bucket draws its lowest and highest
// value at their own times, so a short spike still shows. A bucket in which a channel has no
// value breaks that channel's curve (a gap); the CSV never sees any of this (it reads the store).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "live/live_sample.h"

namespace tqm {

struct TrendPoint {
  std::int64_t utcMs = 0;
  std::int16_t tenths = 0;
  bool operator==(const TrendPoint&) const = default;
};

// Where a run of faults begins in a channel, with the last value drawn before it (the chart puts
// the mark "错误" there); no value when the channel had none yet.
struct FaultMark {
  std::int64_t utcMs = 0;
  std::optional<std::int16_t> lastTenths;
  bool operator==(const FaultMark&) const = default;
};

class TrendThinner {
 public:
  static constexpr std::size_t kDefaultMaxBuckets = 512;

  explicit TrendThinner(std::size_t maxBuckets = kDefaultMaxBuckets);
  void Clear();
  void Add(const LiveSample& sample);

  // The curve of channel c (0-based) as pieces without gaps, in time order.
  std::vector<std::vector<TrendPoint>> Segments(int c) const;
  std::vector<FaultMark> FaultMarks(int c) const;
  // Start of each run of buckets in which the module did not answer at all.
  std::vector<std::int64_t> SilenceStarts() const;

  std::size_t BucketCount() const { return buckets_.size(); }
  std::size_t SamplesPerBucket() const { return bucketSize_; }
  std::int64_t FirstMs() const { return buckets_.empty() ? 0 : buckets_.front().firstMs; }
  std::int64_t LastMs() const { return buckets_.empty() ? 0 : buckets_.back().lastMs; }

 private:
  struct Extreme {
    bool any = false;
    bool fault = false;
    TrendPoint low;
    TrendPoint high;
  };
  struct Bucket {
    std::size_t samples = 0;
    std::int64_t firstMs = 0;
    std::int64_t lastMs = 0;
    bool anyAnswer = false;
    Extreme ch[kLiveChannels];
  };
  static void Fold(Bucket& into, const Bucket& from);
  void MergePairs();

  std::size_t maxBuckets_;
  std::size_t bucketSize_ = 1;
  std::vector<Bucket> buckets_;
};

}  // namespace tqm
