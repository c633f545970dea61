// The serial library's rate codes.
#pragma once

#include <array>
#include <cstdint>

namespace tqm {

struct RateCode {
  std::int32_t rate;
  std::int16_t code;
};

inline constexpr std::array<RateCode, 20> kRateCodes{{
    {50, 0},     {75, 1},     {110, 2},     {134, 3},     {150, 4},
    {300, 5},    {600, 6},    {1200, 7},    {1800, 8},    {2400, 9},
    {4800, 10},  {7200, 11},  {9600, 12},   {19200, 13},  {38400, 14},
    {57600, 15}, {115200, 16}, {230400, 17}, {460800, 18}, {921600, 19},
}};

// Code for a rate; -1 when the library has no code for it (43000, 56000).
std::int16_t BaudToCode(std::int32_t rate);
// Rate for a code; -1 for an unknown code.
std::int32_t CodeToBaud(int code);

}  // namespace tqm
