// The model chosen in the window and the input-type positions of its IN_Type list: the module
// stores a code byte, the window shows the position of that code in the chosen model's entries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

// Whether `model` knows the input-type code `code` (the module's register holds it in its low
// byte). The module has no register naming its model, so this is all that tells a K module (its
// thermocouple codes 16 to 23) from an R or P one.
bool ModelHasInputType(const ModuleModel& model, std::uint8_t code);
// The models that know `code`, in list order; none for a code no model has.
std::vector<const ModuleModel*> ModelsWithInputType(std::uint8_t code);
// Their names, ", " between them ("TQM4820K", "TQM4820R, TQM4820K"); "" for none.
std::string ModelNamesWithInputType(std::uint8_t code);

}  // namespace tqm
