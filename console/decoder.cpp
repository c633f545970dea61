// The reply decoder: takes what the channel gathered, checks it as one frame, fills the field the
// last command asked for, and logs the reply. Decoding follows the last command's code without
// comparing station, function or byte count, so a second reply decodes like the first.
#include "console/decoder.h"

#include <array>
#include <cstdio>

#include "console/console_core.h"
#include "console/models.h"
#include "console/protocol/registers.h"

namespace tqm {
namespace {

using C = Control;
using R = DecodeRule;

constexpr std::array<DecodeRow, 22> kRows{{
    {2, C::Slaveaddr, R::ResetConfirmed},
    {7, C::IN_Type, R::InputTypePosition},
    {8, C::random_ID, R::UnsignedWord},
    {9, C::TM_User_revise, R::GeneralTenths},
    {10, C::bt, R::ListPosition},
    {11, C::NtcTemp, R::TemperatureGeneral},
    {13, C::fhGPRSaddr, R::ByteDecimal},
    {16, C::LED_ON, R::ListPosition},
    {21, C::CH_EN, R::ListPosition},
    {22, C::PT_T1, R::TemperatureOneDecimal},
    {23, C::PT_T2, R::TemperatureOneDecimal},
    {24, C::PT_T3, R::TemperatureOneDecimal},
    {25, C::PT_T4, R::TemperatureOneDecimal},
    {26, C::PT_T1, R::AllTemperatures},
    {28, C::DACOUT_Type1, R::ListPosition},
    {29, C::relay_mode, R::ListPosition},
    {30, C::ADCOUT1_H, R::OneDecimalTenths},
    {31, C::ADCOUT1_L, R::OneDecimalTenths},
    {32, C::PT_T5, R::TemperatureOneDecimal},
    {33, C::PT_T6, R::TemperatureOneDecimal},
    {34, C::usart_stop, R::ListPosition},
    {35, C::usart_PS, R::ListPosition},
}};

constexpr std::array<Control, 6> kTemperatureFields{C::PT_T1, C::PT_T2, C::PT_T3,
                                                    C::PT_T4, C::PT_T5, C::PT_T6};

constexpr std::size_t kCheckBytes = 2;

// The last byte position a rule reads.
std::size_t LastByteRead(DecodeRule rule) {
  switch (rule) {
    case R::ResetConfirmed: return 5;
    case R::AllTemperatures: return 2 * kTemperatureFields.size() + 2;
    case R::UnsignedWord:
    case R::GeneralTenths:
    case R::TemperatureGeneral:
    case R::TemperatureOneDecimal:
    case R::OneDecimalTenths:
    case R::InputTypePosition:
    case R::ListPosition:
    case R::ByteDecimal: return 4;
  }
  return 4;
}

// Values must come from the reply's data, never from its check bytes or beyond its end. The
// reset confirmation keeps its own rule: bytes 4 and 5 anywhere in the frame.
bool HoldsPositions(DecodeRule rule, std::size_t length) {
  const std::size_t trailing = rule == R::ResetConfirmed ? 0 : kCheckBytes;
  return length >= LastByteRead(rule) + 1 + trailing;
}

std::int16_t S16(std::span<const std::uint8_t> b, std::size_t i) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(b[i] << 8 | b[i + 1]));
}

std::string TemperatureText(std::int16_t tenths) {
  return tenths == reg::kSensorFault ? "错误" : FormatOneDecimal(tenths);
}

std::string TenthsText(std::int32_t tenths, bool alwaysOneDecimal) {
  const std::int32_t magnitude = tenths < 0 ? -tenths : tenths;
  std::string text = tenths < 0 ? "-" : "";
  text += std::to_string(magnitude / 10);
  if (alwaysOneDecimal || magnitude % 10 != 0) text += "." + std::to_string(magnitude % 10);
  return text;
}

const char* FunctionName(std::uint8_t function) {
  switch (function) {
    case 0x03: return "读寄存器";
    case 0x06: return "写单个寄存器";
    case 0x10: return "写多个寄存器";
    default: return "未知功能";
  }
}

}  // namespace

const char* ExceptionMeaning(std::uint8_t code) {
  switch (code) {
    case 0x01: return "非法功能";
    case 0x02: return "非法数据地址";
    case 0x03: return "非法数据值";
    case 0x04: return "从站设备故障";
    default: return "未知异常";
  }
}

namespace {

std::string Hex2(std::uint8_t value) {
  char digits[3];
  std::snprintf(digits, sizeof digits, "%02X", value);
  return digits;
}

}  // namespace

std::span<const DecodeRow> DecodeRows() { return kRows; }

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
  if (reply.size() < 2 || (reply[1] & 0x80) == 0) return std::nullopt;
  const auto function = static_cast<std::uint8_t>(reply[1] & 0x7F);
  std::string line = "模块返回异常: 功能码 " + Hex2(function) + " (" + FunctionName(function) + ") 执行失败";
  // An exception reply is station, function, code and the check: five bytes at least.
  if (reply.size() >= 3 + kCheckBytes) {
    line += ", 异常码 " + Hex2(reply[2]) + " (" + ExceptionMeaning(reply[2]) + ")";
  }
  return line;
}

void ConsoleCore::DecodeReply() {
  if (pendingCommand_ == kScanning || !oComm_) return;  // no channel once unloaded
  const Bytes reply = oComm_->GetData();
  ShowReply(reply);
  // A running list takes the reply after its monitor line, as a button's field would.
  if (sequencer_ && sequencer_->AwaitingReply()) sequencer_->TakeReply(reply);
}

void ConsoleCore::ShowReply(const Bytes& reply) {
  if (reply.empty()) return;
  // Bytes that are no frame (a stray byte at line turnaround, two replies run together) fill
  // nothing, but the technician sees what arrived. A single byte has no check to pass.
  if (reply.size() < 2 || !CheckCRC(reply, static_cast<std::int16_t>(reply.size()))) {
    if (allowMonitor_) AppendMonitor("接收(校验错误): \r\n" + GetHEXString(reply));
    return;
  }

  const std::optional<std::string> exception = ExceptionLine(reply);
  const std::optional<DecodeRow> row = DecodeRowFor(pendingCommand_);
  if (!exception && row && HoldsPositions(row->rule, reply.size())) FillField(*row, reply);

  if (allowMonitor_) AppendMonitor("接收: \r\n" + GetHEXString(reply));
  if (exception) AppendMonitor(*exception);
}

void ConsoleCore::FillField(const DecodeRow& row, const Bytes& reply) {
  IConsoleView& view = deps_.view;
  switch (row.rule) {
    case R::ResetConfirmed:
      if (static_cast<std::uint16_t>(S16(reply, 4)) == reg::kCommResetConfirm) {
        ShowMessage("复位成功", MessageIcon::None);
      }
      break;
    case R::InputTypePosition: {
      std::int16_t position = 0;  // stays 0 when no model is selected
      type_to_ListIndex(view, reply[4], position);
      SelectFromReply(row.field, position);
      break;
    }
    case R::UnsignedWord:
      view.SetText(row.field, std::to_string(reply[3] * 256 + reply[4]));
      break;
    case R::GeneralTenths:
      view.SetText(row.field, FormatGeneral(S16(reply, 3)));
      break;
    case R::ListPosition:
      SelectFromReply(row.field, reply[4]);
      break;
    case R::TemperatureGeneral: {
      const std::int16_t tenths = S16(reply, 3);
      view.SetText(row.field, tenths == reg::kSensorFault ? "错误" : FormatGeneral(tenths));
      break;
    }
    case R::TemperatureOneDecimal:
      view.SetText(row.field, TemperatureText(S16(reply, 3)));
      break;
    case R::AllTemperatures:
      for (std::size_t k = 0; k < kTemperatureFields.size(); ++k) {
        view.SetText(kTemperatureFields[k], TemperatureText(S16(reply, 2 * k + 3)));
      }
      break;
    case R::OneDecimalTenths:
      view.SetText(row.field, FormatOneDecimal(S16(reply, 3)));
      break;
    case R::ByteDecimal:
      view.SetText(row.field, std::to_string(reply[4]));
      break;
  }
}

// A selection made in code: -1 clears it, a position the list lacks leaves it as it is, and the
// rate list's guard runs on what was chosen.
void ConsoleCore::SelectFromReply(Control list, int position) {
  IConsoleView& view = deps_.view;
  if (position >= view.ListCount(list)) return;
  view.SetListIndex(list, position < 0 ? -1 : position);
  if (list == Control::bt) RateListTouched();
}

}  // namespace tqm
