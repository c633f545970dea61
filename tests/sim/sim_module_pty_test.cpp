// The virtual module over a real pseudo-terminal, as a serial program on the slave side sees it.
#include <gtest/gtest.h>

#include <cstdio>

#include "protocol/registers.h"
#include "tests/sim/sim_pty.h"

namespace tqm::sim {
namespace {

using test::SimOnPty;

std::string Request(int station, int function, int address, int word) {
  char text[32];
  std::snprintf(text, sizeof text, "%02X %02X %02X %02X %02X %02X", station, function, address >> 8,
                address & 0xFF, (word >> 8) & 0xFF, word & 0xFF);
  return text;
}

std::string Read(int address, int count, int station = 1) { return Request(station, 0x03, address, count); }
std::string Write(int address, int value, int station = 1) { return Request(station, 0x06, address, value); }

// Register values of a function 03 reply, after checking its frame.
std::vector<std::uint16_t> Values(const Bytes& reply) {
  EXPECT_TRUE(CheckCRC(reply, static_cast<std::int16_t>(reply.size()))) << GetHEXString(reply);
  if (reply.size() < 5 || reply[1] != 0x03 || reply[2] != reply.size() - 5) return {};
  std::vector<std::uint16_t> values;
  for (std::size_t i = 3; i + 1 < reply.size() - 2; i += 2) {
    values.push_back(static_cast<std::uint16_t>(reply[i] << 8 | reply[i + 1]));
  }
  return values;
}

std::uint16_t Word(int value) { return static_cast<std::uint16_t>(value); }

ModuleState KnownModule() {
  ModuleState state;
  state.temperatures = {250, 223, 198, -5, 305, 187};
  state.faulty[4] = true;
  state.offsets = {0, 12, 0, 0, 0, -3};
  state.moduleTemperature = -15;
  state.hardwareId = 0xA1B2;
  state.stored.parity = state.active.parity = 2;
  return state;
}

class SimPty : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(sim.Ok()); }
  SimOnPty sim{KnownModule()};
};

TEST_F(SimPty, ReadsEveryKindOfRegister) {
  struct Case {
    int address, count;
    std::vector<std::uint16_t> expected;
  };
  const std::vector<Case> cases{
      {reg::kStationAddress, 6, {1, 5, Word(-15), 0xA1B2, 0, 2}},  // 001E .. 0023 in one go
      {reg::kBacklight, 1, {1}},
      // Offsets are added; channel 5's sensor is faulty and reads -2048 whatever its offset.
      {reg::kChannelTemperature, 6, {250, 235, 198, Word(-5), Word(-2048), 184}},
      {reg::kInputType, 1, {0}},
      {reg::kChannelEnable, 6, {1, 1, 1, 1, 1, 1}},
      {reg::kChannelOffset, 6, {0, 12, 0, 0, 0, Word(-3)}},
      {reg::kRelayMode, 2, {0, 0}},
      {reg::kRelaySource, 2, {1, 2}},
      {reg::kRelayUpper, 2, {800, 800}},
      {reg::kRelayLower, 2, {Word(-100), Word(-100)}},
      {reg::kRelayOutput, 2, {0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Values(sim.Ask(Read(c.address, c.count))), c.expected) << std::hex << c.address;
  }
  // The tool's single-channel read and the reply it expects for 25.0 degrees, byte for byte.
  EXPECT_EQ(GetHEXString(sim.Ask("01 03 00 28 00 01")), "01 03 02 00 FA 38 07");
}

TEST_F(SimPty, AnswersTheScanProbeOnStationZero) {
  // Product 4820, model R, firmware 1.01, station 1, rate position 5 (9600).
  EXPECT_EQ(GetHEXString(sim.Ask("00 03 00 00 00 05")),
            GetHEXString(*BuildFrame("00 03 0A 12 D4 00 00 00 65 00 01 00 05")));
  // The probe as the scanner sends it, check included.
  sim.SendRaw(*GetByteArrForHexString("00 03 00 00 00 05 84 18"));
  EXPECT_EQ(Values(sim.Reply()).size(), 5u);
}

TEST_F(SimPty, WritesAreEchoedAndReadBack) {
  struct Case {
    int address, value, station;
  };
  const std::vector<Case> cases{
      {reg::kBacklight, 0, 1},
      {reg::kInputType, 12, 1},
      {reg::kChannelEnable + 2, 0, 1},
      {reg::kChannelOffset + 1, Word(-125), 0},  // the tool sends offsets to station 0
      {reg::kRelayMode + 1, 1, 1},
      {reg::kRelaySource, 6, 1},
      {reg::kRelayUpper, 0x7FFF, 1},
      {reg::kRelayLower + 1, 0x8000, 1},
      {reg::kRelayOutput + 1, 1, 1},
      {reg::kStopBits, 1, 1},
  };
  for (const Case& c : cases) {
    const std::string request = Write(c.address, c.value, c.station);
    EXPECT_EQ(GetHEXString(sim.Ask(request)), GetHEXString(*BuildFrame(request)));
    EXPECT_EQ(Values(sim.Ask(Read(c.address, 1))), std::vector<std::uint16_t>{Word(c.value)}) << std::hex << c.address;
  }
  // The new offset of channel 2 shows in its temperature.
  EXPECT_EQ(Values(sim.Ask(Read(reg::kChannelTemperature + 1, 1))), std::vector<std::uint16_t>{223 - 125});

  // "set all CH": function 10 over the six enables, answered with start and count.
  EXPECT_EQ(GetHEXString(sim.Ask("01 10 02 58 00 06 0C 00 00 00 01 00 00 00 01 00 00 00 01")),
            GetHEXString(*BuildFrame("01 10 02 58 00 06")));
  EXPECT_EQ(Values(sim.Ask(Read(reg::kChannelEnable, 6))), (std::vector<std::uint16_t>{0, 1, 0, 1, 0, 1}));
}

TEST_F(SimPty, RefusesUnknownRegistersAndValuesOutOfRange) {
  struct Case {
    std::string request;
    std::string reply;  // without its check
  };
  const std::vector<Case> cases{
      {Read(0x0024, 1), "01 83 02"},                   // a hole in the map
      {Read(reg::kParity, 3), "01 83 02"},             // 0023 exists, 0024 does not
      {Read(reg::kRestart, 1), "01 83 02"},            // command registers hold nothing
      {Read(reg::kChannelTemperature, 0), "01 83 03"},
      {Read(reg::kChannelTemperature, 126), "01 83 03"},
      {Write(0x0026, 1), "01 86 02"},
      {Write(reg::kChannelTemperature, 1), "01 86 02"},  // measured, not writable
      {Write(reg::kHardwareId, 1), "01 86 02"},
      {Write(reg::kLineRate, 12), "01 86 03"},
      {Write(reg::kStationAddress, 0), "01 86 03"},
      {Write(reg::kStationAddress, 255), "01 86 03"},
      {Write(reg::kParity, 3), "01 86 03"},
      {Write(reg::kInputType, 16), "01 86 03"},        // a thermocouple code on the R model
      {Write(reg::kRelaySource, 7), "01 86 03"},
      {Write(reg::kRestart, 1), "01 86 03"},           // not the confirmation value
      {Write(reg::kCommReset, reg::kRestartConfirm), "01 86 03"},
      {"01 10 02 58 00 02 04 00 01 00 02", "01 90 03"},  // second value out of range
      {"01 10 02 58 00 02 03 00 01 00", "01 90 03"},     // byte count does not match the count
      {"01 04 00 28 00 01", "01 84 01"},                  // a function the module does not have
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetHEXString(sim.Ask(c.request)), GetHEXString(*BuildFrame(c.reply))) << c.request;
  }
  // The refused function 10 changed nothing, not even its first, valid value.
  EXPECT_EQ(Values(sim.Ask(Read(reg::kChannelEnable, 2))), (std::vector<std::uint16_t>{1, 1}));
}

TEST_F(SimPty, StaysSilentForOtherStationsAndDamagedFrames) {
  Bytes damaged = *BuildFrame(Read(reg::kChannelTemperature, 1));
  damaged[6] ^= 0x01;
  const std::vector<Bytes> unanswered{
      *BuildFrame(Read(reg::kChannelTemperature, 1, 2)),
      *BuildFrame(Read(reg::kChannelTemperature, 1, 0xFF)),
      damaged,
  };
  for (const Bytes& frame : unanswered) {
    sim.SendRaw(frame);
    EXPECT_TRUE(sim.Reply().empty()) << GetHEXString(frame);
  }
  // Still in step: the next good request gets its own answer.
  EXPECT_EQ(Values(sim.Ask(Read(reg::kBacklight, 1))), std::vector<std::uint16_t>{1});
}

TEST_F(SimPty, StaysSilentWhileTheLineRateDiffers) {
  sim.SetSlaveSpeed(B4800);
  EXPECT_TRUE(sim.Ask(Read(reg::kBacklight, 1)).empty());
  sim.SetSlaveSpeed(B19200);
  EXPECT_TRUE(sim.Ask(Read(reg::kBacklight, 1)).empty());
  sim.SetSlaveSpeed(B9600);
  EXPECT_EQ(Values(sim.Ask(Read(reg::kBacklight, 1))), std::vector<std::uint16_t>{1});
}

TEST_F(SimPty, LineSettingsTakeEffectAtRestart) {
  sim.Ask(Write(reg::kStationAddress, 7));
  sim.Ask(Write(reg::kLineRate, 6));  // 19200
  // Stored and read back, but the module still speaks as before.
  EXPECT_EQ(Values(sim.Ask(Read(reg::kStationAddress, 2))), (std::vector<std::uint16_t>{7, 6}));
  EXPECT_TRUE(sim.Ask(Read(reg::kBacklight, 1, 7)).empty());

  const std::string restart = Write(reg::kRestart, reg::kRestartConfirm);
  EXPECT_EQ(GetHEXString(sim.Ask(restart)), GetHEXString(*BuildFrame(restart)));
  EXPECT_TRUE(sim.Ask(Read(reg::kBacklight, 1, 7)).empty());  // still 9600 on our side
  sim.SetSlaveSpeed(B19200);
  EXPECT_TRUE(sim.Ask(Read(reg::kBacklight, 1, 1)).empty());  // the old station is gone
  EXPECT_EQ(Values(sim.Ask(Read(0x0000, 5, 0))), (std::vector<std::uint16_t>{4820, 0, 101, 7, 6}));
}

TEST_F(SimPty, CommunicationResetOnlyWithinTheWindowAfterStartOrRestart) {
  const std::uint32_t window = reg::kCommResetWindowMs;
  sim.Ask(Write(reg::kStationAddress, 9));
  sim.Ask(Write(reg::kParity, 1));
  const std::string reset = Write(reg::kCommReset, reg::kCommResetConfirm);

  sim.SetClockMs(window);  // the window has just closed
  EXPECT_EQ(GetHEXString(sim.Ask(reset)), GetHEXString(*BuildFrame("01 86 03")));

  sim.Ask(Write(reg::kRestart, reg::kRestartConfirm));  // restart at `window`: station 9 now
  sim.SetClockMs(2 * window - 1);                       // last moment of the new window
  const std::string resetAt9 = Write(reg::kCommReset, reg::kCommResetConfirm, 9);
  EXPECT_EQ(GetHEXString(sim.Ask(resetAt9)), GetHEXString(*BuildFrame(resetAt9)));
  // 9600, no parity, one stop bit, station 1, at once and in the registers.
  EXPECT_EQ(Values(sim.Ask(Read(reg::kStationAddress, 2))), (std::vector<std::uint16_t>{1, 5}));
  EXPECT_EQ(Values(sim.Ask(Read(reg::kStopBits, 2))), (std::vector<std::uint16_t>{0, 0}));
}

TEST(SimPtyDrift, TemperaturesMoveSlowlyAroundTheirValue) {
  ModuleState state = KnownModule();
  state.driftTenths = 10;
  state.driftPeriodMs = 60000;
  SimOnPty sim(state);
  ASSERT_TRUE(sim.Ok());
  // Channel 1 (25.0) runs from 24.0 up to 26.0 and back over one period.
  for (const auto& [clockMs, tenths] : std::vector<std::pair<std::uint64_t, int>>{
           {0, 240}, {15000, 250}, {30000, 260}, {45000, 250}, {60000, 240}}) {
    sim.SetClockMs(clockMs);
    EXPECT_EQ(Values(sim.Ask(Read(reg::kChannelTemperature, 1))), std::vector<std::uint16_t>{Word(tenths)}) << clockMs;
  }
}

TEST(SimPtyFaults, ShapeTheAnswerAsAsked) {
  const std::string request = Read(reg::kChannelTemperature, 1);
  const std::string good = "01 03 02 00 FA 38 07";
  struct Case {
    Fault fault;
    std::string expected;  // empty: silence
  };
  const std::vector<Case> cases{
      {Fault::None, good},
      {Fault::Silent, ""},
      {Fault::Split, good},  // both halves arrive, the second after the gap
      {Fault::BadCheck, "01 03 02 00 FA 38 F8"},
      {Fault::Exception, "01 83 04 40 F3"},
  };
  for (const Case& c : cases) {
    ResponderOptions options = SimOnPty::QuickReplies();
    options.fault = c.fault;
    options.splitGapMs = 20;
    SimOnPty sim(KnownModule(), options);
    ASSERT_TRUE(sim.Ok());
    EXPECT_EQ(GetHEXString(sim.Ask(request)), c.expected) << static_cast<int>(c.fault);
  }
  ResponderOptions options = SimOnPty::QuickReplies();
  options.fault = Fault::Garbage;
  SimOnPty noisy(KnownModule(), options);
  noisy.Send(request);
  // Noise of the answer's length that no decoder can take for a frame.
  const Bytes noise = noisy.Reply();
  ASSERT_FALSE(noise.empty());
  EXPECT_FALSE(CheckCRC(noise, static_cast<std::int16_t>(noise.size())));
}

}  // namespace
}  // namespace tqm::sim
