#include "sim/line_pace.h"

namespace tqm::sim {
namespace {

constexpr std::uint64_t kNsPerS = 1'000'000'000;
constexpr std::uint64_t kNsPerMs = 1'000'000;
constexpr std::uint64_t kPlainHalfBits = 20;  // start, eight data bits, one stop bit
constexpr std::int32_t kUnknownRate = 9600;   // a line whose rate has no number


}  // namespace

std::uint64_t CharacterNs(std::int32_t rate, const LineSettings& framing) {
  const std::uint64_t parityHalfBits = framing.parity != 0 ? 2 : 0;
  const std::uint64_t extraStopHalfBits = framing.stopBits;  // "1.5": one half more, "2.0": two
  const std::uint64_t halfBits = kPlainHalfBits + parityHalfBits + extraStopHalfBits;
  const auto bitsPerS = static_cast<std::uint64_t>(rate > 0 ? rate : kUnknownRate);
  return halfBits * kNsPerS / (2 * bitsPerS);
}

std::vector<PacedPiece> PaceAnswer(Pacing pacing, std::size_t requestLength, const std::vector<ReplyPiece>& pieces,
                                   std::int32_t rate, const LineSettings& framing) {
  std::uint64_t byteNs = 0;
  std::uint64_t lineFreeNs = 0;  // when the line is next free for the module to drive
  if (pacing == Pacing::Answers) byteNs = CharacterNs(rate, LineSettings{});
  if (pacing == Pacing::Wire) {
    byteNs = CharacterNs(rate, framing);
    lineFreeNs = requestLength * byteNs;
  }
  std::vector<PacedPiece> paced;
  for (const ReplyPiece& piece : pieces) {
    const std::uint64_t startNs = lineFreeNs + piece.delayMs * kNsPerMs;
    paced.push_back({startNs, byteNs});
    lineFreeNs = startNs + piece.bytes.size() * byteNs;
  }
  return paced;
}

}  // namespace tqm::sim
