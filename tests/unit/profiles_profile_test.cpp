// The profile file: its exact format, the round trip, and every kind of bad file; the station
// list of a batch.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <variant>

#include "profiles/json_tree.h"
#include "profiles/profile.h"
#include "profiles/profile_session.h"

namespace tqm {
namespace {

// Every test here works on the text of one hand-made profile. That text is written by
// ProfileToJson, changed by plain string edits and handed to ProfileFromJson, which gives back
// either a Profile or a ProfileError whose message is compared. Edits find their place by
// searching for exact pieces of the written text, so a change in the format or in the sample's
// words also moves or breaks the edits. The last two tests leave the file aside and check how
// typed station numbers and station lists are parsed.
Profile Sample() {
  Profile p;
  p.model = "TQM4820K";
  p.readAt = "2026-12-31T10:15:00+08:00";
  p.hardwareId = 2571;
  // Tenths of a degree: 312 appears in the file as 31.2.
  p.moduleTemperature = 312;
  // Raw register words, in the order of the settings. Offsets and relay limits are signed tenths
  // held in unsigned words, hence the casts: -125 stands for -12.5, and -32768 for -3276.8, the
  // lowest value a word can hold. Rate and parity are codes, not values: the second word, 5, is
  // written as 9600.
  p.words = {1, 5, 0, 0, 1, 16,                                              // station .. input type
             1, 1, 0, 1, 1, 1,                                               // enables
             static_cast<std::uint16_t>(-125), 0, 3, 0, 0, static_cast<std::uint16_t>(-32768),  // offsets
             0, 1, 800, static_cast<std::uint16_t>(-100),                    // relay 1
             1, 0, 32767, 0};                                                // relay 2
  return p;
}

// The sample's file text with `entries` put in before its "settings".
std::string SampleWith(const std::string& entries) {
  std::string text = ProfileToJson(Sample());
  // `entries` lands directly in front of the key, so it has to end with its own comma. The search
  // must succeed, since insert() throws when given npos.
  text.insert(text.find("\"settings\""), entries);
  return text;
}

// Why `text` is refused (a failure, and "", when it is read).
std::string RefusalOf(const std::string& text) {
  const auto parsed = ProfileFromJson(text);
  if (!std::holds_alternative<ProfileError>(parsed)) {
    // ADD_FAILURE rather than an ASSERT macro, because a fatal assertion returns without a value
    // and cannot be used in a function that returns a string. The test goes on with "".
    ADD_FAILURE() << "read as a profile, not refused";
    return {};
  }
  return std::get<ProfileError>(parsed).message;
}

TEST(ProfileFile, WritesTheDocumentedFormat) {
  const std::string text = ProfileToJson(Sample());
  // Compared byte for byte, so the indentation and line breaks inside the raw string are part of
  // the expectation.
  const char* expectedStart = R"({
  "format": "tqm4820-profile",
  "version": 1,
  "model": "TQM4820K",
  "station": 1,
  "read_at": "2026-12-31T10:15:00+08:00",
  "hardware_id": 2571,
  "module_temperature": 31.2,
  "settings": {
    "rate": 9600,
    "parity": "none",
    "stop_bits": "1.0",
    "backlight": true,
    "input_type": 16,
    "input_type_name": "K型热电偶",
    "channels": [
      {
        "enabled": true,
        "offset": -12.5
      },)";
  // Only the start is compared, up to the end of the first channel; the later entries are looked
  // up one by one below.
  EXPECT_EQ(text.substr(0, std::string(expectedStart).size()), expectedStart);
  // The words 3 and -32768 of the third and sixth channel, as tenths.
  EXPECT_NE(text.find(R"("offset": 0.3)"), std::string::npos);
  EXPECT_NE(text.find(R"("offset": -3276.8)"), std::string::npos);
  // Relay words run mode, source, upper, lower: 0, 1, 800, -100 becomes alarm, ch1, 80.0, -10.0.
  // Whole numbers keep their ".0".
  EXPECT_NE(text.find(R"("mode": "alarm",
        "source": "ch1",
        "upper": 80.0,
        "lower": -10.0)"), std::string::npos);
  // The same for 1, 0, 32767: control, remote and the highest limit a signed word can hold.
  EXPECT_NE(text.find(R"("mode": "control",
        "source": "remote",
        "upper": 3276.7,)"), std::string::npos);
}

TEST(ProfileFile, RoundTripKeepsEveryWordAndIgnoresUnknownKeys) {
  // One unknown key at the root, holding an object with non-ASCII text, and one inside "settings":
  // both levels have to tolerate them.
  std::string text = SampleWith("\"note\": {\"by\": \"张工\"}, ");
  text.insert(text.find("\"rate\""), "\"colour\": 3, ");
  const auto parsed = ProfileFromJson(text);
  // The streamed std::get runs only when the assertion fails, which is when the variant does hold
  // an error; evaluated on success it would throw.
  ASSERT_TRUE(std::holds_alternative<Profile>(parsed)) << std::get<ProfileError>(parsed).message;
  const Profile& p = std::get<Profile>(parsed);
  EXPECT_EQ(p.words, Sample().words);
  EXPECT_EQ(p.model, "TQM4820K");
  EXPECT_EQ(p.readAt, Sample().readAt);
  EXPECT_EQ(p.hardwareId, std::optional<std::uint16_t>(2571));
  EXPECT_EQ(p.moduleTemperature, std::optional<std::int16_t>(312));
}

// One edit of the sample's text and a part of the message it must lead to.
struct BadFileCase {
  const char* name;
  const char* from;  // replaced in the sample's text (empty: the whole text)
  const char* to;
  const char* message;  // the message contains this
  // Lets GoogleTest print a case by its name instead of by its pointers or raw bytes.
  friend void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }
};

class ProfileBadFile : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(ProfileBadFile, IsRefusedNamingTheFirstBadEntry) {
  const BadFileCase& c = GetParam();
  std::string text = ProfileToJson(Sample());
  // Needs its own branch: searching for an empty string succeeds at position 0, so the new text
  // would be put in front of the sample instead of replacing it.
  if (std::string(c.from).empty()) {
    text = c.to;
  } else {
    const std::size_t at = text.find(c.from);
    // Stops a case whose text no longer occurs in the written format; replace() would throw on
    // npos.
    ASSERT_NE(at, std::string::npos) << c.from;
    // Only the first occurrence changes, which is why the "enabled" case reports channels[0] and
    // the "mode" case relays[0].
    text.replace(at, std::string(c.from).size(), c.to);
  }
  const std::string message = RefusalOf(text);
  EXPECT_NE(message.find(c.message), std::string::npos) << message;
}

// Paths count from 0 and labels from 1, so the only 0.3, the third offset, is channels[2] and CH3.
// The limits follow from signed tenths: 3276.8 would be 32768, one above the highest word, and
// -3276.9 would be -32769, one below the lowest. The "channels" case puts a one-item list in front
// and renames the real one to the unknown key "x". Case names become part of the test names, so
// they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, ProfileBadFile,
    ::testing::Values(
        BadFileCase{"not_json", "", "{\"format\": ", "不是有效的 JSON 文件"},
        BadFileCase{"not_a_profile", "", "[1, 2, 3]", "不是模块参数文件"},
        BadFileCase{"other_format", "tqm4820-profile", "modbus-poll", "不是模块参数文件"},
        BadFileCase{"later_version", "\"version\": 1", "\"version\": 2", "文件版本为 2"},
        BadFileCase{"offset_too_high", "\"offset\": 0.3", "\"offset\": 3276.8",
                    "settings.channels[2].offset (CH3偏移值) 的值 3276.8 超出范围"},
        BadFileCase{"offset_two_decimals", "\"offset\": 0.3", "\"offset\": 1.25",
                    "settings.channels[2].offset (CH3偏移值) 的值 1.25 只能有一位小数"},
        BadFileCase{"limit_three_decimals", "\"lower\": -10.0", "\"lower\": -10.001",
                    "settings.relays[0].lower (RY1下限) 的值 -10.001 只能有一位小数"},
        BadFileCase{"limit_too_low", "\"lower\": -10.0", "\"lower\": -3276.9", "settings.relays[0].lower"},
        BadFileCase{"rate_43000", "\"rate\": 9600", "\"rate\": 43000", "settings.rate (波特率) 的值 43000"},
        BadFileCase{"rate_56000", "\"rate\": 9600", "\"rate\": 56000", "的值 56000 不是模块可用的波特率"},
        BadFileCase{"rate_unknown", "\"rate\": 9600", "\"rate\": 14400", "14400"},
        BadFileCase{"input_type_of_no_model", "\"input_type\": 16", "\"input_type\": 0",
                    "settings.input_type (输入类型) 的值 0 不是 TQM4820K 的输入类型代码"},
        BadFileCase{"unknown_model", "\"TQM4820K\"", "\"TQM4830\"", "model 的值 \"TQM4830\""},
        BadFileCase{"station_zero", "\"station\": 1", "\"station\": 0", "station (站地址) 的值 0"},
        BadFileCase{"station_minus_zero", "\"station\": 1", "\"station\": -0", "station (站地址) 的值 -0 超出范围"},
        BadFileCase{"parity_word", "\"none\"", "\"mark\"", "settings.parity 的值 \"mark\" 无效"},
        BadFileCase{"enabled_not_a_flag", "\"enabled\": true", "\"enabled\": 1",
                    "settings.channels[0].enabled 应为 true 或 false"},
        BadFileCase{"missing_backlight", "\"backlight\": true,", "", "缺少 settings.backlight"},
        BadFileCase{"five_channels", "\"channels\": [", "\"channels\": [{\"enabled\": true, \"offset\": 0}], \"x\": [",
                    "settings.channels 应为 6 项的列表"},
        // Hostile or damaged files: refused with the usual message, never an exception.
        BadFileCase{"beyond_a_double_unknown_key", "\"settings\"", "\"note\": {\"x\": [1e400]}, \"settings\"",
                    "note.x[0] 的数值 1e400 超出范围"},
        BadFileCase{"beyond_a_double_offset", "\"offset\": 0.3", "\"offset\": -1e400",
                    "settings.channels[2].offset 的数值 -1e400 超出范围"},
        BadFileCase{"station_beyond_64_bits", "\"station\": 1", "\"station\": 18446744073709551615",
                    "station (站地址) 的值 18446744073709551615 超出范围 1~254"},
        BadFileCase{"station_beyond_any_integer", "\"station\": 1", "\"station\": -99999999999999999999",
                    "的值 -99999999999999999999 超出范围"},
        BadFileCase{"version_as_written", "\"version\": 1", "\"version\": 1e3", "version 应为整数, 而不是 1e3"},
        BadFileCase{"duplicate_key", "\"rate\": 9600,", "\"rate\": 9600, \"rate\": 19200,",
                    "settings.rate 重复出现"},
        BadFileCase{"duplicate_key_in_a_list", "\"mode\": \"alarm\",", "\"mode\": \"alarm\", \"mode\": \"alarm\",",
                    "settings.relays[0].mode 重复出现"},
        BadFileCase{"duplicate_root_key", "\"station\": 1,", "\"station\": 1, \"station\": 1,", "station 重复出现"},
        BadFileCase{"nesting_inside_the_profile", "\"settings\"", "\"deep\": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]], \"settings\"",
                    "文件嵌套过深 (超过 32 层): deep[0]"},
        BadFileCase{"model_as_markup", "\"TQM4820K\"", "\"<h1>K</h1>\"", "model 的值 \"<h1>K</h1>\" 不是已知型号"}),
    [](const auto& c) { return std::string(c.param.name); });

// A NUL byte ends the text for the JSON library; here it is a fault at its own byte.
TEST(ProfileFile, ANulByteAfterAValidProfileIsRefusedAtItsByte) {
  const std::string valid = ProfileToJson(Sample());
  // The length 8 is needed: without it the string would end at the NUL and nothing would be
  // appended.
  const std::string text = valid + std::string("\0garbage", 8);
  // Bytes are counted from 1, so the NUL right after the valid text is number size + 1.
  EXPECT_EQ(RefusalOf(text), "不是有效的 JSON 文件 (第 " + std::to_string(valid.size() + 1) + " 个字节处有误)");
  EXPECT_EQ(RefusalOf(std::string("\0", 1)), "不是有效的 JSON 文件 (第 1 个字节处有误)");
}

// A text that ends too early is wrong at its last byte, never at one past the end.
TEST(ProfileFile, ByteNamedInAFaultIsInTheFile) {
  // With no byte to name, the empty file has a wording of its own.
  EXPECT_EQ(RefusalOf(""), "不是有效的 JSON 文件 (文件为空)");
  EXPECT_EQ(RefusalOf("  \n"), "不是有效的 JSON 文件 (第 3 个字节处有误)");
  // The text is 11 bytes long, counting the space after the colon, and the 11th is the one named.
  EXPECT_EQ(RefusalOf("{\"format\": "), "不是有效的 JSON 文件 (第 11 个字节处有误)");
  EXPECT_EQ(RefusalOf("[1,]"), "不是有效的 JSON 文件 (第 4 个字节处有误)");
}

// What a hostile file costs: a bounded message, memory and time that grow with the file only.
TEST(ProfileFile, LongBadValueIsQuotedAsAShortExcerpt) {
  std::string text = ProfileToJson(Sample());
  // 6 is the length of "none" with its two quotes.
  text.replace(text.find("\"none\""), 6, "\"" + std::string(1000000, 'x') + "\"");
  const std::string message = RefusalOf(text);
  EXPECT_NE(message.find("settings.parity 的值 \"xxxxxxxx"), std::string::npos) << message;
  EXPECT_NE(message.find("…"), std::string::npos);
  // size() counts bytes, and a Chinese character takes three in UTF-8, so the bound is tighter
  // than it looks.
  EXPECT_LT(message.size(), 200u);
}

// The limit counts characters, not bytes: two of four are kept and followed by the ellipsis, while
// a text of exactly two stays whole and gets none.
TEST(ProfileFile, ExcerptsCutBetweenCharacters) {
  EXPECT_EQ(Excerpt("张工李工", 2), "张工…");
  EXPECT_EQ(Excerpt("张工", 2), "张工");
  EXPECT_EQ(Excerpt("", 2), "");
}

TEST(ProfileFile, DeepNestingIsRefusedWithoutExhaustingTheStack) {
  const std::size_t levels = 50000;
  // Balanced brackets under an unknown key: the depth is the only thing to refuse.
  const std::string deep = "\"deep\": " + std::string(levels, '[') + std::string(levels, ']') + ", ";
  const std::string message = RefusalOf(SampleWith(deep));
  EXPECT_NE(message.find("嵌套过深"), std::string::npos) << message;
}

TEST(ProfileFile, ManyUnknownKeysAreReadAndIgnored) {
  std::string unknown;
  // Each key is a different number, because a repeated key would be refused as a duplicate.
  for (int k = 0; k < 100000; ++k) unknown += "\"" + std::to_string(k) + "\":0,";
  const std::string text = SampleWith(unknown);
  // The added keys come to 988890 bytes. Were the text above the limit, it would be refused for
  // its size and the keys never tried.
  ASSERT_LE(text.size(), kProfileFileLimit);
  const auto parsed = ProfileFromJson(text);
  ASSERT_TRUE(std::holds_alternative<Profile>(parsed)) << std::get<ProfileError>(parsed).message;
  EXPECT_EQ(std::get<Profile>(parsed).words, Sample().words);
}

TEST(ProfileFile, TextAboveTheLimitIsRefusedUnread) {
  // The padding alone fills the limit, so the rest of the profile takes the text over it. The JSON
  // itself is valid and "pad" an unknown key, leaving size as the only fault.
  EXPECT_EQ(RefusalOf(SampleWith("\"pad\": \"" + std::string(kProfileFileLimit, ' ') + "\", ")), ProfileTooLargeText());
  // The line above compares with the function's own result, so the wording needs a check of its
  // own.
  EXPECT_NE(ProfileTooLargeText().find("文件过大"), std::string::npos);
}

// The input type is judged by the model named in the file, so both have to change together here.
TEST(ProfileFile, FileOfAnotherModelKeepsItsOwnInputTypeCodes) {
  Profile r = Sample();
  r.model = "TQM4820R";
  r.words[5] = 11;  // a code of the R model
  const auto parsed = ProfileFromJson(ProfileToJson(r));
  ASSERT_TRUE(std::holds_alternative<Profile>(parsed));
  EXPECT_EQ(std::get<Profile>(parsed).words[5], 11);
}

TEST(BatchStations, ParsesRangesAndListsOfOneTo254) {
  EXPECT_EQ(ProfileSession::ParseStations("1-5,8"), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 8}));
  // Order is kept and a repeated station dropped: the second 3 adds nothing. Spaces and the
  // full-width comma are accepted.
  EXPECT_EQ(ProfileSession::ParseStations(" 3 , 1-2 ，3"), (std::vector<std::uint8_t>{3, 1, 2}));
  EXPECT_EQ(ProfileSession::ParseStations("254"), (std::vector<std::uint8_t>{254}));
  // One bad part refuses the whole list, as in "1,,2", instead of returning the stations that
  // could be read.
  for (const char* bad : {"", "0", "255", "5-3", "1,,2", "a", "1-", "1-300"}) {
    EXPECT_EQ(ProfileSession::ParseStations(bad), std::nullopt) << bad;
  }
}

// The text is taken as a number and then has to be whole, so "254.0" passes and "2.5" does not. A
// value far out of range, such as 1e300, must give nullopt and not wrap into a byte.
TEST(ProfileStation, IsAWholeNumberOneTo254) {
  EXPECT_EQ(ProfileSession::ParseStation(" 7 "), std::uint8_t{7});
  EXPECT_EQ(ProfileSession::ParseStation("254.0"), std::uint8_t{254});
  for (const char* bad : {"", "0", "255", "2.5", "-1", "1e300", "x"}) {
    EXPECT_EQ(ProfileSession::ParseStation(bad), std::nullopt) << bad;
  }
}

}  // namespace
}  // namespace tqm
