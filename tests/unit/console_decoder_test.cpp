// Reply decoding: every command code's field and format, fault values, list positions, short and
// exception replies as rows of reply -> what the window is told; then the core applying that:
// positions the list lacks, the rate guard, damaged replies, and the monitor lines of a decode.
#include <gtest/gtest.h>

#include <cstdlib>

#include "console/command_codes.h"
#include "console/decoder.h"
#include "tests/support/console_rig.h"

namespace tqm::test {
namespace {

using Id = CommandId;

TEST(DecoderFormats, ExamplesOfBothFormats) {
  const std::tuple<std::int16_t, const char*, const char*> cases[] = {
      {253, "25.3", "25.3"},  {250, "25", "25.0"},         {-5, "-0.5", "-0.5"},
      {0, "0", "0.0"},        {-35, "-3.5", "-3.5"},       {3, "0.3", "0.3"},
      {-10, "-1", "-1.0"},    {-32768, "-3276.8", "-3276.8"}, {32767, "3276.7", "3276.7"},
  };
  for (const auto& [tenths, general, oneDecimal] : cases) {
    EXPECT_EQ(FormatGeneral(tenths), general) << tenths;
    EXPECT_EQ(FormatOneDecimal(tenths), oneDecimal) << tenths;
  }
}

TEST(DecoderFormats, EverySixteenBitValueReadsBackAsItsTenth) {
  for (int t = -32768; t <= 32767; ++t) {
    const std::string general = FormatGeneral(static_cast<std::int16_t>(t));
    const std::string oneDecimal = FormatOneDecimal(static_cast<std::int16_t>(t));
    ASSERT_EQ(std::strtod(general.c_str(), nullptr), t / 10.0) << general;
    ASSERT_EQ(std::strtod(oneDecimal.c_str(), nullptr), t / 10.0) << oneDecimal;
    if (general.find('.') != std::string::npos) {
      ASSERT_NE(general.back(), '0') << general;
    }
    ASSERT_FALSE(general.ends_with(".")) << general;
    ASSERT_EQ(oneDecimal[oneDecimal.size() - 2], '.') << oneDecimal;
    ASSERT_EQ(general == "0", t == 0) << general;  // zero is never "-0"
  }
}

// What the window is told, as one line: "PT_T1=25.0", "bt#3" (select position 3), "box:..."
// (a message box), "line:..." (a monitor line after the reply's), joined by " | ".
std::string Told(const DecodedReply& decoded) {
  std::string told;
  const auto add = [&](const std::string& piece) { told += (told.empty() ? "" : " | ") + piece; };
  for (const FieldUpdate& u : decoded.updates) {
    add(std::string(ControlName(u.field)) +
        (u.kind == FieldUpdate::Kind::Text ? "=" + u.text : "#" + std::to_string(u.position)));
  }
  if (!decoded.message.empty()) add("box:" + decoded.message);
  if (decoded.exceptionLine) add("line:" + *decoded.exceptionLine);
  return told;
}

constexpr int kTyped = -1;  // the model list shows typed text

struct ReplyRow {
  std::int32_t code;
  const char* reply;  // frame text without its check, which is appended
  std::string told;
  int model = 0;      // position in the model list (0 "TQM4820R"), or kTyped
};

void ExpectRows(std::span<const ReplyRow> rows) {
  for (const ReplyRow& row : rows) {
    SCOPED_TRACE(std::to_string(row.code) + ": " + row.reply);
    const Bytes reply = BuildFrame(row.reply).value();
    const ModuleModel* model =
        row.model == kTyped ? nullptr : &ModuleModels()[static_cast<std::size_t>(row.model)];
    EXPECT_EQ(Told(DecodeReplyFor(row.code, reply, model)), row.told);
  }
}

TEST(DecodeReply, ValuesInTheirFieldsAndFormats) {
  using namespace code;
  const ReplyRow rows[] = {
      {kCh1Read, "01 03 02 00 FA", "PT_T1=25.0"},
      {kCh1Read, "01 03 02 F8 00", "PT_T1=错误"},
      {kCh2Read, "01 03 02 FF FB", "PT_T2=-0.5"},
      {kCh3Read, "01 03 02 00 00", "PT_T3=0.0"},
      {kCh4Read, "01 03 02 80 00", "PT_T4=-3276.8"},
      {kCh5Read, "01 03 02 7F FF", "PT_T5=3276.7"},
      {kCh6Read, "01 03 02 F8 01", "PT_T6=-204.7"},
      {kModuleTempRead, "01 03 02 FF FB", "NtcTemp=-0.5"},
      {kModuleTempRead, "01 03 02 00 FA", "NtcTemp=25"},
      {kModuleTempRead, "01 03 02 F8 00", "NtcTemp=错误"},
      {kModuleTempRead, "01 03 02 00 03", "NtcTemp=0.3"},
      {kIdRead, "01 03 02 0A 0B", "random_ID=2571"},
      {kIdRead, "01 03 02 FF FF", "random_ID=65535"},
      {kOffsetRead, "01 03 02 FF 83", "TM_User_revise=-12.5"},
      {kOffsetRead, "01 03 02 00 FA", "TM_User_revise=25"},
      {kOffsetRead, "01 03 02 00 00", "TM_User_revise=0"},
      {kAddrRead, "01 03 02 01 0C", "fhGPRSaddr=12"},
      {kRelayUpperRead, "01 03 02 00 FA", "ADCOUT1_H=25.0"},
      {kRelayUpperRead, "01 03 02 F8 00", "ADCOUT1_H=-204.8"},  // no fault test on limits
      {kRelayLowerRead, "01 03 02 FF FB", "ADCOUT1_L=-0.5"},
      {kAllTempsRead, "01 03 0C 00 0A 00 14 F8 00 FF FB 01 00 7F FF",
       "PT_T1=1.0 | PT_T2=2.0 | PT_T3=错误 | PT_T4=-0.5 | PT_T5=25.6 | PT_T6=3276.7"},
      {kWrite, "01 06 03 D4 00 01", ""},
  };
  ExpectRows(rows);
}

TEST(DecodeReply, LowByteNamesAListPosition) {
  using namespace code;
  const ReplyRow rows[] = {
      {kRateRead, "01 03 02 00 03", "bt#3"},
      {kRateRead, "01 03 02 01 02", "bt#2"},  // byte 3 is ignored
      {kRateRead, "01 03 02 00 0C", "bt#12"},
      {kBacklightRead, "01 03 02 00 01", "LED_ON#1"},
      {kEnableRead, "01 03 02 00 01", "CH_EN#1"},
      {kRelaySourceRead, "01 03 02 00 06", "DACOUT_Type1#6"},
      {kRelayModeRead, "01 03 02 00 01", "relay_mode#1"},
      {kStopRead, "01 03 02 00 02", "usart_stop#2"},
      {kParityRead, "01 03 02 00 FF", "usart_PS#255"},
  };
  ExpectRows(rows);
}

TEST(DecodeReply, InputTypeCodeNamesItsPositionForTheModel) {
  const ReplyRow rows[] = {
      {code::kInputTypeRead, "01 03 02 00 15", "IN_Type#5", 2},   // K: E-type thermocouple
      {code::kInputTypeRead, "01 03 02 00 0B", "IN_Type#-1", 1},  // P does not know code 11
      {code::kInputTypeRead, "01 03 02 00 0C", "IN_Type#3", 0},
      {code::kInputTypeRead, "01 03 02 00 15", "IN_Type#0", kTyped},
  };
  ExpectRows(rows);
}

TEST(DecodeReply, CommResetIsConfirmedOnlyByItsValue) {
  const ReplyRow rows[] = {
      {code::kCommReset, "01 06 01 09 A5 5A", "box:复位成功"},
      {code::kCommReset, "01 06 01", ""},
      {code::kCommReset, "01 06 01 09 00 00", ""},
      {code::kCommReset, "01 06 01 09 A5", ""},
  };
  ExpectRows(rows);
}

TEST(DecodeReply, RepliesTooShortForTheirCodeTellNothing) {
  using namespace code;
  const ReplyRow rows[] = {
      {kCh1Read, "01 03 02 00", ""},
      {kIdRead, "01 03 02", ""},
      {kAddrRead, "01 03 02 01", ""},
      {kBacklightRead, "01 03 02", ""},
      {kAllTempsRead, "01 03 0C 00 0A 00 14 00 1E", ""},
  };
  ExpectRows(rows);
}

TEST(DecodeReply, ExceptionRepliesFillNothingAndSayWhatFailed) {
  const std::string read = "line:模块返回异常: 功能码 03 (读寄存器) 执行失败, ";
  const ReplyRow rows[] = {
      {code::kCh1Read, "01 83 01", read + "异常码 01 (非法功能)"},
      {code::kCh1Read, "01 83 02", read + "异常码 02 (非法数据地址)"},
      {code::kCh1Read, "01 83 03", read + "异常码 03 (非法数据值)"},
      {code::kCh1Read, "01 83 04", read + "异常码 04 (从站设备故障)"},
      {code::kCh1Read, "01 83 0B", read + "异常码 0B (未知异常)"},
      {code::kCommReset, "01 86 02",
       "line:模块返回异常: 功能码 06 (写单个寄存器) 执行失败, 异常码 02 (非法数据地址)"},
  };
  ExpectRows(rows);
}

class Decoder : public ::testing::Test {
 protected:
  void SetUp() override {
    rig.LoadAndOpen();
    rig.view.SetListIndex(Control::CHx, 0);
    rig.view.SetListIndex(Control::DACch, 0);
  }

  // Presses the button; the module answers `raw` bytes as they stand; the reply timer decodes.
  void PressAndReceiveRaw(Id id, const Bytes& raw, const std::function<void()>& beforeDecode = {}) {
    rig.Line().responder = AnswerWith({{10, raw}});
    rig.core->CommandClicked(id);
    if (beforeDecode) beforeDecode();
    rig.runtime.AdvanceBy(1000);
  }
  void PressAndReceive(Id id, const Bytes& data, const std::function<void()>& beforeDecode = {}) {
    PressAndReceiveRaw(id, AppendCheck(data), beforeDecode);
  }

  std::string LastLine() {
    const std::string& m = rig.core->MonitorText();
    const auto end = m.size() - 2;
    return m.substr(m.rfind("\r\n", end - 1) + 2, end - m.rfind("\r\n", end - 1) - 2);
  }
  bool LoggedReply(const Bytes& raw) {
    return rig.core->MonitorText().find("接收: \r\n" + GetHEXString(raw) + "\r\n") != std::string::npos;
  }

  ConsoleRig rig;
};

// The core applying a decode: texts in their fields, then the reply's monitor line.
TEST_F(Decoder, DecodedTextsReachTheirFieldsAndTheReplyIsLogged) {
  PressAndReceive(Id::ModuleTempRead, {0x01, 0x03, 0x02, 0x00, 0xFA});
  EXPECT_EQ(rig.view.Text(Control::NtcTemp), "25");
  const Bytes all = {0x01, 0x03, 0x0C, 0x00, 0x0A, 0x00, 0x14, 0xF8, 0x00,
                     0xFF, 0xFB, 0x01, 0x00, 0x7F, 0xFF};
  PressAndReceive(Id::AllTempsRead, all);
  const std::pair<Control, const char*> shown[] = {
      {Control::PT_T1, "1.0"},  {Control::PT_T2, "2.0"},  {Control::PT_T3, "错误"},
      {Control::PT_T4, "-0.5"}, {Control::PT_T5, "25.6"}, {Control::PT_T6, "3276.7"},
  };
  for (const auto& [field, text] : shown) EXPECT_EQ(rig.view.Text(field), text);
  EXPECT_EQ(LastLine(), GetHEXString(AppendCheck(all)));
}

struct SelectCase {
  Id id;
  std::uint8_t high, low;  // register value bytes 3 and 4
  Control list;
  int before;    // what the list holds when the reply is decoded (after the button)
  int selected;  // what it holds afterwards
};

// The core applying a position: selected where the list has it, else the list stays as it is; the
// rate list's guard runs on what a reply selects.
TEST_F(Decoder, APositionIsSelectedWhenTheListHasIt) {
  const SelectCase cases[] = {
      {Id::RateRead, 0x00, 0x03, Control::bt, -1, 3},
      {Id::RateRead, 0x00, 0x09, Control::bt, -1, 5},  // the guard: 56000 shows 9600
      {Id::RateRead, 0x00, 0x08, Control::bt, -1, 5},
      {Id::RateRead, 0x00, 0x0C, Control::bt, -1, -1},
      {Id::BacklightRead, 0x00, 0x07, Control::LED_ON, 1, 1},  // not in the list: unchanged
      {Id::RelaySourceRead, 0x00, 0x06, Control::DACOUT_Type1, -1, 6},
      {Id::ParityRead, 0x00, 0xFF, Control::usart_PS, 0, 0},
  };
  for (const SelectCase& c : cases) {
    SCOPED_TRACE(std::string(CommandButton(c.id).objectName) + " low byte " + std::to_string(c.low));
    const Bytes data{0x01, 0x03, 0x02, c.high, c.low};
    PressAndReceive(c.id, data, [&] { rig.view.At(c.list).index = c.before; });
    EXPECT_EQ(rig.view.ListIndex(c.list), c.selected);
    EXPECT_TRUE(LoggedReply(AppendCheck(data)));
  }
}

TEST_F(Decoder, InputTypeCodeSelectsItsPositionForTheModelChosenInTheWindow) {
  const std::tuple<int, std::uint8_t, int> cases[] = {
      {2, 21, 5},   // K: E-type thermocouple
      {1, 11, -1},  // P does not know code 11: nothing selected
  };
  for (const auto& [model, code, position] : cases) {
    rig.view.Choose(Control::Model, model);
    PressAndReceive(Id::InputTypeRead, {0x01, 0x03, 0x02, 0x00, code});
    EXPECT_EQ(rig.view.ListIndex(Control::IN_Type), position) << model << " " << int{code};
  }
  rig.view.Type(Control::Model, "typed");  // no model: the mapping gives nothing, position 0
  PressAndReceive(Id::InputTypeRead, {0x01, 0x03, 0x02, 0x00, 0x15});
  EXPECT_EQ(rig.view.ListIndex(Control::IN_Type), 0);
}

TEST_F(Decoder, CommResetConfirmationShowsItsMessageBeforeTheMonitorLine) {
  const Bytes echo = AppendCheck({0x01, 0x06, 0x01, 0x09, 0xA5, 0x5A});
  bool loggedWhileShown = true;
  rig.messages.onShow = [&] { loggedWhileShown = LoggedReply(echo); };
  PressAndReceiveRaw(Id::CommReset, echo);
  ASSERT_EQ(rig.messages.shown.size(), 1u);
  EXPECT_EQ(rig.messages.shown[0].text, "复位成功");
  EXPECT_EQ(rig.messages.shown[0].icon, MessageIcon::None);
  EXPECT_FALSE(loggedWhileShown);
  EXPECT_TRUE(LoggedReply(echo));
}

// What fails the check fills nothing, but the monitor shows what arrived.
TEST_F(Decoder, BytesThatFailTheCheckFillNothingAndAreShownAsSuch) {
  Bytes damaged = AppendCheck({0x01, 0x03, 0x02, 0x00, 0xFA});
  damaged.back() ^= 0x01;
  Bytes strayFirst = AppendCheck({0x01, 0x03, 0x02, 0x00, 0xFA});
  strayFirst.insert(strayFirst.begin(), 0x00);  // a byte picked up at line turnaround
  Bytes twoReplies = AppendCheck({0x01, 0x03, 0x02, 0x00, 0xFA});
  twoReplies.insert(twoReplies.end(), twoReplies.begin(), twoReplies.end());
  for (const Bytes& raw : {damaged, strayFirst, twoReplies, Bytes{0x01}}) {
    SCOPED_TRACE(GetHEXString(raw));
    const std::string before = rig.core->MonitorText();
    PressAndReceiveRaw(Id::Ch1Read, raw);
    EXPECT_EQ(rig.view.Text(Control::PT_T1), " ");
    const std::string added = rig.core->MonitorText().substr(before.size());
    EXPECT_TRUE(added.ends_with("\r\n接收(校验错误): \r\n" + GetHEXString(raw) + "\r\n")) << added;
    EXPECT_EQ(added.find("接收: "), std::string::npos);
  }
}

// A flood beyond the channel's 20,480 bytes: the kept bytes as before, then how many were dropped.
TEST_F(Decoder, FloodBeyondTheBufferSaysHowManyBytesWereDropped) {
  Bytes flood(cComm::kRxCapacity + 9520);
  for (std::size_t i = 0; i < flood.size(); ++i) flood[i] = static_cast<std::uint8_t>(i * 7);
  const std::string before = rig.core->MonitorText();
  rig.Line().responder = AnswerWith({{10, flood}});
  rig.core->CommandClicked(Id::Ch1Read);
  rig.runtime.AdvanceBy(5000);
  const std::string added = rig.core->MonitorText().substr(before.size());
  const Bytes kept(flood.begin(), flood.begin() + static_cast<std::ptrdiff_t>(cComm::kRxCapacity));
  EXPECT_TRUE(added.ends_with("\r\n接收(校验错误): \r\n" + GetHEXString(kept) +
                              "\r\n接收缓冲区已满: 另有 9520 个字节被丢弃\r\n"))
      << added.substr(added.size() - std::min<std::size_t>(added.size(), 200));
}

TEST_F(Decoder, AnExceptionReplyIsLoggedThenExplainedAndFillsNothing) {
  const Bytes reply = AppendCheck({0x01, 0x83, 0x02});
  PressAndReceiveRaw(Id::Ch1Read, reply);
  EXPECT_EQ(rig.view.Text(Control::PT_T1), " ");
  EXPECT_TRUE(LoggedReply(reply));
  EXPECT_EQ(LastLine(), "模块返回异常: 功能码 03 (读寄存器) 执行失败, 异常码 02 (非法数据地址)");
}

TEST_F(Decoder, ASecondReplyToTheSameCommandDecodesTheSameWay) {
  PressAndReceive(Id::Ch1Read, {0x01, 0x03, 0x02, 0x00, 0xFA});
  rig.sio.Feed(1, AppendCheck({0x01, 0x03, 0x02, 0x00, 0x0A}));
  rig.runtime.AdvanceBy(1000);
  EXPECT_EQ(rig.view.Text(Control::PT_T1), "1.0");
  EXPECT_EQ(rig.core->PendingCommand(), 22);
}

}  // namespace
}  // namespace tqm::test
