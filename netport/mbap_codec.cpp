/*
 * Turns serial frames into MBAP frames and back by trading the check for a header, and cuts whole
 * frames from a byte stream. Feed collects bytes in held_, and Next removes one frame per call for
 * ToLineFrame. Once HoldsGarbage is true, Next yields nothing until TakeHeld empties the buffer.
 */
#include "netport/mbap_codec.h"

namespace tqm::mbap {
namespace {

constexpr std::size_t kLineCheckBytes = 2;
constexpr std::size_t kLengthOffset = 4;

std::uint16_t Word(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>((bytes[at] << 8) | bytes[at + 1]);
}

void PutWord(Bytes& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

}  // namespace

std::optional<Bytes> FromLineFrame(std::span<const std::uint8_t> lineFrame, std::uint16_t transactionId) {
  if (lineFrame.size() < 2 + kLineCheckBytes) return std::nullopt;
  const std::span<const std::uint8_t> unitAndPdu = lineFrame.first(lineFrame.size() - kLineCheckBytes);
  Bytes adu;
  adu.reserve(kHeaderBytes - 1 + unitAndPdu.size());
  PutWord(adu, transactionId);
  PutWord(adu, 0);
  // The length counts unit id, function and data: an 8-byte serial frame loses its check and gives
  // 6.
  PutWord(adu, static_cast<std::uint16_t>(unitAndPdu.size()));
  adu.insert(adu.end(), unitAndPdu.begin(), unitAndPdu.end());
  return adu;
}

std::uint16_t TransactionOf(std::span<const std::uint8_t> adu) {
  return adu.size() >= 2 ? Word(adu, 0) : 0;
}

Bytes ToLineFrame(std::span<const std::uint8_t> adu) {
  const std::size_t unitAt = kHeaderBytes - 1;
  if (adu.size() <= unitAt) return {};
  return AppendCheck(Bytes(adu.begin() + static_cast<std::ptrdiff_t>(unitAt), adu.end()));
}

void Reader::Feed(std::span<const std::uint8_t> bytes) { held_.insert(held_.end(), bytes.begin(), bytes.end()); }

bool Reader::HoldsGarbage() const {
  // Each field is judged as soon as it is complete, so a wrong protocol id shows after four bytes.
  if (held_.size() >= 4 && Word(held_, 2) != 0) return true;
  if (held_.size() >= 6) {
    const std::uint16_t length = Word(held_, kLengthOffset);
    if (length < 2 || length > kMaxLength) return true;
  }
  return false;
}

std::optional<Bytes> Reader::Next() {
  if (held_.size() < kHeaderBytes || HoldsGarbage()) return std::nullopt;
  // The length includes the unit id, which is also the header's last byte, hence the minus one:
  // length 6 makes 12 bytes.
  const std::size_t total = kHeaderBytes - 1 + Word(held_, kLengthOffset);
  if (held_.size() < total) return std::nullopt;
  Bytes adu(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(total));
  held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(total));
  return adu;
}

Bytes Reader::TakeHeld() {
  Bytes taken;
  taken.swap(held_);
  return taken;
}

}  // namespace tqm::mbap
