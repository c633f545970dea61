// When the pieces of an answer go on the line. Kept apart from the line's I/O and clock so the
// rules are checked on numbers alone: the line server sleeps until each byte's time and writes it.
#pragma once

#include <cstdint>
#include <vector>

#include "sim/module.h"
#include "sim/responder.h"

namespace tqm::sim {

enum class Pacing {
  // Each piece leaves in one write after its delay (fast test runs on a busy machine).
  None,
  // Answers take 10 bit times per byte at the rate the request was heard at; the request counts
  // from the moment its last byte was read.
  Answers,
  // Like a wire: the request first takes its own frame time on the line (a pty hands it over at
  // once), then the answer delay; every byte takes the framing's bits (10 for 8N1, 11 with
  // parity or two stop bits).
  Wire,
};

// One character on the line in ns: start bit, eight data bits, the parity bit if any and the
// stop bits (1, 1.5 or 2).
std::uint64_t CharacterNs(std::int32_t rate, const LineSettings& framing);

// A piece of the answer on the line: its first byte's start bit at `startNs` (counted from the
// moment the request's last byte was read), each byte complete `byteNs` after the one before;
// byteNs 0: the whole piece in one write at startNs.
struct PacedPiece {
  std::uint64_t startNs;
  std::uint64_t byteNs;
};

// The times of `pieces`, the answer to a request of `requestLength` bytes heard at `rate`.
std::vector<PacedPiece> PaceAnswer(Pacing pacing, std::size_t requestLength, const std::vector<ReplyPiece>& pieces,
                                   std::int32_t rate, const LineSettings& framing);

}  // namespace tqm::sim
