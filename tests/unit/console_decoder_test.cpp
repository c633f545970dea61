// Reply decoding: every command code's field and format, fault values, list positions the list
// lacks, damaged, short and exception replies, and the monitor line that follows each decode.
#include <gtest/gtest.h>

#include <cstdlib>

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

struct TextCase {
  Id id;
  Bytes data;  // reply without its check
  Control field;
  const char* shown;
};

TEST_F(Decoder, ValuesFillTheirFieldsInTheirFormats) {
  const TextCase cases[] = {
      {Id::Ch1Read, {0x01, 0x03, 0x02, 0x00, 0xFA}, Control::PT_T1, "25.0"},
      {Id::Ch1Read, {0x01, 0x03, 0x02, 0xF8, 0x00}, Control::PT_T1, "错误"},
      {Id::Ch2Read, {0x01, 0x03, 0x02, 0xFF, 0xFB}, Control::PT_T2, "-0.5"},
      {Id::Ch3Read, {0x01, 0x03, 0x02, 0x00, 0x00}, Control::PT_T3, "0.0"},
      {Id::Ch4Read, {0x01, 0x03, 0x02, 0x80, 0x00}, Control::PT_T4, "-3276.8"},
      {Id::Ch5Read, {0x01, 0x03, 0x02, 0x7F, 0xFF}, Control::PT_T5, "3276.7"},
      {Id::Ch6Read, {0x01, 0x03, 0x02, 0xF8, 0x01}, Control::PT_T6, "-204.7"},
      {Id::ModuleTempRead, {0x01, 0x03, 0x02, 0xFF, 0xFB}, Control::NtcTemp, "-0.5"},
      {Id::ModuleTempRead, {0x01, 0x03, 0x02, 0x00, 0xFA}, Control::NtcTemp, "25"},
      {Id::ModuleTempRead, {0x01, 0x03, 0x02, 0xF8, 0x00}, Control::NtcTemp, "错误"},
      {Id::ModuleTempRead, {0x01, 0x03, 0x02, 0x00, 0x03}, Control::NtcTemp, "0.3"},
      {Id::IdRead, {0x01, 0x03, 0x02, 0x0A, 0x0B}, Control::random_ID, "2571"},
      {Id::IdRead, {0x01, 0x03, 0x02, 0xFF, 0xFF}, Control::random_ID, "65535"},
      {Id::OffsetRead, {0x01, 0x03, 0x02, 0xFF, 0x83}, Control::TM_User_revise, "-12.5"},
      {Id::OffsetRead, {0x01, 0x03, 0x02, 0x00, 0xFA}, Control::TM_User_revise, "25"},
      {Id::OffsetRead, {0x01, 0x03, 0x02, 0x00, 0x00}, Control::TM_User_revise, "0"},
      {Id::AddrRead, {0x01, 0x03, 0x02, 0x01, 0x0C}, Control::fhGPRSaddr, "12"},
      {Id::RelayUpperRead, {0x01, 0x03, 0x02, 0x00, 0xFA}, Control::ADCOUT1_H, "25.0"},
      {Id::RelayUpperRead, {0x01, 0x03, 0x02, 0xF8, 0x00}, Control::ADCOUT1_H, "-204.8"},
      {Id::RelayLowerRead, {0x01, 0x03, 0x02, 0xFF, 0xFB}, Control::ADCOUT1_L, "-0.5"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(std::string(CommandButton(c.id).objectName) + " " + GetHEXString(c.data));
    PressAndReceive(c.id, c.data);
    EXPECT_EQ(rig.view.Text(c.field), c.shown);
    EXPECT_EQ(LastLine(), GetHEXString(AppendCheck(c.data)));
  }
}

TEST_F(Decoder, AllSixTemperaturesInOrderWithAFaultOnlyWhereItIs) {
  PressAndReceive(Id::AllTempsRead, {0x01, 0x03, 0x0C, 0x00, 0x0A, 0x00, 0x14, 0xF8, 0x00,
                                     0xFF, 0xFB, 0x01, 0x00, 0x7F, 0xFF});
  const std::pair<Control, const char*> shown[] = {
      {Control::PT_T1, "1.0"},  {Control::PT_T2, "2.0"},  {Control::PT_T3, "错误"},
      {Control::PT_T4, "-0.5"}, {Control::PT_T5, "25.6"}, {Control::PT_T6, "3276.7"},
  };
  for (const auto& [field, text] : shown) EXPECT_EQ(rig.view.Text(field), text);
}

struct SelectCase {
  Id id;
  std::uint8_t high, low;  // register value bytes 3 and 4
  Control list;
  int before;    // what the list holds when the reply is decoded (after the button)
  int selected;  // what it holds afterwards
};

TEST_F(Decoder, LowByteSelectsAListPositionWhenTheListHasIt) {
  const SelectCase cases[] = {
      {Id::RateRead, 0x00, 0x03, Control::bt, -1, 3},
      {Id::RateRead, 0x01, 0x02, Control::bt, -1, 2},  // byte 3 is ignored
      {Id::RateRead, 0x00, 0x09, Control::bt, -1, 5},  // the guard: 56000 shows 9600
      {Id::RateRead, 0x00, 0x08, Control::bt, -1, 5},
      {Id::RateRead, 0x00, 0x0C, Control::bt, -1, -1},
      {Id::BacklightRead, 0x00, 0x01, Control::LED_ON, -1, 1},
      {Id::BacklightRead, 0x00, 0x07, Control::LED_ON, 1, 1},  // not in the list: unchanged
      {Id::EnableRead, 0x00, 0x01, Control::CH_EN, -1, 1},
      {Id::RelaySourceRead, 0x00, 0x06, Control::DACOUT_Type1, -1, 6},
      {Id::RelayModeRead, 0x00, 0x01, Control::relay_mode, -1, 1},
      {Id::StopRead, 0x00, 0x02, Control::usart_stop, -1, 2},
      {Id::ParityRead, 0x00, 0x02, Control::usart_PS, -1, 2},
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

TEST_F(Decoder, InputTypeCodeSelectsItsPositionForTheChosenModel) {
  const std::tuple<int, std::uint8_t, int> cases[] = {
      {2, 21, 5},   // K: E-type thermocouple
      {1, 11, -1},  // P does not know code 11
      {0, 12, 3},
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

TEST_F(Decoder, CommResetWithoutTheConfirmationShowsNothingButIsLogged) {
  for (const Bytes& data : {Bytes{0x01, 0x06, 0x01}, Bytes{0x01, 0x06, 0x01, 0x09, 0x00, 0x00},
                            Bytes{0x01, 0x06, 0x01, 0x09, 0xA5}}) {
    PressAndReceive(Id::CommReset, data);
    EXPECT_TRUE(LoggedReply(AppendCheck(data))) << GetHEXString(data);
  }
  EXPECT_TRUE(rig.messages.shown.empty());
}

TEST_F(Decoder, WriteEchoChangesNoFieldAndIsLogged) {
  rig.view.SetText(Control::PT_T1, "7.0");
  const Bytes echo = AppendCheck({0x01, 0x06, 0x03, 0xD4, 0x00, 0x01});
  PressAndReceiveRaw(Id::RelayOn, echo);
  EXPECT_EQ(rig.view.Text(Control::PT_T1), "7.0");
  EXPECT_EQ(LastLine(), GetHEXString(echo));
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

TEST_F(Decoder, RepliesTooShortForTheirCodeLeaveTheFieldAndAreLogged) {
  const std::tuple<Id, Bytes, Control> cases[] = {
      {Id::Ch1Read, {0x01, 0x03, 0x02, 0x00}, Control::PT_T1},
      {Id::IdRead, {0x01, 0x03, 0x02}, Control::random_ID},
      {Id::AddrRead, {0x01, 0x03, 0x02, 0x01}, Control::fhGPRSaddr},
      {Id::AllTempsRead, {0x01, 0x03, 0x0C, 0x00, 0x0A, 0x00, 0x14, 0x00, 0x1E}, Control::PT_T1},
  };
  for (const auto& [id, data, field] : cases) {
    SCOPED_TRACE(GetHEXString(data));
    PressAndReceive(id, data);
    EXPECT_EQ(rig.view.Text(field), " ");
    EXPECT_EQ(LastLine(), GetHEXString(AppendCheck(data)));
  }
  rig.view.SetListIndex(Control::LED_ON, 1);
  PressAndReceive(Id::BacklightRead, {0x01, 0x03, 0x02}, [&] { rig.view.At(Control::LED_ON).index = 1; });
  EXPECT_EQ(rig.view.ListIndex(Control::LED_ON), 1);
}

TEST_F(Decoder, ExceptionRepliesFillNothingAndSayWhatFailed) {
  const std::tuple<std::uint8_t, const char*> meanings[] = {
      {0x01, "异常码 01 (非法功能)"},     {0x02, "异常码 02 (非法数据地址)"},
      {0x03, "异常码 03 (非法数据值)"},   {0x04, "异常码 04 (从站设备故障)"},
      {0x0B, "异常码 0B (未知异常)"},
  };
  for (const auto& [code, meaning] : meanings) {
    const Bytes reply = AppendCheck({0x01, 0x83, code});
    PressAndReceiveRaw(Id::Ch1Read, reply);
    EXPECT_EQ(rig.view.Text(Control::PT_T1), " ");
    EXPECT_TRUE(LoggedReply(reply));
    EXPECT_EQ(LastLine(), std::string("模块返回异常: 功能码 03 (读寄存器) 执行失败, ") + meaning);
  }
  PressAndReceive(Id::CommReset, {0x01, 0x86, 0x02});
  EXPECT_TRUE(rig.messages.shown.empty());
  EXPECT_EQ(LastLine(), "模块返回异常: 功能码 06 (写单个寄存器) 执行失败, 异常码 02 (非法数据地址)");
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
