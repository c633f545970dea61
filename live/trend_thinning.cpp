/*
 * Holds a run of any length in a bounded number of buckets, each keeping the lowest and highest
 * point per channel, so peaks survive the thinning. Add fills the newest bucket to bucketSize_
 * samples before opening another; when there are too many, neighbours merge and the size doubles.
 * The queries walk the buckets in order, so samples must be added in time order.
 */
#include "live/trend_thinning.h"

namespace tqm {

TrendThinner::TrendThinner(std::size_t maxBuckets) : maxBuckets_(maxBuckets < 2 ? 2 : maxBuckets) {
  buckets_.reserve(maxBuckets_ + 1);
}

void TrendThinner::Clear() {
  buckets_.clear();
  bucketSize_ = 1;
}

void TrendThinner::Fold(Bucket& into, const Bucket& from) {
  if (into.samples == 0) into.firstMs = from.firstMs;
  into.samples += from.samples;
  into.lastMs = from.lastMs;
  into.anyAnswer = into.anyAnswer || from.anyAnswer;
  for (int c = 0; c < kLiveChannels; ++c) {
    Extreme& a = into.ch[c];
    const Extreme& b = from.ch[c];
    a.fault = a.fault || b.fault;
    if (!b.any) continue;
    if (!a.any) {
      a.any = true;
      a.low = b.low;
      a.high = b.high;
      continue;
    }
    // Ties keep the earlier point, so a flat stretch draws from its start.
    if (b.low.tenths < a.low.tenths) a.low = b.low;
    if (b.high.tenths > a.high.tenths) a.high = b.high;
  }
}

void TrendThinner::Add(const LiveSample& sample) {
  Bucket one;
  one.samples = 1;
  one.firstMs = one.lastMs = sample.time.utcMs;
  one.anyAnswer = sample.answered;
  for (int c = 0; c < kLiveChannels; ++c) {
    Extreme& e = one.ch[c];
    e.fault = sample.IsFault(c);
    if (!sample.HasValue(c)) continue;
    e.any = true;
    e.low = e.high = {sample.time.utcMs, sample.channels[static_cast<std::size_t>(c)]};
  }
  if (!buckets_.empty() && buckets_.back().samples < bucketSize_) {
    Fold(buckets_.back(), one);
    return;
  }
  buckets_.push_back(one);
  if (buckets_.size() > maxBuckets_) MergePairs();
}

// Works in place, since out never passes i. With a limit of 4, the fifth bucket triggers a merge
// into 3; the odd last one moves over alone and, being under the doubled size, takes the next
// samples.
void TrendThinner::MergePairs() {
  std::size_t out = 0;
  for (std::size_t i = 0; i < buckets_.size(); i += 2, ++out) {
    Bucket merged = buckets_[i];
    if (i + 1 < buckets_.size()) Fold(merged, buckets_[i + 1]);
    buckets_[out] = merged;
  }
  buckets_.resize(out);
  bucketSize_ *= 2;
}

std::vector<std::vector<TrendPoint>> TrendThinner::Segments(int c) const {
  std::vector<std::vector<TrendPoint>> segments;
  bool open = false;
  for (const Bucket& b : buckets_) {
    const Extreme& e = b.ch[c];
    // Only a bucket without any value breaks the line; a shorter gap inside a bucket is bridged.
    if (!e.any) {
      open = false;
      continue;
    }
    if (!open) segments.emplace_back();
    open = true;
    std::vector<TrendPoint>& points = segments.back();
    const bool lowFirst = e.low.utcMs <= e.high.utcMs;
    points.push_back(lowFirst ? e.low : e.high);
    // A single value or a flat bucket has the same low and high point and is drawn once.
    if (!(e.low == e.high)) points.push_back(lowFirst ? e.high : e.low);
  }
  return segments;
}

std::vector<FaultMark> TrendThinner::FaultMarks(int c) const {
  std::vector<FaultMark> marks;
  std::optional<std::int16_t> last;
  bool inFault = false;
  for (const Bucket& b : buckets_) {
    const Extreme& e = b.ch[c];
    if (e.fault && !inFault) marks.push_back({b.firstMs, last});
    // A bucket with both faults and values ends the stretch, so a fault in the next bucket gets
    // its own mark.
    inFault = e.fault && !e.any;
    // The later of the two extremes stands for the bucket's last value, as the exact one is not
    // kept.
    if (e.any) last = (e.low.utcMs <= e.high.utcMs ? e.high : e.low).tenths;
  }
  return marks;
}

std::vector<std::int64_t> TrendThinner::SilenceStarts() const {
  std::vector<std::int64_t> starts;
  bool silent = false;
  for (const Bucket& b : buckets_) {
    if (!b.anyAnswer && !silent) starts.push_back(b.firstMs);
    silent = !b.anyAnswer;
  }
  return starts;
}

}  // namespace tqm
