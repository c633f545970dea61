// One station that answered a bus survey: what it said about itself and how it answered. Values
// the module could not be read for are empty; temperatures are the module's tenths, the fault
// value as it sent it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "codec/frame.h"
#include "protocol/registers.h"

namespace tqm {

enum class SurveyState {
  Ok,         // "正常"
  Slow,       // "应答慢 (约 N ms)": it answered after the probe's window
  Conflict,   // "疑似地址冲突或线路干扰": three answers running failed their check
  Exception,  // "异常应答: reason": it refused the probe
};

struct SurveyRow {
  std::uint8_t station = 0;
  std::int32_t portRate = 0;  // the port's rate when it answered
  SurveyState state = SurveyState::Ok;
  std::uint32_t answerMs = 0;   // Slow: how long after the request it began to answer, about
  std::string reason;           // Exception: what the module said
  Bytes seen;                   // Conflict: the bytes of the failed answers, one after another
  std::optional<std::uint16_t> hardwareId;
  std::optional<std::uint16_t> rateIndex;  // the module's line rate, a position in kModuleRates
  std::optional<std::uint16_t> parity;     // 0 none, 1 odd, 2 even
  std::optional<std::uint16_t> stopBits;   // 0 "1.0", 1 "1.5", 2 "2.0"
  std::optional<std::uint16_t> inputType;  // the code byte
  std::optional<std::int16_t> moduleTemperature;
  std::array<std::optional<std::int16_t>, reg::kChannels> channels{};
};

// The state as the window and the text table show it.
std::string SurveyStateText(const SurveyRow& row);
// The command line's word for it: ok, slow, conflict, exception.
const char* SurveyStateWord(SurveyState state);
// The input type's name; a code that one model only knows names that model, a code several
// models know gives each model's name ("PT100三线 / PT100两线"). "" for none, the code in hex for
// a code no model knows.
std::string InputTypeName(std::uint16_t code);
// Line settings as the window's lists show them: "9600", "NONE" / "ODD" / "EVEN", "1.0" / "1.5" / "2.0".
std::string RateText(std::uint16_t rateIndex);
std::string ParityText(std::uint16_t parity);
std::string StopBitsText(std::uint16_t stopBits);
// A temperature in tenths as "21.5", or "错误" for the fault value.
std::string TemperatureText(std::int16_t tenths);

}  // namespace tqm
