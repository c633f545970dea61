/*
 * Converts frame text to bytes and back and computes the CRC-16 that closes a frame. BuildFrame
 * parses the text with GetByteArrForHexString and hands the bytes to AppendCheck; GetCRC, CheckCRC
 * and AppendCheck all take their value from Crc16. Crc16 folds eight bytes at a time through
 * tables built at compile time, then the remaining one to seven. The check is stored low byte
 * first throughout.
 */
#include "codec/frame.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "codec/numbers.h"

namespace tqm {
namespace {

constexpr std::uint16_t kPolynomial = 0xA001;

using CrcTable = std::array<std::uint16_t, 256>;

// The check of one byte value run through the eight shift steps.
constexpr CrcTable MakeByteTable() {
  CrcTable table{};
  for (unsigned i = 0; i < 256; ++i) {
    std::uint16_t r = static_cast<std::uint16_t>(i);
    for (int bit = 0; bit < 8; ++bit) {
      // The register shifts right because the polynomial is in reflected form, so the bit leaving
      // at the low end decides the XOR. Byte value 1 goes 0xA001, 0xF001, 0xD801 and so on, ending
      // at 0xC0C1 after eight steps.
      r = (r & 1U) ? static_cast<std::uint16_t>((r >> 1) ^ kPolynomial)
                   : static_cast<std::uint16_t>(r >> 1);
    }
    table[i] = r;
  }
  return table;
}

// Table k holds the effect of a byte followed by k zero bytes, so eight bytes can be folded in
// with eight independent look-ups instead of a chain of eight dependent ones.
constexpr std::array<CrcTable, 8> MakeSlicedTables() {
  std::array<CrcTable, 8> tables{};
  tables[0] = MakeByteTable();
  for (std::size_t k = 1; k < tables.size(); ++k) {
    for (unsigned i = 0; i < 256; ++i) {
      const std::uint16_t prev = tables[k - 1][i];
      // This is FoldByte with a zero data byte: it pushes the effect held in table k - 1 one byte
      // further. Table 0 must therefore be complete first, and the tables must be filled in
      // ascending order.
      tables[k][i] = static_cast<std::uint16_t>((prev >> 8) ^ tables[0][prev & 0xFFU]);
    }
  }
  return tables;
}

constexpr auto kCrcTables = MakeSlicedTables();

std::uint16_t FoldByte(std::uint16_t r, std::uint8_t b) {
  return static_cast<std::uint16_t>((r >> 8) ^ kCrcTables[0][(r ^ b) & 0xFFU]);
}

// The main loop's step, written out so that all eight look-ups can be issued at once.
std::uint16_t FoldEightBytes(std::uint16_t r, const std::uint8_t* b) {
  const unsigned low = (r ^ b[0]) & 0xFFU;
  const unsigned high = ((r >> 8) ^ b[1]) & 0xFFU;
  // The first byte has seven more behind it and so uses table 7; the last has none and uses table
  // 0. The old check is 16 bits wide, so it mixes only with b[0] and b[1].
  return static_cast<std::uint16_t>(kCrcTables[7][low] ^ kCrcTables[6][high] ^
                                    kCrcTables[5][b[2]] ^ kCrcTables[4][b[3]] ^
                                    kCrcTables[3][b[4]] ^ kCrcTables[2][b[5]] ^
                                    kCrcTables[1][b[6]] ^ kCrcTables[0][b[7]]);
}

// Folds the last `count` bytes (1 to 7) into `r`: the check's two bytes meet the first two data
// bytes, and every byte's table says how far it still has to travel to the end.
std::uint16_t FoldBytes(std::uint16_t r, const std::uint8_t* b, std::size_t count) {
  // A single byte needs its own path: below, last - 1 would wrap around and b[1] would be read
  // past the data.
  if (count == 1) return FoldByte(r, b[0]);
  const std::size_t last = count - 1;
  std::uint16_t out = static_cast<std::uint16_t>(kCrcTables[last][(r ^ b[0]) & 0xFFU] ^
                                                 kCrcTables[last - 1][((r >> 8) ^ b[1]) & 0xFFU]);
  for (std::size_t i = 2; i < count; ++i) out = static_cast<std::uint16_t>(out ^ kCrcTables[last - i][b[i]]);
  return out;
}

std::string_view TrimSpaces(std::string_view s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(' ');
  return s.substr(first, last - first + 1);
}

std::optional<std::uint8_t> ParseHexByte(std::string_view token) {
  // Two digits at most keep the value within 0xFF, so the cast at the end loses nothing; "001" is
  // refused although its value would fit.
  if (token.empty() || token.size() > 2) return std::nullopt;
  unsigned value = 0;
  const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value, 16);
  // Parsing has to reach the end of the token: "0x" stops after the 0 and is refused.
  if (ec != std::errc{} || end != token.data() + token.size()) return std::nullopt;
  return static_cast<std::uint8_t>(value);
}

}  // namespace

std::uint16_t Crc16(std::span<const std::uint8_t> data) {
  // With no data this preset is returned unchanged, so the check of an empty span is 0xFFFF.
  std::uint16_t r = 0xFFFF;
  const std::uint8_t* p = data.data();
  std::size_t left = data.size();
  for (; left >= 8; left -= 8, p += 8) r = FoldEightBytes(r, p);
  if (left > 0) r = FoldBytes(r, p, left);
  return r;
}

void GetCRC(std::span<const std::uint8_t> Data, std::int16_t Nums, std::uint8_t& crcL,
            std::uint8_t& crcH) {
  // The negative count is raised to 0 before the cast; cast directly, -1 would become a huge size
  // and std::min would then cover all the data.
  const std::size_t covered =
      std::min(Data.size(), static_cast<std::size_t>(std::max<std::int16_t>(Nums, 0)));
  const std::uint16_t r = Crc16(Data.first(covered));
  crcL = static_cast<std::uint8_t>(r & 0xFFU);
  crcH = static_cast<std::uint8_t>(r >> 8);
}

bool CheckCRC(std::span<const std::uint8_t> Data, std::int16_t Nums) {
  // Three bytes is the least that can pass: one data byte and two check bytes. This test also
  // rejects negative counts before they are cast.
  if (Nums < 3 || static_cast<std::size_t>(Nums) > Data.size()) return false;
  const auto covered = static_cast<std::size_t>(Nums - 2);
  const std::uint16_t r = Crc16(Data.first(covered));
  return Data[covered] == (r & 0xFFU) && Data[covered + 1] == (r >> 8);
}

std::optional<Bytes> GetByteArrForHexString(std::string_view inHexString,
                                            std::string_view Delimiter) {
  const std::string_view text = TrimSpaces(inHexString);
  if (text.empty() || Delimiter.empty()) return std::nullopt;
  Bytes out;
  out.reserve(text.size() / 3 + 1);
  std::size_t pos = 0;
  while (true) {
    const std::size_t next = text.find(Delimiter, pos);
    // When no delimiter is left, npos serves as the length and substr runs to the end. Two
    // delimiters in a row give an empty token, so "01  03" split at single spaces is refused as a
    // whole.
    const auto byte = ParseHexByte(text.substr(pos, next == std::string_view::npos ? next : next - pos));
    if (!byte) return std::nullopt;
    out.push_back(*byte);
    if (next == std::string_view::npos) break;
    pos = next + Delimiter.size();
  }
  return out;
}

std::string GetHEXString(std::span<const std::uint8_t> bData) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  if (bData.empty()) return out;
  // Three characters per byte less the last space: 3 bytes give 8 characters. Empty input has
  // returned already, since 0 * 3 - 1 would wrap around.
  out.resize(bData.size() * 3 - 1, ' ');
  for (std::size_t i = 0; i < bData.size(); ++i) {
    out[i * 3] = kDigits[bData[i] >> 4];
    out[i * 3 + 1] = kDigits[bData[i] & 0x0F];
  }
  return out;
}

std::vector<std::int32_t> initArr_Long(std::string_view sArr) {
  std::vector<std::int32_t> out;
  std::size_t pos = 0;
  while (true) {
    const std::size_t next = sArr.find(',', pos);
    const std::string_view item = sArr.substr(pos, next == std::string_view::npos ? next : next - pos);
    // The result has one entry per item, even for empty ones: "300,,x" gives {300, 0, 0} and an
    // empty text gives {0}. Blanks are not trimmed, so " 600" also reads as 0.
    out.push_back(ParseWholeNumber(item).value_or(0));
    if (next == std::string_view::npos) break;
    pos = next + 1;
  }
  return out;
}

Bytes AppendCheck(Bytes frame) {
  const std::uint16_t r = Crc16(frame);
  // Low byte first, unlike the register fields: 01 03 00 00 00 01 has the check 0x0A84 and ends in
  // 84 0A.
  frame.push_back(static_cast<std::uint8_t>(r & 0xFFU));
  frame.push_back(static_cast<std::uint8_t>(r >> 8));
  return frame;
}

std::optional<Bytes> BuildFrame(std::string_view frameText) {
  auto bytes = GetByteArrForHexString(frameText, " ");
  if (!bytes) return std::nullopt;
  return AppendCheck(std::move(*bytes));
}

}  // namespace tqm
