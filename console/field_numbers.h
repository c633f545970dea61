// Numbers typed into the window's text fields, turned into the bytes a request carries. Every
// rounding is to the nearest integer with a half going to the even neighbour, so 12.25 and 12.75
// both land on an even count of tenths (122, 128). Text that cannot form a value gives nullopt:
// the caller refuses the command instead of sending a guess.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tqm {

// A decimal number ("12", "-3.5", " 7 ", "+1e2"); blanks around it are ignored. Empty text, text
// that is not wholly a number, and infinities give nullopt.
std::optional<double> ParseFieldNumber(std::string_view text);

// Slaveaddr: the station byte, 0 ... 255 after rounding. Anything outside gives nullopt: keeping
// only the last two hex digits would send 256 to station 00, which every module answers.
std::optional<std::uint8_t> StationAddressByte(std::string_view text);

// fhGPRSaddr: the 16-bit value written to the station address register, 0 ... 65535 after
// rounding.
std::optional<std::uint16_t> StationAddressWord(std::string_view text);

// Offsets and relay limits: text x 10, rounded, as a 16-bit two's-complement value; the rounded
// tenths must lie in -32768 ... 32767.
std::optional<std::uint16_t> FieldTenths(std::string_view text);

// Degrees as that 16-bit count of tenths; nullopt outside -3276.8 ... 3276.7 or not finite.
std::optional<std::uint16_t> TenthsWord(double degrees);

}  // namespace tqm
