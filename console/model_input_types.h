// The model chosen in the window and the input-type positions of its IN_Type list: the module
// stores a code byte, the window shows the position of that code in the chosen model's entries.
#pragma once

#include <cstdint>

#include "protocol/input_types.h"
#include "console/console_view.h"

namespace tqm {

// The model that the Model list shows selected, or null for none (typed text included).
const ModuleModel* SelectedModel(const IConsoleView& view);

// List position -> code byte for the model selected in the view at the time of the call. A
// position the model does not list gives 0; with no model selected outData is left as it is.
void ListIndex_to_type(const IConsoleView& view, std::uint8_t intype, std::uint8_t& outData);

// Code byte -> list position (-1 for a code the model does not know), same model rule.
void type_to_ListIndex(const IConsoleView& view, std::uint8_t intype, std::int16_t& outData);

}  // namespace tqm
