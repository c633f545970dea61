// Frame text, byte arrays and the CRC-16 check that ends every frame on the line.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tqm {

using Bytes = std::vector<std::uint8_t>;

// "01 03 00 28 00 01" -> bytes. Tokens are one or two hex digits, either case, separated by
// `Delimiter`; blanks around the whole text are ignored. Empty tokens, non-hex tokens, values above
// 0xFF and texts without any token cannot become a frame: the result is empty (nullopt).
std::optional<Bytes> GetByteArrForHexString(std::string_view inHexString,
                                            std::string_view Delimiter = " ");

// Every byte as two upper-case hex digits, joined by single spaces ("0A FF 00").
std::string GetHEXString(std::span<const std::uint8_t> bData);

// Check of the first `Nums` bytes of `Data` (Modbus RTU CRC-16: preset 0xFFFF, reflected 0xA001).
// A `Nums` beyond the data is clamped to the data; a negative one covers nothing.
void GetCRC(std::span<const std::uint8_t> Data, std::int16_t Nums, std::uint8_t& crcL,
            std::uint8_t& crcH);

// True when the last two of the first `Nums` bytes are the check of the bytes before them.
bool CheckCRC(std::span<const std::uint8_t> Data, std::int16_t Nums);

// "300,600,1200" -> {300, 600, 1200}. An item that is not a decimal number reads as 0.
std::vector<std::int32_t> initArr_Long(std::string_view sArr);

// The 16-bit check value itself (low byte = crcL); the fast path behind GetCRC and CheckCRC.
std::uint16_t Crc16(std::span<const std::uint8_t> data);

// Appends crcL, crcH of all bytes so far.
Bytes AppendCheck(Bytes frame);

// Frame text -> bytes with the check appended; nullopt when the text cannot form a frame.
std::optional<Bytes> BuildFrame(std::string_view frameText);

}  // namespace tqm
