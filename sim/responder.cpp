/*
 * Answers a received frame in two stages: Respond settles whether there is a reply, then Shape
 * delays, splits or corrupts it. Silent and Exception are decided before Handle runs; the other
 * faults alter a finished reply, after the module has handled the request.
 */
#include "sim/responder.h"

#include <array>
#include <utility>

namespace tqm::sim {

std::optional<Fault> ParseFault(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, Fault>, 6> kNames{{
      {"none", Fault::None},
      {"silent", Fault::Silent},
      {"split", Fault::Split},
      {"bad-check", Fault::BadCheck},
      {"garbage", Fault::Garbage},
      {"exception", Fault::Exception},
  }};
  for (const auto& [text, fault] : kNames) {
    if (text == name) return fault;
  }
  // An unknown name gives nullopt, distinct from "none", which gives Fault::None; matching is
  // case-sensitive.
  return std::nullopt;
}

std::vector<ReplyPiece> Responder::Respond(std::span<const std::uint8_t> frame, std::uint64_t nowMs) {
  if (options_.fault == Fault::Silent) return {};
  if (options_.fault == Fault::Exception) {
    // Handle is bypassed here, so Hears must decide whether this frame gets an exception or
    // silence.
    if (!module_.Hears(frame)) return {};
    return Shape(ExceptionReply(frame[0], frame[1], options_.exceptionCode));
  }
  auto reply = module_.Handle(frame, nowMs);
  if (!reply) return {};
  return Shape(std::move(*reply));
}

std::vector<ReplyPiece> Responder::Shape(Bytes reply) {
  switch (options_.fault) {
    case Fault::Split: {
      // Rounds down: a 7-byte reply goes out as 3 bytes, then 4.
      const auto half = static_cast<std::ptrdiff_t>(reply.size() / 2);
      return {{options_.responseDelayMs, Bytes(reply.begin(), reply.begin() + half)},
              {options_.splitGapMs, Bytes(reply.begin() + half, reply.end())}};
    }
    case Fault::BadCheck: reply.back() ^= 0xFF; break;
    case Fault::Garbage: reply = Noise(reply.size()); break;
    case Fault::None:
    case Fault::Silent:
    case Fault::Exception: break;
  }
  return {{options_.responseDelayMs, std::move(reply)}};
}

// noiseState_ carries over between calls, so successive replies continue one sequence instead of
// restarting it.
Bytes Responder::Noise(std::size_t length) {
  Bytes noise(length);
  for (auto& byte : noise) {
    // xorshift32: cheap, and never repeats within a run of any frame length.
    noiseState_ ^= noiseState_ << 13;
    noiseState_ ^= noiseState_ >> 17;
    noiseState_ ^= noiseState_ << 5;
    byte = static_cast<std::uint8_t>(noiseState_ >> 24);
  }
  return noise;
}

}  // namespace tqm::sim
