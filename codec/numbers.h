// Whole numbers in text, and the one rounding rule of the tool: to the nearest integer, a half to
// the even neighbour (timeouts, answer waits, tenths typed into fields).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tqm {

// Nearest integer, a half to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2), whatever the
// floating-point rounding mode.
double RoundHalfEven(double x);

// Text that is wholly one decimal whole number ("12", "-3") as its value; nullopt for anything
// else: empty text, blanks, a sign alone or a plus, "1.5", "12a", beyond 32 bits.
std::optional<std::int32_t> ParseWholeNumber(std::string_view text);

// The same with blanks (spaces) before and after the number allowed, as typed into a field.
std::optional<std::int32_t> ParseBlankedWholeNumber(std::string_view text);

}  // namespace tqm
