// The three module models and the input-type codes each one knows, in the order the window lists
// them. The module stores the input type as a code byte (register 00DC).
#pragma once

#include <cstdint>
#include <span>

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

// Position of `code` among the model's input types, -1 when the model does not know it.
int InputTypeListIndex(const ModuleModel& model, std::uint8_t code);

}  // namespace tqm
