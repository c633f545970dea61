// When the virtual module's answers go on the line: the rules on numbers, then the line server
// on a real pty with a virtual clock, so the test sees each byte's time without waiting for it.
#include <gtest/gtest.h>

#include <mutex>

#include "sim/line_pace.h"
#include "tests/sim/sim_pty.h"

namespace tqm::sim {
namespace {

constexpr std::uint64_t kMs = 1'000'000;

LineSettings Framing(std::uint16_t parity, std::uint16_t stopBits) {
  LineSettings framing;
  framing.parity = parity;
  framing.stopBits = stopBits;
  return framing;
}

TEST(LinePace, CharacterTakesTheFramingsBits) {
  struct Case {
    std::int32_t rate;
    LineSettings framing;
    std::uint64_t ns;
  };
  const std::vector<Case> cases{
      {9600, Framing(0, 0), 1'041'666},   // 8N1: 10 bits
      {9600, Framing(2, 0), 1'145'833},   // even parity: 11
      {9600, Framing(0, 2), 1'145'833},   // two stop bits: 11
      {9600, Framing(1, 2), 1'250'000},   // odd parity and two stop bits: 12
      {9600, Framing(0, 1), 1'093'750},   // 1.5 stop bits: 10.5
      {115200, Framing(0, 0), 86'805},
      {0, Framing(0, 0), 1'041'666},      // a rate with no number: as 9600
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CharacterNs(c.rate, c.framing), c.ns) << c.rate << " " << c.framing.parity << c.framing.stopBits;
  }
}

TEST(LinePace, WireCountsTheRequestsFrameTimeBeforeTheDelay) {
  // A split answer: 8 + 9 bytes, the second half 200 ms after the first ended.
  const std::vector<ReplyPiece> pieces{{10, Bytes(8)}, {200, Bytes(9)}};
  const std::uint64_t byte = CharacterNs(9600, Framing(2, 0));
  const auto wire = PaceAnswer(Pacing::Wire, 8, pieces, 9600, Framing(2, 0));
  ASSERT_EQ(wire.size(), 2u);
  EXPECT_EQ(wire[0].startNs, 8 * byte + 10 * kMs);
  EXPECT_EQ(wire[0].byteNs, byte);
  EXPECT_EQ(wire[1].startNs, wire[0].startNs + 8 * byte + 200 * kMs);

  // Answers only: the request counts as there at once, and every byte is 10 bits whatever the
  // framing (as before the wire mode).
  const auto answers = PaceAnswer(Pacing::Answers, 8, pieces, 9600, Framing(2, 0));
  EXPECT_EQ(answers[0].startNs, 10 * kMs);
  EXPECT_EQ(answers[0].byteNs, CharacterNs(9600, LineSettings{}));

  // No pacing: each piece in one write after its delay.
  const auto none = PaceAnswer(Pacing::None, 8, pieces, 9600, Framing(2, 0));
  EXPECT_EQ(none[0].startNs, 10 * kMs);
  EXPECT_EQ(none[1].startNs, 210 * kMs);
  EXPECT_EQ(none[1].byteNs, 0u);
}

// The line's clock, moved only by the server's sleeps; each sleep's deadline is kept.
class VirtualLineClock {
 public:
  static constexpr std::uint64_t kStartNs = 5'000 * kMs;
  void Bind(LineConfig& config) {
    config.nowNs = [this] {
      std::lock_guard lock(mutex_);
      return nowNs_;
    };
    config.sleepUntilNs = [this](std::uint64_t deadline) {
      std::lock_guard lock(mutex_);
      sleeps_.push_back(deadline);
      nowNs_ = std::max(nowNs_, deadline);
    };
  }
  std::vector<std::uint64_t> Sleeps() {
    std::lock_guard lock(mutex_);
    return sleeps_;
  }

 private:
  std::mutex mutex_;
  std::uint64_t nowNs_ = kStartNs;
  std::vector<std::uint64_t> sleeps_;
};

TEST(LinePaceOnPty, WirePacedAnswerWaitsForTheRequestThenPacesEachByte) {
  ModuleState state;
  state.stored.parity = state.active.parity = 2;  // 11 bits a byte
  ResponderOptions options;
  options.responseDelayMs = 10;
  VirtualLineClock clock;
  test::SimOnPty sim(state, options, [&clock](LineConfig& config) {
    config.pacing = Pacing::Wire;
    clock.Bind(config);
  });
  ASSERT_TRUE(sim.Ok());
  const Bytes reply = sim.Ask("01 03 00 28 00 06");  // 8 bytes out, 17 back
  ASSERT_EQ(reply.size(), 17u);

  const std::uint64_t byte = CharacterNs(9600, state.active);
  const std::uint64_t start = VirtualLineClock::kStartNs + 8 * byte + 10 * kMs;
  std::vector<std::uint64_t> expected{start};
  for (std::uint64_t i = 1; i <= reply.size(); ++i) expected.push_back(start + i * byte);
  EXPECT_EQ(clock.Sleeps(), expected);
}

}  // namespace
}  // namespace tqm::sim
