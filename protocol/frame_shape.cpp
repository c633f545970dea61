/*
 * Works out from the function byte, and a count where one matters, how long a frame will be, so
 * that a reader knows when to stop gathering bytes. IsWholeReply rests on ExpectedReplyLength,
 * which settles refusals itself and takes the normal length from ExpectedReplyLengths. Nothing is
 * kept between calls, so the same growing bytes can be asked about again and again.
 */
#include "protocol/frame_shape.h"

#include "protocol/function_codes.h"

namespace tqm {
namespace {

constexpr std::size_t kMultipleWriteOverhead = 9;  // station .. byte count, plus the check
constexpr std::size_t kByteCountAt = 6;
constexpr std::size_t kRequestHead = 6;  // station, function, two words

std::uint16_t Word(std::span<const std::uint8_t> b, std::size_t i) {
  // High byte first: 01 02 reads as 0x0102. There is no bounds check here; the caller must have
  // made sure of b[i + 1], as the kRequestHead test does for index 4.
  return static_cast<std::uint16_t>(b[i] << 8 | b[i + 1]);
}

}  // namespace

std::optional<std::size_t> ExpectedRequestLength(std::span<const std::uint8_t> head) {
  if (head.size() < 2) return std::nullopt;
  switch (head[1]) {
    case fn::kReadRegisters:
    case fn::kWriteRegister: return kFixedRequestLength;
    case fn::kWriteRegisters:
      // The byte count sits at index 6, so seven bytes must be in. Two registers carry 4 bytes of
      // values, 9 + 4 = 13 in all.
      if (head.size() <= kByteCountAt) return std::nullopt;
      return kMultipleWriteOverhead + head[kByteCountAt];
    default: return std::nullopt;
  }
}

std::optional<ReplyLengths> ExpectedReplyLengths(std::span<const std::uint8_t> request) {
  if (request.size() < kRequestHead) return std::nullopt;
  switch (request[1]) {
    case fn::kReadRegisters: return ReplyLengths{ReadReplyLength(Word(request, 4)), kExceptionReplyLength};
    case fn::kWriteRegister:
    case fn::kWriteRegisters: return ReplyLengths{kWriteReplyLength, kExceptionReplyLength};
    default: return std::nullopt;
  }
}

std::optional<std::size_t> ExpectedReplyLength(std::span<const std::uint8_t> request,
                                               std::span<const std::uint8_t> head) {
  if (head.size() < 2 || request.size() < 2) return std::nullopt;
  // A refusal has one shape whatever was asked, a function the module does not know included.
  if (head[1] == fn::ExceptionFunction(request[1])) return kExceptionReplyLength;
  const std::optional<ReplyLengths> lengths = ExpectedReplyLengths(request);
  if (!lengths || head[1] != request[1]) return std::nullopt;
  return lengths->normal;
}

bool IsWholeReply(std::span<const std::uint8_t> request, std::span<const std::uint8_t> received) {
  const std::optional<std::size_t> length = ExpectedReplyLength(request, received);
  // An unknown length counts as not whole, and the test for it must come first, before the length
  // is read.
  return length && received.size() >= *length;
}

}  // namespace tqm
