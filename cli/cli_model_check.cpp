// The module has no register that names its model, so --model is taken on trust; what the module
// reports and what a file says are checked against it before anything is written or saved.
#include "cli/cli_runner.h"
#include "console/model_input_types.h"
#include "texts/catalogue.h"

namespace tqm::cli {

std::optional<std::string> Runner::InputTypeFault(std::uint16_t word) const {
  // The code is the register's low byte, as the window reads it.
  const auto code = static_cast<std::uint8_t>(word & 0xFF);
  if (ModelHasInputType(*options_.model, code)) return std::nullopt;
  const std::string models = ModelNamesWithInputType(code);
  const std::string number = std::to_string(code);
  return models.empty() ? Say(txt::kCliInputTypeOfNoModel, {number})
                        : Say(txt::kCliInputTypeNotOfModel, {number, options_.model->name, models});
}

bool Runner::InputTypeFitsModel(std::uint16_t word) {
  const std::optional<std::string> fault = InputTypeFault(word);
  if (fault) Fail(kBadValue, *fault);
  return !fault;
}

// A file for another model would be applied without its input type (the window's rule, where
// the row says so); a script gets no row to read, so the run is refused instead.
bool Runner::FileFitsModel() {
  const std::string& fileModel = session_->Values()->model;
  if (fileModel == options_.model->name) return true;
  Fail(kBadValue, Say(txt::kCliFileOtherModel, {options_.file, fileModel, options_.model->name}));
  return false;
}

}  // namespace tqm::cli
