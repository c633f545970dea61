/*
 * Turns a reply frame into field texts, list positions and messages, without touching the window
 * itself. DecodeReplyFor first looks for an exception reply, then finds the pending command's row
 * in a constant table and checks the length before the row's rule reads any data byte. The results
 * go back in a DecodedReply, which the console core applies and logs. The frame's check is not
 * tested here: the core does that before it calls.
 */
#include "console/decoder.h"

#include <array>
#include <cstdio>

#include "console/command_codes.h"
#include "protocol/frame_shape.h"
#include "protocol/function_codes.h"
#include "protocol/registers.h"
#include "texts/catalogue.h"

namespace tqm {
namespace {

using C = Control;
using R = DecodeRule;

// Each row ties a command code to the field it fills and the rule that reads the bytes. Codes must
// stay unique, since the search stops at the first match. The reset rule yields only a message and
// leaves its row's field untouched.
constexpr std::array<DecodeRow, 22> kRows{{
    {code::kCommReset, C::Slaveaddr, R::ResetConfirmed},
    {code::kInputTypeRead, C::IN_Type, R::InputTypePosition},
    {code::kIdRead, C::random_ID, R::UnsignedWord},
    {code::kOffsetRead, C::TM_User_revise, R::GeneralTenths},
    {code::kRateRead, C::bt, R::ListPosition},
    {code::kModuleTempRead, C::NtcTemp, R::TemperatureGeneral},
    {code::kAddrRead, C::fhGPRSaddr, R::ByteDecimal},
    {code::kBacklightRead, C::LED_ON, R::ListPosition},
    {code::kEnableRead, C::CH_EN, R::ListPosition},
    {code::kCh1Read, C::PT_T1, R::TemperatureOneDecimal},
    {code::kCh2Read, C::PT_T2, R::TemperatureOneDecimal},
    {code::kCh3Read, C::PT_T3, R::TemperatureOneDecimal},
    {code::kCh4Read, C::PT_T4, R::TemperatureOneDecimal},
    {code::kAllTempsRead, C::PT_T1, R::AllTemperatures},
    {code::kRelaySourceRead, C::DACOUT_Type1, R::ListPosition},
    {code::kRelayModeRead, C::relay_mode, R::ListPosition},
    {code::kRelayUpperRead, C::ADCOUT1_H, R::OneDecimalTenths},
    {code::kRelayLowerRead, C::ADCOUT1_L, R::OneDecimalTenths},
    {code::kCh5Read, C::PT_T5, R::TemperatureOneDecimal},
    {code::kCh6Read, C::PT_T6, R::TemperatureOneDecimal},
    {code::kStopRead, C::usart_stop, R::ListPosition},
    {code::kParityRead, C::usart_PS, R::ListPosition},
}};

// The order is the register order in the reply: entry k takes the k-th register. The array's size
// also sets the length such a reply must have.
constexpr std::array<Control, 6> kTemperatureFields{C::PT_T1, C::PT_T2, C::PT_T3,
                                                    C::PT_T4, C::PT_T5, C::PT_T6};

// How many registers a rule reads from a read's reply (the reset confirmation is no read).
std::size_t RegistersRead(DecodeRule rule) {
  return rule == R::AllTemperatures ? kTemperatureFields.size() : 1;
}

// Values must come from the reply's data, never from its check bytes or beyond its end: the reply
// must be as long as a read of the rule's registers. The reset confirmation keeps its own rule:
// bytes 4 and 5 anywhere in the frame.
bool HoldsPositions(DecodeRule rule, std::size_t length) {
  if (rule == R::ResetConfirmed) return length > 5;
  return length >= ReadReplyLength(RegistersRead(rule));
}

// Joins two bytes, high byte first, into a signed value: FF FB gives -5. It checks no bounds, so
// the caller must know that byte i + 1 exists.
std::int16_t S16(std::span<const std::uint8_t> b, std::size_t i) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(b[i] << 8 | b[i + 1]));
}

std::string TemperatureText(std::int16_t tenths) {
  return tenths == reg::kSensorFault ? Say(txt::kSensorFault) : FormatOneDecimal(tenths);
}

// The sign is written apart from the digits because -5 / 10 is 0 and would lose it: -5 becomes
// "-0.5". With 250 the result is "25.0" when the decimal is forced, otherwise "25". The 32-bit
// parameter lets -32768 be negated without overflow.
std::string TenthsText(std::int32_t tenths, bool alwaysOneDecimal) {
  const std::int32_t magnitude = tenths < 0 ? -tenths : tenths;
  std::string text = tenths < 0 ? "-" : "";
  text += std::to_string(magnitude / 10);
  if (alwaysOneDecimal || magnitude % 10 != 0) text += "." + std::to_string(magnitude % 10);
  return text;
}

std::string Hex2(std::uint8_t value) {
  char digits[3];
  std::snprintf(digits, sizeof digits, "%02X", value);
  return digits;
}

}  // namespace

std::span<const DecodeRow> DecodeRows() { return kRows; }

// Returns a copy of the row, or nullopt for a code that has none; DecodeReplyFor then fills no
// field.
std::optional<DecodeRow> DecodeRowFor(std::int32_t code) {
  for (const DecodeRow& row : kRows) {
    if (row.code == code) return row;
  }
  return std::nullopt;
}

// Whole-number arithmetic on the tenths keeps binary fractions (0.1 + ...) and -0 out of the text.
std::string FormatGeneral(std::int16_t tenths) { return TenthsText(tenths, false); }
std::string FormatOneDecimal(std::int16_t tenths) { return TenthsText(tenths, true); }

std::optional<std::string> ExceptionLine(std::span<const std::uint8_t> reply) {
  if (reply.size() < 2 || !fn::IsException(reply[1])) return std::nullopt;
  const std::uint8_t function = fn::AnsweredFunction(reply[1]);
  std::string line = Say(txt::kModuleException, {Hex2(function), fn::FunctionName(function)});
  // A shorter reply still gets the line naming the function, but byte 2 is read as the exception
  // code only when the whole exception frame is there.
  if (reply.size() >= kExceptionReplyLength) {
    line += Say(txt::kModuleExceptionCode, {Hex2(reply[2]), fn::ExceptionMeaning(reply[2])});
  }
  return line;
}

DecodedReply DecodeReplyFor(std::int32_t code, std::span<const std::uint8_t> reply,
                            const ModuleModel* model) {
  DecodedReply decoded;
  decoded.exceptionLine = ExceptionLine(reply);
  const std::optional<DecodeRow> row = DecodeRowFor(code);
  // These cases return without updates or message, and the core still logs the frame. The length
  // test must come before the switch, whose cases index the reply unchecked.
  if (decoded.exceptionLine || !row || !HoldsPositions(row->rule, reply.size())) return decoded;

  const auto text = [&](Control field, std::string value) {
    decoded.updates.push_back({FieldUpdate::Kind::Text, field, std::move(value)});
  };
  const auto select = [&](int position) {
    decoded.updates.push_back({FieldUpdate::Kind::Selection, row->field, {}, position});
  };
  switch (row->rule) {
    case R::ResetConfirmed:
      // Going back to unsigned keeps a word with its top bit set from comparing as a negative
      // number.
      if (static_cast<std::uint16_t>(S16(reply, 4)) == reg::kCommResetConfirm) {
        decoded.message = Say(txt::kResetDone);
      }
      break;
    case R::InputTypePosition:
      // Without a chosen model the code names no position, and the list shows its first entry.
      select(model == nullptr ? 0 : InputTypeListIndex(*model, reply[4]));
      break;
    case R::UnsignedWord:
      // Built without S16 so that words from 0x8000 up stay positive: 12 34 gives 4660, FF FF
      // gives 65535.
      text(row->field, std::to_string(reply[3] * 256 + reply[4]));
      break;
    case R::GeneralTenths:
      text(row->field, FormatGeneral(S16(reply, 3)));
      break;
    case R::ListPosition:
      // Only the register's low byte counts. It may lie beyond the list's end; the core then
      // leaves the selection as it is.
      select(reply[4]);
      break;
    case R::TemperatureGeneral: {
      const std::int16_t tenths = S16(reply, 3);
      // The fault value is compared before formatting, as it would otherwise show as a
      // temperature.
      text(row->field, tenths == reg::kSensorFault ? Say(txt::kSensorFault) : FormatGeneral(tenths));
      break;
    }
    case R::TemperatureOneDecimal:
      text(row->field, TemperatureText(S16(reply, 3)));
      break;
    case R::AllTemperatures:
      for (std::size_t k = 0; k < kTemperatureFields.size(); ++k) {
        // Data starts at byte 3 with two bytes per register, so k = 0 reads bytes 3 and 4, and k =
        // 5 reads 13 and 14.
        text(kTemperatureFields[k], TemperatureText(S16(reply, 2 * k + 3)));
      }
      break;
    case R::OneDecimalTenths:
      text(row->field, FormatOneDecimal(S16(reply, 3)));
      break;
    case R::ByteDecimal:
      text(row->field, std::to_string(reply[4]));
      break;
  }
  return decoded;
}

}  // namespace tqm
