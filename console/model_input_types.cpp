#include "console/model_input_types.h"

namespace tqm {

const ModuleModel* SelectedModel(const IConsoleView& view) {
  const std::span<const ModuleModel> models = ModuleModels();
  const int position = view.ListIndex(Control::Model);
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

}  // namespace tqm
