// How many bytes a frame has, from its function code: a request as the module frames it, and the
// reply a request gets. Every length counts the two check bytes. The check itself is not looked
// at here (codec/frame.h has it): these functions tell when a frame is all there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace tqm {

inline constexpr std::size_t kCheckLength = 2;
// 03 and 06: station, function, register, word, check.
inline constexpr std::size_t kFixedRequestLength = 8;
// station, function | 80, exception code, check.
inline constexpr std::size_t kExceptionReplyLength = 5;
// The echo of 06 (register, value) and of 10 (first register, count): station, function, two
// words, check.
inline constexpr std::size_t kWriteReplyLength = 8;
// station, 03, byte count, two bytes per register, check.
constexpr std::size_t ReadReplyLength(std::size_t registers) { return 5 + 2 * registers; }

// Bytes the request starting with `head` has in all: 8 for 03 and 06, 9 + byte count for 10.
// nullopt while `head` is too short to tell, and for any other function (no fixed layout).
std::optional<std::size_t> ExpectedRequestLength(std::span<const std::uint8_t> head);

// The two lengths the reply to a request can have.
struct ReplyLengths {
  std::size_t normal;     // 03: ReadReplyLength(count); 06 and 10: kWriteReplyLength
  std::size_t exception;  // kExceptionReplyLength
  bool operator==(const ReplyLengths&) const = default;
};

// `request` is the request as sent, with or without its check (station, function, then for 03 the
// first register and the count). nullopt for fewer than 6 bytes or a function other than 03, 06
// and 10.
std::optional<ReplyLengths> ExpectedReplyLengths(std::span<const std::uint8_t> request);

// Bytes in all of the reply to `request` that begins with `head`: the exception length when
// head[1] is the request's function with the exception bit (for any function: a module refuses a
// function it does not know that way), the normal length when head[1] is the request's function
// and ExpectedReplyLengths knows its shape. nullopt while `head` has fewer than two bytes, when
// head[1] is neither (these bytes are not the answer to this request), and for the normal answer
// to a function of unknown shape. The station byte is not compared: a request to station 00 is
// answered with a module's own address.
std::optional<std::size_t> ExpectedReplyLength(std::span<const std::uint8_t> request,
                                               std::span<const std::uint8_t> head);

// True when `received` holds the whole reply to `request`: at least ExpectedReplyLength bytes.
// Bytes past that length are not part of the reply. A reader that gathers a reply can stop
// waiting as soon as this holds, instead of waiting for the line to fall silent; whether the
// check is right is then the caller's next question (CheckCRC over the first
// ExpectedReplyLength bytes).
bool IsWholeReply(std::span<const std::uint8_t> request, std::span<const std::uint8_t> received);

}  // namespace tqm
