// The virtual module's registers and how it answers one request. No I/O and no clock of its own:
// the caller passes the time, so every rule (the reset window included) is testable without a line.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "codec/frame.h"
#include "protocol/function_codes.h"
#include "protocol/input_types.h"
#include "protocol/module_rates.h"
#include "protocol/registers.h"

namespace tqm::sim {

enum class Model : std::uint16_t { R = 0, P = 1, K = 2 };

inline constexpr auto kRate9600 = static_cast<std::uint16_t>(ModuleRatePosition(9600));

// What registers 0000..0004 hold: they identify the module to a scanner that does not yet know
// its station address or rate.
namespace info {
inline constexpr std::uint16_t kProductNumber = 4820;  // 0000
inline constexpr std::uint16_t kFirmwareVersion = 101;  // 0002, read as 1.01
// 0001 the model (0 R, 1 P, 2 K), 0003 the station address in use, 0004 the rate position in use.
inline constexpr std::uint16_t kRegisters = 5;
}  // namespace info

struct LineSettings {
  std::uint16_t station = 1;
  std::uint16_t rateIndex = kRate9600;
  std::uint16_t parity = 0;    // 0 none, 1 odd, 2 even
  std::uint16_t stopBits = 0;  // 0 "1.0", 1 "1.5", 2 "2.0"
  bool operator==(const LineSettings&) const = default;
};

struct ModuleState {
  Model model = Model::R;
  // `stored` is what the registers hold and read back; `active` is what the module speaks on
  // the line. Written line settings take effect only at a restart, as on the real module.
  LineSettings stored;
  LineSettings active;
  std::array<std::int16_t, reg::kChannels> temperatures{215, 223, 198, 250, 305, 187};  // tenths
  std::array<bool, reg::kChannels> faulty{};
  std::int16_t driftTenths = 0;        // amplitude of a slow triangle around each temperature
  std::uint32_t driftPeriodMs = 60000;
  std::int16_t moduleTemperature = 312;  // tenths
  bool moduleSensorFaulty = false;
  std::uint16_t hardwareId = 0x5A17;
  std::uint16_t inputType = 0;
  std::uint16_t backlight = 1;
  std::array<std::uint16_t, reg::kChannels> enabled{1, 1, 1, 1, 1, 1};
  std::array<std::int16_t, reg::kChannels> offsets{};
  std::array<std::uint16_t, reg::kRelays> relayMode{};
  std::array<std::uint16_t, reg::kRelays> relaySource{1, 2};
  std::array<std::int16_t, reg::kRelays> relayUpper{800, 800};
  std::array<std::int16_t, reg::kRelays> relayLower{-100, -100};
  std::array<std::uint16_t, reg::kRelays> relayOutput{};
  std::uint32_t resetWindowMs = reg::kCommResetWindowMs;
  std::uint64_t startedAtMs = 0;  // last power-up or restart, on the caller's clock
};

// True when `code` is an input type the model takes (the codes of the model's input-type list).
bool ModelTakesInputType(Model model, std::uint16_t code);
// The input type a fresh module of this model reports.
std::uint16_t DefaultInputType(Model model);

// Builds "station, function | 0x80, code, check".
Bytes ExceptionReply(std::uint8_t station, std::uint8_t function, std::uint8_t code);

class Module {
 public:
  explicit Module(ModuleState initial) : state_(initial) {}

  // A frame with a good check addressed to this module's station in use, or to station 0.
  bool Hears(std::span<const std::uint8_t> frame) const;
  // Carries out one request and gives its reply; nullopt when the module stays silent (bad
  // check, another station, a frame too short to be a request).
  std::optional<Bytes> Handle(std::span<const std::uint8_t> frame, std::uint64_t nowMs);

  const ModuleState& State() const { return state_; }
  std::int32_t ActiveRate() const { return kModuleRates[state_.active.rateIndex]; }

  // The register's current value; nullopt for an address that cannot be read.
  std::optional<std::uint16_t> ReadRegister(std::uint16_t address, std::uint64_t nowMs) const;
  // 0 when the value may be written now, else the exception code.
  std::uint8_t CheckWrite(std::uint16_t address, std::uint16_t value, std::uint64_t nowMs) const;
  // Stores a value that CheckWrite accepted (and restarts or resets for the command registers).
  void ApplyWrite(std::uint16_t address, std::uint16_t value, std::uint64_t nowMs);

 private:
  Bytes ReadHolding(std::span<const std::uint8_t> frame, std::uint64_t nowMs) const;
  Bytes WriteSingle(std::span<const std::uint8_t> frame, std::uint64_t nowMs);
  Bytes WriteMultiple(std::span<const std::uint8_t> frame, std::uint64_t nowMs);
  std::int16_t ChannelReading(int channel, std::uint64_t nowMs) const;
  void Restart(std::uint64_t nowMs);

  ModuleState state_;
};

}  // namespace tqm::sim
