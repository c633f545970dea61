/*
 * Translates between the positions shown in IN_Type and the code bytes the module stores, using
 * the input types of the selected model. The two conversions ask SelectedModel at each call, so
 * the same position can give another code once a different model is chosen. The remaining
 * functions go the other way and find which models know a code.
 */
#include "console/model_input_types.h"

namespace tqm {

const ModuleModel* SelectedModel(const IConsoleView& view) {
  const std::span<const ModuleModel> models = ModuleModels();
  const int position = view.ListIndex(Control::Model);
  // Typed text gives a negative position, which must be caught before the cast to an unsigned
  // index.
  if (position < 0 || position >= static_cast<int>(models.size())) return nullptr;
  return &models[static_cast<std::size_t>(position)];
}

void ListIndex_to_type(const IConsoleView& view, std::uint8_t intype, std::uint8_t& outData) {
  const ModuleModel* model = SelectedModel(view);
  if (model == nullptr) return;
  // A position the model does not list gives code 0, as the module's first sensor type.
  outData = intype < model->inputTypes.size() ? model->inputTypes[intype].code : 0;
}

void type_to_ListIndex(const IConsoleView& view, std::uint8_t intype, std::int16_t& outData) {
  const ModuleModel* model = SelectedModel(view);
  if (model == nullptr) return;
  outData = static_cast<std::int16_t>(InputTypeListIndex(*model, intype));
}

bool ModelHasInputType(const ModuleModel& model, std::uint8_t code) { return InputTypeListIndex(model, code) >= 0; }

// The pointers refer to the entries of ModuleModels() itself; the caller does not own them.
std::vector<const ModuleModel*> ModelsWithInputType(std::uint8_t code) {
  std::vector<const ModuleModel*> models;
  for (const ModuleModel& m : ModuleModels()) {
    if (ModelHasInputType(m, code)) models.push_back(&m);
  }
  return models;
}

std::string ModelNamesWithInputType(std::uint8_t code) {
  std::string names;
  for (const ModuleModel* m : ModelsWithInputType(code)) names += (names.empty() ? "" : ", ") + std::string(m->name);
  return names;
}

}  // namespace tqm
