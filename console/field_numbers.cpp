#include "console/field_numbers.h"

#include <charconv>
#include <cmath>

#include "codec/numbers.h"

namespace tqm {
namespace {

std::string_view TrimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// A rounded whole number in [low, high], or nullopt.
std::optional<long> WholeNumberIn(std::string_view text, long low, long high) {
  const std::optional<double> value = ParseFieldNumber(text);
  if (!value) return std::nullopt;
  const double rounded = RoundHalfEven(*value);
  if (rounded < static_cast<double>(low) || rounded > static_cast<double>(high)) return std::nullopt;
  return static_cast<long>(rounded);
}

}  // namespace

std::optional<double> ParseFieldNumber(std::string_view text) {
  text = TrimBlanks(text);
  // from_chars takes no leading plus; a typed "+5" is still plainly a number.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') {
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
  if (ec != std::errc{} || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<std::uint8_t> StationAddressByte(std::string_view text) {
  const std::optional<long> number = WholeNumberIn(text, 0, 0xFF);
  if (!number) return std::nullopt;
  return static_cast<std::uint8_t>(*number);
}

std::optional<std::uint16_t> StationAddressWord(std::string_view text) {
  const std::optional<long> number = WholeNumberIn(text, 0, 0xFFFF);
  if (!number) return std::nullopt;
  // High byte: the number divided by 256, low byte: the remainder; for 0 ... 65535 this is the
  // number itself as a 16-bit value.
  return static_cast<std::uint16_t>(*number);
}

std::optional<std::uint16_t> FieldTenths(std::string_view text) {
  const std::optional<double> value = ParseFieldNumber(text);
  if (!value) return std::nullopt;
  return TenthsWord(*value);
}

std::optional<std::uint16_t> TenthsWord(double degrees) {
  const double tenths = RoundHalfEven(degrees * 10.0);
  if (!std::isfinite(tenths) || tenths < -32768.0 || tenths > 32767.0) return std::nullopt;
  return static_cast<std::uint16_t>(static_cast<std::int16_t>(tenths));
}

}  // namespace tqm
