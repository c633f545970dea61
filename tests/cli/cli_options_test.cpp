// The command line's rules before anything is opened: each bad input gives its exit code and a
// message naming it; setting names and values map onto the profile file's entries.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "profiles/profile.h"
#include "protocol/registers.h"

namespace tqm::cli {
namespace {

using Args = std::vector<std::string>;

// One command line that must be refused. The arguments leave out the program's name, and the
// message only has to contain the fragment, so its other wording can change without touching the
// table.
struct BadCase {
  Args args;
  int exit;
  const char* named;  // the message names this
};

class BadInput : public ::testing::TestWithParam<BadCase> {};

// ParseOptions returns either parsed options or a ParseError. get_if gives null when the line was
// accepted, so the ASSERT must come before the pointer is used.
TEST_P(BadInput, IsRefusedWithItsCodeAndNamed) {
  const auto parsed = ParseOptions(GetParam().args);
  const auto* error = std::get_if<ParseError>(&parsed);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->exit, GetParam().exit);
  EXPECT_NE(error->message.find(GetParam().named), std::string::npos) << error->message;
}

// The exit code tells three faults apart. kUsage is for words that cannot be understood, kBadValue
// for a readable value the setting cannot hold, and kPortFailed for a malformed port URL. So
// ch1.offset=abc is kUsage, but 3276.8 is kBadValue: offsets are stored as signed 16-bit tenths,
// and 32768 is one above the largest. 1.25 is kBadValue too, since it falls between two tenths.
// The cases have no names, so gtest numbers them by position, and a row put in the middle
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Cli, BadInput,
    ::testing::Values(BadCase{{"--port", "COM1", "frobnicate"}, kUsage, "frobnicate"},
                      BadCase{{"--port", "COM1", "--colour", "read"}, kUsage, "--colour"},
                      BadCase{{"--port", "COM1"}, kUsage, "缺少命令"},
                      BadCase{{"--port", "COM1", "read", "ch7.offset"}, kUsage, "ch7.offset"},
                      BadCase{{"--port", "COM1", "write", "ch1.offset=abc"}, kUsage, "abc"},
                      BadCase{{"--port", "COM1", "write", "backlight=maybe"}, kUsage, "maybe"},
                      BadCase{{"--port", "COM1", "write", "parity=mark"}, kUsage, "mark"},
                      BadCase{{"--port", "COM1", "write", "hardware_id=3"}, kUsage, "只读"},
                      BadCase{{"--port", "COM1", "write", "rate"}, kUsage, "rate"},
                      BadCase{{"--port", "COM1", "--station", "256", "read"}, kUsage, "256"},
                      BadCase{{"--port", "COM1", "--station", "-1", "read"}, kUsage, "-1"},
                      BadCase{{"--port", "COM1", "--station", "x", "read"}, kUsage, "x"},
                      BadCase{{"--port", "COM1", "--station", "0", "write", "backlight=true"}, kUsage, "--broadcast"},
                      BadCase{{"--port", "COM1", "--station", "0", "restart"}, kUsage, "--broadcast"},
                      BadCase{{"--port", "COM1", "--rate", "43000", "read"}, kUsage, "43000"},
                      BadCase{{"--port", "COM1", "--parity", "mark", "read"}, kUsage, "mark"},
                      BadCase{{"--port", "COM1", "--model", "Q", "read"}, kUsage, "Q"},
                      BadCase{{"--port", "COM1", "--timeout-ms", "0", "read"}, kUsage, "--timeout-ms"},
                      BadCase{{"--port", "COM1", "apply"}, kUsage, "文件"},
                      BadCase{{"--port", "COM1", "apply", "p.json", "--stations", "0-3"}, kUsage, "0-3"},
                      BadCase{{"--port", "COM1", "live", "--interval", "soon"}, kUsage, "soon"},
                      BadCase{{"read"}, kUsage, "--port"},
                      BadCase{{"--port", "COM1", "write", "ch1.offset=3276.8"}, kBadValue, "3276.8"},
                      BadCase{{"--port", "COM1", "write", "ch1.offset=1.25"}, kBadValue, "1.25"},
                      BadCase{{"--port", "COM1", "write", "rate=12345"}, kBadValue, "12345"},
                      BadCase{{"--port", "COM1", "write", "station=255"}, kBadValue, "255"},
                      BadCase{{"--port", "COM1", "--model", "R", "write", "input_type=16"}, kBadValue, "16"},
                      BadCase{{"--port", "COM1", "--lang", "fr", "read"}, kUsage, "--lang"},
                      BadCase{{"--port", "COM1", "--lang=EN", "read"}, kUsage, "EN"},
                      BadCase{{"--port", "COM1", "read", "--lang", "en"}, kUsage, "--lang"},
                      BadCase{{"--records", "mysql://db/x", "--port", "COM1", "read"}, kUsage, "mysql://db/x"},
                      BadCase{{"--records", "postgresql://u:pw@db/x", "--port", "COM1", "read"}, kUsage, "PGPASSWORD"},
                      BadCase{{"history", "--since", "yesterday"}, kUsage, "yesterday"},
                      BadCase{{"history", "--hardware-id", "70000"}, kUsage, "70000"},
                      BadCase{{"report", "--pdf", "r.pdf"}, kUsage, "--hardware-id"},
                      BadCase{{"--port", "COM1", "read", "--hardware-id", "3"}, kUsage, "--hardware-id"},
                      BadCase{{"--port", "tcp://h:1", "--extra-ms", "60001", "read"}, kUsage, "60001"},
                      BadCase{{"--port", "tcp://h:1", "--extra-ms", "-5", "read"}, kUsage, "--extra-ms"},
                      // A URL meant but malformed cannot be opened: it says how, not "找不到该串口".
                      BadCase{{"--port", "tcp://10.0.0.7", "read"}, kPortFailed, "端口地址有误: tcp://10.0.0.7 (缺少端口号)"},
                      BadCase{{"--port", "tcp://10.0.0.7:70000", "read"}, kPortFailed, "1~65535"},
                      BadCase{{"--port", "tcp://user@10.0.0.7:4001", "read"}, kPortFailed, "用户信息"},
                      BadCase{{"--port", "rfc2217://10.0.0.7:4001/", "read"}, kPortFailed, "路径"},
                      BadCase{{"--port", "tcp:/127.0.0.1:41001", "read"}, kPortFailed, "://"},
                      // Named twice: a fault, never two writes or the last one winning.
                      BadCase{{"--port", "COM1", "--port", "COM2", "read"}, kUsage, "--port 重复出现"},
                      BadCase{{"--port", "COM1", "--station=2", "--station", "3", "read"}, kUsage, "--station 重复出现"},
                      BadCase{{"--port", "COM1", "--json", "--json", "read"}, kUsage, "--json 重复出现"},
                      BadCase{{"--lang", "en", "--port", "COM1", "--lang", "en", "read"}, kUsage, "--lang 重复出现"},
                      BadCase{{"--port", "COM1", "read", "rate", "rate"}, kUsage, "rate 重复出现"},
                      BadCase{{"--port", "COM1", "write", "rate=9600", "rate=4800"}, kUsage, "rate 重复出现"},
                      BadCase{{"--port", "COM1", "temps", "--module", "--module"}, kUsage, "--module 重复出现"},
                      BadCase{{"--port", "COM1", "live", "--count", "1", "--count=2"}, kUsage, "--count 重复出现"},
                      BadCase{{"--port", "COM1", "apply", "p.json", "--stations", "1", "--stations", "2"}, kUsage,
                              "--stations 重复出现"},
                      BadCase{{"--port", "COM1", "apply", "p.json", "--dry-run", "--dry-run"}, kUsage, "--dry-run 重复出现"}));

// -h and --help anywhere on the line: the usage, whatever else is there.
TEST(CliOptions, HelpAnywhereIsTheUsage) {
  // The last line matters most: --colour is an unknown option that is refused by itself, yet with
  // -h behind it the result is still the usage and not a ParseError.
  for (const Args& args : {Args{"-h"}, Args{"--help"}, Args{"--lang", "en", "-h"}, Args{"--port", "COM1", "read", "-h"},
                           Args{"apply", "--help"}, Args{"--colour", "-h"}}) {
    const auto parsed = ParseOptions(args);
    ASSERT_TRUE(std::holds_alternative<Options>(parsed)) << args.back();
    EXPECT_TRUE(std::get<Options>(parsed).help) << args.back();
  }
  // The language search does not stop at -h, so the usage can be shown in the language that the
  // same line asks for.
  EXPECT_EQ(LanguageGiven({"-h", "--lang", "en"}), "en");
}

TEST(CliOptions, ExtraAnswerTimeIsTakenInMilliseconds) {
  const auto parsed = ParseOptions({"--port", "modbus-tcp://gw", "--extra-ms=300", "read"});
  ASSERT_TRUE(std::holds_alternative<Options>(parsed));
  EXPECT_EQ(std::get<Options>(parsed).extraMs, 300u);
  EXPECT_FALSE(std::get<Options>(ParseOptions({"--port", "COM1", "read"})).extraMs);
}

// The language is chosen before the options are parsed, from --lang among the options before the
// command only: a value of another option or a word after the command is not it.
struct LanguageCase {
  Args args;
  // The word as it was typed, known language or not; nullopt when the line gives none.
  std::optional<std::string> given;
};

class LanguageWord : public ::testing::TestWithParam<LanguageCase> {};

// LanguageGiven has no way to report a fault. A line that ParseOptions will refuse still yields a
// word or nullopt here, and the refusal is left to the parser.
TEST_P(LanguageWord, IsFoundWhereParsingTakesIt) { EXPECT_EQ(LanguageGiven(GetParam().args), GetParam().given); }

// Several rows are lines that ParseOptions refuses. With --lang given twice the last word is
// returned, and fr comes back unchecked. In the row starting with --port, the first --lang is the
// value of --port, read is then the command, and the second --lang comes after it, so nothing is
// found. A --lang with no word behind it also gives nullopt.
INSTANTIATE_TEST_SUITE_P(
    Cli, LanguageWord,
    ::testing::Values(LanguageCase{{"--lang", "en", "--port", "COM1", "read"}, "en"},
                      LanguageCase{{"--json", "--lang=zh", "ports"}, "zh"},
                      LanguageCase{{"--lang", "zh", "--lang", "en", "ports"}, "en"},
                      LanguageCase{{"--lang", "fr", "ports"}, "fr"},
                      LanguageCase{{"--port", "--lang", "read", "--lang", "en"}, std::nullopt},
                      LanguageCase{{"read", "--lang", "en"}, std::nullopt},
                      LanguageCase{{"--lang"}, std::nullopt}));

// Each key=value pair must become a register address and the raw word to write there, in the order
// typed. input_type=16 passes only because --model K is given: the table above refuses the same
// value for model R.
TEST(CliOptions, WriteTakesValuesAsTheFileWritesThem) {
  const auto parsed = ParseOptions({"--port", "/dev/ttyUSB0", "--station", "7", "--model", "K", "write",
                                    "ch3.offset=-12.5", "parity=even", "stop_bits=1.5", "backlight=true",
                                    "relay1.mode=control", "relay2.source=ch6", "rate=19200", "input_type=16"});
  // std::get throws if the line was refused, and gtest reports the exception as a failure of this
  // test.
  const auto& o = std::get<Options>(parsed);
  EXPECT_EQ(o.port, "/dev/ttyUSB0");
  EXPECT_EQ(o.station, 7);
  EXPECT_EQ(o.command, Command::Write);
  // Raw words differ from what is typed. -12.5 is -125 tenths, which is 0xFF83 as a 16-bit two's
  // complement word. Named and listed values turn into codes: even is 2, 1.5 stop bits is 1 and
  // 19200 is 6. Channels and relays count from 1 in the key but from 0 in the address, so ch3 is
  // the base plus 2 and relay2 the base plus 1.
  const std::vector<std::pair<std::uint16_t, std::uint16_t>> expected{
      {reg::kChannelOffset + 2, 0xFF83}, {reg::kParity, 2},        {reg::kStopBits, 1}, {reg::kBacklight, 1},
      {reg::kRelayMode, 1},              {reg::kRelaySource + 1, 6}, {reg::kLineRate, 6}, {reg::kInputType, 16}};
  // The sizes must agree before the loop, which indexes both lists by the same i.
  ASSERT_EQ(o.settings.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(o.settings[i].address, expected[i].first) << o.settings[i].key;
    EXPECT_EQ(o.settings[i].value, expected[i].second) << o.settings[i].key;
  }
}

TEST(CliOptions, EverySettingHasANameThatReadsBackAsTheFilesValue) {
  // Walks the whole table, so a setting added later is checked without a change here. Pointers are
  // compared: SettingByKey has to return the table's own entry, which also shows that no two
  // settings share a key.
  for (const SettingInfo& s : ProfileSettings()) {
    const std::string key = SettingKey(s);
    EXPECT_EQ(SettingByKey(key), &s) << key;
  }
  // SettingRow counts channels and relays from 0 while the keys count from 1, so index 2 is ch3
  // and index 1 is relay2. A setting that exists once takes no index and has no number in its key.
  EXPECT_EQ(SettingKey(ProfileSettings()[SettingRow(SettingKind::Offset, 2)]), "ch3.offset");
  EXPECT_EQ(SettingKey(ProfileSettings()[SettingRow(SettingKind::RelayLower, 1)]), "relay2.lower");
  EXPECT_EQ(SettingKey(ProfileSettings()[SettingRow(SettingKind::StopBits)]), "stop_bits");
  const SettingInfo& offset = ProfileSettings()[SettingRow(SettingKind::Offset, 0)];
  // The reverse of the encoding in the write test: 0xFF83 is read as signed, -125, and shown in
  // tenths as -12.5. Words such as even come back with their JSON quotes, numbers and booleans
  // without.
  EXPECT_EQ(SettingJson(offset, 0xFF83), "-12.5");
  EXPECT_EQ(SettingJson(ProfileSettings()[SettingRow(SettingKind::Parity)], 2), "\"even\"");
  EXPECT_EQ(SettingJson(ProfileSettings()[SettingRow(SettingKind::Rate)], 5), "9600");
  EXPECT_EQ(SettingJson(ProfileSettings()[SettingRow(SettingKind::Backlight)], 1), "true");
}

// Options for the port and the output stand before the command, and those of one command follow
// it. Each std::get throws when a line is refused, so a wrong refusal fails the test as well.
TEST(CliOptions, CommandOptionsAndDefaults) {
  const auto apply = std::get<Options>(
      ParseOptions({"--port", "COM3", "--json", "apply", "golden.json", "--stations", "1-3,8", "--include-line-settings"}));
  EXPECT_TRUE(apply.json);
  EXPECT_EQ(apply.file, "golden.json");
  // A range includes both of its ends: 1-3,8 gives the four stations 1, 2, 3 and 8.
  EXPECT_EQ(apply.stations, (std::vector<std::uint8_t>{1, 2, 3, 8}));
  EXPECT_TRUE(apply.includeLineSettings);
  EXPECT_FALSE(apply.dryRun);
  EXPECT_TRUE(std::get<Options>(ParseOptions({"--port", "COM3", "apply", "g.json", "--dry-run"})).dryRun);
  // Neither the rate nor the station was on the apply line, so these two are the defaults.
  EXPECT_EQ(apply.rate, 9600);
  EXPECT_EQ(apply.station, 1);
  const auto live = std::get<Options>(ParseOptions({"--port=COM3", "--rate=19200", "live", "--interval", "0.5", "--count", "3", "--module"}));
  EXPECT_EQ(live.rate, 19200);
  EXPECT_DOUBLE_EQ(live.intervalS, 0.5);
  EXPECT_EQ(live.count, 3);
  EXPECT_TRUE(live.withModule);
  // Station 0 is accepted for restart only together with --broadcast; the table of bad input has
  // the same command refused without it.
  EXPECT_TRUE(std::get<Options>(ParseOptions({"--station", "0", "--broadcast", "--port", "COM1", "restart"})).broadcast);
  EXPECT_TRUE(std::get<Options>(ParseOptions({"--help"})).help);
  // Empty when --lang is absent, so a caller can tell no choice from a choice of Chinese.
  EXPECT_EQ(apply.language, std::nullopt);
  EXPECT_EQ(std::get<Options>(ParseOptions({"--lang", "en", "ports"})).language, Language::English);
  EXPECT_EQ(std::get<Options>(ParseOptions({"--lang=zh", "ports"})).language, Language::Chinese);
  EXPECT_EQ(std::get<Options>(ParseOptions({"ports"})).command, Command::Ports);
}

TEST(CliOptions, RecordsOperatorHistoryAndReport) {
  const auto run = std::get<Options>(ParseOptions({"--operator", "张工", "--records", "postgresql://line3@db/plant?sslmode=require",
                                                   "--port", "COM1", "restart"}));
  EXPECT_EQ(run.operatorName, "张工");
  EXPECT_EQ(run.records.kind, records::RecordsTarget::Kind::Postgres);
  EXPECT_EQ(run.records.sslmode, "require");
  // Leaving out --records and giving --records=off are different results: the first is the Default
  // kind, the second turns records off.
  EXPECT_EQ(std::get<Options>(ParseOptions({"--port", "COM1", "read"})).records.kind, records::RecordsTarget::Kind::Default);
  EXPECT_EQ(std::get<Options>(ParseOptions({"--records=off", "--port", "COM1", "read"})).records.kind,
            records::RecordsTarget::Kind::Off);
  // history needs no --port. After this command --station goes into historyStation, a field
  // separate from the station that the module commands use. The time is kept as the text typed.
  const auto history = std::get<Options>(
      ParseOptions({"history", "--hardware-id", "2571", "--station", "7", "--since", "2027-01-04T08:00", "--json"}));
  EXPECT_EQ(history.command, Command::History);
  EXPECT_EQ(history.hardwareId, 2571);
  EXPECT_EQ(history.historyStation, 7);
  EXPECT_EQ(history.since, "2027-01-04T08:00");
  EXPECT_TRUE(history.json);
  // The hardware identifier is required here: the table of bad input has report --pdf refused
  // without it.
  const auto report = std::get<Options>(ParseOptions({"report", "--hardware-id=2571", "--pdf", "r.pdf"}));
  EXPECT_EQ(report.pdf, "r.pdf");
  EXPECT_EQ(report.hardwareId, 2571);
}

}  // namespace
}  // namespace tqm::cli
