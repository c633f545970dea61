// The module's register map and the two confirmation values. One definition for the tool and
// the virtual module.
#pragma once

#include <cstdint>

namespace tqm::reg {

inline constexpr std::uint16_t kStationAddress = 0x001E;   // 16 bits written, low byte read back
inline constexpr std::uint16_t kLineRate = 0x001F;         // position in the rate list, 0 "300" .. 11 "115200"
inline constexpr std::uint16_t kModuleTemperature = 0x0020;  // tenths, -2048 = sensor fault
inline constexpr std::uint16_t kHardwareId = 0x0021;       // unsigned 16 bits
inline constexpr std::uint16_t kStopBits = 0x0022;         // 0 "1.0", 1 "1.5", 2 "2.0"
inline constexpr std::uint16_t kParity = 0x0023;           // 0 none, 1 odd, 2 even
inline constexpr std::uint16_t kRestart = 0x0025;          // write kRestartConfirm
inline constexpr std::uint16_t kBacklight = 0x0027;        // 0 off, 1 on
inline constexpr std::uint16_t kChannelTemperature = 0x0028;  // + channel 0..5, tenths
inline constexpr std::uint16_t kInputType = 0x00DC;        // input-type code byte
inline constexpr std::uint16_t kCommReset = 0x0109;        // write kCommResetConfirm
inline constexpr std::uint16_t kChannelEnable = 0x0258;    // + channel, 0 off, 1 on
inline constexpr std::uint16_t kChannelOffset = 0x02F8;    // + channel, tenths
inline constexpr std::uint16_t kRelayMode = 0x0384;        // + relay 0..1, 0 alarm, 1 temperature control
inline constexpr std::uint16_t kRelaySource = 0x0398;      // + relay, 0 remote, 1..6 channel
inline constexpr std::uint16_t kRelayUpper = 0x03AC;       // + relay, tenths
inline constexpr std::uint16_t kRelayLower = 0x03C0;       // + relay, tenths
inline constexpr std::uint16_t kRelayOutput = 0x03D4;      // + relay, 1 on, 0 off

inline constexpr int kChannels = 6;
inline constexpr int kRelays = 2;

// Temperature register value of a faulty sensor.
inline constexpr std::int16_t kSensorFault = -2048;

// The module restarts, or resets its line settings, only when the written value is this.
inline constexpr std::uint16_t kRestartConfirm = 0x55AA;
inline constexpr std::uint16_t kCommResetConfirm = 0xA55A;
// A communication reset is taken only this long after power-up or restart.
inline constexpr std::uint32_t kCommResetWindowMs = 2000;

}  // namespace tqm::reg
