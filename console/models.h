// The three module models and the input-type codes each one knows. The module stores the
// input type as a code byte (register 00DC); the window shows it as a position in IN_Type,
// whose entries depend on the model chosen in Model.
#pragma once

#include <cstdint>
#include <span>

#include "console/view.h"

namespace tqm {

struct InputTypeEntry {
  const char* text;   // entry shown in IN_Type (UTF-8)
  std::uint8_t code;  // what the module stores
};

struct ModuleModel {
  const char* name;  // entry shown in Model
  std::span<const InputTypeEntry> inputTypes;
};

// Model entries in list order: 0 "TQM4820R", 1 "TQM4820P", 2 "TQM4820K".
std::span<const ModuleModel> ModuleModels();

// The model that the Model list shows selected, or null for none (typed text included).
const ModuleModel* SelectedModel(const IConsoleView& view);

// List position -> code byte for the model selected in the view at the time of the call. A
// position the model does not list gives 0; with no model selected outData is left as it is.
void ListIndex_to_type(const IConsoleView& view, std::uint8_t intype, std::uint8_t& outData);

// Code byte -> list position (-1 for a code the model does not know), same model rule.
void type_to_ListIndex(const IConsoleView& view, std::uint8_t intype, std::int16_t& outData);

}  // namespace tqm
