// The device command buttons as data, and the one handler that runs a row: the checks and what
// to clear, the code left in PendingCommand, and the request frame built from the register map.
#include "console/commands.h"

#include <array>
#include <optional>
#include <string>

#include "codec/frame.h"
#include "console/command_codes.h"
#include "console/console_core.h"
#include "console/field_numbers.h"
#include "console/model_input_types.h"
#include "protocol/function_codes.h"
#include "protocol/registers.h"
#include "texts/catalogue.h"

namespace tqm {
namespace {

// Messages of a missing selection. Shown with OK, no icon and the application's title.
// Most end in a line break, as they always have.
struct Refusal {
  // Points at the catalogue entry; CommandClicked turns it into words with Say when the message is
  // shown.
  const Text* text;
  // When true, CommandClicked adds CR LF to the shown text. Only EnableRead and EnableWrite use
  // the channel message without it.
  bool lineBreak = true;
};
constexpr Refusal kChooseChannel{&txt::kChooseChannel};
constexpr Refusal kChooseChannelNoBreak{&txt::kChooseChannel, false};
constexpr Refusal kChooseType{&txt::kChooseType};
constexpr Refusal kChooseFirst{&txt::kChooseFirst};
// Field texts that cannot form a frame, in the same style.
constexpr Refusal kBadSlaveaddr{&txt::kBadStationAddress};
// For a station text that parses as a number but yields no station byte; text that is no number
// gets kBadSlaveaddr instead. Compose makes the choice.
constexpr Refusal kSlaveaddrOutOfRange{&txt::kStationAddressOutOfRange};
// Shown whenever StationAddressWord yields nothing for the address to be written, as opposed to
// the station the request is sent to.
constexpr Refusal kBadNewAddress{&txt::kNewAddressOutOfRange};
constexpr Refusal kBadTenths{&txt::kTenthsOutOfRange};

// Unselect sets the list index to -1, which MissingSelection reads as no choice made; the other
// two replace the control's text.
enum class Clear { Blank, Empty, Unselect };  // " ", "", no list entry

struct FieldClear {
  Control control;
  Clear how;
};

// Passes when the control's list index is 0 or more, so the first entry counts as a choice;
// otherwise `message` refuses the command.
struct SelectionCheck {
  Control control;
  const Refusal* message;
};

// Which register of a group: the base alone, or the base plus the chosen channel or relay.
enum class Offset { None, Channel, Relay };

// Selects the part of the request after the register number. Compose handles Count and AllChannels
// itself; each of the others becomes a single 16-bit word supplied by WrittenValue.
enum class Value {
  Count,          // read: `count` registers
  Constant,       // write `constant`
  ListPosition,   // write the position of `source`
  Tenths,         // write `source` x 10
  StationWord,    // write `source` as the new station address
  InputTypeCode,  // write the code of the IN_Type position for the chosen model
  AllChannels,    // write the position of `source` to all six channels at once
};

// Row::Before stores without checking the bound, so this must be at least the largest number of
// Before calls in one row. AllTempsRead uses all six, one per temperature field.
constexpr std::size_t kMaxClears = 6;

// One command described as data. CommandClicked works through it in a fixed order: the code if it
// comes first, the clears in `before`, the checks, the frame, then `afterChecks` and sending.
struct CommandRow {
  CommandId id;
  std::int32_t code;     // PendingCommand
  // The difference shows only on a refusal: OffsetRead without a channel still leaves kOffsetRead
  // pending, while EnableRead without one leaves the earlier code in place.
  bool codeBeforeCheck;  // the code changes even when a check fails
  std::array<FieldClear, kMaxClears> before{};  // before the checks
  std::size_t beforeCount = 0;
  // Tested in the order they were added, and the first one not met supplies the message.
  // Row::Check does not guard the bound, so a row with a third check needs a larger array.
  std::array<SelectionCheck, 2> checks{};
  std::size_t checkCount = 0;
  // Waits for Compose as well as the checks, so an unusable station address also leaves the field
  // as it was.
  std::optional<FieldClear> afterChecks;  // once the checks have passed
  std::uint8_t function = fn::kReadRegisters;
  std::uint16_t registerBase = 0;
  Offset offset = Offset::None;
  Value value = Value::Count;
  // Value::AllChannels uses it too, as the number of registers to write and of times the word is
  // repeated.
  std::uint16_t count = 1;     // Value::Count
  std::uint16_t constant = 0;  // Value::Constant
  // The default is only a filler for rows that take no value from a control; Compose reads the
  // station from Slaveaddr itself, whatever stands here.
  Control source = Control::Slaveaddr;
  // Compose then skips the Slaveaddr text altogether, so an unusable station address does not
  // refuse such a command. Address 0 is the broadcast address in Modbus RTU.
  bool toStationZero = false;  // offsets are written to station 00 whatever Slaveaddr holds
};

// Small builders keep the table below one line of meaning per field.
struct Row {
  // The builder calls return the same Row by reference so that they chain; the closing .r in the
  // table copies the finished CommandRow out before the temporary Row is destroyed.
  CommandRow r;
  // These three fields have no initialisers in CommandRow, so the constructor has to set each of
  // them; the rest start from their defaults.
  Row(CommandId id, std::int32_t code) {
    r.id = id;
    r.code = code;
    r.codeBeforeCheck = false;
  }
  Row& CodeFirst() { r.codeBeforeCheck = true; return *this; }
  Row& Before(Control c, Clear how) { r.before[r.beforeCount++] = {c, how}; return *this; }
  // Stores the address of `message`, so it must refer to an object that lives as long as the
  // table, as the Refusal constants above do. A temporary would leave a dangling pointer.
  Row& Check(Control c, const Refusal& message) { r.checks[r.checkCount++] = {c, &message}; return *this; }
  // There is room for one such clear; a second call replaces the first.
  Row& After(Control c, Clear how) { r.afterChecks = FieldClear{c, how}; return *this; }
  Row& Read(std::uint16_t number, std::uint16_t count = 1) {
    r.function = fn::kReadRegisters; r.registerBase = number; r.value = Value::Count; r.count = count;
    return *this;
  }
  // Pass `source` whenever the value comes from a control. Leaving it out suits Value::Constant,
  // where WrittenValue does not look at it.
  Row& Write(std::uint16_t number, Value v, Control source = Control::Slaveaddr) {
    r.function = fn::kWriteRegister; r.registerBase = number; r.value = v; r.source = source;
    return *this;
  }
  Row& WriteConstant(std::uint16_t number, std::uint16_t constant) {
    // Sets the function, register and kind of value, which leaves only the constant to fill in.
    Write(number, Value::Constant);
    r.constant = constant;
    return *this;
  }
  Row& WriteAllChannels(std::uint16_t number, Control source) {
    r.function = fn::kWriteRegisters; r.registerBase = number; r.value = Value::AllChannels; r.source = source;
    // Compose derives the register count, the byte count and the number of repeated words from
    // this one field, so they cannot disagree.
    r.count = reg::kChannels;
    return *this;
  }
  // The row also needs a Check on CHx. With no channel chosen the index is -1, and RegisterFor
  // would address the register just below the group's base.
  Row& PerChannel() { r.offset = Offset::Channel; return *this; }
  // Needs a Check on DACch in the same row, for the same reason as PerChannel and CHx.
  Row& PerRelay() { r.offset = Offset::Relay; return *this; }
  Row& StationZero() { r.toStationZero = true; return *this; }
};

using C = Control;
using Id = CommandId;

// Rows are looked up by id, so their order is free except that RowFor falls back to the first. A
// new command needs a row here, a button in kButtons and the size 38 raised wherever it stands; a
// size larger than the list would compile and leave default rows at the end.
std::array<CommandRow, 38> BuildRows() {
  return {
      Row(Id::AddrRead, code::kAddrRead).Before(C::fhGPRSaddr, Clear::Blank)
          .Read(reg::kStationAddress).r,
      Row(Id::AddrWrite, code::kWrite)
          .Write(reg::kStationAddress, Value::StationWord, C::fhGPRSaddr).r,
      Row(Id::RateRead, code::kRateRead).Before(C::bt, Clear::Unselect).Read(reg::kLineRate).r,
      Row(Id::RateWrite, code::kWrite).Check(C::bt, kChooseFirst)
          .Write(reg::kLineRate, Value::ListPosition, C::bt).r,
      Row(Id::StopRead, code::kStopRead).Before(C::usart_stop, Clear::Unselect)
          .Read(reg::kStopBits).r,
      Row(Id::StopWrite, code::kWrite).Check(C::usart_stop, kChooseFirst)
          .Write(reg::kStopBits, Value::ListPosition, C::usart_stop).r,
      Row(Id::ParityRead, code::kParityRead).Before(C::usart_PS, Clear::Unselect)
          .Read(reg::kParity).r,
      Row(Id::ParityWrite, code::kWrite).Check(C::usart_PS, kChooseFirst)
          .Write(reg::kParity, Value::ListPosition, C::usart_PS).r,
      Row(Id::IdRead, code::kIdRead).Before(C::random_ID, Clear::Blank).Read(reg::kHardwareId).r,
      Row(Id::BacklightRead, code::kBacklightRead).Before(C::LED_ON, Clear::Unselect)
          .Read(reg::kBacklight).r,
      Row(Id::BacklightWrite, code::kWrite).Check(C::LED_ON, kChooseFirst)
          .Write(reg::kBacklight, Value::ListPosition, C::LED_ON).r,
      Row(Id::ModuleTempRead, code::kModuleTempRead).Read(reg::kModuleTemperature).r,
      Row(Id::InputTypeRead, code::kInputTypeRead).Before(C::IN_Type, Clear::Unselect)
          .Read(reg::kInputType).r,
      // Without a chosen type the mapping would silently write code 0 and change the sensor.
      Row(Id::InputTypeWrite, code::kWrite).Check(C::IN_Type, kChooseType)
          .Write(reg::kInputType, Value::InputTypeCode, C::IN_Type).r,
      Row(Id::OffsetRead, code::kOffsetRead).CodeFirst().Before(C::TM_User_revise, Clear::Empty)
          .Check(C::CHx, kChooseChannel).Read(reg::kChannelOffset).PerChannel().r,
      Row(Id::OffsetWrite, code::kWrite).Check(C::CHx, kChooseChannel)
          .Write(reg::kChannelOffset, Value::Tenths, C::TM_User_revise).PerChannel()
          .StationZero().r,
      Row(Id::EnableRead, code::kEnableRead).Check(C::CHx, kChooseChannelNoBreak)
          .After(C::CH_EN, Clear::Unselect).Read(reg::kChannelEnable).PerChannel().r,
      Row(Id::EnableWrite, code::kWrite).CodeFirst().Check(C::CHx, kChooseChannelNoBreak)
          .Check(C::CH_EN, kChooseType).Write(reg::kChannelEnable, Value::ListPosition, C::CH_EN)
          .PerChannel().r,
      Row(Id::EnableWriteAll, code::kWrite).CodeFirst().Check(C::CH_EN, kChooseType)
          .WriteAllChannels(reg::kChannelEnable, C::CH_EN).r,
      Row(Id::Ch1Read, code::kCh1Read).Before(C::PT_T1, Clear::Blank)
          .Read(reg::kChannelTemperature + 0).r,
      Row(Id::Ch2Read, code::kCh2Read).Before(C::PT_T2, Clear::Blank)
          .Read(reg::kChannelTemperature + 1).r,
      Row(Id::Ch3Read, code::kCh3Read).Before(C::PT_T3, Clear::Blank)
          .Read(reg::kChannelTemperature + 2).r,
      Row(Id::Ch4Read, code::kCh4Read).Before(C::PT_T4, Clear::Blank)
          .Read(reg::kChannelTemperature + 3).r,
      Row(Id::Ch5Read, code::kCh5Read).Before(C::PT_T5, Clear::Blank)
          .Read(reg::kChannelTemperature + 4).r,
      Row(Id::Ch6Read, code::kCh6Read).Before(C::PT_T6, Clear::Blank)
          .Read(reg::kChannelTemperature + 5).r,
      Row(Id::AllTempsRead, code::kAllTempsRead).Before(C::PT_T1, Clear::Blank)
          .Before(C::PT_T2, Clear::Blank).Before(C::PT_T3, Clear::Blank)
          .Before(C::PT_T4, Clear::Blank).Before(C::PT_T5, Clear::Blank)
          .Before(C::PT_T6, Clear::Blank).Read(reg::kChannelTemperature, reg::kChannels).r,
      Row(Id::RelayOn, code::kWrite).Check(C::DACch, kChooseChannel)
          .WriteConstant(reg::kRelayOutput, 1).PerRelay().r,
      Row(Id::RelayOff, code::kWrite).Check(C::DACch, kChooseChannel)
          .WriteConstant(reg::kRelayOutput, 0).PerRelay().r,
      Row(Id::RelayModeWrite, code::kWrite).Check(C::DACch, kChooseChannel)
          .Check(C::relay_mode, kChooseFirst)
          .Write(reg::kRelayMode, Value::ListPosition, C::relay_mode).PerRelay().r,
      Row(Id::RelayModeRead, code::kRelayModeRead).CodeFirst()
          .Before(C::relay_mode, Clear::Unselect).Check(C::DACch, kChooseChannel)
          .Read(reg::kRelayMode).PerRelay().r,
      Row(Id::RelaySourceWrite, code::kWrite).Check(C::DACch, kChooseChannel)
          .Check(C::DACOUT_Type1, kChooseFirst)
          .Write(reg::kRelaySource, Value::ListPosition, C::DACOUT_Type1).PerRelay().r,
      Row(Id::RelaySourceRead, code::kRelaySourceRead).CodeFirst()
          .Before(C::DACOUT_Type1, Clear::Unselect).Check(C::DACch, kChooseChannel)
          .Read(reg::kRelaySource).PerRelay().r,
      Row(Id::RelayUpperWrite, code::kWrite).Check(C::DACch, kChooseChannel)
          .Write(reg::kRelayUpper, Value::Tenths, C::ADCOUT1_H).PerRelay().r,
      Row(Id::RelayUpperRead, code::kRelayUpperRead).Check(C::DACch, kChooseChannel)
          .After(C::ADCOUT1_H, Clear::Blank).Read(reg::kRelayUpper).PerRelay().r,
      Row(Id::RelayLowerWrite, code::kWrite).Check(C::DACch, kChooseChannel)
          .Write(reg::kRelayLower, Value::Tenths, C::ADCOUT1_L).PerRelay().r,
      Row(Id::RelayLowerRead, code::kRelayLowerRead).Check(C::DACch, kChooseChannel)
          .After(C::ADCOUT1_L, Clear::Blank).Read(reg::kRelayLower).PerRelay().r,
      Row(Id::Restart, code::kWrite).WriteConstant(reg::kRestart, reg::kRestartConfirm).r,
      Row(Id::CommReset, code::kCommReset).WriteConstant(reg::kCommReset, reg::kCommResetConfirm).r,
  };
}

const std::array<CommandRow, 38>& Rows() {
  // Built on the first call and kept until the program ends, so the references RowFor returns stay
  // valid. The language guarantees a single initialisation even if several threads arrive
  // together.
  static const std::array<CommandRow, 38> rows = BuildRows();
  return rows;
}

const CommandRow& RowFor(CommandId id) {
  for (const CommandRow& row : Rows()) {
    if (row.id == id) return row;
  }
  return Rows().front();  // every id has a row; the table test holds it so
}

// Buttons in layout order: left column top to bottom, then the middle, then the right; within a
// panel the write button comes first (it stands left of the field).
constexpr std::array<CommandButtonInfo, 38> kButtons{{
    {Id::IdRead, "cmdIdRead", TQM_TABLE_TEXT("Command", "读取"), "ID", TQM_TABLE_TEXT("Command", "读取 ID"), ""},
    {Id::AddrWrite, "cmdAddrWrite", TQM_TABLE_TEXT("Command", "设置"), TQM_TABLE_TEXT("Command", "站地址设置"), TQM_TABLE_TEXT("Command", "设置 站地址设置"), ""},
    {Id::AddrRead, "cmdAddrRead", TQM_TABLE_TEXT("Command", "读取"), TQM_TABLE_TEXT("Command", "站地址设置"), TQM_TABLE_TEXT("Command", "读取 站地址设置"), ""},
    {Id::RateWrite, "cmdRateWrite", TQM_TABLE_TEXT("Command", "设置"), TQM_TABLE_TEXT("Command", "波特率"), TQM_TABLE_TEXT("Command", "设置 波特率"), ""},
    {Id::RateRead, "cmdRateRead", TQM_TABLE_TEXT("Command", "读取"), TQM_TABLE_TEXT("Command", "波特率"), TQM_TABLE_TEXT("Command", "读取 波特率"), ""},
    {Id::StopWrite, "cmdStopWrite", TQM_TABLE_TEXT("Command", "设置"), TQM_TABLE_TEXT("Command", "停止位"), TQM_TABLE_TEXT("Command", "设置 停止位"), ""},
    {Id::StopRead, "cmdStopRead", TQM_TABLE_TEXT("Command", "读取"), TQM_TABLE_TEXT("Command", "停止位"), TQM_TABLE_TEXT("Command", "读取 停止位"), ""},
    {Id::ParityWrite, "cmdParityWrite", TQM_TABLE_TEXT("Command", "设置"), TQM_TABLE_TEXT("Command", "校验"), TQM_TABLE_TEXT("Command", "设置 校验"), ""},
    {Id::ParityRead, "cmdParityRead", TQM_TABLE_TEXT("Command", "读取"), TQM_TABLE_TEXT("Command", "校验"), TQM_TABLE_TEXT("Command", "读取 校验"), ""},
    {Id::EnableWrite, "cmdEnableWrite", TQM_TABLE_TEXT("Command", "设置"), TQM_TABLE_TEXT("Command", "通道使能"), TQM_TABLE_TEXT("Command", "设置 通道使能"), ""},
    {Id::EnableRead, "cmdEnableRead", TQM_TABLE_TEXT("Command", "读取"), TQM_TABLE_TEXT("Command", "通道使能"), TQM_TABLE_TEXT("Command", "读取 通道使能"), ""},
    {Id::EnableWriteAll, "cmdEnableWriteAll", "set all CH", TQM_TABLE_TEXT("Command", "通道使能"), TQM_TABLE_TEXT("Command", "set all CH 通道使能"), ""},
    {Id::RelayOn, "cmdRelayOn", TQM_TABLE_TEXT("Command", "开"), TQM_TABLE_TEXT("Command", "继电器输出设置"), TQM_TABLE_TEXT("Command", "开 继电器输出设置"), ""},
    {Id::RelayOff, "cmdRelayOff", TQM_TABLE_TEXT("Command", "关"), TQM_TABLE_TEXT("Command", "继电器输出设置"), TQM_TABLE_TEXT("Command", "关 继电器输出设置"), ""},
    {Id::RelayModeWrite, "cmdRelayModeWrite", TQM_TABLE_TEXT("Command", "设置模式"), TQM_TABLE_TEXT("Command", "继电器输出设置"), TQM_TABLE_TEXT("Command", "设置模式 继电器输出设置"), ""},
    {Id::RelayModeRead, "cmdRelayModeRead", TQM_TABLE_TEXT("Command", "读取"), TQM_TABLE_TEXT("Command", "继电器输出设置"), TQM_TABLE_TEXT("Command", "读取模式 继电器输出设置"), ""},
    {Id::RelaySourceWrite, "cmdRelaySourceWrite", TQM_TABLE_TEXT("Command", "设置输入源"), TQM_TABLE_TEXT("Command", "继电器输出设置"), TQM_TABLE_TEXT("Command", "设置输入源 继电器输出设置"), ""},
    {Id::RelaySourceRead, "cmdRelaySourceRead", TQM_TABLE_TEXT("Command", "读取"), TQM_TABLE_TEXT("Command", "继电器输出设置"), TQM_TABLE_TEXT("Command", "读取输入源 继电器输出设置"), ""},
    {Id::RelayUpperWrite, "cmdRelayUpperWrite", TQM_TABLE_TEXT("Command", "上限设置"), TQM_TABLE_TEXT("Command", "继电器输出设置"), TQM_TABLE_TEXT("Command", "上限设置 继电器输出设置"), ""},
    {Id::RelayUpperRead, "cmdRelayUpperRead", TQM_TABLE_TEXT("Command", "读取"), TQM_TABLE_TEXT("Command", "继电器输出设置"), TQM_TABLE_TEXT("Command", "读取上限 继电器输出设置"), ""},
    {Id::RelayLowerWrite, "cmdRelayLowerWrite", TQM_TABLE_TEXT("Command", "下限设置"), TQM_TABLE_TEXT("Command", "继电器输出设置"), TQM_TABLE_TEXT("Command", "下限设置 继电器输出设置"), ""},
    {Id::RelayLowerRead, "cmdRelayLowerRead", TQM_TABLE_TEXT("Command", "读取"), TQM_TABLE_TEXT("Command", "继电器输出设置"), TQM_TABLE_TEXT("Command", "读取下限 继电器输出设置"), ""},
    {Id::OffsetWrite, "cmdOffsetWrite", TQM_TABLE_TEXT("Command", "设置"), TQM_TABLE_TEXT("Command", "偏移值"), TQM_TABLE_TEXT("Command", "设置 偏移值"), ""},
    {Id::OffsetRead, "cmdOffsetRead", TQM_TABLE_TEXT("Command", "读取"), TQM_TABLE_TEXT("Command", "偏移值"), TQM_TABLE_TEXT("Command", "读取 偏移值"), ""},
    {Id::InputTypeWrite, "cmdInputTypeWrite", TQM_TABLE_TEXT("Command", "设置"), TQM_TABLE_TEXT("Command", "输入类型"), TQM_TABLE_TEXT("Command", "设置 输入类型"), ""},
    {Id::InputTypeRead, "cmdInputTypeRead", TQM_TABLE_TEXT("Command", "读取"), TQM_TABLE_TEXT("Command", "输入类型"), TQM_TABLE_TEXT("Command", "读取 输入类型"), ""},
    {Id::BacklightWrite, "cmdBacklightWrite", TQM_TABLE_TEXT("Command", "设置"), TQM_TABLE_TEXT("Command", "背光"), TQM_TABLE_TEXT("Command", "设置 背光"), ""},
    {Id::BacklightRead, "cmdBacklightRead", TQM_TABLE_TEXT("Command", "读取"), TQM_TABLE_TEXT("Command", "背光"), TQM_TABLE_TEXT("Command", "读取 背光"), ""},
    {Id::Restart, "cmdRestart", TQM_TABLE_TEXT("Command", "重启模块"), "", TQM_TABLE_TEXT("Command", "重启模块"), ""},
    {Id::Ch1Read, "cmdCh1Read", TQM_TABLE_TEXT("Command", "CH1读取"), TQM_TABLE_TEXT("Command", "实时温度"), TQM_TABLE_TEXT("Command", "CH1读取 实时温度"), ""},
    {Id::Ch2Read, "cmdCh2Read", TQM_TABLE_TEXT("Command", "CH2读取"), TQM_TABLE_TEXT("Command", "实时温度"), TQM_TABLE_TEXT("Command", "CH2读取 实时温度"), ""},
    {Id::Ch3Read, "cmdCh3Read", TQM_TABLE_TEXT("Command", "CH3读取"), TQM_TABLE_TEXT("Command", "实时温度"), TQM_TABLE_TEXT("Command", "CH3读取 实时温度"), ""},
    {Id::Ch4Read, "cmdCh4Read", TQM_TABLE_TEXT("Command", "CH4读取"), TQM_TABLE_TEXT("Command", "实时温度"), TQM_TABLE_TEXT("Command", "CH4读取 实时温度"), ""},
    {Id::Ch5Read, "cmdCh5Read", TQM_TABLE_TEXT("Command", "CH5读取"), TQM_TABLE_TEXT("Command", "实时温度"), TQM_TABLE_TEXT("Command", "CH5读取 实时温度"), ""},
    {Id::Ch6Read, "cmdCh6Read", TQM_TABLE_TEXT("Command", "CH6读取"), TQM_TABLE_TEXT("Command", "实时温度"), TQM_TABLE_TEXT("Command", "CH6读取 实时温度"), ""},
    {Id::AllTempsRead, "cmdAllTempsRead", TQM_TABLE_TEXT("Command", "读取全部"), TQM_TABLE_TEXT("Command", "实时温度"), TQM_TABLE_TEXT("Command", "读取全部 实时温度"), ""},
    {Id::ModuleTempRead, "cmdModuleTempRead", TQM_TABLE_TEXT("Command", "读取"), TQM_TABLE_TEXT("Command", "模块温度"), TQM_TABLE_TEXT("Command", "读取 模块温度"), ""},
    {Id::CommReset, "cmdCommReset", TQM_TABLE_TEXT("Command", "复位通信参数"), "", TQM_TABLE_TEXT("Command", "复位通信参数"),
     TQM_TABLE_TEXT("Command", "在模块上电2秒内发送指令可进行波特率，校验，停止位，站地址复位成9600，8 N 1 1")},
}};

// High byte first, the Modbus order for register numbers, counts and values: 0x0028 becomes 00 28.
// Only the check at the end of a frame goes low byte first.
void Append16(Bytes& frame, std::uint16_t value) {
  frame.push_back(static_cast<std::uint8_t>(value >> 8));
  frame.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

void ApplyClear(IConsoleView& view, const FieldClear& clear) {
  if (clear.how == Clear::Unselect) {
    // Changes the selection alone; a text the view stores separately, as CliView does, stays as it
    // is.
    view.SetListIndex(clear.control, -1);
  } else {
    // The blank is not the same as nothing: CliView::Text falls back to the selected list item
    // when the stored text is empty, but returns a single space as it stands.
    view.SetText(clear.control, clear.how == Clear::Blank ? " " : "");
  }
}

// The message of the first selection the row needs that is not made, or null.
const Refusal* MissingSelection(const CommandRow& row, const IConsoleView& view) {
  for (std::size_t i = 0; i < row.checkCount; ++i) {
    // EnableWrite checks CHx before CH_EN, so with neither chosen the user is asked for the
    // channel first.
    if (view.ListIndex(row.checks[i].control) < 0) return row.checks[i].message;
  }
  return nullptr;
}

std::uint16_t RegisterFor(const CommandRow& row, const IConsoleView& view) {
  int offset = 0;
  if (row.offset == Offset::Channel) offset = view.ListIndex(Control::CHx);
  if (row.offset == Offset::Relay) offset = view.ListIndex(Control::DACch);
  // List positions count from 0, so the third relay has position 2 and gets registerBase + 2.
  // MissingSelection has already ruled out -1 for rows with an offset.
  return static_cast<std::uint16_t>(row.registerBase + offset);
}

std::uint16_t PositionOf(const IConsoleView& view, Control c) {
  // Without a selection, -1 would turn into 0xFFFF and go out as the value to write. Each row that
  // sends a position therefore has a Check on the same control.
  return static_cast<std::uint16_t>(view.ListIndex(c));
}

std::uint16_t InputTypeCodeOf(const IConsoleView& view) {
  std::uint8_t code = 0;  // stays 0 when no model is selected (typed model text)
  // Fills `code` through its last parameter from the chosen position. The row's Check on IN_Type
  // comes first; otherwise the cast would turn -1 into 255.
  ListIndex_to_type(view, static_cast<std::uint8_t>(view.ListIndex(Control::IN_Type)), code);
  return code;
}

// A request, or the message that says why the fields cannot form one.
struct Composed {
  // Station, function code and body, still without the CRC, which CommandClicked appends. When
  // `refusal` is set, the frame is empty and must not be sent.
  Bytes frame;
  const Refusal* refusal = nullptr;
};

// The 16-bit value a single-register write carries, or nullopt when its text is not a number.
std::optional<std::uint16_t> WrittenValue(const CommandRow& row, const IConsoleView& view) {
  // Compose deals with Count and AllChannels before calling this, so the default branch is reached
  // only for Value::Constant.
  switch (row.value) {
    // This case and the next parse typed text and can come back empty; the remaining cases always
    // yield a value.
    case Value::Tenths: return FieldTenths(view.Text(row.source));
    case Value::StationWord: return StationAddressWord(view.Text(row.source));
    case Value::ListPosition: return PositionOf(view, row.source);
    case Value::InputTypeCode: return InputTypeCodeOf(view);
    default: return row.constant;
  }
}

Composed Compose(const CommandRow& row, const IConsoleView& view) {
  const std::optional<std::uint8_t> station =
      row.toStationZero ? std::uint8_t{0} : StationAddressByte(view.Text(Control::Slaveaddr));
  if (!station) {
    // The command is refused either way; the text is parsed a second time only to tell a number
    // that is no usable address from text that is no number.
    const bool isNumber = ParseFieldNumber(view.Text(Control::Slaveaddr)).has_value();
    return {{}, isNumber ? &kSlaveaddrOutOfRange : &kBadSlaveaddr};
  }
  // The inner braces list two bytes, the station and the function code; they are not a size and a
  // fill value.
  Composed out{{*station, row.function}};
  Append16(out.frame, RegisterFor(row, view));
  if (row.value == Value::Count) {
    // A read ends with how many registers it wants. AllTempsRead for station 1 is 01, the function
    // code, the first temperature register and 00 06: six bytes, or eight with the CRC.
    Append16(out.frame, row.count);
  } else if (row.value == Value::AllChannels) {
    Append16(out.frame, row.count);
    // Writing several registers needs the length of the data in bytes between the count and the
    // words. Six channels give 00 06, then 0C, then twelve data bytes, which makes 19 bytes before
    // the CRC.
    out.frame.push_back(static_cast<std::uint8_t>(row.count * 2));
    // Each channel gets the same word, so the one position chosen in `source` is repeated for
    // every register.
    for (std::uint16_t i = 0; i < row.count; ++i) Append16(out.frame, PositionOf(view, row.source));
  } else {
    const std::optional<std::uint16_t> value = WrittenValue(row, view);
    // Only Tenths and StationWord can fail in WrittenValue, so these two messages cover every
    // case. The partly built frame is dropped.
    if (!value) return {{}, row.value == Value::Tenths ? &kBadTenths : &kBadNewAddress};
    Append16(out.frame, *value);
  }
  return out;
}

}  // namespace

// The span refers to a constant table that lives as long as the program, so callers may keep it.
std::span<const CommandButtonInfo> CommandButtons() { return kButtons; }

// Button texts and request rows are separate tables joined only by the id, which lets the buttons
// follow the layout while the rows keep an order of their own.
const CommandButtonInfo& CommandButton(CommandId id) {
  for (const CommandButtonInfo& info : kButtons) {
    if (info.id == id) return info;
  }
  return kButtons.front();  // every id has a button; the table test holds it so
}

// The handler every command button runs: its row decides everything. A refused command has
// still cleared its field, and has changed PendingCommand only in rows that set it first.
void ConsoleCore::CommandClicked(CommandId id) {
  if (SequenceBusy()) return;  // its buttons are off; a request now would collide with the list
  const CommandRow& row = RowFor(id);
  IConsoleView& view = deps_.view;
  // Set here so that the change survives a refusal further down; if the command does go out,
  // `send` assigns the same code again.
  if (row.codeBeforeCheck) pendingCommand_ = row.code;
  for (std::size_t i = 0; i < row.beforeCount; ++i) ApplyClear(view, row.before[i]);

  const Refusal* refusal = MissingSelection(row, view);
  Composed request;
  // Compose turns list positions into registers and values without testing them, so it may run
  // only once every required selection is known to be made.
  if (refusal == nullptr) {
    request = Compose(row, view);
    refusal = request.refusal;
  }
  if (refusal != nullptr) {
    ShowMessage(Say(*refusal->text) + (refusal->lineBreak ? "\r\n" : ""), MessageIcon::None);
    // Leaves before afterChecks, beforeCommand and SendFrame, so a refused command puts nothing on
    // the line.
    return;
  }

  if (row.afterChecks) ApplyClear(view, *row.afterChecks);
  // The reply decodes under the command's code once its own frame goes out.
  const Bytes frame = AppendCheck(request.frame);
  // The code and frame are captured by value because beforeCommand takes over this closure and may
  // run it after CommandClicked has returned. `this` is only a pointer, so the ConsoleCore must
  // still exist at that moment.
  auto send = [this, code = row.code, frame] {
    pendingCommand_ = code;
    SendFrame(frame);
  };
  // With no hook set, the frame goes out at once. Otherwise the hook receives the complete frame,
  // CRC included, together with `send`, and the command is sent only when `send` is called.
  if (!beforeCommand) return send();
  beforeCommand(frame, std::move(send));
}

}  // namespace tqm
