/*
 * Decodes checked Modbus request frames, carries them out on one module's registers and builds the
 * replies. Handle() drops what Hears() refuses, strips the two check bytes and picks a handler by
 * function code; the handler tests lengths and counts before it touches a register. Reads go
 * through ReadRegister(), writes through CheckWrite() and then ApplyWrite(), and these three share
 * Locate() to turn an address into a kind and an index. Ordinary writes of line settings change
 * the stored copy, frames are matched against the active copy, and Restart() carries the first
 * over to the second.
 */
#include "sim/module.h"

#include <algorithm>
#include <cmath>

namespace tqm::sim {
namespace {

// ReadRegister(), CheckWrite() and ApplyWrite() switch over these values without a default case,
// so a compiler can warn about a kind that was added here but not handled there.
enum class Kind {
  Info, Station, Rate, ModuleTemperature, HardwareId, StopBits, Parity, Restart, Backlight,
  ChannelTemperature, InputType, CommReset, ChannelEnable, ChannelOffset, RelayMode, RelaySource,
  RelayUpper, RelayLower, RelayOutput,
};

struct Slot {
  Kind kind;
  int index;  // channel or relay within a block, 0 for single registers
};

struct Block {
  std::uint16_t first;
  int count;
  Kind kind;
};

// The register map. Locate() takes the first block that matches, so blocks must not overlap, and
// an address outside them is answered as illegal. A new register needs an entry here and a case in
// the three switches.
constexpr std::array kBlocks{
    Block{0x0000, info::kRegisters, Kind::Info},
    Block{reg::kStationAddress, 1, Kind::Station},
    Block{reg::kLineRate, 1, Kind::Rate},
    Block{reg::kModuleTemperature, 1, Kind::ModuleTemperature},
    Block{reg::kHardwareId, 1, Kind::HardwareId},
    Block{reg::kStopBits, 1, Kind::StopBits},
    Block{reg::kParity, 1, Kind::Parity},
    Block{reg::kRestart, 1, Kind::Restart},
    Block{reg::kBacklight, 1, Kind::Backlight},
    Block{reg::kChannelTemperature, reg::kChannels, Kind::ChannelTemperature},
    Block{reg::kInputType, 1, Kind::InputType},
    Block{reg::kCommReset, 1, Kind::CommReset},
    Block{reg::kChannelEnable, reg::kChannels, Kind::ChannelEnable},
    Block{reg::kChannelOffset, reg::kChannels, Kind::ChannelOffset},
    Block{reg::kRelayMode, reg::kRelays, Kind::RelayMode},
    Block{reg::kRelaySource, reg::kRelays, Kind::RelaySource},
    Block{reg::kRelayUpper, reg::kRelays, Kind::RelayUpper},
    Block{reg::kRelayLower, reg::kRelays, Kind::RelayLower},
    Block{reg::kRelayOutput, reg::kRelays, Kind::RelayOutput},
};

std::optional<Slot> Locate(std::uint16_t address) {
  for (const Block& block : kBlocks) {
    // The sum is computed as int, so a block near 0xFFFF would not wrap. Address 0x0003 lies in
    // the five registers from 0x0000 and gives index 3.
    if (address >= block.first && address < block.first + block.count) {
      return Slot{block.kind, address - block.first};
    }
  }
  return std::nullopt;
}

// Modbus limits on how many registers one request may carry.
constexpr int kMaxReadCount = 125;
// 123 registers make 246 data bytes; with 7 bytes before them and 2 check bytes the frame has 255,
// inside the 256 that Handle() accepts.
constexpr int kMaxWriteCount = 123;

// High byte first: 0x12, 0x34 gives 0x1234. The caller must have made sure that at + 1 is inside
// the span.
std::uint16_t Word(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>((bytes[at] << 8) | bytes[at + 1]);
}

void PutWord(Bytes& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

// Registers carry negative tenths in two's complement: -100 goes out as 0xFF9C, and AsSigned()
// turns 0xFF9C back into -100.
std::uint16_t AsRegister(std::int16_t value) { return static_cast<std::uint16_t>(value); }
std::int16_t AsSigned(std::uint16_t value) { return static_cast<std::int16_t>(value); }

// Follows CheckWrite()'s convention: 0 accepts, anything else is the exception code to send.
std::uint8_t AtMost(std::uint16_t value, std::uint16_t highest) {
  return value <= highest ? 0 : fn::kIllegalValue;
}

// -1 .. 1 and back over one period; each channel starts at its own point so they do not move
// in step.
double Triangle(std::uint64_t nowMs, std::uint32_t periodMs, int channel) {
  // A zero period would make the remainder below divide by zero; it means no movement.
  if (periodMs == 0) return 0.0;
  // With six channels and a period of 60000 ms, neighbouring channels are 10000 ms apart.
  const std::uint64_t shifted = nowMs + static_cast<std::uint64_t>(periodMs) * channel / reg::kChannels;
  const double phase = static_cast<double>(shifted % periodMs) / periodMs;
  // Phase 0 gives -1, 0.25 gives 0, 0.5 gives 1 and 0.75 gives 0 again.
  return 1.0 - 4.0 * std::fabs(phase - 0.5);
}

// Model::R, P, K are the positions of the models in the window's list.
const ModuleModel& ModelOf(Model model) { return ModuleModels()[static_cast<std::size_t>(model)]; }

}  // namespace

bool ModelTakesInputType(Model model, std::uint16_t code) {
  // The range test has to come first: cut to a byte, 0x0100 would be looked up as code 0.
  return code <= 0xFF && InputTypeListIndex(ModelOf(model), static_cast<std::uint8_t>(code)) >= 0;
}

// The first entry of the model's list is the default, so the order of that list matters and it
// must not be empty.
std::uint16_t DefaultInputType(Model model) { return ModelOf(model).inputTypes.front().code; }

Bytes ExceptionReply(std::uint8_t station, std::uint8_t function, std::uint8_t code) {
  return AppendCheck(Bytes{station, static_cast<std::uint8_t>(fn::kExceptionBit | function), code});
}

bool Module::Hears(std::span<const std::uint8_t> frame) const {
  // Four bytes are a station, a function and the check. This minimum also lets Handle() and the
  // handlers use request[0] and request[1] without another test.
  if (frame.size() < 4 || !CheckCRC(frame, static_cast<std::int16_t>(frame.size()))) return false;
  // The active station counts here, so a newly written address is not answered to until a restart.
  return frame[0] == 0 || frame[0] == state_.active.station;
}

std::optional<Bytes> Module::Handle(std::span<const std::uint8_t> frame, std::uint64_t nowMs) {
  // Longer than any request can be: the check would not even be computed over it by a master.
  if (frame.size() > 256 || !Hears(frame)) return std::nullopt;
  const auto request = frame.first(frame.size() - 2);
  switch (request[1]) {
    case fn::kReadRegisters: return ReadHolding(request, nowMs);
    case fn::kWriteRegister: return WriteSingle(request, nowMs);
    case fn::kWriteRegisters: return WriteMultiple(request, nowMs);
    default: return ExceptionReply(request[0], request[1], fn::kIllegalFunction);
  }
}

Bytes Module::ReadHolding(std::span<const std::uint8_t> request, std::uint64_t nowMs) const {
  if (request.size() != 6) return ExceptionReply(request[0], request[1], fn::kIllegalValue);
  const std::uint16_t first = Word(request, 2);
  const std::uint16_t count = Word(request, 4);
  if (count < 1 || count > kMaxReadCount) return ExceptionReply(request[0], request[1], fn::kIllegalValue);
  // At most 125 registers are allowed, so the byte count is at most 250 and fits its single byte.
  Bytes reply{request[0], request[1], static_cast<std::uint8_t>(2 * count)};
  for (int i = 0; i < count; ++i) {
    const auto value = ReadRegister(static_cast<std::uint16_t>(first + i), nowMs);
    // The partly built reply is dropped, so a read that touches a gap in the map or a command
    // register fails as a whole.
    if (!value) return ExceptionReply(request[0], request[1], fn::kIllegalAddress);
    PutWord(reply, *value);
  }
  return AppendCheck(std::move(reply));
}

Bytes Module::WriteSingle(std::span<const std::uint8_t> request, std::uint64_t nowMs) {
  if (request.size() != 6) return ExceptionReply(request[0], request[1], fn::kIllegalValue);
  const std::uint16_t address = Word(request, 2);
  const std::uint16_t value = Word(request, 4);
  if (const std::uint8_t refusal = CheckWrite(address, value, nowMs)) {
    return ExceptionReply(request[0], request[1], refusal);
  }
  ApplyWrite(address, value, nowMs);
  // The reply repeats the request's own bytes, so a reset to station 1 is still confirmed from the
  // address the request was sent to.
  return AppendCheck(Bytes(request.begin(), request.end()));
}

Bytes Module::WriteMultiple(std::span<const std::uint8_t> request, std::uint64_t nowMs) {
  // request[6], the byte count, exists only from seven bytes on.
  if (request.size() < 7) return ExceptionReply(request[0], request[1], fn::kIllegalValue);
  const std::uint16_t first = Word(request, 2);
  const std::uint16_t count = Word(request, 4);
  const std::size_t byteCount = request[6];
  // Count, byte count and frame length must agree: two registers need a byte count of 4 and a
  // request of 11 bytes without its check.
  if (count < 1 || count > kMaxWriteCount || byteCount != 2u * count ||
      request.size() != 7 + byteCount) {
    return ExceptionReply(request[0], request[1], fn::kIllegalValue);
  }
  // All or nothing: a refused register leaves every register of the request as it was.
  for (int i = 0; i < count; ++i) {
    const auto address = static_cast<std::uint16_t>(first + i);
    if (const std::uint8_t refusal = CheckWrite(address, Word(request, 7 + 2 * i), nowMs)) {
      return ExceptionReply(request[0], request[1], refusal);
    }
  }
  // Values are applied in address order. A restart among them takes up the line settings written
  // before it in the same request, not those that follow.
  for (int i = 0; i < count; ++i) {
    ApplyWrite(static_cast<std::uint16_t>(first + i), Word(request, 7 + 2 * i), nowMs);
  }
  // The reply confirms station, function, first address and count, without the data.
  return AppendCheck(Bytes(request.begin(), request.begin() + 6));
}

std::int16_t Module::ChannelReading(int channel, std::uint64_t nowMs) const {
  // A faulty sensor hides temperature, drift and offset alike.
  if (state_.faulty[channel]) return reg::kSensorFault;
  const double drift = state_.driftTenths * Triangle(nowMs, state_.driftPeriodMs, channel);
  // Base 215, drift 5 and offset -10 read 210 on channel 0 halfway through the period, where the
  // triangle is at 1. The sum is a long, so it cannot overflow before it is clamped to the
  // register's range.
  const long value = state_.temperatures[channel] + std::lround(drift) + state_.offsets[channel];
  return static_cast<std::int16_t>(std::clamp<long>(value, INT16_MIN, INT16_MAX));
}

std::optional<std::uint16_t> Module::ReadRegister(std::uint16_t address, std::uint64_t nowMs) const {
  const auto slot = Locate(address);
  if (!slot) return std::nullopt;
  const int i = slot->index;
  switch (slot->kind) {
    // These registers show the line settings in use, while the single registers below show the
    // stored ones. After station 5 is written to a fresh module, register 3 still reads 1 until
    // the restart.
    case Kind::Info: {
      const std::array<std::uint16_t, info::kRegisters> values{
          info::kProductNumber, static_cast<std::uint16_t>(state_.model), info::kFirmwareVersion,
          state_.active.station, state_.active.rateIndex};
      return values[i];
    }
    case Kind::Station: return state_.stored.station;
    case Kind::Rate: return state_.stored.rateIndex;
    case Kind::ModuleTemperature:
      return AsRegister(state_.moduleSensorFaulty ? reg::kSensorFault : state_.moduleTemperature);
    case Kind::HardwareId: return state_.hardwareId;
    case Kind::StopBits: return state_.stored.stopBits;
    case Kind::Parity: return state_.stored.parity;
    case Kind::Backlight: return state_.backlight;
    case Kind::ChannelTemperature: return AsRegister(ChannelReading(i, nowMs));
    case Kind::InputType: return state_.inputType;
    case Kind::ChannelEnable: return state_.enabled[i];
    case Kind::ChannelOffset: return AsRegister(state_.offsets[i]);
    case Kind::RelayMode: return state_.relayMode[i];
    case Kind::RelaySource: return state_.relaySource[i];
    case Kind::RelayUpper: return AsRegister(state_.relayUpper[i]);
    case Kind::RelayLower: return AsRegister(state_.relayLower[i]);
    case Kind::RelayOutput: return state_.relayOutput[i];
    // Command registers act on a write and hold nothing to read.
    case Kind::Restart:
    case Kind::CommReset: return std::nullopt;
  }
  return std::nullopt;
}

std::uint8_t Module::CheckWrite(std::uint16_t address, std::uint16_t value, std::uint64_t nowMs) const {
  const auto slot = Locate(address);
  if (!slot) return fn::kIllegalAddress;
  switch (slot->kind) {
    // Measured or fixed values: not writable.
    case Kind::Info:
    case Kind::ModuleTemperature:
    case Kind::HardwareId:
    case Kind::ChannelTemperature: return fn::kIllegalAddress;
    // Station 0 is refused because Hears() accepts it for whatever address a module has.
    case Kind::Station: return value >= 1 && value <= 254 ? 0 : fn::kIllegalValue;
    case Kind::Rate: return AtMost(value, kModuleRates.size() - 1);
    case Kind::StopBits:
    case Kind::Parity: return AtMost(value, 2);
    case Kind::Restart: return value == reg::kRestartConfirm ? 0 : fn::kIllegalValue;
    case Kind::CommReset: {
      // The difference is unsigned, so nowMs must not lie before startedAtMs. With a window of
      // 2000 ms a reset is taken at 1999 and refused at 2000; a window of 0 refuses it at once.
      const bool inWindow = nowMs - state_.startedAtMs < state_.resetWindowMs;
      return value == reg::kCommResetConfirm && inWindow ? 0 : fn::kIllegalValue;
    }
    case Kind::Backlight:
    case Kind::ChannelEnable:
    case Kind::RelayMode:
    case Kind::RelayOutput: return AtMost(value, 1);
    case Kind::InputType: return ModelTakesInputType(state_.model, value) ? 0 : fn::kIllegalValue;
    // 0 stands for remote control, so the channels count from 1 here.
    case Kind::RelaySource: return AtMost(value, reg::kChannels);
    // Tenths: every 16-bit value is a valid signed quantity.
    case Kind::ChannelOffset:
    case Kind::RelayUpper:
    case Kind::RelayLower: return 0;
  }
  return fn::kIllegalAddress;
}

// Does not test the value: call CheckWrite() first. A rate position beyond the table, for one,
// would later make ActiveRate() index outside kModuleRates.
void Module::ApplyWrite(std::uint16_t address, std::uint16_t value, std::uint64_t nowMs) {
  const auto slot = Locate(address);
  if (!slot) return;
  const int i = slot->index;
  switch (slot->kind) {
    case Kind::Station: state_.stored.station = value; break;
    case Kind::Rate: state_.stored.rateIndex = value; break;
    case Kind::StopBits: state_.stored.stopBits = value; break;
    case Kind::Parity: state_.stored.parity = value; break;
    case Kind::Restart: Restart(nowMs); break;
    // Unlike the writes above, this reaches the active settings too, without a restart. Other
    // registers keep their values, and startedAtMs stays, so the reset window is not opened anew.
    case Kind::CommReset: state_.stored = state_.active = LineSettings{}; break;
    case Kind::Backlight: state_.backlight = value; break;
    case Kind::InputType: state_.inputType = value; break;
    case Kind::ChannelEnable: state_.enabled[i] = value; break;
    case Kind::ChannelOffset: state_.offsets[i] = AsSigned(value); break;
    case Kind::RelayMode: state_.relayMode[i] = value; break;
    case Kind::RelaySource: state_.relaySource[i] = value; break;
    case Kind::RelayUpper: state_.relayUpper[i] = AsSigned(value); break;
    case Kind::RelayLower: state_.relayLower[i] = AsSigned(value); break;
    case Kind::RelayOutput: state_.relayOutput[i] = value; break;
    case Kind::Info:
    case Kind::ModuleTemperature:
    case Kind::HardwareId:
    case Kind::ChannelTemperature: break;
  }
}

// Puts the stored line settings to use and opens a new reset window. The remaining state, relay
// outputs and offsets included, is kept.
void Module::Restart(std::uint64_t nowMs) {
  state_.active = state_.stored;
  state_.startedAtMs = nowMs;
}

}  // namespace tqm::sim
