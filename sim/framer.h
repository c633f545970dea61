// Cuts the byte stream from the master into request frames. A frame ends when it reaches the
// length its function code implies (ExpectedRequestLength in protocol/frame_shape.h), or at a gap
// of silence (3.5 character times, at least 2 ms) for anything else: a master that pauses
// mid-frame loses that frame, as on a real RTU line, and bytes after a gap start a new frame.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "codec/frame.h"

namespace tqm::sim {

// 3.5 characters of 10 bits at `rate`, but never less than 2 ms: shorter gaps are lost in the
// scheduling noise of a PC and of a pty.
std::uint64_t FrameGapUs(std::int32_t rate);

class RequestFramer {
 public:
  explicit RequestFramer(std::uint64_t gapUs) : gapUs_(gapUs) {}
  void SetGap(std::uint64_t gapUs) { gapUs_ = gapUs; }

  // Bytes read at `nowUs`; gives the frames they complete, in order.
  std::vector<Bytes> Feed(std::span<const std::uint8_t> bytes, std::uint64_t nowUs);
  // Time passing without bytes: gives the pending bytes as a frame once the gap has passed.
  std::optional<Bytes> Idle(std::uint64_t nowUs);
  // When Idle() would next give a frame; nullopt with nothing pending.
  std::optional<std::uint64_t> GapDeadlineUs() const;
  bool Pending() const { return !buffer_.empty(); }

 private:
  void TakeCompleteFrames(std::vector<Bytes>& out);

  std::uint64_t gapUs_;
  Bytes buffer_;
  std::uint64_t lastByteUs_ = 0;
};

}  // namespace tqm::sim
