// Modbus TCP's framing (MBAP) against the frames of the serial line. A request leaves as
// transaction id, protocol 0, length, unit id (the frame's station address), then the function
// and its data without the check; an answer comes back as the frame the module would have sent
// on its line, check appended. Used by the tool towards a gateway and by the virtual module
// acting as one.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "codec/frame.h"

namespace tqm::mbap {

inline constexpr std::size_t kHeaderBytes = 7;  // transaction, protocol, length, unit
// Unit id plus the longest function and data a serial frame can carry (256 - address - check).
inline constexpr std::uint16_t kMaxLength = 254;

// The serial frame (address, function, data, check) as an MBAP frame; nullopt for a frame too
// short to hold an address, a function and a check.
std::optional<Bytes> FromLineFrame(std::span<const std::uint8_t> lineFrame, std::uint16_t transactionId);

// An MBAP frame's transaction id.
std::uint16_t TransactionOf(std::span<const std::uint8_t> adu);

// The MBAP frame (header and PDU, as Reader hands it out) as the serial frame: unit id,
// function, data, check.
Bytes ToLineFrame(std::span<const std::uint8_t> adu);

// Cuts MBAP frames out of a TCP byte stream, however it was split into segments.
class Reader {
 public:
  void Feed(std::span<const std::uint8_t> bytes);
  // The next whole frame, if one has arrived.
  std::optional<Bytes> Next();
  // True when the bytes cannot start a frame (protocol id not 0, a length outside 2..254):
  // everything held is garbage, which TakeHeld hands out.
  bool HoldsGarbage() const;
  // The bytes that form no whole frame yet, and an empty reader.
  Bytes TakeHeld();
  bool Empty() const { return held_.empty(); }

 private:
  Bytes held_;
};

}  // namespace tqm::mbap
