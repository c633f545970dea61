// The line protocol's check computed bit by bit from its definition, independent of the table the
// codec uses: the reference for the codec's tests, its benchmark and its fuzz target. Register
// preset to all ones; per byte: XOR it in, then eight times shift right, XOR-ing the reflected
// polynomial 0xA001 whenever the bit shifted out was set.
#pragma once

#include <cstdint>
#include <span>

namespace tqm::test {

inline std::uint16_t ReferenceCrc(std::span<const std::uint8_t> data) {
  std::uint32_t r = 0xFFFF;
  for (const std::uint8_t b : data) {
    r ^= b;
    for (int bit = 0; bit < 8; ++bit) r = (r & 1U) != 0 ? (r >> 1) ^ 0xA001U : r >> 1;
  }
  return static_cast<std::uint16_t>(r);
}

}  // namespace tqm::test
