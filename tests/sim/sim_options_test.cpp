// The virtual module's command line: every option reaches the state it names, bad values are
// refused with the option's name, and --help lists every option.
#include <gtest/gtest.h>

#include "sim/options.h"

namespace tqm::sim {
namespace {

// A refused command line is reported through EXPECT, so the calling test is marked failed but runs
// on. The default configuration stands in for the missing one, which keeps the later comparisons
// from reading an empty optional.
SimConfig Parse(const std::vector<std::string_view>& args) {
  const ParsedOptions parsed = ParseOptions(args);
  EXPECT_TRUE(parsed.error.empty()) << parsed.error;
  return parsed.config.value_or(SimConfig{});
}

TEST(SimOptions, SetTheModuleState) {
  // Both spellings are used on purpose: a value joined with an equals sign (station) and a value
  // as the next argument (the others).
  const SimConfig config = Parse({"--model", "K", "--station=12", "--rate", "300", "--parity", "even",
                                  "--stop-bits", "1.5", "--temps", "21.5,-3.25,0,100,-200.25,7",
                                  "--faulty", "2,6", "--offsets", "0.5", "--hw-id", "0x1234",
                                  "--module-temp", "fault", "--input-type", "23", "--enable", "1,0,1,0,1,0",
                                  "--relay-source", "0,6", "--relay-upper", "3276.7,-3276.8",
                                  "--reset-window-ms", "150", "--fault", "split", "--split-gap-ms", "60",
                                  "--response-delay-ms", "0", "--drift", "1.5", "--quiet"});
  const ModuleState& m = config.module;
  EXPECT_EQ(m.model, Model::K);
  // Station 12, then list positions rather than the typed values: 300 baud is 0, even parity is 2
  // and 1.5 stop bits is 1.
  EXPECT_EQ(m.active, (LineSettings{12, 0, 2, 1}));
  // The settings in use and the stored ones must start out equal, because a difference between
  // them means a change still waiting for a restart.
  EXPECT_EQ(m.stored, m.active);
  // Degrees to tenths, a half to the even neighbour (-32.5 -> -32, -2002.5 -> -2002).
  EXPECT_EQ(m.temperatures, (std::array<std::int16_t, 6>{215, -32, 0, 1000, -2002, 70}));
  // Channels count from 1 on the command line and from 0 in the array, so "2,6" sets elements 1
  // and 5.
  EXPECT_EQ(m.faulty, (std::array<bool, 6>{false, true, false, false, false, true}));
  // A single value goes to all six channels: 0.5 degrees becomes 5 tenths in each.
  EXPECT_EQ(m.offsets, (std::array<std::int16_t, 6>{5, 5, 5, 5, 5, 5}));
  EXPECT_EQ(m.hardwareId, 0x1234);
  EXPECT_TRUE(m.moduleSensorFaulty);
  EXPECT_EQ(m.inputType, 23);
  EXPECT_EQ(m.enabled, (std::array<std::uint16_t, 6>{1, 0, 1, 0, 1, 0}));
  EXPECT_EQ(m.relaySource, (std::array<std::uint16_t, 2>{0, 6}));
  // The two ends of a signed 16-bit word in tenths; 3276.8 would need 32768 and no longer fits.
  EXPECT_EQ(m.relayUpper, (std::array<std::int16_t, 2>{32767, -32768}));
  EXPECT_EQ(m.resetWindowMs, 150u);
  EXPECT_EQ(m.driftTenths, 15);
  EXPECT_EQ(config.responder.fault, Fault::Split);
  EXPECT_EQ(config.responder.splitGapMs, 60u);
  EXPECT_EQ(config.responder.responseDelayMs, 0u);
  EXPECT_TRUE(config.quiet);
}

TEST(SimOptions, ChooseThePacing) {
  EXPECT_EQ(Parse({}).pacing, Pacing::Answers);
  EXPECT_EQ(Parse({"--no-pacing"}).pacing, Pacing::None);
  // Repeating the same pacing is accepted; only two different ones contradict each other.
  EXPECT_EQ(Parse({"--wire-paced", "--wire-paced"}).pacing, Pacing::Wire);
}

TEST(SimOptions, DefaultsSuitTheModel) {
  EXPECT_EQ(Parse({}).module.inputType, 0);
  // The default input type follows the model, since a code that suits one model can be refused on
  // another.
  EXPECT_EQ(Parse({"--model", "K"}).module.inputType, 16);
  EXPECT_EQ(Parse({}).module.active, LineSettings{});
}

TEST(SimOptions, RefuseBadValuesNamingTheOption) {
  // Several cases sit one step outside a limit, such as 65536 for a 16-bit identifier. Others fail
  // only in combination, or because a value is missing or given to a plain switch.
  const std::vector<std::vector<std::string_view>> refused{
      {"--station", "0"},           {"--station", "255"},        {"--rate", "9601"},
      {"--parity", "mark"},         {"--stop-bits", "3"},        {"--temps", "1,2,3"},
      {"--temps", "abc"},           {"--temps", "3276.8"},       {"--faulty", "7"},
      {"--model", "X"},             {"--model", "P", "--input-type", "11"},
      {"--fault", "sometimes"},     {"--hw-id", "65536"},        {"--enable", "2"},
      {"--station"},                {"--quiet=1"},               {"--colour", "red"},
      {"stray"},                    {"--no-pacing", "--wire-paced"},
  };
  for (const auto& args : refused) {
    const ParsedOptions parsed = ParseOptions(args);
    EXPECT_FALSE(parsed.config.has_value()) << args[0];
    // The message names the last option given (or the stray word itself).
    std::string_view named = args[0];
    // The last option wins, so the model P case must name --input-type. Cutting at the equals sign
    // turns "--quiet=1" into "--quiet"; without one, find gives npos and substr keeps the whole
    // word.
    for (const auto arg : args) {
      if (arg.starts_with("--")) named = arg.substr(0, arg.find('='));
    }
    EXPECT_NE(parsed.error.find(named), std::string::npos) << parsed.error;
  }
}

TEST(SimOptions, HelpListsEveryOption) {
  EXPECT_TRUE(ParseOptions({"--station", "3", "--help"}).help);
  const std::string help = HelpText("tqm4820-sim");
  // This list is kept by hand, so a new option is checked here only once its name is added.
  for (const char* name : {"--device", "--model", "--station", "--rate", "--parity", "--stop-bits", "--temps",
                           "--faulty", "--drift", "--module-temp", "--hw-id", "--input-type", "--enable",
                           "--offsets", "--relay-mode", "--relay-source", "--relay-upper", "--relay-lower",
                           "--relay-output", "--backlight", "--response-delay-ms", "--reset-window-ms",
                           "--fault", "--split-gap-ms", "--exception-code", "--quiet", "--help"}) {
    EXPECT_NE(help.find(name), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace tqm::sim
