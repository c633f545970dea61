// Several virtual modules on one line: each answers its own station with its own registers, an
// absent station gets silence, and station 0 (every module answers) gets a collision.
#include <gtest/gtest.h>

#include "codec/frame.h"
#include "sim/bus.h"
#include "sim/options.h"

namespace tqm::sim {
namespace {

// Sends whole request frames to a bus of three modules and compares the bytes that come back with
// complete expected frames, check bytes included. BusRig fills the bus from parsed option text,
// and Answer() joins the reply pieces and drops their delays, so only content is tested here. Each
// case builds its own rig, so a written register does not carry over.
Bytes Request(std::uint8_t station, std::uint8_t function, std::uint16_t address, std::uint16_t word) {
  return AppendCheck({station, function, static_cast<std::uint8_t>(address >> 8),
                      static_cast<std::uint8_t>(address & 0xFF), static_cast<std::uint8_t>(word >> 8),
                      static_cast<std::uint8_t>(word & 0xFF)});
}

struct BusRig {
  Bus bus;
  BusRig() {
    const ParsedOptions parsed = ParseOptions({"--stations", "1,2,4", "--temps", "30"});
    EXPECT_EQ(parsed.config->stations, (std::vector<std::uint16_t>{1, 2, 4}));
    for (std::uint16_t station : parsed.config->stations) {
      ModuleState state = parsed.config->module;
      // Both copies are set, so the module answers at its station from the first request.
      state.stored.station = state.active.station = station;
      bus.Add(state, parsed.config->responder);
    }
  }
  Bytes Answer(const Bytes& request) {
    const auto pieces = bus.Respond(request, 0, 9600);
    Bytes all;
    for (const auto& p : pieces) all.insert(all.end(), p.bytes.begin(), p.bytes.end());
    return all;
  }
};

TEST(SimBus, EachStationAnswersItselfWithItsOwnRegisters) {
  BusRig rig;
  // A write is answered by its own echo. The reads after it find 0 at station 2 and still 1 at
  // station 4.
  EXPECT_EQ(rig.Answer(Request(2, 0x06, reg::kBacklight, 0)), Request(2, 0x06, reg::kBacklight, 0));
  EXPECT_EQ(rig.Answer(Request(2, 0x03, reg::kBacklight, 1)), AppendCheck({2, 3, 2, 0, 0}));
  EXPECT_EQ(rig.Answer(Request(4, 0x03, reg::kBacklight, 1)), AppendCheck({4, 3, 2, 0, 1}));
  // 30 degrees are sent in tenths: 300 is 0x012C.
  EXPECT_EQ(rig.Answer(Request(1, 0x03, reg::kChannelTemperature, 1)), AppendCheck({1, 3, 2, 0x01, 0x2C}));
  EXPECT_TRUE(rig.Answer(Request(3, 0x03, reg::kBacklight, 1)).empty());
}

TEST(SimBus, StationZeroMakesEveryModuleAnswerAtOnceAndTheBytesCollide) {
  BusRig rig;
  const Bytes garbled = rig.Answer(Request(0, 0x03, 0x0000, 5));
  // Three header bytes, five words and two check bytes make 15; the three answers overlap instead
  // of adding up to 45.
  ASSERT_EQ(garbled.size(), 15u);
  EXPECT_FALSE(CheckCRC(garbled, static_cast<std::int16_t>(garbled.size())));
  // Identical answers still collide.
  const Bytes same = Collide({AppendCheck({1, 3, 2, 0, 1}), AppendCheck({1, 3, 2, 0, 1})});
  EXPECT_FALSE(CheckCRC(same, static_cast<std::int16_t>(same.size())));
}

TEST(SimBus, StationsOptionRefusesAddressesOutsideOneTo254) {
  for (const char* bad : {"0,1", "1,,2", "255", "a"}) {
    EXPECT_FALSE(ParseOptions({"--stations", bad}).config.has_value()) << bad;
  }
}

}  // namespace
}  // namespace tqm::sim
