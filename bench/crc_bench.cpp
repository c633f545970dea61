// Throughput of the frame check: ours against a plain 256-entry table and against the bit-by-bit
// algorithm, on a request-sized frame and on a 4 KiB buffer. Ours must not lose to the table.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "codec/frame.h"
#include "tests/support/reference_crc.h"

namespace {

using CheckFn = bool (*)(std::span<const std::uint8_t>);

using tqm::test::ReferenceCrc;

constexpr std::array<std::uint16_t, 256> MakeTable() {
  std::array<std::uint16_t, 256> table{};
  for (unsigned i = 0; i < 256; ++i) {
    std::uint32_t r = i;
    for (int bit = 0; bit < 8; ++bit) r = (r & 1U) != 0 ? (r >> 1) ^ 0xA001U : r >> 1;
    table[i] = static_cast<std::uint16_t>(r);
  }
  return table;
}

constexpr auto kTable = MakeTable();

std::uint16_t TableCrc(std::span<const std::uint8_t> data) {
  std::uint16_t r = 0xFFFF;
  for (const std::uint8_t b : data) r = static_cast<std::uint16_t>((r >> 8) ^ kTable[(r ^ b) & 0xFFU]);
  return r;
}

// A frame check built on a reference: the last two bytes against the check of the rest.
template <std::uint16_t (*Crc)(std::span<const std::uint8_t>)>
bool ReferenceCheck(std::span<const std::uint8_t> frame) {
  if (frame.size() < 3) return false;
  const std::uint16_t r = Crc(frame.first(frame.size() - 2));
  return frame[frame.size() - 2] == (r & 0xFFU) && frame[frame.size() - 1] == (r >> 8);
}

bool OurCheck(std::span<const std::uint8_t> frame) {
  return tqm::CheckCRC(frame, static_cast<std::int16_t>(frame.size()));
}

// A valid frame of `size` bytes: varied payload, check at the end.
std::vector<std::uint8_t> MakeFrame(std::size_t size) {
  std::vector<std::uint8_t> payload(size - 2);
  std::uint32_t seed = 1;
  for (auto& b : payload) {
    seed = seed * 1664525U + 1013904223U;
    b = static_cast<std::uint8_t>(seed >> 24);
  }
  return tqm::AppendCheck(payload);
}

void RunCheck(benchmark::State& state, CheckFn check) {
  const auto frame = MakeFrame(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    const std::uint8_t* data = frame.data();
    benchmark::DoNotOptimize(data);  // keeps the compiler from folding the check of a fixed input
    const bool ok = check(std::span<const std::uint8_t>(data, frame.size()));
    benchmark::DoNotOptimize(ok);
    if (!ok) state.SkipWithError("frame did not verify");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void BM_CheckOurs(benchmark::State& state) { RunCheck(state, OurCheck); }
void BM_CheckTable256(benchmark::State& state) { RunCheck(state, ReferenceCheck<TableCrc>); }
void BM_CheckBitwise(benchmark::State& state) { RunCheck(state, ReferenceCheck<ReferenceCrc>); }

BENCHMARK(BM_CheckOurs)->Arg(8)->Arg(4096);
BENCHMARK(BM_CheckTable256)->Arg(8)->Arg(4096);
BENCHMARK(BM_CheckBitwise)->Arg(8)->Arg(4096);

}  // namespace
