// Model and input-type codes: both mappings for every model, typed model text, and the rebuild
// of the input-type list when the model changes.
#include <gtest/gtest.h>

#include "console/model_input_types.h"
#include "tests/support/console_rig.h"

namespace tqm::test {
namespace {

// The two vectors run in parallel: index i in both is position i of the input-type list, so an
// entry added to one needs its code at the same index in the other.
struct ModelCase {
  int model;
  std::vector<std::string> entries;
  std::vector<int> codes;  // code written for each listed position
};

// Codes are neither positions nor sorted: for model 2, position 7 is code 23 but position 8 is
// code 11. Both mapping tests below take their expected values from this table.
const ModelCase kModels[] = {
    {0, {"PT100三线", "PT1000三线", "PT100+(+300mV)", "PT1000+2V(20MA)"}, {0, 1, 11, 12}},
    {1, {"PT100两线", "PT1000两线"}, {0, 1}},
    {2,
     {"K型热电偶", "J型热电偶", "R型热电偶", "S型热电偶", "T型热电偶", "E型热电偶", "B型热电偶",
      "N型热电偶", "±75mV", "+2V"},
     {16, 17, 18, 19, 20, 21, 22, 23, 11, 12}},
};

class Models : public ::testing::Test {
 protected:
  void SetUp() override { rig.Load(); }
  ConsoleRig rig;
};

TEST_F(Models, ChoosingAModelListsItsTypesWithNothingSelected) {
  for (const ModelCase& m : kModels) {
    // A position is set beforehand, so that the -1 checked below has to come from the model
    // change.
    rig.view.SetListIndex(Control::IN_Type, 0);
    rig.view.Choose(Control::Model, m.model);
    EXPECT_EQ(rig.view.At(Control::IN_Type).items, m.entries) << m.model;
    EXPECT_EQ(rig.view.ListIndex(Control::IN_Type), -1);
  }
}

TEST_F(Models, PositionsMapToCodesAndUnlistedPositionsToZero) {
  for (const ModelCase& m : kModels) {
    rig.view.Choose(Control::Model, m.model);
    for (int position = 0; position < 256; ++position) {
      // 99 is no model's code, so a mapping that left its output untouched would fail here, even
      // for the unlisted positions that must give 0.
      std::uint8_t code = 99;
      ListIndex_to_type(rig.view, static_cast<std::uint8_t>(position), code);
      const int expected = position < static_cast<int>(m.codes.size())
                               ? m.codes[static_cast<std::size_t>(position)] : 0;
      EXPECT_EQ(code, expected) << "model " << m.model << " position " << position;
    }
  }
}

TEST_F(Models, CodesMapBackToPositionsAndUnknownCodesToMinusOne) {
  for (const ModelCase& m : kModels) {
    rig.view.Choose(Control::Model, m.model);
    for (int code = 0; code < 256; ++code) {
      std::int16_t position = 99;
      type_to_ListIndex(rig.view, static_cast<std::uint8_t>(code), position);
      // No code occurs twice within one model, so at most one position matches: for model 2, code
      // 11 gives 8, while for model 1 it stays at -1.
      int expected = -1;
      for (std::size_t i = 0; i < m.codes.size(); ++i) {
        if (m.codes[i] == code) expected = static_cast<int>(i);
      }
      EXPECT_EQ(position, expected) << "model " << m.model << " code " << code;
    }
  }
}

TEST_F(Models, TypedModelTextLeavesListAndOutputsAlone) {
  rig.view.Choose(Control::Model, 2);
  rig.view.Type(Control::Model, "TQM4820X");
  rig.core->ModelClicked();
  EXPECT_EQ(rig.view.At(Control::IN_Type).items.size(), 10u);  // the K entries stay

  // With K still in force, position 9 would give 12 and code 21 would give position 5.
  std::uint8_t code = 0;
  ListIndex_to_type(rig.view, 9, code);
  EXPECT_EQ(code, 0);
  std::int16_t position = 0;
  type_to_ListIndex(rig.view, 21, position);
  EXPECT_EQ(position, 0);
}

// What an input-type code a module reports tells of its model: 16 to 23 only K has.
TEST(ModelsOfACode, AreTheModelsWhoseListHoldsIt) {
  // Names come in model-list order, joined by a comma, and a code that no list holds gives empty
  // text.
  const std::pair<int, const char*> cases[] = {{0, "TQM4820R, TQM4820P"}, {1, "TQM4820R, TQM4820P"},
                                               {11, "TQM4820R, TQM4820K"}, {12, "TQM4820R, TQM4820K"},
                                               {16, "TQM4820K"}, {23, "TQM4820K"}, {2, ""}, {24, ""}, {255, ""}};
  for (const auto& [code, names] : cases) {
    EXPECT_EQ(ModelNamesWithInputType(static_cast<std::uint8_t>(code)), names) << code;
  }
}

}  // namespace
}  // namespace tqm::test
