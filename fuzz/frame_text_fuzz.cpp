// Frame text to bytes and back on arbitrary input. The codec must never crash, must accept exactly
// the texts a plain reading of the frame text format accepts, and every frame it builds must carry
// a check that verifies.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "codec/frame.h"
#include "fuzz/fuzz_check.h"
#include "tests/support/reference_crc.h"

namespace {

using tqm::fuzz::Require;

using tqm::test::ReferenceCrc;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reference reading of frame text with single-space separators: trim blanks at both ends, every
// token one or two hex digits.
std::optional<tqm::Bytes> ReferenceParse(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  tqm::Bytes out;
  std::size_t pos = 0;
  while (true) {
    const std::size_t end = std::min(text.find(' ', pos), text.size());
    const std::string_view token = text.substr(pos, end - pos);
    if (token.empty() || token.size() > 2) return std::nullopt;
    int value = 0;
    for (const char c : token) {
      const int digit = HexDigit(c);
      if (digit < 0) return std::nullopt;
      value = value * 16 + digit;
    }
    out.push_back(static_cast<std::uint8_t>(value));
    if (end == text.size()) return out;
    pos = end + 1;
  }
}

void CheckFrameText(std::string_view text) {
  const auto parsed = tqm::GetByteArrForHexString(text, " ");
  const auto expected = ReferenceParse(text);
  Require(parsed.has_value() == expected.has_value(), "accepts exactly the well-formed texts");
  const auto frame = tqm::BuildFrame(text);
  Require(frame.has_value() == parsed.has_value(), "BuildFrame fails exactly when parsing fails");
  if (!parsed) return;
  Require(*parsed == *expected, "bytes equal the reference reading");

  // Writing the bytes out and reading them back changes nothing.
  const std::string hex = tqm::GetHEXString(*parsed);
  Require(hex.size() == parsed->size() * 3 - 1, "two digits per byte, single blanks");
  Require(tqm::GetByteArrForHexString(hex, " ") == parsed, "hex text reads back to the bytes");

  Require(frame->size() == parsed->size() + 2, "the check adds two bytes");
  Require(std::equal(parsed->begin(), parsed->end(), frame->begin()), "the check keeps the bytes");
  const std::uint16_t crc = ReferenceCrc(*parsed);
  Require((*frame)[parsed->size()] == (crc & 0xFF) && (*frame)[parsed->size() + 1] == (crc >> 8),
          "appended check equals the bitwise check, low byte first");
  if (frame->size() <= 0x7FFF) {
    Require(tqm::CheckCRC(*frame, static_cast<std::int16_t>(frame->size())),
            "a built frame verifies");
  }
}

// Raw bytes: hex text round trip, the check against the bitwise reference, and CheckCRC/GetCRC
// with any count, including negative ones and counts beyond the data.
void CheckBytes(std::span<const std::uint8_t> data, std::int16_t nums) {
  const std::string hex = tqm::GetHEXString(data);
  if (data.empty()) {
    Require(hex.empty(), "no bytes give the empty text");
  } else {
    const auto back = tqm::GetByteArrForHexString(hex, " ");
    Require(back && std::equal(back->begin(), back->end(), data.begin(), data.end()),
            "bytes survive the hex text round trip");
  }
  Require(tqm::Crc16(data) == ReferenceCrc(data), "table check equals bitwise check");

  std::uint8_t crcL = 0;
  std::uint8_t crcH = 0;
  tqm::GetCRC(data, nums, crcL, crcH);
  const bool verified = tqm::CheckCRC(data, nums);
  if (nums < 3) Require(!verified, "fewer than three bytes never verify");
  if (nums >= 3 && static_cast<std::size_t>(nums) <= data.size()) {
    const auto n = static_cast<std::size_t>(nums);
    const std::uint16_t crc = ReferenceCrc(data.first(n - 2));
    Require(verified == (data[n - 2] == (crc & 0xFF) && data[n - 1] == (crc >> 8)),
            "CheckCRC compares the last two covered bytes with the check");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  CheckFrameText(text);

  const std::span<const std::uint8_t> bytes(data + 1, size - 1);
  // Half of the inputs check the whole array, as callers do; the rest any count around it.
  const auto nums = (data[0] & 0x80) != 0 ? static_cast<std::int16_t>(bytes.size())
                                          : static_cast<std::int16_t>(data[0] - 16);
  CheckBytes(bytes, nums);

  // Other separators and the rate list reader only have to survive anything.
  static constexpr std::string_view kSeparators[] = {",", "  ", " 0", ""};
  (void)tqm::GetByteArrForHexString(text, kSeparators[data[0] & 3]);
  const auto rates = tqm::initArr_Long(text);
  Require(rates.size() == static_cast<std::size_t>(std::count(text.begin(), text.end(), ',')) + 1,
          "one rate per comma-separated item");
  return 0;
}
