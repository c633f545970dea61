/*
 * Rounds halves to even using floor and the fraction alone, and parses whole numbers strictly,
 * with one variant that first strips surrounding spaces.
 */
#include "codec/numbers.h"

#include <charconv>
#include <cmath>

namespace tqm {

double RoundHalfEven(double x) {
  const double down = std::floor(x);
  const double fraction = x - down;
  if (fraction < 0.5) return down;
  if (fraction > 0.5) return down + 1;
  // For -2.5, down is -3 and fmod gives -1, so the result is -2.
  return std::fmod(down, 2.0) == 0 ? down : down + 1;
}

std::optional<std::int32_t> ParseWholeNumber(std::string_view text) {
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc{} || ptr != end) return std::nullopt;
  return value;
}

std::optional<std::int32_t> ParseBlankedWholeNumber(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  // Only outer spaces go; "1 2" still fails.
  return ParseWholeNumber(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

}  // namespace tqm
