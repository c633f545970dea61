// The module's own rate list: register 001F holds a position in it, and the window's rate lists
// show it in the same order. 43000 and 56000 are rates a PC port cannot take, so a module set to
// them is heard by no PC.
#pragma once

#include <array>
#include <cstdint>

namespace tqm {

inline constexpr std::array<std::int32_t, 12> kModuleRates{300,   600,   1200,  2400,  4800,  9600,
                                                           19200, 38400, 43000, 56000, 57600, 115200};

// Position of `rate` in the list, -1 when the module has no such rate.
constexpr int ModuleRatePosition(std::int32_t rate) {
  for (std::size_t i = 0; i < kModuleRates.size(); ++i) {
    if (kModuleRates[i] == rate) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace tqm
