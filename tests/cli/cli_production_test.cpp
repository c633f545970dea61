// What a production line relies on, on the virtual clock and a scripted module: the model check
// (no register names the model), each station's record in apply's JSON, apply --dry-run, the
// progress line on a terminal, live's exit when the module never answered, the JSON keys the
// manual page promises, and --lang en leaving no Chinese on any failure path.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <string>
#include <vector>

#include "profiles/profile.h"
#include "protocol/function_codes.h"
#include "protocol/registers.h"
#include "tests/cli/runner_rig.h"
#include "texts/qt/languages.h"

namespace tqm::test {
namespace {

using Args = std::vector<std::string>;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A profile of `model` whose words the module below holds as well: station 1, 9600, backlight on.
Profile MakeProfile(const char* model, std::uint16_t inputType) {
  // Settings not named below keep the values a fresh Profile has. The words are raw register
  // codes, so the rate is 5 and not 9600.
  Profile p;
  p.model = model;
  p.hardwareId = 2571;
  p.words[SettingRow(SettingKind::Station)] = 1;
  p.words[SettingRow(SettingKind::Rate)] = 5;
  p.words[SettingRow(SettingKind::Backlight)] = 1;
  p.words[SettingRow(SettingKind::InputType)] = inputType;
  return p;
}

// A rig whose module holds `held` (and the hardware identifier 2571), with the R profile as
// r.json and a K one (input type 16) as k.json.
struct ProductionRig : RunnerRig {
  // With the default argument the module already holds exactly what r.json says, so a test that
  // needs a difference has to pass its own profile. The two files exist only in the rig's files
  // map.
  explicit ProductionRig(const Profile& held = MakeProfile("TQM4820R", 0)) {
    Hold(module, held);
    files["r.json"] = ProfileToJson(MakeProfile("TQM4820R", 0));
    files["k.json"] = ProfileToJson(MakeProfile("TQM4820K", 16));
  }
  // Copies every profile setting to its register by address. The hardware identifier is not one of
  // these settings and is set separately, so the hardwareId of the held profile is not used.
  static void Hold(FakeModule& m, const Profile& held) {
    for (std::size_t i = 0; i < kProfileSettingCount; ++i) m.regs[ProfileSettings()[i].address] = held.words[i];
    m.regs[reg::kHardwareId] = 2571;
  }
};

struct ModelCase {
  const char* name;
  std::uint16_t moduleInputType;
  Args args;
  int exit;
  // Every fragment must occur in the message; an empty list checks only the exit code.
  std::vector<const char*> says;  // on standard error
};

class ModelCheck : public ::testing::TestWithParam<ModelCase> {};

// The module's input-type code, or the file's model, against --model: refused with 6 before
// anything is written or saved.
TEST_P(ModelCheck, RefusesWhatTheChosenModelLacks) {
  const ModelCase& c = GetParam();
  // Only the words reach the module, not the model name, so the input-type code alone tells the
  // program what kind of module it has.
  ProductionRig rig(MakeProfile("TQM4820K", c.moduleInputType));
  // Counted before the run, so that a file written by a refused save shows up as one more.
  const std::size_t files = rig.files.size();
  EXPECT_EQ(rig.Run(c.args), c.exit) << rig.err;
  for (const char* part : c.says) EXPECT_TRUE(Has(rig.err, part)) << rig.err;
  if (c.exit == cli::kBadValue) {
    EXPECT_EQ(rig.Writes(), 0);
    EXPECT_EQ(rig.files.size(), files) << "nothing saved";
    // A refusal prints nothing on standard output, or with --json a single error object, never
    // part of a reading.
    EXPECT_TRUE(rig.out.empty() || rig.out.starts_with("{\"error\"")) << rig.out;
  }
}

// Without --model the program assumes TQM4820R. Codes 16, 17 and 21 belong to the K model, 0 to R
// and P, and 5 to no model, which has its own message. In the last row the module holds 17 and the
// file 16: both are K codes, so the apply goes through. The first field becomes part of the test's
// name, so it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cli, ModelCheck,
    ::testing::Values(
        ModelCase{"ReadOfAKModuleAsR", 16, {"read"}, 6, {"16", "TQM4820R", "TQM4820K", "--model"}},
        ModelCase{"NamedRead", 21, {"--json", "read", "rate", "input_type"}, 6, {"21", "TQM4820K"}},
        ModelCase{"Save", 16, {"save", "new.json"}, 6, {"16", "TQM4820K"}},
        ModelCase{"ApplyOfAnRFileToAKModule", 16, {"apply", "r.json"}, 6, {"16", "TQM4820K"}},
        ModelCase{"RModuleAsK", 0, {"--model", "K", "read"}, 6, {"代码 0", "TQM4820R, TQM4820P"}},
        ModelCase{"CodeOfNoModel", 5, {"--model", "P", "read"}, 6, {"5", "不属于任何型号"}},
        ModelCase{"FileForAnotherModel", 16, {"apply", "k.json"}, 6, {"k.json", "TQM4820K", "TQM4820R"}},
        ModelCase{"BatchOfAFileForAnotherModel", 16, {"apply", "k.json", "--stations", "1"}, 6, {"TQM4820K"}},
        ModelCase{"KModuleAsK", 16, {"--model", "K", "read"}, 0, {}},
        ModelCase{"KFileToAKModule", 17, {"--model", "K", "apply", "k.json"}, 0, {}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(CliApplyRecord, EachStationsLineNamesTheModuleAndWhatWasWrittenBeforeItStopped) {
  ProductionRig rig;
  // The module matches the file before the run, yet the record still carries its identity and its
  // values.
  ASSERT_EQ(rig.Run({"--json", "apply", "r.json"}), 0) << rig.err;
  EXPECT_TRUE(Has(rig.out, "{\"station\":1,\"result\":0,\"module\":{\"hardware_id\":2571,\"model\":\"TQM4820R\","
                           "\"time\":\"2027-01-01T08:00:00+08:00\",\"values\":{\"station\":1,\"rate\":9600,"))
      << rig.out;

  // A batch station that goes silent after its hardware identifier, its input type and five writes.
  ProductionRig halfway;
  // Frames count from 1. Frames 1 and 2 are the two reads and 3 to 7 the five writes, so the sixth
  // write, ch4.enabled, is the first to go unanswered.
  halfway.module.answers = [](int frame, const Bytes&) { return frame <= 7; };
  EXPECT_EQ(halfway.Run({"--json", "apply", "r.json", "--stations", "1"}), cli::kNoAnswer);
  // The values hold only input_type, since nothing else had been read by then. The setting that
  // got no answer is listed under failed, and those after it under not_tried.
  EXPECT_TRUE(Has(halfway.out, "{\"station\":1,\"result\":3,\"module\":{\"hardware_id\":2571,\"model\":\"TQM4820R\","
                               "\"time\":\"2027-01-01T08:00:00+08:00\",\"values\":{\"input_type\":0}},"
                               "\"written\":[\"backlight\",\"input_type\",\"ch1.enabled\",\"ch2.enabled\",\"ch3.enabled\"],"
                               "\"verified\":[],\"differs\":{},\"failed\":{\"ch4.enabled\":\"no_answer\"},"
                               "\"not_tried\":[\"ch5.enabled\",\"ch6.enabled\",\"ch1.offset\""))
      << halfway.out;
}

// Each batch station reads its input type before its writes: a K module (16) under the default
// --model R gets nothing written, its line says why, and the batch goes on to the next station.
TEST(CliBatchModelCheck, RefusesAStationOfAnotherModelAndGoesOn) {
  ProductionRig rig(MakeProfile("TQM4820K", 16));
  EXPECT_EQ(rig.Run({"--json", "apply", "r.json", "--stations", "1,2"}), cli::kBadValue) << rig.err;
  // The first byte of a frame is the station and the second the function code, so reads of station
  // 1 are allowed here and only writes fail the test.
  for (const Bytes& frame : rig.module.heard) {
    EXPECT_FALSE(frame[0] == 1 && frame[1] == fn::kWriteRegister) << "nothing written to station 1";
  }
  // The model in the record is the one chosen for the run, TQM4820R, even though code 16 belongs
  // to the K model. What the module really reported is in the values.
  EXPECT_TRUE(Has(rig.out, "{\"station\":1,\"result\":6,\"module\":{\"hardware_id\":2571,\"model\":\"TQM4820R\","
                           "\"time\":\"2027-01-01T08:00:00+08:00\",\"values\":{\"input_type\":16}},\"written\":[],"))
      << rig.out;
  EXPECT_TRUE(Has(rig.out, "\"refused\":\"模块报告的输入类型代码 16 不属于 TQM4820R, 只有 TQM4820K 有此代码")) << rig.out;
  // The rig has a module at station 1 only, so station 2 ends with 3, no answer. That line proves
  // the batch did not stop at the refusal.
  EXPECT_TRUE(Has(rig.out, "{\"station\":2,\"result\":3,")) << "the batch went on: " << rig.out;
  // The two stations fail with 6 and 3, and the summary takes 6 because station 1 failed first.
  EXPECT_TRUE(Has(rig.out, "{\"summary\":{\"stations\":2,\"succeeded\":0,\"result\":6}}\n")) << rig.out;
  EXPECT_TRUE(Has(rig.err, "退出码为第一个失败的站的退出码")) << rig.err;

  ProductionRig text(MakeProfile("TQM4820K", 16));
  EXPECT_EQ(text.Run({"apply", "r.json", "--stations", "1"}), cli::kBadValue) << text.err;
  EXPECT_TRUE(Has(text.out, "站 1: 未写入, 模块报告的输入类型代码 16 不属于 TQM4820R")) << text.out;

  // The counterpart: the same module gets its writes once the chosen model and the file are both
  // K.
  ProductionRig fits(MakeProfile("TQM4820K", 16));
  EXPECT_EQ(fits.Run({"--model", "K", "apply", "k.json", "--stations", "1"}), 0) << fits.err;
}

// The line goes away half-way through a station: its line says what reached the module, before
// the summary.
TEST(CliBatchPortGone, TheHalfDoneStationSaysWhatWasWrittenToIt) {
  for (const bool json : {true, false}) {
    ProductionRig rig;
    // Frames 1 and 2 are reads, so frame 5 is the third write, ch1.enabled. It is still answered,
    // because the failure is set while its answer is being made and strikes the next sio_write.
    // That one carries ch2.enabled, so the list of settings not tried starts at ch3.enabled.
    rig.module.answers = [&rig](int frame, const Bytes&) {
      if (frame == 5) rig.sio.Find(1)->failing.insert("sio_write");  // the adapter pulled after three writes
      return true;
    };
    Args args{"apply", "r.json", "--stations", "1,2"};
    if (json) args.insert(args.begin(), "--json");
    EXPECT_EQ(rig.Run(args), cli::kPortFailed) << rig.err;
    EXPECT_TRUE(Has(rig.err, "没有站已完成")) << rig.err;
    const std::size_t summary = rig.out.find(json ? "{\"summary\":" : "批量写入");
    const std::size_t station = rig.out.find(json ? "{\"station\":1,\"result\":2," : "站 1: ");
    ASSERT_NE(station, std::string::npos) << rig.out;
    EXPECT_LT(station, summary) << rig.out;
    if (json) {
      EXPECT_TRUE(Has(rig.out, "\"written\":[\"backlight\",\"input_type\",\"ch1.enabled\"],\"verified\":[],"))
          << rig.out;
      EXPECT_TRUE(Has(rig.out, "\"not_tried\":[\"ch3.enabled\",")) << rig.out;
    }
    // With the port gone there is nothing to send to station 2, so it gets no line, unlike a
    // station that merely stays silent.
    EXPECT_FALSE(Has(rig.out, json ? "{\"station\":2," : "站 2: ")) << rig.out;
  }
}

TEST(CliDryRun, ReadsOnlyAndListsWhatWouldBeWritten) {
  // Exactly two settings are made to differ from r.json: the backlight is off instead of on, and
  // ch3.offset is 15 tenths, 1.5, instead of 0.
  Profile held = MakeProfile("TQM4820R", 0);
  held.words[SettingRow(SettingKind::Backlight)] = 0;
  held.words[SettingRow(SettingKind::Offset, 2)] = 15;
  ProductionRig rig(held);
  ASSERT_EQ(rig.Run({"--json", "apply", "r.json", "--dry-run"}), 0) << rig.err;
  EXPECT_EQ(rig.Writes(), 0);
  EXPECT_TRUE(Has(rig.out, "\"dry_run\":true,\"module\":{\"hardware_id\":2571,")) << rig.out;
  // The closing braces are part of the expected text, so a third setting in the list would fail
  // the test.
  EXPECT_TRUE(Has(rig.out, "\"would_write\":{\"backlight\":true,\"ch3.offset\":0.0}}\n")) << rig.out;

  ProductionRig text(held);
  ASSERT_EQ(text.Run({"apply", "r.json", "--dry-run"}), 0) << text.err;
  EXPECT_TRUE(Has(text.out, "站 1: 将写入 2 项 (试运行, 未写入)\n")) << text.out;
  EXPECT_TRUE(Has(text.out, "背光")) << text.out;
  EXPECT_TRUE(Has(text.out, "1.5 -> 0\n")) << text.out;

  // A batch's dry run reads each station and goes on past one that does not answer.
  ProductionRig batch(held);
  // Station 2 has no module, and the short timeout keeps the wait for it brief. Its failure sets
  // the exit code although station 1 succeeded.
  EXPECT_EQ(batch.Run({"--json", "--timeout-ms", "50", "apply", "r.json", "--dry-run", "--stations", "1,2"}),
            cli::kNoAnswer);
  EXPECT_EQ(batch.Writes(), 0);
  EXPECT_TRUE(Has(batch.out, "{\"station\":1,\"result\":0,\"dry_run\":true,")) << batch.out;
  // For a single module only differences are listed. In a batch input_type appears too, although
  // the module already holds the file's value of 0.
  EXPECT_TRUE(Has(batch.out, "\"would_write\":{\"backlight\":true,\"input_type\":0,")) << "a batch writes every setting";
  EXPECT_TRUE(Has(batch.out, "{\"station\":2,\"result\":3,\"dry_run\":true,")) << batch.out;
  EXPECT_TRUE(Has(batch.out, "{\"summary\":{\"stations\":2,\"succeeded\":1,\"result\":3,\"dry_run\":true}}")) << batch.out;
}

// What a terminal's last line shows after `text`: "\r" goes back to its start, and each character
// covers one column (two for CJK) of what was there.
std::string LastScreenLine(const std::string& text) {
  // One entry per screen column. A wide character keeps its bytes in its first column and leaves
  // the second an empty string, so joining the entries prints it once. For example, ab, a carriage
  // return and c give cb, because the return moves the column but erases nothing.
  std::vector<std::string> cells;
  std::size_t column = 0;
  for (std::size_t i = text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1; i < text.size();) {
    if (text[i] == '\r') {
      column = 0;
      ++i;
      continue;
    }
    const auto lead = static_cast<unsigned char>(text[i]);
    // The first byte of a UTF-8 character tells its length. Characters of three or more bytes are
    // taken as two columns wide, which holds for the Chinese text printed here.
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    const std::size_t width = length >= 3 ? 2 : 1;
    // Fills new columns with spaces, so that writing beyond the current end of the line stays in
    // range.
    if (cells.size() < column + width) cells.resize(column + width, " ");
    cells[column] = text.substr(i, length);
    if (width == 2) cells[column + 1] = "";
    column += width;
    i += length;
  }
  std::string shown;
  for (const std::string& c : cells) shown += c;
  return shown;
}

TEST(CliProgress, NamesTheStationAndIsClearedBeforeEachResultLine) {
  ProductionRig rig;
  // A copy made after the rig filled its module, so both stations hold the same settings and
  // differ only in their number.
  FakeModule second = rig.module;
  second.station = 2;
  // Both modules share one line. A module gives no pieces for a frame addressed to another
  // station, so an empty answer from the first passes the request to the second. The second module
  // is captured by reference and must outlive the run.
  rig.sio.Find(1)->responder = [&rig, &second](const Bytes& request, std::int32_t) {
    std::vector<FakeSerialLib::Piece> answer = rig.module.Answer(request);
    return answer.empty() ? second.Answer(request) : answer;
  };
  rig.progress = true;
  ASSERT_EQ(rig.Run({"apply", "r.json", "--stations", "1,2"}), 0) << rig.err;
  // The count starts again for each station, so station 2 also runs to 46 of 46.
  EXPECT_TRUE(Has(rig.err, "批量写入 站 1: 1/46")) << rig.err;
  EXPECT_TRUE(Has(rig.err, "批量写入 站 2: 46/46")) << rig.err;
  for (const char* line : {"站 1: 写入 22 项", "站 2: 写入 22 项", "批量写入结束"}) {
    const std::size_t at = rig.both.find(line);
    ASSERT_NE(at, std::string::npos) << line;
    // Replays all that was printed before the result line, as a terminal would show it. Only
    // spaces may be left on the current row, otherwise the end of a longer progress text would
    // stick out behind a shorter result.
    const std::string shown = LastScreenLine(rig.both.substr(0, at));
    EXPECT_EQ(shown.find_first_not_of(' '), std::string::npos) << line << " printed over: " << shown;
  }
}

// One answered sample is enough for exit 0. The second rig answers only its first frame, so its
// second sample fails and the run still counts as a success.
TEST(CliLive, ExitsWithThreeWhenTheModuleNeverAnswered) {
  ProductionRig silent;
  silent.module.answers = [](int, const Bytes&) { return false; };
  EXPECT_EQ(silent.Run({"--timeout-ms", "50", "live", "--count", "2", "--interval", "0.5"}), cli::kNoAnswer);
  EXPECT_TRUE(Has(silent.err, "2 个样本")) << silent.err;
  ProductionRig once;
  once.module.answers = [](int frame, const Bytes&) { return frame == 1; };
  EXPECT_EQ(once.Run({"--timeout-ms", "50", "live", "--count", "2", "--interval", "0.5"}), 0) << once.err;
}

// The keys the manual page lists, whatever failed.
TEST(CliJson, FailedWritesCarryReadBackAndVerifiedAndTempsAlwaysHasModule) {
  ProductionRig refused;
  refused.sio.Find(1)->responder = [&refused](const Bytes& request, std::int32_t) {
    // Byte 3 of a write request is the low byte of the register address. Only a write to an
    // address ending in 0xF8, as ch1.offset's does, is refused; all other requests, the read-back
    // included, go to the module.
    if (request[1] != fn::kWriteRegister || request[3] != 0xF8) return refused.module.Answer(request);
    // A Modbus exception answer: station 1, the write function marked as an exception, exception
    // code 3, and then the check bytes.
    return std::vector<FakeSerialLib::Piece>{{10, AppendCheck({1, fn::ExceptionFunction(fn::kWriteRegister), 3})}};
  };
  EXPECT_EQ(refused.Run({"--json", "write", "ch1.offset=-12.5"}), cli::kException);
  // The refused write left the register alone, so the read-back is the old 0.0 and not -12.5.
  EXPECT_TRUE(Has(refused.out, "{\"name\":\"ch1.offset\",\"written\":-12.5,\"read_back\":0.0,\"verified\":false,"
                               "\"result\":\"exception\"}"))
      << refused.out;

  ProductionRig silent;
  silent.module.answers = [](int, const Bytes&) { return false; };
  EXPECT_EQ(silent.Run({"--json", "--timeout-ms", "50", "write", "ch1.offset=1", "backlight=false"}), cli::kNoAnswer);
  // After a write without an answer the rest are not attempted. Both have a null read_back, and
  // the result tells the silent one from the one never sent.
  EXPECT_TRUE(Has(silent.out, "{\"name\":\"ch1.offset\",\"written\":1.0,\"read_back\":null,\"verified\":false,"
                              "\"result\":\"no_answer\"},{\"name\":\"backlight\",\"written\":false,\"read_back\":null,"
                              "\"verified\":false,\"result\":\"not_tried\"}"))
      << silent.out;

  ProductionRig temps;
  ASSERT_EQ(temps.Run({"--json", "temps"}), 0);
  // The module's own reading was not asked for, but the key is there with null, so a reader of the
  // JSON need not test for it.
  EXPECT_TRUE(temps.out.ends_with(",\"module\":null}\n")) << temps.out;
}

// --lang en: no Chinese character in anything a failure prints.
bool HasChinese(const std::string& text) {
  // Looks only at three-byte UTF-8 characters, where Chinese text and its full-width punctuation
  // lie. Bytes E7 AB 99 give 0x7000, 0xAC0 and 0x19, together U+7AD9, which is in the first range.
  // Continuation bytes are below 0xE0 and are skipped, so stepping one byte at a time does no
  // harm. A dash such as U+2014 lies below both ranges and is allowed in English text.
  for (std::size_t i = 0; i + 2 < text.size(); ++i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0xE0 || lead >= 0xF0) continue;
    const unsigned point = (lead & 0x0Fu) << 12 | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6 |
                           (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
    if ((point >= 0x3000 && point <= 0x9FFF) || (point >= 0xFF00 && point <= 0xFFEF)) return true;
  }
  return false;
}

struct EnglishCase {
  const char* name;
  const char* module;  // "silent", "refusing", "damaged", "k", "differs", "" (answers)
  Args args;
};

class InEnglish : public ::testing::TestWithParam<EnglishCase> {
 protected:
  // The language holds for the whole process. TearDown also runs after a failed test and sets
  // Chinese again, which the expected texts of the other tests depend on.
  void SetUp() override { ApplyLanguage(Language::English); }
  void TearDown() override { ApplyLanguage(Language::Chinese); }
};

TEST_P(InEnglish, AFailureSaysNothingInChinese) {
  const EnglishCase& c = GetParam();
  const std::string module = c.module;
  // The model name does not reach the module; the code 16 or 0 decides whether the default model R
  // fits it.
  ProductionRig rig(MakeProfile("TQM4820K", module == "k" ? 16 : 0));
  if (module == "silent") rig.module.answers = [](int, const Bytes&) { return false; };
  // Six frames cover the two reads and four writes of a batch station, so it falls silent with its
  // settings partly written.
  if (module == "late") rig.module.answers = [](int frame, const Bytes&) { return frame <= 6; };
  if (module == "refusing") {
    // Refusing every setting, the temperatures and the restart lets one kind of module serve the
    // read, temps, write, apply and restart cases.
    for (const SettingInfo& s : ProfileSettings()) rig.module.refused.insert(s.address);
    rig.module.refused.insert(reg::kChannelTemperature);
    rig.module.refused.insert(reg::kRestart);
  }
  if (module == "damaged") rig.module.damaged.insert(reg::kLineRate);
  if (module == "differs") {
    rig.sio.Find(1)->responder = [&rig](const Bytes& request, std::int32_t) {
      auto answer = rig.module.Answer(request);
      // The answer is made before the register is changed, so the write itself looks accepted. The
      // backlight then reads back as 7, which is neither on nor off, and the comparison fails.
      if (request[1] == fn::kWriteRegister) rig.module.regs[reg::kBacklight] = 7;
      return answer;
    };
  }
  // Readable JSON that names a model the program does not know, for the case that applies
  // bad.json.
  rig.files["bad.json"] = "{\"format\": \"tqm4820-profile\", \"version\": 1, \"model\": \"TQM4820X\"}";
  Args args{"--lang", "en", "--timeout-ms", "50"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  const int exit = rig.Run(args);
  EXPECT_NE(exit, 0);
  EXPECT_FALSE(HasChinese(rig.out)) << rig.out;
  EXPECT_FALSE(HasChinese(rig.err)) << rig.err;
  // Without this a run that failed silently would pass, since empty text contains no Chinese.
  EXPECT_FALSE(rig.err.empty());
}

// Rows with an empty module name talk to a module that answers properly; their failure comes from
// the file they name. The short timeout given to every case keeps the silent ones brief.
INSTANTIATE_TEST_SUITE_P(
    Cli, InEnglish,
    ::testing::Values(EnglishCase{"ReadSilent", "silent", {"read"}},
                      EnglishCase{"ReadRefused", "refusing", {"read"}},
                      EnglishCase{"ReadDamaged", "damaged", {"read"}},
                      EnglishCase{"ReadNamedRefused", "refusing", {"read", "rate", "hardware_id"}},
                      EnglishCase{"ReadAKModule", "k", {"read"}},
                      EnglishCase{"JsonRead", "silent", {"--json", "read", "rate"}},
                      EnglishCase{"Temps", "refusing", {"temps", "--module"}},
                      EnglishCase{"WriteSilent", "silent", {"write", "ch1.offset=1"}},
                      EnglishCase{"WriteRefused", "refusing", {"write", "ch1.offset=1", "backlight=false"}},
                      EnglishCase{"WriteDiffers", "differs", {"write", "backlight=false"}},
                      EnglishCase{"Save", "silent", {"save", "new.json"}},
                      EnglishCase{"SaveAKModule", "k", {"save", "new.json"}},
                      EnglishCase{"ApplySilent", "silent", {"apply", "r.json"}},
                      EnglishCase{"ApplyRefused", "refusing", {"apply", "r.json"}},
                      EnglishCase{"ApplyOtherModel", "", {"apply", "k.json"}},
                      EnglishCase{"ApplyMissingFile", "", {"apply", "missing.json"}},
                      EnglishCase{"ApplyBadFile", "", {"apply", "bad.json"}},
                      EnglishCase{"ApplyDiffers", "differs", {"apply", "r.json", "--stations", "1"}},
                      EnglishCase{"BatchSilent", "silent", {"apply", "r.json", "--stations", "1-2"}},
                      EnglishCase{"BatchHalfway", "late", {"apply", "r.json", "--stations", "1"}},
                      EnglishCase{"DryRunSilent", "silent", {"apply", "r.json", "--dry-run", "--stations", "1"}},
                      EnglishCase{"LiveSilent", "silent", {"live", "--count", "1"}},
                      EnglishCase{"Restart", "refusing", {"restart"}},
                      EnglishCase{"ResetLine", "silent", {"reset-line"}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(CliEnglish, UsageFaultsAndCtrlCSayNothingInChinese) {
  ApplyLanguage(Language::English);
  // ParseOptions is called directly, so the messages follow the ApplyLanguage call above and not a
  // --lang on the line. The empty line is a fault as well, and it is why the failure text checks
  // for empty arguments before it calls back().
  for (const Args& args : {Args{"read", "--lang", "en"}, Args{"--port", "COM1", "write", "station=256"},
                           Args{"--port", "COM1", "write", "ch1.offset=1.25"}, Args{"--port", "COM1", "write", "x=1"},
                           Args{"--port", "COM1", "--model", "R", "write", "input_type=16"},
                           Args{"--port", "COM1", "read", "rate", "rate"}, Args{"--json", "--json", "ports"},
                           Args{"--port", "COM1", "apply"}, Args{"--station", "0", "--port", "COM1", "restart"},
                           Args{"--port", "COM1", "live", "--count", "0"}, Args{}}) {
    const auto parsed = cli::ParseOptions(args);
    const auto* error = std::get_if<cli::ParseError>(&parsed);
    ASSERT_NE(error, nullptr) << (args.empty() ? "" : args.back());
    EXPECT_FALSE(HasChinese(error->message)) << error->message;
  }
  EXPECT_FALSE(HasChinese(cli::UsageText()));
  ProductionRig rig;
  rig.Start({"--lang", "en", "read"});
  // Start returns with the command still under way, and 60 ms of virtual time let it get going
  // before the interrupt. The run is then driven until it gives its exit code or 5000 ms have
  // passed.
  rig.runtime.AdvanceBy(60);
  rig.runner->Interrupt();
  EXPECT_TRUE(rig.runtime.RunUntil([&rig] { return rig.code.has_value(); }, 5000));
  EXPECT_EQ(rig.code, cli::kInterrupted);
  EXPECT_FALSE(HasChinese(rig.err)) << rig.err;
  // This test has no fixture to restore the language, so it does so itself.
  ApplyLanguage(Language::Chinese);
}

}  // namespace
}  // namespace tqm::test

int main(int argc, char** argv) {
  // Qt keeps references to argc and argv, so both must live as long as this object, and it must
  // exist until the last test has run.
  QCoreApplication app(argc, argv);  // the English catalogue is Qt's
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
