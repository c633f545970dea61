/*
 * Holds the fixed tables of models and their input types, and finds a code's place in one model's
 * table. A position has meaning only together with its model, since the tables differ in length
 * and order.
 */
#include "protocol/input_types.h"

#include <array>

#include "texts/text.h"

namespace tqm {
namespace {

constexpr std::array<InputTypeEntry, 4> kModelR{{
    {TQM_TABLE_TEXT("InputType", "PT100三线"), 0},
    {TQM_TABLE_TEXT("InputType", "PT1000三线"), 1},
    {"PT100+(+300mV)", 11},
    {"PT1000+2V(20MA)", 12},
}};

constexpr std::array<InputTypeEntry, 2> kModelP{{
    {TQM_TABLE_TEXT("InputType", "PT100两线"), 0},
    {TQM_TABLE_TEXT("InputType", "PT1000两线"), 1},
}};

constexpr std::array<InputTypeEntry, 10> kModelK{{
    {TQM_TABLE_TEXT("InputType", "K型热电偶"), 16},
    {TQM_TABLE_TEXT("InputType", "J型热电偶"), 17},
    {TQM_TABLE_TEXT("InputType", "R型热电偶"), 18},
    {TQM_TABLE_TEXT("InputType", "S型热电偶"), 19},
    {TQM_TABLE_TEXT("InputType", "T型热电偶"), 20},
    {TQM_TABLE_TEXT("InputType", "E型热电偶"), 21},
    {TQM_TABLE_TEXT("InputType", "B型热电偶"), 22},
    {TQM_TABLE_TEXT("InputType", "N型热电偶"), 23},
    {"±75mV", 11},
    {"+2V", 12},
}};

// Each model only views its table above; the tables last as long as the program, so the spans
// handed out stay valid.
const std::array<ModuleModel, 3> kModels{{
    {"TQM4820R", kModelR},
    {"TQM4820P", kModelP},
    {"TQM4820K", kModelK},
}};

}  // namespace

std::span<const ModuleModel> ModuleModels() { return kModels; }

// Code 11 is at position 2 for TQM4820R but 8 for TQM4820K, so reordering a table changes what
// this returns.
int InputTypeListIndex(const ModuleModel& model, std::uint8_t code) {
  for (std::size_t i = 0; i < model.inputTypes.size(); ++i) {
    if (model.inputTypes[i].code == code) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace tqm
