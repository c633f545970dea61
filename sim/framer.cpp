/*
 * Gathers bytes in one buffer and cuts frames off its front by length; the rest waits there until
 * the silence is long enough. Feed and Idle need times from one clock that never runs backwards,
 * as the gap is an unsigned difference.
 */
#include "sim/framer.h"

#include <algorithm>

#include "protocol/frame_shape.h"

namespace tqm::sim {
namespace {
constexpr std::uint64_t kMinGapUs = 2000;
}  // namespace

std::uint64_t FrameGapUs(std::int32_t rate) {
  if (rate <= 0) return kMinGapUs;
  // 35 bits in microseconds: 3645 at 9600 bit/s, but 1822 at 19200, which the minimum lifts to
  // 2000.
  const std::uint64_t threeAndHalfChars = 35'000'000ull / static_cast<std::uint64_t>(rate);
  return std::max(threeAndHalfChars, kMinGapUs);
}

std::vector<Bytes> RequestFramer::Feed(std::span<const std::uint8_t> bytes, std::uint64_t nowUs) {
  std::vector<Bytes> frames;
  if (bytes.empty()) return frames;
  // Must come before the new bytes are appended, or they would join a frame the silence has
  // already ended.
  if (auto stale = Idle(nowUs)) frames.push_back(std::move(*stale));
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
  lastByteUs_ = nowUs;
  TakeCompleteFrames(frames);
  return frames;
}

std::optional<Bytes> RequestFramer::Idle(std::uint64_t nowUs) {
  if (buffer_.empty() || nowUs - lastByteUs_ < gapUs_) return std::nullopt;
  Bytes frame;
  frame.swap(buffer_);
  return frame;
}

std::optional<std::uint64_t> RequestFramer::GapDeadlineUs() const {
  if (buffer_.empty()) return std::nullopt;
  return lastByteUs_ + gapUs_;
}

void RequestFramer::TakeCompleteFrames(std::vector<Bytes>& out) {
  while (true) {
    const auto length = ExpectedRequestLength(buffer_);
    if (!length || buffer_.size() < *length) return;
    out.emplace_back(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(*length));
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(*length));
  }
}

}  // namespace tqm::sim
