// The codes a command leaves in PendingCommand: they tell the decoder what the last request asked
// for. Each read has its own; every write leaves 0, and a scan -1 until the next device command.
#pragma once

#include <cstdint>

namespace tqm::code {

inline constexpr std::int32_t kScanning = -1;
inline constexpr std::int32_t kWrite = 0;
inline constexpr std::int32_t kCommReset = 2;
inline constexpr std::int32_t kInputTypeRead = 7;
inline constexpr std::int32_t kIdRead = 8;
inline constexpr std::int32_t kOffsetRead = 9;
inline constexpr std::int32_t kRateRead = 10;
inline constexpr std::int32_t kModuleTempRead = 11;
inline constexpr std::int32_t kAddrRead = 13;
inline constexpr std::int32_t kBacklightRead = 16;
inline constexpr std::int32_t kEnableRead = 21;
inline constexpr std::int32_t kCh1Read = 22;
inline constexpr std::int32_t kCh2Read = 23;
inline constexpr std::int32_t kCh3Read = 24;
inline constexpr std::int32_t kCh4Read = 25;
inline constexpr std::int32_t kAllTempsRead = 26;
inline constexpr std::int32_t kRelaySourceRead = 28;
inline constexpr std::int32_t kRelayModeRead = 29;
inline constexpr std::int32_t kRelayUpperRead = 30;
inline constexpr std::int32_t kRelayLowerRead = 31;
inline constexpr std::int32_t kCh5Read = 32;
inline constexpr std::int32_t kCh6Read = 33;
inline constexpr std::int32_t kStopRead = 34;
inline constexpr std::int32_t kParityRead = 35;

}  // namespace tqm::code
