// How a reply fills the window: for each command code the field it goes to and the rule that
// reads it. Register values sit at fixed byte positions (values from byte 3, high byte first).
// Decoding follows the last command's code without comparing station, function or byte count, so
// a second reply decodes like the first. The decoder only reads; the console core applies what it
// finds.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "protocol/input_types.h"
#include "console/console_view.h"

namespace tqm {

enum class DecodeRule {
  ResetConfirmed,     // bytes 4, 5 echo the reset confirmation value: "复位成功"
  InputTypePosition,  // byte 4 is an input-type code, shown as its position for the model
  UnsignedWord,       // bytes 3, 4 as 0 ... 65535
  GeneralTenths,      // s16(3) / 10, shortest text
  ListPosition,       // byte 4 is a list position
  TemperatureGeneral,       // s16(3) / 10 shortest, "错误" for a faulty sensor
  TemperatureOneDecimal,    // s16(3) / 10 as "0.0", "错误" for a faulty sensor
  AllTemperatures,          // six temperatures from byte 3 on, into PT_T1 ... PT_T6
  OneDecimalTenths,   // s16(3) / 10 as "0.0", no fault test (relay limits)
  ByteDecimal,        // byte 4 in decimal (station address)
};

struct DecodeRow {
  std::int32_t code;
  Control field;  // the first field for AllTemperatures; unused for ResetConfirmed
  DecodeRule rule;
};

// The row for a command code; nullopt for writes (0) and codes that fill nothing.
std::optional<DecodeRow> DecodeRowFor(std::int32_t code);
std::span<const DecodeRow> DecodeRows();

// One change a reply asks of the window: a field's text, or a list's selection.
struct FieldUpdate {
  enum class Kind { Text, Selection };
  Kind kind;
  Control field;
  std::string text;  // Kind::Text
  int position = 0;  // Kind::Selection: the position the reply names, -1 for none
  bool operator==(const FieldUpdate&) const = default;
};

struct DecodedReply {
  std::vector<FieldUpdate> updates;
  std::string message;                       // for a message box, "" for none ("复位成功")
  std::optional<std::string> exceptionLine;  // monitor line after the reply's own, see ExceptionLine
};

// What a reply whose check holds means after command `code`, for `model` (the model chosen in
// the window; null when the list shows typed text).
DecodedReply DecodeReplyFor(std::int32_t code, std::span<const std::uint8_t> reply,
                            const ModuleModel* model);

// Tenths of a register as the shortest decimal text: 253 -> "25.3", 250 -> "25", -5 -> "-0.5".
std::string FormatGeneral(std::int16_t tenths);
// Tenths with exactly one decimal: 250 -> "25.0", -35 -> "-3.5", 0 -> "0.0".
std::string FormatOneDecimal(std::int16_t tenths);

// For a reply whose function byte has the exception bit set, the monitor line that says which function
// failed and why; nullopt for a normal reply.
std::optional<std::string> ExceptionLine(std::span<const std::uint8_t> reply);

}  // namespace tqm
