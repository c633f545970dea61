// Device command buttons: the request frame each one sends, the checks and their messages, when
// PendingCommand changes, field texts that cannot form a frame, and the rate list guard.
#include <gtest/gtest.h>

#include <set>

#include "console/commands.h"
#include "tests/support/console_rig.h"

namespace tqm::test {
namespace {

using Id = CommandId;

// Everything a command can need is chosen: CH2, RY2, the K model with "+2V" and so on.
class Commands : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each TEST_F, so a test starts with a freshly loaded
  // console, an open port and a full set of choices. The port has to be open because the tests
  // below count the frames written to it.
  void SetUp() override {
    rig.LoadAndOpen();
    ChooseEverything();
  }

  // Reads clear their fields, so a table of commands chooses again before each one.
  void ChooseEverything(const char* slaveaddr = "1") {
    // List positions start at 0, so index 1 chooses the second channel and the second relay. That
    // is why the frame table has register 02 59 for EnableWrite, one above the 02 58 where
    // EnableWriteAll starts.
    FakeView& v = rig.view;
    v.SetListIndex(Control::CHx, 1);
    v.SetListIndex(Control::DACch, 1);
    v.SetListIndex(Control::bt, 5);
    v.SetListIndex(Control::usart_stop, 2);
    v.SetListIndex(Control::usart_PS, 1);
    v.SetListIndex(Control::LED_ON, 1);
    v.SetListIndex(Control::CH_EN, 1);
    v.SetListIndex(Control::relay_mode, 1);
    v.SetListIndex(Control::DACOUT_Type1, 3);
    // The model comes before IN_Type because the model decides which input types are listed. The R
    // model selected at load has four entries, so position 9 below needs the longer K list to be
    // there first.
    v.Choose(Control::Model, 2);
    v.SetListIndex(Control::IN_Type, 9);
    v.SetText(Control::TM_User_revise, "-12.5");
    v.SetText(Control::ADCOUT1_H, "12.25");
    v.SetText(Control::ADCOUT1_L, "12.75");
    v.SetText(Control::fhGPRSaddr, "300");
    v.SetText(Control::Slaveaddr, slaveaddr);
  }

  // Leaves PendingCommand at 8, so a refused command shows whether it changed it.
  void MarkPending() {
    // IdRead depends on no list choice, but it does need a valid Slaveaddr, so this has to run
    // while the station field still holds a number.
    rig.core->CommandClicked(Id::IdRead);
    ASSERT_EQ(rig.core->PendingCommand(), 8);
    // Drops the IdRead frame itself, so that a later Writes() of 0 speaks only for the command
    // under test.
    rig.Line().writes.clear();
  }

  // Counts whole frames, not bytes, since the list was last cleared. Tests that click several
  // commands in a loop clear it before each one.
  std::size_t Writes() { return rig.Line().writes.size(); }

  ConsoleRig rig;
};

// One row of the frame table. The frame text leaves out the trailing check bytes, which BuildFrame
// adds, and code is the PendingCommand value expected after the click.
struct FrameCase {
  Id id;
  const char* frame;  // "SS" stands for the station byte
  std::int32_t code;
};

// The values come from ChooseEverything. OffsetWrite turns "-12.5" into -125 tenths, FF 83 in
// two's complement, and AddrWrite turns 300 into 01 2C. InputTypeWrite sends 0C for list position
// 9, so that list maps to type codes and not to positions. AllTempsRead asks for six registers
// from 00 28, the same ones that Ch1Read to Ch6Read ask for singly. In EnableWriteAll, 00 06 is
// the register count and 0C the twelve data bytes that follow.
const FrameCase kFrames[] = {
    {Id::AddrRead, "SS 03 00 1E 00 01", 13},
    {Id::AddrWrite, "SS 06 00 1E 01 2C", 0},
    {Id::RateRead, "SS 03 00 1F 00 01", 10},
    {Id::RateWrite, "SS 06 00 1F 00 05", 0},
    {Id::StopRead, "SS 03 00 22 00 01", 34},
    {Id::StopWrite, "SS 06 00 22 00 02", 0},
    {Id::ParityRead, "SS 03 00 23 00 01", 35},
    {Id::ParityWrite, "SS 06 00 23 00 01", 0},
    {Id::IdRead, "SS 03 00 21 00 01", 8},
    {Id::BacklightRead, "SS 03 00 27 00 01", 16},
    {Id::BacklightWrite, "SS 06 00 27 00 01", 0},
    {Id::ModuleTempRead, "SS 03 00 20 00 01", 11},
    {Id::InputTypeRead, "SS 03 00 DC 00 01", 7},
    {Id::InputTypeWrite, "SS 06 00 DC 00 0C", 0},
    {Id::OffsetRead, "SS 03 02 F9 00 01", 9},
    {Id::OffsetWrite, "00 06 02 F9 FF 83", 0},
    {Id::EnableRead, "SS 03 02 59 00 01", 21},
    {Id::EnableWrite, "SS 06 02 59 00 01", 0},
    {Id::EnableWriteAll, "SS 10 02 58 00 06 0C 00 01 00 01 00 01 00 01 00 01 00 01", 0},
    {Id::Ch1Read, "SS 03 00 28 00 01", 22},
    {Id::Ch2Read, "SS 03 00 29 00 01", 23},
    {Id::Ch3Read, "SS 03 00 2A 00 01", 24},
    {Id::Ch4Read, "SS 03 00 2B 00 01", 25},
    {Id::Ch5Read, "SS 03 00 2C 00 01", 32},
    {Id::Ch6Read, "SS 03 00 2D 00 01", 33},
    {Id::AllTempsRead, "SS 03 00 28 00 06", 26},
    {Id::RelayOn, "SS 06 03 D5 00 01", 0},
    {Id::RelayOff, "SS 06 03 D5 00 00", 0},
    {Id::RelayModeWrite, "SS 06 03 85 00 01", 0},
    {Id::RelayModeRead, "SS 03 03 85 00 01", 29},
    {Id::RelaySourceWrite, "SS 06 03 99 00 03", 0},
    {Id::RelaySourceRead, "SS 03 03 99 00 01", 28},
    {Id::RelayUpperWrite, "SS 06 03 AD 00 7A", 0},
    {Id::RelayUpperRead, "SS 03 03 AD 00 01", 30},
    {Id::RelayLowerWrite, "SS 06 03 C1 00 80", 0},
    {Id::RelayLowerRead, "SS 03 03 C1 00 01", 31},
    {Id::Restart, "SS 06 00 25 55 AA", 0},
    {Id::CommReset, "SS 06 01 09 A5 5A", 2},
};

// Only a leading "SS" is replaced. The OffsetWrite row starts with a literal 00 and so passes
// through unchanged, which makes the test expect station 00 from it at both stations.
std::string WithStation(std::string frame, const std::string& station) {
  if (frame.starts_with("SS")) frame.replace(0, 2, station);
  return frame;
}

TEST_F(Commands, EveryButtonSendsItsFrameForStations1And12) {
  // Station 12 shows that the decimal text becomes a binary byte, 0C. With station 1 alone,
  // copying the digits into the frame would look the same.
  for (const auto& [slaveaddr, station] : {std::pair{"1", "01"}, std::pair{"12", "0C"}}) {
    for (const FrameCase& c : kFrames) {
      SCOPED_TRACE(std::string(CommandButton(c.id).objectName) + " at station " + slaveaddr);
      // Needed on every pass: an earlier read such as RateRead may have cleared the very choice
      // that the next write depends on.
      ChooseEverything(slaveaddr);
      rig.Line().writes.clear();
      rig.core->CommandClicked(c.id);
      const Bytes expected = *BuildFrame(WithStation(c.frame, station));
      // ASSERT and not EXPECT, because the next line indexes writes[0].
      ASSERT_EQ(Writes(), 1u);
      EXPECT_EQ(GetHEXString(rig.Line().writes[0]), GetHEXString(expected));
      EXPECT_EQ(rig.core->PendingCommand(), c.code);
      // The monitor keeps growing through the loop, so only its end can be compared.
      EXPECT_TRUE(rig.core->MonitorText().ends_with("发送: \r\n" + GetHEXString(expected) + "\r\n"));
    }
  }
  // The message list is not cleared inside the loops, so this one check covers every row at both
  // stations.
  EXPECT_TRUE(rig.messages.shown.empty());
}

struct ValueCase {
  const char* text;
  const char* bytes;  // value bytes sent, nullptr when the command is refused
};

// Puts one text into the field, clicks the command and checks either the value bytes or the
// refusal. A refused command must write nothing, leave the monitor unchanged and show exactly one
// message with no icon and an empty title. The other choices stay as the caller set them, so the
// field's text alone decides the outcome.
void ExpectValueBytes(ConsoleRig& rig, Id id, Control field, const ValueCase& c,
                      const char* refusal) {
  SCOPED_TRACE(std::string(CommandButton(id).objectName) + " with \"" + c.text + "\"");
  rig.view.SetText(field, c.text);
  rig.Line().writes.clear();
  rig.messages.shown.clear();
  const std::string monitorBefore = rig.core->MonitorText();
  rig.core->CommandClicked(id);
  if (c.bytes == nullptr) {
    EXPECT_TRUE(rig.Line().writes.empty());
    EXPECT_EQ(rig.core->MonitorText(), monitorBefore);
    ASSERT_EQ(rig.messages.shown.size(), 1u);
    EXPECT_EQ(rig.messages.shown[0].text, refusal);
    EXPECT_EQ(rig.messages.shown[0].icon, MessageIcon::None);
    EXPECT_EQ(rig.messages.shown[0].title, "");
    return;
  }
  ASSERT_EQ(rig.Line().writes.size(), 1u);
  const Bytes& w = rig.Line().writes[0];
  // Bytes 0 to 3 are the station, the function and the two register bytes, so the 16-bit value
  // sits at offset 4, high byte first.
  EXPECT_EQ(GetHEXString(std::span(w).subspan(4, 2)), c.bytes);
}

TEST_F(Commands, TenthsRoundHalfToEvenAndRefuseWhatCannotBeSent) {
  // The value is sent as tenths in a signed 16-bit word. 12.25 gives 122.5, which rounds to the
  // even 122 (7A), while 12.75 gives 127.5 and rounds to 128 (80). 3276.8 would be 32768, one more
  // than the word can hold, but -3276.8 is exactly -32768 and passes. Exponents and surrounding
  // spaces are accepted; a decimal comma and hex notation are not.
  const ValueCase cases[] = {
      {"-12.5", "FF 83"},   {"12.25", "00 7A"},  {"12.75", "00 80"}, {"-3276.8", "80 00"},
      {"3276.7", "7F FF"},  {" 0.05 ", "00 00"}, {"+1e1", "00 64"},  {"-0", "00 00"},
      {"", nullptr},        {" ", nullptr},      {"abc", nullptr},   {"12,5", nullptr},
      {"3276.8", nullptr},  {"-3276.9", nullptr}, {"1e400", nullptr}, {"0x10", nullptr},
  };
  const char* refusal = "请输入-3276.8~3276.7之间的数值\r\n";
  for (const ValueCase& c : cases) {
    ExpectValueBytes(rig, Id::OffsetWrite, Control::TM_User_revise, c, refusal);
    ExpectValueBytes(rig, Id::RelayUpperWrite, Control::ADCOUT1_H, c, refusal);
    ExpectValueBytes(rig, Id::RelayLowerWrite, Control::ADCOUT1_L, c, refusal);
  }
}

TEST_F(Commands, StationAddressWriteSendsTheNumberAsSixteenBits) {
  // This field is a whole number, not tenths, and it is unsigned: 65535 fits as FF FF. Halves
  // again go to the even neighbour, so 12.5 sends 12 (0C) and 13.5 sends 14 (0E).
  const ValueCase cases[] = {
      {"300", "01 2C"}, {"0", "00 00"},    {"65535", "FF FF"}, {"12.5", "00 0C"},
      {"13.5", "00 0E"}, {"", nullptr},    {"65536", nullptr}, {"-1", nullptr}, {"x", nullptr},
  };
  for (const ValueCase& c : cases) {
    ExpectValueBytes(rig, Id::AddrWrite, Control::fhGPRSaddr, c, "请输入0~65535之间的站地址\r\n");
  }
}

// A station outside 0 ... 255 is refused, not cut to its last two hex digits: 256 would reach
// station 00, which every module on the bus answers.
TEST_F(Commands, StationByteIsTheRoundedAddressAndOnly0To255AreSent) {
  constexpr const char* kRange = "请输入0~255之间的站地址\r\n";
  constexpr const char* kNotANumber = "请输入正确的站地址\r\n";
  struct Case {
    const char* text;
    const char* station;  // nullptr: refused with `message`
    const char* message;
  };
  // Rounding comes before the range check. 255.4 becomes 255 and is sent, 255.5 becomes 256 and is
  // refused, and -0.4 becomes 0 and is sent. Text that is a number but out of range gets kRange;
  // text that is no number at all, the empty one included, gets kNotANumber.
  const Case cases[] = {
      {"12", "0C", nullptr},  {"255", "FF", nullptr},   {"0", "00", nullptr},
      {"2.5", "02", nullptr}, {" 7 ", "07", nullptr},   {"-0.4", "00", nullptr},
      {"255.4", "FF", nullptr}, {"255.5", nullptr, kRange}, {"256", nullptr, kRange},
      {"1000", nullptr, kRange}, {"65536", nullptr, kRange}, {"1e6", nullptr, kRange},
      {"-1", nullptr, kRange},  {"", nullptr, kNotANumber}, {"abc", nullptr, kNotANumber},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("Slaveaddr \"") + c.text + "\"");
    rig.view.SetText(Control::Slaveaddr, c.text);
    rig.Line().writes.clear();
    rig.messages.shown.clear();
    // Apart from the station byte the Restart frame is fixed, so no list choice or other field can
    // be the cause of a refusal here.
    rig.core->CommandClicked(Id::Restart);
    if (c.station == nullptr) {
      EXPECT_TRUE(rig.Line().writes.empty());
      ASSERT_EQ(rig.messages.shown.size(), 1u);
      EXPECT_EQ(rig.messages.shown[0].text, c.message);
      EXPECT_EQ(rig.messages.shown[0].icon, MessageIcon::None);
      EXPECT_EQ(rig.messages.shown[0].title, "");
      continue;
    }
    ASSERT_EQ(rig.Line().writes.size(), 1u);
    EXPECT_EQ(GetHEXString(std::span(rig.Line().writes[0]).first(1)), c.station);
  }
}

TEST_F(Commands, BadStationAddressLeavesPendingCommandAsAFailedCheckWould) {
  MarkPending();
  rig.view.SetText(Control::Slaveaddr, "abc");
  rig.core->CommandClicked(Id::AddrRead);  // code set after the checks: unchanged
  EXPECT_EQ(rig.core->PendingCommand(), 8);
  EXPECT_EQ(rig.view.Text(Control::fhGPRSaddr), " ");  // cleared before the checks
  // CHx is still chosen, so it is the station text that stops this command, after its code has
  // already been stored.
  rig.core->CommandClicked(Id::OffsetRead);  // code set before the checks
  EXPECT_EQ(rig.core->PendingCommand(), 9);
  EXPECT_EQ(Writes(), 0u);
}

TEST_F(Commands, OffsetWriteGoesToStationZeroWhateverSlaveaddrHolds) {
  rig.view.SetText(Control::Slaveaddr, "not a number");
  rig.core->CommandClicked(Id::OffsetWrite);
  ASSERT_EQ(Writes(), 1u);
  EXPECT_EQ(rig.Line().writes[0][0], 0x00);
  // No message either: the unreadable station text is not even reported for this command.
  EXPECT_TRUE(rig.messages.shown.empty());
}

struct CheckCase {
  Id id;
  std::vector<Control> unselected;
  const char* message;
  std::int32_t pendingAfter;  // 8 when the row sets its code only after the checks
};

TEST_F(Commands, MissingSelectionsShowTheirMessageAndSendNothing) {
  const char* m1 = "请先选择通道\r\n";
  const char* m1Short = "请先选择通道";
  const char* m2 = "请先选择类型\r\n";
  const char* m3 = "请先选择\r\n";
  // Rows with two missing choices pin the order of the checks, since only the first failure is
  // reported: EnableWrite without CHx and CH_EN complains about the channel. The enable commands
  // use the channel message without a line break, so the two spellings are not interchangeable. A
  // pendingAfter of 0 marks commands that store their code before checking.
  const CheckCase cases[] = {
      {Id::RateWrite, {Control::bt}, m3, 8},
      {Id::StopWrite, {Control::usart_stop}, m3, 8},
      {Id::ParityWrite, {Control::usart_PS}, m3, 8},
      {Id::BacklightWrite, {Control::LED_ON}, m3, 8},
      {Id::InputTypeWrite, {Control::IN_Type}, m2, 8},
      {Id::OffsetRead, {Control::CHx}, m1, 9},
      {Id::OffsetWrite, {Control::CHx}, m1, 8},
      {Id::EnableRead, {Control::CHx}, m1Short, 8},
      {Id::EnableWrite, {Control::CHx}, m1Short, 0},
      {Id::EnableWrite, {Control::CH_EN}, m2, 0},
      {Id::EnableWrite, {Control::CHx, Control::CH_EN}, m1Short, 0},
      {Id::EnableWriteAll, {Control::CH_EN}, m2, 0},
      {Id::RelayOn, {Control::DACch}, m1, 8},
      {Id::RelayOff, {Control::DACch}, m1, 8},
      {Id::RelayModeWrite, {Control::DACch}, m1, 8},
      {Id::RelayModeWrite, {Control::relay_mode}, m3, 8},
      {Id::RelayModeRead, {Control::DACch}, m1, 29},
      {Id::RelaySourceWrite, {Control::DACch, Control::DACOUT_Type1}, m1, 8},
      {Id::RelaySourceWrite, {Control::DACOUT_Type1}, m3, 8},
      {Id::RelaySourceRead, {Control::DACch}, m1, 28},
      {Id::RelayUpperWrite, {Control::DACch}, m1, 8},
      {Id::RelayUpperRead, {Control::DACch}, m1, 8},
      {Id::RelayLowerWrite, {Control::DACch}, m1, 8},
      {Id::RelayLowerRead, {Control::DACch}, m1, 8},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(CommandButton(c.id).objectName);
    ChooseEverything();
    MarkPending();
    // Deselecting comes after MarkPending, and the messages are cleared last, so exactly one
    // message from the tested click remains.
    for (Control u : c.unselected) rig.view.SetListIndex(u, -1);
    rig.messages.shown.clear();
    rig.core->CommandClicked(c.id);
    ASSERT_EQ(rig.messages.shown.size(), 1u);
    EXPECT_EQ(rig.messages.shown[0].text, c.message);
    EXPECT_EQ(rig.messages.shown[0].icon, MessageIcon::None);
    EXPECT_EQ(rig.messages.shown[0].title, "");
    EXPECT_EQ(rig.core->PendingCommand(), c.pendingAfter);
    EXPECT_EQ(Writes(), 0u);
  }
}

TEST_F(Commands, FieldsAreClearedBeforeOrOnlyAfterTheChecksAsEachRowSays) {
  rig.view.SetListIndex(Control::CHx, -1);
  rig.view.SetListIndex(Control::DACch, -1);
  rig.view.SetText(Control::ADCOUT1_H, "1.0");
  rig.core->CommandClicked(Id::OffsetRead);
  // This field is cleared to an empty string, whereas the fields checked further down are cleared
  // to a single space. The tests compare the exact text.
  EXPECT_EQ(rig.view.Text(Control::TM_User_revise), "");  // before the check
  rig.core->CommandClicked(Id::RelayModeRead);
  EXPECT_EQ(rig.view.ListIndex(Control::relay_mode), -1);
  rig.core->CommandClicked(Id::EnableRead);
  EXPECT_EQ(rig.view.ListIndex(Control::CH_EN), 1);  // only once the check passes
  rig.core->CommandClicked(Id::RelayUpperRead);
  EXPECT_EQ(rig.view.Text(Control::ADCOUT1_H), "1.0");

  // Position 0 is a valid choice, the first channel; only -1 means nothing is chosen.
  rig.view.SetListIndex(Control::CHx, 0);
  rig.view.SetListIndex(Control::DACch, 0);
  rig.core->CommandClicked(Id::EnableRead);
  EXPECT_EQ(rig.view.ListIndex(Control::CH_EN), -1);
  rig.core->CommandClicked(Id::RelayUpperRead);
  EXPECT_EQ(rig.view.Text(Control::ADCOUT1_H), " ");
  rig.core->CommandClicked(Id::AllTempsRead);
  for (Control t : {Control::PT_T1, Control::PT_T2, Control::PT_T3, Control::PT_T4,
                    Control::PT_T5, Control::PT_T6}) {
    EXPECT_EQ(rig.view.Text(t), " ");
  }
}

TEST_F(Commands, InputTypeWriteWithTypedModelTextSendsCodeZero) {
  rig.view.Type(Control::Model, "typed");
  rig.core->ModelClicked();  // typed text keeps the K entries
  rig.view.SetListIndex(Control::IN_Type, 9);
  rig.core->CommandClicked(Id::InputTypeWrite);
  ASSERT_EQ(Writes(), 1u);
  // Six bytes print as twelve digits and five spaces, 17 characters, which leaves the check bytes
  // out of the comparison. The same list position 9 sends 0C when the K model is chosen from the
  // list.
  EXPECT_EQ(GetHEXString(rig.Line().writes[0]).substr(0, 17), "01 06 00 DC 00 00");
}

TEST_F(Commands, ClosedPortStillChangesPendingCommand) {
  // The fixture opened the port, so it has to be closed first. The command still stores its code,
  // 24, although no frame goes out.
  rig.core->CloseClicked();
  rig.core->CommandClicked(Id::Ch3Read);
  EXPECT_EQ(rig.core->PendingCommand(), 24);
  ASSERT_EQ(rig.messages.shown.size(), 1u);
  EXPECT_EQ(rig.messages.shown[0].text, "串口未打开!");
  EXPECT_EQ(Writes(), 0u);
}

TEST_F(Commands, RateListGuardTurns43000And56000Into9600) {
  for (int position = 0; position < 12; ++position) {
    rig.view.Choose(Control::bt, position);
    // Positions 8 and 9 are the two rates the guard rejects, and both fall back to position 5,
    // which is 9600. The other ten must stay as chosen.
    const int expected = (position == 8 || position == 9) ? 5 : position;
    EXPECT_EQ(rig.view.ListIndex(Control::bt), expected) << position;
  }
  // Writing the index directly skips the handler that Choose sets off, so the rejected rate stays
  // in place until RateListTouched runs the guard.
  rig.view.At(Control::bt).index = 9;  // changed without the change event
  rig.core->RateListTouched();         // e.g. clicked or left by the focus
  EXPECT_EQ(rig.view.Text(Control::bt), "9600");
}

TEST(CommandButtonTable, EveryCommandHasOneButtonWithUniqueNames) {
  std::set<std::string> objectNames;
  std::set<std::string> accessibleNames;
  std::set<int> ids;
  for (const CommandButtonInfo& b : CommandButtons()) {
    ids.insert(static_cast<int>(b.id));
    // insert returns false in second when the name is already in the set, so a duplicate is
    // reported by its own name.
    EXPECT_TRUE(objectNames.insert(b.objectName).second) << b.objectName;
    EXPECT_TRUE(accessibleNames.insert(b.accessibleName).second) << b.accessibleName;
    // Compares addresses, not contents: the lookup must return a reference to the table entry
    // itself, not to a copy.
    EXPECT_EQ(&CommandButton(b.id), &b);
  }
  // Relies on CommReset being the last id and on the ids counting up from 0. A command added after
  // it needs this line changed. Together with the next check it shows that no id is missing or
  // listed twice.
  EXPECT_EQ(ids.size(), static_cast<std::size_t>(Id::CommReset) + 1);
  EXPECT_EQ(ids.size(), CommandButtons().size());
  // STREQ compares the characters; EXPECT_EQ on two C strings would compare their addresses.
  EXPECT_STREQ(CommandButton(Id::CommReset).toolTip,
               "在模块上电2秒内发送指令可进行波特率，校验，停止位，站地址复位成9600，8 N 1 1");
  EXPECT_STREQ(CommandButton(Id::AddrRead).accessibleName, "读取 站地址设置");
}

}  // namespace
}  // namespace tqm::test
