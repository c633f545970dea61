// Device commands through the real window on real parts: the virtual module in its own process on
// a pseudo-terminal, mapped as COM1 through TQM4820_PORTS as a user would map it, Qt Serial Port,
// precise QTimers on a running event loop. Every exchange must leave exactly its request line and
// its reply line in the monitor, and the reply must reach its field as the window shows it.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <string>
#include <string_view>

#include "codec/frame.h"
#include "console/list_entries.h"
#include "gui/frm_main.h"
#include "tests/support/qt_literals.h"
#include "tests/gui/support/module_window.h"

namespace tqm {
namespace {

// One exchange takes about 450 ms by design (150 ms until the line is seen silent, then the
// 300 ms reply timer); only a broken path comes near this.
constexpr int kReplyLimitMs = 5000;

constexpr int k9600 = kRatePosition9600;
constexpr int k19200 = ModuleRatePosition(19200);


std::string HexWithCheck(std::string_view frameText) {
  return GetHEXString(*BuildFrame(frameText));
}

// The tool's window on the module's line, set up as the program sets itself up: COM1 comes from
// TQM4820_PORTS, settings live in a scratch INI file, message boxes are recorded.
class DeviceThroughTheWindow : public test::ModuleWindow {
 protected:
  // Each exchange here is the button's alone: with recording on, the first write at a station is
  // followed by a read of the module's hardware identifier for its record (gui_records_window_test).
  void SetUp() override { QSettings(iniPath_, QSettings::IniFormat).setValue("Records/Enabled", "0"); }
  // Opens COM1 at the rate in `Combt` position `rate` and talks to station `station`.
  ::testing::AssertionResult OpenAt(int rate, const char* station) { return ModuleWindow::OpenAt(0, rate, station); }

  // Presses `button`, lets the module answer and the reply timer decode, and holds the monitor to
  // exactly the request line, the reply line and `moreLines`. Frame texts come without checks.
  ::testing::AssertionResult Exchange(const char* button, std::string_view request,
                                      std::string_view reply, const std::string& moreLines = {}) {
    const qsizetype before = window_->MonitorText().size();
    Click(button);
    const auto added = [&] { return window_->MonitorText().mid(before); };
    if (!QTest::qWaitFor([&] { return added().contains(U("接收: ")); }, kReplyLimitMs)) {
      return ::testing::AssertionFailure() << button << ": no reply; monitor gained "
                                           << added().toStdString();
    }
    const std::string expected = "发送: \r\n" + HexWithCheck(request) + "\r\n接收: \r\n" +
                                 HexWithCheck(reply) + "\r\n" + moreLines;
    if (added().toStdString() != expected) {
      return ::testing::AssertionFailure() << button << ": monitor gained\n"
                                           << added().toStdString()
                                           << "\nexpected\n" << expected;
    }
    return ::testing::AssertionSuccess();
  }

  // A write: the module echoes the request.
  ::testing::AssertionResult Write(const char* button, std::string_view request) {
    return Exchange(button, request, request);
  }
};

// One setting written and read back: what is chosen or typed, the write and its request, the
// read, the module's answer and what the window then shows.
struct SettingCase {
  const char* control;       // the list or field holding the setting
  int position;              // list position to choose; -1 for a text field
  const char* text;          // typed into a text field
  const char* writeButton;
  const char* writeRequest;  // without check
  const char* writeReply;    // nullptr: the module echoes the request
  const char* readButton;
  const char* readRequest;
  const char* readReply;
  const char* shown;
};

// Station 1; CH2 and RY2 chosen; the K model, whose "E型热电偶" is code 21.
const SettingCase kSettings[] = {
    {"fhGPRSaddr", -1, "7", "cmdAddrWrite", "01 06 00 1E 00 07", nullptr, "cmdAddrRead", "01 03 00 1E 00 01", "01 03 02 00 07", "7"},
    {"bt", 6, "", "cmdRateWrite", "01 06 00 1F 00 06", nullptr, "cmdRateRead", "01 03 00 1F 00 01", "01 03 02 00 06", "19200"},
    {"usart_stop", 2, "", "cmdStopWrite", "01 06 00 22 00 02", nullptr, "cmdStopRead", "01 03 00 22 00 01", "01 03 02 00 02", "2.0"},
    {"usart_PS", 2, "", "cmdParityWrite", "01 06 00 23 00 02", nullptr, "cmdParityRead", "01 03 00 23 00 01", "01 03 02 00 02", "EVEN"},
    {"LED_ON", 0, "", "cmdBacklightWrite", "01 06 00 27 00 00", nullptr, "cmdBacklightRead", "01 03 00 27 00 01", "01 03 02 00 00", "关闭"},
    {"IN_Type", 5, "", "cmdInputTypeWrite", "01 06 00 DC 00 15", nullptr, "cmdInputTypeRead", "01 03 00 DC 00 01", "01 03 02 00 15", "E型热电偶"},
    {"CH_EN", 0, "", "cmdEnableWrite", "01 06 02 59 00 00", nullptr, "cmdEnableRead", "01 03 02 59 00 01", "01 03 02 00 00", "关闭"},
    {"CH_EN", 1, "", "cmdEnableWriteAll", "01 10 02 58 00 06 0C 00 01 00 01 00 01 00 01 00 01 00 01", "01 10 02 58 00 06", "cmdEnableRead", "01 03 02 59 00 01", "01 03 02 00 01", "使能"},
    // The offset goes to station 00, and the module answers as station 00.
    {"TM_User_revise", -1, "-12.5", "cmdOffsetWrite", "00 06 02 F9 FF 83", nullptr, "cmdOffsetRead", "01 03 02 F9 00 01", "01 03 02 FF 83", "-12.5"},
    {"relay_mode", 1, "", "cmdRelayModeWrite", "01 06 03 85 00 01", nullptr, "cmdRelayModeRead", "01 03 03 85 00 01", "01 03 02 00 01", "温控模式"},
    {"DACOUT_Type1", 6, "", "cmdRelaySourceWrite", "01 06 03 99 00 06", nullptr, "cmdRelaySourceRead", "01 03 03 99 00 01", "01 03 02 00 06", "CH6温度"},
    // 122.5 tenths go to the even 122.
    {"ADCOUT1_H", -1, "12.25", "cmdRelayUpperWrite", "01 06 03 AD 00 7A", nullptr, "cmdRelayUpperRead", "01 03 03 AD 00 01", "01 03 02 00 7A", "12.2"},
    {"ADCOUT1_L", -1, "-3276.8", "cmdRelayLowerWrite", "01 06 03 C1 80 00", nullptr, "cmdRelayLowerRead", "01 03 03 C1 00 01", "01 03 02 80 00", "-3276.8"},
};

TEST_F(DeviceThroughTheWindow, SetsAndReadsBackEveryKindOfSetting) {
  ASSERT_TRUE(ShowOnModules({{"--model", "K"}}));
  ASSERT_TRUE(OpenAt(k9600, "1"));
  Choose("Model", 2);
  Choose("CHx", 1);
  Choose("DACch", 1);

  for (const SettingCase& c : kSettings) {
    SCOPED_TRACE(c.writeButton);
    if (c.position >= 0) {
      Choose(c.control, c.position);
    } else {
      Type(c.control, c.text);
    }
    const char* echo = c.writeReply != nullptr ? c.writeReply : c.writeRequest;
    EXPECT_TRUE(Exchange(c.writeButton, c.writeRequest, echo));
    EXPECT_TRUE(Exchange(c.readButton, c.readRequest, c.readReply));
    EXPECT_EQ(Shown(c.control), U(c.shown));
  }
  EXPECT_TRUE(Write("cmdRelayOn", "01 06 03 D5 00 01"));
  EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(DeviceThroughTheWindow, ReadsAllSixTemperaturesWithAFaultyChannel) {
  ASSERT_TRUE(ShowOnModules({{"--temps", "21.5,22.3,19.8,25,-0.5,18.7", "--faulty", "3",
                              "--module-temp", "25", "--hw-id", "2571"}}));
  ASSERT_TRUE(OpenAt(k9600, "1"));

  Click("cmdAllTempsRead");
  const char* fields[] = {"PT_T1", "PT_T2", "PT_T3", "PT_T4", "PT_T5", "PT_T6"};
  for (const char* field : fields) EXPECT_EQ(Shown(field), " ") << field << " is blanked at once";
  ASSERT_TRUE(QTest::qWaitFor([&] { return Shown("PT_T6") != " "; }, kReplyLimitMs));
  const char* shown[] = {"21.5", "22.3", "错误", "25.0", "-0.5", "18.7"};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(Shown(fields[k]), U(shown[k])) << fields[k];
  EXPECT_TRUE(window_->MonitorText().endsWith(
      U(("发送: \r\n" + HexWithCheck("01 03 00 28 00 06") + "\r\n接收: \r\n" +
         HexWithCheck("01 03 0C 00 D7 00 DF F8 00 00 FA FF FB 00 BB") + "\r\n").c_str())));

  EXPECT_TRUE(Exchange("cmdCh3Read", "01 03 00 2A 00 01", "01 03 02 F8 00"));
  EXPECT_EQ(Shown("PT_T3"), U("错误"));
  EXPECT_TRUE(Exchange("cmdCh5Read", "01 03 00 2C 00 01", "01 03 02 FF FB"));
  EXPECT_EQ(Shown("PT_T5"), "-0.5");
  // The module temperature has no fixed decimal: 25 shows as 25.
  EXPECT_TRUE(Exchange("cmdModuleTempRead", "01 03 00 20 00 01", "01 03 02 00 FA"));
  EXPECT_EQ(Shown("NtcTemp"), "25");
  EXPECT_TRUE(Exchange("cmdIdRead", "01 03 00 21 00 01", "01 03 02 0A 0B"));
  EXPECT_EQ(Shown("random_ID"), "2571");
  EXPECT_TRUE(messages_.shown.empty());
}

// A restart brings in the line settings written before it; a communication reset soon after
// (inside the module's 2 s window) brings back 9600 bit/s and station 1.
TEST_F(DeviceThroughTheWindow, RestartAppliesStoredLineSettingsAndAResetInsideItsWindowUndoesThem) {
  ASSERT_TRUE(ShowOnModules({{"--reset-window-ms", "2000"}}));
  ASSERT_TRUE(OpenAt(k9600, "1"));
  Type("fhGPRSaddr", "7");
  EXPECT_TRUE(Write("cmdAddrWrite", "01 06 00 1E 00 07"));
  Choose("bt", k19200);
  EXPECT_TRUE(Write("cmdRateWrite", "01 06 00 1F 00 06"));
  EXPECT_TRUE(Write("cmdRestart", "01 06 00 25 55 AA"));

  ASSERT_TRUE(OpenAt(k19200, "7"));
  EXPECT_TRUE(Exchange("cmdAddrRead", "07 03 00 1E 00 01", "07 03 02 00 07"));
  EXPECT_EQ(Shown("fhGPRSaddr"), "7");

  // The message comes while the reply is not yet in the monitor.
  std::string monitorWhileShown;
  messages_.onShow = [&] { monitorWhileShown = window_->MonitorText().toStdString(); };
  EXPECT_TRUE(Write("cmdCommReset", "07 06 01 09 A5 5A"));
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].text, "复位成功");
  EXPECT_EQ(messages_.shown[0].icon, MessageIcon::None);
  EXPECT_TRUE(monitorWhileShown.ends_with("发送: \r\n" + HexWithCheck("07 06 01 09 A5 5A") + "\r\n"));

  ASSERT_TRUE(OpenAt(k9600, "1"));
  EXPECT_TRUE(Exchange("cmdRateRead", "01 03 00 1F 00 01", "01 03 02 00 05"));
  EXPECT_EQ(Shown("bt"), "9600");
}

// Past its window the module refuses the reset with an exception reply: no success message, the
// reason in the monitor, and the settings stay as they were.
TEST_F(DeviceThroughTheWindow, ResetOutsideItsWindowIsRefusedAndSaysWhy) {
  ASSERT_TRUE(ShowOnModules({{"--reset-window-ms", "0"}}));
  ASSERT_TRUE(OpenAt(k9600, "1"));
  Type("fhGPRSaddr", "7");
  EXPECT_TRUE(Write("cmdAddrWrite", "01 06 00 1E 00 07"));

  EXPECT_TRUE(Exchange("cmdCommReset", "01 06 01 09 A5 5A", "01 86 03",
                       "模块返回异常: 功能码 06 (写单个寄存器) 执行失败, 异常码 03 (非法数据值)\r\n"));
  EXPECT_TRUE(messages_.shown.empty());
  EXPECT_EQ(window_->Core().PendingCommand(), 2);

  EXPECT_TRUE(Exchange("cmdAddrRead", "01 03 00 1E 00 01", "01 03 02 00 07"));
  EXPECT_EQ(Shown("fhGPRSaddr"), "7");
}

}  // namespace
}  // namespace tqm
