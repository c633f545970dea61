// What the profile's three source files share: the settings table's neighbours that both the
// text forms and the JSON file need. Private to profiles/.
#pragma once

#include <cstdint>

#include "console/model_input_types.h"

namespace tqm {

// The low byte of a register word, which names a list position or a code.
inline std::uint8_t LowByte(std::uint16_t word) { return static_cast<std::uint8_t>(word & 0xFF); }

// The input type of `model` with that code; null for an unknown model or code.
const InputTypeEntry* InputTypeOf(const ModuleModel* model, std::uint8_t code);

}  // namespace tqm
