// The modules the virtual module's options put on a line: a bus with its own hardware identifier
// per module, a station shared by two modules, a late module, and factory-fresh modules plugged in
// one at a time at station 1.
#include <gtest/gtest.h>

#include "codec/frame.h"
#include "sim/bus_config.h"

namespace tqm::sim {
namespace {

Bytes Read(std::uint8_t station, std::uint16_t address) {
  return AppendCheck({station, 0x03, static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address & 0xFF), 0, 1});
}
Bytes Write(std::uint8_t station, std::uint16_t address, std::uint16_t value) {
  return AppendCheck({station, 0x06, static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address & 0xFF),
                      static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value & 0xFF)});
}

struct ConfiguredBus {
  Bus bus;
  explicit ConfiguredBus(const std::vector<std::string_view>& args) {
    const ParsedOptions parsed = ParseOptions(args);
    EXPECT_TRUE(parsed.config.has_value()) << parsed.error;
    if (parsed.config) FillBus(*parsed.config, bus);
  }
  std::vector<ReplyPiece> Respond(const Bytes& request, std::uint64_t nowMs = 0) { return bus.Respond(request, nowMs, 9600); }
  // The hardware identifier that answers at `station`, or -1 for silence or a garbled answer.
  int IdAt(std::uint8_t station, std::uint64_t nowMs = 0) {
    const auto pieces = Respond(Read(station, reg::kHardwareId), nowMs);
    if (pieces.size() != 1 || !CheckCRC(pieces[0].bytes, 7)) return -1;
    return pieces[0].bytes[3] << 8 | pieces[0].bytes[4];
  }
};

TEST(SimBusConfig, EachModuleOfABusHasItsOwnIdAndAStationListedTwiceIsShared) {
  ConfiguredBus rig({"--stations", "5,60,60,250", "--hw-id", "0x1000"});
  EXPECT_EQ(rig.IdAt(5), 0x1000);
  EXPECT_EQ(rig.IdAt(250), 0x1003);
  EXPECT_EQ(rig.IdAt(7), -1);
  const auto shared = rig.Respond(Read(60, reg::kHardwareId));
  ASSERT_EQ(shared.size(), 1u);
  EXPECT_EQ(shared[0].bytes.size(), 7u);
  EXPECT_FALSE(CheckCRC(shared[0].bytes, 7)) << "two modules answering at once garble each other";
}

TEST(SimBusConfig, ALateModuleAnswersAfterItsOwnDelay) {
  ConfiguredBus rig({"--stations", "5,8", "--late", "8:200", "--response-delay-ms", "3"});
  EXPECT_EQ(rig.Respond(Read(5, reg::kHardwareId)).front().delayMs, 3u);
  EXPECT_EQ(rig.Respond(Read(8, reg::kHardwareId)).front().delayMs, 200u);
  for (const char* bad : {"8", "0:10", "8:x", "8:70000"}) {
    EXPECT_FALSE(ParseOptions({"--late", bad}).config.has_value()) << bad;
  }
}

TEST(SimBusConfig, PluggedInModulesComeOneAtATimeASecondAfterTheOneBeforeMoved) {
  ConfiguredBus rig({"--plug-in", "2", "--hw-id", "0x2000"});
  EXPECT_EQ(rig.IdAt(1), 0x2000);
  rig.Respond(Write(1, reg::kStationAddress, 30), 100);
  EXPECT_EQ(rig.IdAt(1, 200), 0x2000) << "a written address takes effect at the restart";
  rig.Respond(Write(1, reg::kRestart, reg::kRestartConfirm), 300);
  EXPECT_EQ(rig.IdAt(30, 400), 0x2000);
  EXPECT_EQ(rig.IdAt(1, 1200), -1) << "the next one is not plugged in yet";
  EXPECT_EQ(rig.IdAt(1, 1300), 0x2001);
  EXPECT_EQ(rig.IdAt(30, 1400), 0x2000);
}

}  // namespace
}  // namespace tqm::sim
