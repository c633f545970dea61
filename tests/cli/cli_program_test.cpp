// tqm4820-cli as a production line runs it: against the virtual module in its own process (one
// module, and a bus of them), every command, every exit code and the bad inputs, Ctrl-C, and the
// adapter pulled out in the middle of a batch.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/cli/cli_process.h"
#include "tests/support/net_servers.h"
#include "tests/support/sim_process.h"

namespace tqm::test {
namespace {

using Args = std::vector<std::string>;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A file that cannot be opened reads as "", so callers check the save's exit code first; otherwise
// a failed save would show up as a puzzling text difference.
std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The same name gives the same path on every run and an old file is written over, so each test
// keeps a name of its own; two tests sharing one could read each other's profile.
std::string Scratch(const char* name) { return ::testing::TempDir() + "tqm4820_cli_" + name; }

// Everything but the JSON lines' "time", which says when a station's record was made.
std::string WithoutTimes(std::string lines) {
  // The key with its colon and opening quote is 8 characters, so at + 8 is where the value begins.
  // The value goes and the quotes stay: {"time":"12:00","x":1} becomes {"time":"","x":1}.
  // Searching on from at + 1 keeps the emptied key from being found again, which would loop
  // forever.
  for (std::size_t at = lines.find("\"time\":\""); at != std::string::npos; at = lines.find("\"time\":\"", at + 1)) {
    lines.erase(at + 8, lines.find('"', at + 8) - (at + 8));
  }
  return lines;
}

// Everything but "read_at", which says when the module was read.
std::string WithoutReadAt(std::string file) {
  // Cuts from the key to the end of its line and leaves the newline and the indent, so both sides
  // of a comparison keep the same shape. With no newline after it the rest of the text goes;
  // without the key the text comes back unchanged.
  const std::size_t at = file.find("\"read_at\"");
  if (at != std::string::npos) file.erase(at, file.find('\n', at) - at);
  return file;
}

// One virtual module process and the runs of the program against it. Settings written by one Run
// are there for the next, because they live in the module's process; several tests lean on this to
// read back what an earlier run wrote.
struct Module {
  SimProcess sim;
  explicit Module(Args options = {}) : sim(std::move(options)) {}
  CliResult Run(Args args) const {
    // --port goes in front, so the caller's options and command keep their own order after it.
    args.insert(args.begin(), {"--port", sim.PtyPath()});
    return RunCli(std::move(args));
  }
};

// Saves the profile of `module`'s station 1 (with `options` before the command) to the scratch file
// `name` and gives its path; "" when the module did not start or the save failed.
std::string SavedProfile(const Module& module, const char* name, Args options = {}) {
  // The module's start is checked before the run, so a module that never came up is not asked for
  // its profile. Callers must test for "" before they use the path, since it would otherwise be
  // passed to apply as a file name.
  const std::string file = Scratch(name);
  options.insert(options.end(), {"save", file});
  return module.sim.ok() && module.Run(std::move(options)).exit == 0 ? file : std::string{};
}

// Settings that differ from those a plain virtual module starts with, so a value lost on the way
// shows up. The offsets take in a negative one and 3276.7, which in tenths is 32767, the largest
// signed 16-bit number.
const Args kGolden{"--model", "K", "--input-type", "21", "--offsets", "-12.5,0,1.5,0,0,3276.7", "--enable",
                   "1,0,1,0,1,0", "--backlight", "0", "--relay-mode", "1,0", "--relay-source", "0,6",
                   "--hw-id", "2571"};

TEST(CliProgram, ReadAllAsJsonIsTheSavedProfileFile) {
  Module golden(kGolden);
  ASSERT_TRUE(golden.sim.ok());
  const std::string file = Scratch("golden.json");
  // The program is told the model as well as the module: reading a K module without --model K ends
  // with exit 6, as the last of the fault cases shows.
  const CliResult save = golden.Run({"--model", "K", "save", file});
  ASSERT_EQ(save.exit, 0) << save.err;
  EXPECT_TRUE(Has(save.out, "已保存")) << save.out;
  const CliResult read = golden.Run({"--model", "K", "--json", "read"});
  ASSERT_EQ(read.exit, 0) << read.err;
  // The two texts come from separate reads of the module, so their read_at may differ; all the
  // rest must match character for character.
  EXPECT_EQ(WithoutReadAt(read.out), WithoutReadAt(Slurp(file)));
  // Two equal texts could both have lost the settings, so these two values are checked against
  // kGolden itself.
  EXPECT_TRUE(Has(read.out, "\"offset\": -12.5")) << read.out;
  EXPECT_TRUE(Has(read.out, "\"hardware_id\": 2571")) << read.out;

  const CliResult text = golden.Run({"--model", "K", "read"});
  ASSERT_EQ(text.exit, 0) << text.err;
  // The spacing is part of the check. A Chinese character takes two columns: CH1偏移值 is 3 + 6 = 9
  // wide and gets 3 spaces, 背光 is 4 wide and gets 8, so both names start at column 12. The names
  // are then padded to 20.
  EXPECT_TRUE(Has(text.out, "CH1偏移值   ch1.offset          -12.5\n")) << text.out;
  EXPECT_TRUE(Has(text.out, "背光        backlight           关闭\n")) << text.out;
}

TEST(CliProgram, NamedReadsTempsAndWritesWithReadBack) {
  Module module({"--faulty", "3", "--module-temp", "31.2"});
  ASSERT_TRUE(module.sim.ok());
  const CliResult named = module.Run({"--json", "read", "rate", "parity", "ch2.offset", "hardware_id", "module_temperature"});
  ASSERT_EQ(named.exit, 0) << named.err;
  // The whole line is compared: the keys stand in the order they were asked for, and an offset of
  // zero keeps its decimal as 0.0.
  EXPECT_EQ(named.out, "{\"rate\":9600,\"parity\":\"none\",\"ch2.offset\":0.0,\"hardware_id\":23063,\"module_temperature\":31.2}\n");

  const CliResult temps = module.Run({"--json", "temps", "--module"});
  ASSERT_EQ(temps.exit, 0) << temps.err;
  // A faulty channel keeps its place as null, so the later channels do not shift, and its number,
  // counted from 1, is listed in "faulty".
  EXPECT_EQ(temps.out, "{\"station\":1,\"channels\":[21.5,22.3,null,25,30.5,18.7],\"faulty\":[3],\"module\":31.2}\n");
  const CliResult tempsText = module.Run({"temps"});
  EXPECT_TRUE(Has(tempsText.out, "CH3       错误\n")) << tempsText.out;

  const CliResult write = module.Run({"--json", "write", "ch3.offset=-12.5", "parity=even", "relay1.mode=control"});
  ASSERT_EQ(write.exit, 0) << write.err;
  EXPECT_TRUE(Has(write.out, "{\"name\":\"ch3.offset\",\"written\":-12.5,\"read_back\":-12.5,\"verified\":true")) << write.out;
  // A second run asks the module again, so the values are shown to be held there and not just
  // repeated from the write's own report.
  const CliResult back = module.Run({"--json", "read", "ch3.offset", "parity", "relay1.mode"});
  EXPECT_EQ(back.out, "{\"ch3.offset\":-12.5,\"parity\":\"even\",\"relay1.mode\":\"control\"}\n");
}

TEST(CliProgram, ApplyWritesWhatDiffersAndVerifies) {
  Module golden(kGolden);
  Module station({"--model", "K"});
  ASSERT_TRUE(golden.sim.ok() && station.sim.ok());
  const std::string file = SavedProfile(golden, "apply.json", {"--model", "K"});
  ASSERT_FALSE(file.empty());
  const CliResult apply = station.Run({"--model", "K", "--json", "apply", file});
  ASSERT_EQ(apply.exit, 0) << apply.err;
  // The list names what differed and nothing else: kGolden leaves channel 1 enabled and turns
  // channel 2 off, so ch2.enabled follows input_type directly, with no ch1.enabled between them.
  EXPECT_TRUE(Has(apply.out, "\"written\":[\"backlight\",\"input_type\",\"ch2.enabled\"")) << apply.out;
  EXPECT_TRUE(Has(apply.out, "\"differs\":{},\"failed\":{}")) << apply.out;
  // The station now matches the file, so the same apply finds nothing to write and still counts as
  // a success.
  const CliResult again = station.Run({"--model", "K", "apply", file});
  EXPECT_EQ(again.exit, 0) << again.err;
  EXPECT_TRUE(Has(again.out, "无需写入")) << again.out;
  const CliResult read = station.Run({"--model", "K", "--json", "read"});
  std::string expected = WithoutReadAt(Slurp(file));
  // Just the first 60 characters are compared. For the values further on, the test relies on the
  // empty "differs" and "failed" lists above and on the offset checked below.
  EXPECT_EQ(WithoutReadAt(read.out).substr(0, 60), expected.substr(0, 60));
  EXPECT_TRUE(Has(read.out, "\"offset\": 3276.7")) << read.out;
}

TEST(CliProgram, BatchOnABusGoesOnPastASilentStationAndExitsWithItsCode) {
  Module bus({"--stations", "1,2,4"});
  const std::string file = SavedProfile(bus, "batch.json");
  ASSERT_FALSE(file.empty());
  // The range takes in station 3, which is not on this bus. It must fail alone with result 3,
  // station 4 must still be written after it, and the summary and the exit code carry that 3.
  const CliResult batch = bus.Run({"--json", "apply", file, "--stations", "1-4"});
  EXPECT_EQ(batch.exit, 3) << batch.err;
  EXPECT_TRUE(Has(batch.out, "{\"station\":2,\"result\":0,")) << batch.out;
  EXPECT_TRUE(Has(batch.out, "{\"station\":3,\"result\":3,")) << batch.out;
  EXPECT_TRUE(Has(batch.out, "{\"station\":4,\"result\":0,")) << batch.out;
  EXPECT_TRUE(Has(batch.out, "{\"summary\":{\"stations\":4,\"succeeded\":3,\"result\":3}}\n")) << batch.out;
  const CliResult text = bus.Run({"apply", file, "--stations", "1,2"});
  EXPECT_EQ(text.exit, 0) << text.err;
  // Station 2 already holds this profile from the batch above, yet all 22 items are written again:
  // with --stations, apply writes the whole profile, where the plain form skips what already
  // matches.
  EXPECT_TRUE(Has(text.out, "站 2: 写入 22 项, 全部已验证\n")) << text.out;
}

TEST(CliProgram, AdapterPulledMidBatchEndsWithTwoNamingTheLastStationDone) {
  auto bus = std::make_unique<Module>(Args{"--stations", "1,2,3,4,5,6"});
  const std::string file = SavedProfile(*bus, "pulled.json");
  ASSERT_FALSE(file.empty());
  CliProcess batch({"--port", bus->sim.PtyPath(), "--json", "apply", file, "--stations", "1-6"});
  // Waiting for station 1's record makes sure there is a last completed station to name when the
  // port goes.
  ASSERT_TRUE(batch.WaitForOutput("{\"station\":1,"));
  // The rest of the batch must not run on while the module's process takes its time to end.
  batch.Hold();
  // The module's process ends while the batch is held, so the batch meets the missing port as soon
  // as it is released. The Module object lives on, which keeps its path at hand for the message
  // check below.
  bus->sim.Stop();
  batch.Release();
  const CliResult result = batch.Finish();
  // A lost port must end the batch with 2, not be taken for a silent station, which would give 3.
  // How many stations were done by then depends on timing, so the checks below stop short of the
  // number.
  EXPECT_EQ(result.exit, 2) << result.err;
  EXPECT_TRUE(Has(result.err, "串口已断开 (" + bus->sim.PtyPath() + ")")) << result.err;
  EXPECT_TRUE(Has(result.err, "最后完成的站: ")) << result.err;
  EXPECT_TRUE(Has(result.out, "{\"summary\":{\"stations\":6,\"succeeded\":")) << result.out;
  EXPECT_TRUE(Has(result.out, ",\"result\":2}}\n")) << result.out;
}

TEST(CliProgram, CtrlCEndsAtOnceAndSaysWhereItStopped) {
  Module bus({"--stations", "1,2,3,4,5,6"});
  const std::string file = SavedProfile(bus, "interrupted.json");
  ASSERT_FALSE(file.empty());
  CliProcess batch({"--port", bus.sim.PtyPath(), "apply", file, "--stations", "1-6"});
  // The signal is sent once station 1 is reported, so the batch is under way and five stations are
  // still to come.
  ASSERT_TRUE(batch.WaitForOutput("站 1: "));
  batch.Interrupt();
  const CliResult result = batch.Finish();
  // 130 is 128 + 2, the shell's usual code for a program ended by SIGINT.
  EXPECT_EQ(result.exit, 130) << result.err;
  EXPECT_TRUE(Has(result.err, "已中断: 批量写入, 最后完成的站 ")) << result.err;
  EXPECT_FALSE(Has(result.out, "站 6: ")) << result.out;
  // No half frame was left on the line: the module answers the next program at once.
  EXPECT_EQ(bus.Run({"read", "rate"}).exit, 0);
}

// The signal itself, not a poll of it, counts as a Ctrl-C: one SIGINT while a slow module has the
// frame waits for its reply and takes it (shown by --verbose) before exit 130.
TEST(CliProgram, CtrlCTakesTheSlowModulesReplyBeforeItEnds) {
  // The reply takes 1000 ms and the program waits up to 3000 ms, so there is a wide gap between
  // request and reply for the signal to land in, and the reply still comes in time.
  Module slow({"--response-delay-ms", "1000"});
  CliProcess read({"--port", slow.sim.PtyPath(), "--verbose", "--timeout-ms", "3000", "read", "station"});
  // This is the Modbus request for one register of station 1. Once --verbose has shown it, the
  // frame is out and its reply is still to come.
  ASSERT_TRUE(read.WaitForError("01 03 00 1E 00 01 E4 0C"));
  read.Interrupt();
  const CliResult result = read.Finish();
  EXPECT_EQ(result.exit, 130) << result.err;
  EXPECT_TRUE(Has(result.err, "接收: \n01 03 02 00 01 79 84\n")) << result.err;
  EXPECT_TRUE(Has(result.err, "已中断: 读取, 第 1/1 个请求")) << result.err;
}

// One row of the fault table: the virtual module's options, the program's arguments, the exit code
// expected and a piece of text that must be on stderr.
struct FaultCase {
  Args module;
  Args command;
  int exit;
  const char* says;
};

class Faults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(Faults, GiveTheirExitCodeAndNoValue) {
  Module module(GetParam().module);
  ASSERT_TRUE(module.sim.ok());
  const CliResult r = module.Run(GetParam().command);
  EXPECT_EQ(r.exit, GetParam().exit) << r.err;
  EXPECT_TRUE(Has(r.err, GetParam().says)) << r.err;
  // 9600 is the rate a working module reports, so finding it would mean a rate read had printed a
  // value despite its fault.
  EXPECT_EQ(r.out.find("9600"), std::string::npos) << "no value is printed: " << r.out;
}

// Empty braces stand for a module with its default settings. The 100 ms timeout keeps the cases
// that wait for a good reply short. In the "colour" case rate is a valid name, but one unknown
// name fails the whole read with 1 and no rate is printed. For bad input the text looked for is
// the offending value itself, so the message must name it.
INSTANTIATE_TEST_SUITE_P(
    Cli, Faults,
    ::testing::Values(FaultCase{{"--fault", "silent"}, {"--timeout-ms", "100", "read", "rate"}, 3, "无应答"},
                      FaultCase{{"--fault", "exception", "--exception-code", "2"}, {"read", "rate"}, 4, "非法数据地址"},
                      FaultCase{{"--fault", "bad-check"}, {"--timeout-ms", "100", "read", "rate"}, 7, "校验错误"},
                      FaultCase{{"--station", "2"}, {"--timeout-ms", "100", "read", "rate"}, 3, "无应答"},
                      FaultCase{{"--reset-window-ms", "0"}, {"reset-line"}, 4, "非法数据值"},
                      FaultCase{{}, {"--station", "300", "read"}, 1, "300"},
                      FaultCase{{}, {"write", "ch1.offset=5000"}, 6, "5000"},
                      FaultCase{{}, {"read", "rate", "colour"}, 1, "colour"},
                      FaultCase{{"--model", "K"}, {"read"}, 6, "只有 TQM4820K 有此代码"}));

TEST(CliProgram, ABadProfileFileIsRefusedWithSixAndNothingSent) {
  Module module;
  ASSERT_TRUE(module.sim.ok());
  const std::string file = Scratch("bad.json");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the program opens it.
  std::ofstream(file) << "{\"format\": \"tqm4820-profile\", \"version\": 1, \"model\": \"TQM4820X\"}";
  // --verbose is what gives the missing 发送 line below its meaning: without it no frame would be
  // shown even if one had been sent.
  const CliResult r = module.Run({"--verbose", "apply", file});
  EXPECT_EQ(r.exit, 6);
  EXPECT_TRUE(Has(r.err, "TQM4820X")) << r.err;
  EXPECT_FALSE(Has(r.err, "发送")) << r.err;
  EXPECT_EQ(RunCli({"--port", "/dev/tqm4820-nowhere", "--json", "read"}).exit, 2);
}

TEST(CliProgram, VerboseShowsTheMonitorLinesAndJsonErrorsAreObjects) {
  Module module;
  ASSERT_TRUE(module.sim.ok());
  const CliResult r = module.Run({"--verbose", "read", "rate"});
  // The reply carries two data bytes, 00 05, the module's code for the 9600 that a read of the
  // rate prints. The two bytes that end each frame are its CRC.
  EXPECT_TRUE(Has(r.err, "发送: \n01 03 00 1F 00 01 B5 CC\n接收: \n01 03 02 00 05 78 47\n")) << r.err;
  // With --json a failure is reported twice: as an object on stdout for the calling program and as
  // text on stderr for a person.
  const CliResult missing = RunCli({"--port", "/dev/tqm4820-nowhere", "--json", "read"});
  EXPECT_EQ(missing.exit, 2);
  EXPECT_TRUE(Has(missing.out, "{\"error\":\"无法打开串口 ")) << missing.out;
  EXPECT_TRUE(Has(missing.out, "找不到该串口")) << missing.out;
  // A device path is named as given, never by the number the tool gave it.
  EXPECT_TRUE(Has(missing.err, "无法打开串口 /dev/tqm4820-nowhere: ")) << missing.err;
  EXPECT_TRUE(RunCli({"-h"}).out.starts_with("用法: tqm4820-cli"));
}

TEST(CliProgram, PortsScanLiveAndTheTwoCommands) {
  // Neither the rate nor the station is the default 9600 and 1, so the scan has to find both by
  // trying.
  Module module({"--rate", "1200", "--station", "7"});
  ASSERT_TRUE(module.sim.ok());
  // The map pairs a number with a device: 3=path makes that pseudo-terminal COM3 for the runs that
  // are given this environment.
  const std::string map = "TQM4820_PORTS=3=" + module.sim.PtyPath();
  const CliResult ports = RunCli({"--json", "ports"}, {map});
  EXPECT_EQ(ports.out, "{\"ports\":[{\"port\":\"COM3\",\"device\":\"" + module.sim.PtyPath() + "\",\"description\":\"\"}]}\n");
  // Network ports are listed by their URLs, whatever number the map gives them; nothing connects.
  const CliResult net = RunCli({"--json", "ports"}, {"TQM4820_PORTS=1=tcp://127.0.0.1:7000;2=rfc2217://127.0.0.1:2217;"
                                                     "5=modbus-tcp://127.0.0.1"});
  EXPECT_EQ(net.exit, 0) << net.err;
  // Semicolons separate the map's entries. The modbus-tcp entry gives no port number and is listed
  // with Modbus TCP's standard 502.
  for (const char* url : {"tcp://127.0.0.1:7000", "rfc2217://127.0.0.1:2217", "modbus-tcp://127.0.0.1:502"}) {
    EXPECT_TRUE(Has(net.out, std::string("{\"port\":\"") + url + "\",\"device\":\"" + url + "\"")) << net.out;
  }
  const CliResult scan = RunCli({"scan"}, {map});
  EXPECT_EQ(scan.exit, 0) << scan.err;
  EXPECT_EQ(scan.out, "找到模块: COM3 (" + module.sim.PtyPath() + "), 波特率 1200, 站地址 7\n");

  const CliResult live = RunCli({"--port", "COM3", "--rate", "1200", "--station", "7", "live", "--interval", "0.2",
                                 "--count", "2", "--module"},
                                {map});
  ASSERT_EQ(live.exit, 0) << live.err;
  EXPECT_TRUE(live.out.starts_with("time,ch1,ch2,ch3,ch4,ch5,ch6,module\r\n")) << live.out;
  EXPECT_TRUE(Has(live.out, ",21.5,22.3,19.8,25.0,30.5,18.7,31.2\r\n")) << live.out;
  // One header line and the two rows asked for by --count make three line ends; each \r\n holds
  // one \n.
  EXPECT_EQ(std::count(live.out.begin(), live.out.end(), '\n'), 3);

  const CliResult restart = module.Run({"--rate", "1200", "--station", "7", "restart"});
  EXPECT_EQ(restart.exit, 0) << restart.err;
  EXPECT_TRUE(Has(restart.out, "重启: 模块已确认")) << restart.out;
}

// --lang en words the faults, results and usage in English; what --json prints is the same in both
// languages, the batch's record of what was written and verified included.
TEST(CliProgram, EnglishWordsTheTextsAndLeavesTheJsonAsItIs) {
  Module module;
  ASSERT_TRUE(module.sim.ok());
  const std::string file = Scratch("english.json");
  const CliResult save = module.Run({"--lang", "en", "save", file});
  ASSERT_EQ(save.exit, 0) << save.err;
  EXPECT_EQ(save.out, "saved " + file + " (station 1, TQM4820R)\n");
  const CliResult read = module.Run({"--lang=en", "read", "ch1.offset", "module_temperature"});
  EXPECT_EQ(read.out, "CH1 offset         ch1.offset          0\nModule temperature module_temperature  31.2\n");
  const CliResult missing = RunCli({"--lang", "en", "--port", "/dev/tqm4820-nowhere", "read"});
  EXPECT_EQ(missing.exit, 2);
  EXPECT_TRUE(Has(missing.err, "tqm4820-cli: cannot open the port ")) << missing.err;
  EXPECT_FALSE(Has(missing.err, "找不到")) << missing.err;
  const CliResult usage = RunCli({"--lang", "en", "--colour", "read"});
  EXPECT_EQ(usage.exit, 1);
  EXPECT_EQ(usage.err, "tqm4820-cli: unknown option --colour (tqm4820-cli --help lists the usage)\n");
  const CliResult badLanguage = RunCli({"--lang", "fr", "ports"});
  EXPECT_EQ(badLanguage.exit, 1);
  // With no valid language chosen, the complaint about --lang itself comes in Chinese, the
  // default.
  EXPECT_TRUE(Has(badLanguage.err, "--lang 的值 fr 无效")) << badLanguage.err;
  EXPECT_TRUE(RunCli({"--lang", "en", "--help"}).out.starts_with("Usage: tqm4820-cli [options] command"));

  // Each command runs twice on the same module, Chinese first, so its output must not depend on
  // what the first run changed. That is why apply has --stations here: the batch form writes
  // everything each time, while a plain apply would find nothing left to write on its second run.
  for (const Args& command : {Args{"temps", "--module"}, Args{"read", "rate", "parity", "hardware_id"},
                              Args{"write", "ch3.offset=-12.5", "backlight=true"},
                              Args{"apply", file, "--stations", "1"}}) {
    Args zh{"--json"};
    zh.insert(zh.end(), command.begin(), command.end());
    Args en = zh;
    en.insert(en.begin(), {"--lang", "en"});
    const CliResult chinese = module.Run(zh);
    const CliResult english = module.Run(en);
    EXPECT_EQ(chinese.exit, 0) << chinese.err;
    // The batch's records carry the time they were made, which differs between the two runs, so it
    // is blanked on both sides.
    EXPECT_EQ(WithoutTimes(english.out), WithoutTimes(chinese.out)) << command[0];
    EXPECT_EQ(english.exit, chinese.exit) << command[0];
  }
}

TEST(CliProgram, ANetworkPortsUrlIsAPortLikeAnyOther) {
  Module module;
  ASSERT_TRUE(module.sim.ok());
  // The server passes the module's pseudo-terminal on to two TCP ports, one raw and one speaking
  // RFC 2217, so both URLs below reach the same module.
  Ser2NetProcess server(module.sim.PtyPath());
  ASSERT_TRUE(server.ok());
  for (const std::string& url : {"tcp://127.0.0.1:" + std::to_string(server.RawPort()),
                                 "rfc2217://127.0.0.1:" + std::to_string(server.Rfc2217Port())}) {
    const CliResult r = RunCli({"--port", url, "--json", "read", "rate", "hardware_id"});
    EXPECT_EQ(r.exit, 0) << url << ": " << r.err;
    EXPECT_EQ(r.out, "{\"rate\":9600,\"hardware_id\":23063}\n") << url;
  }
  // Nobody listens on a free port, so the connection is refused, and that counts as a port that
  // cannot be opened: exit 2.
  const CliResult refused = RunCli({"--port", "tcp://127.0.0.1:" + std::to_string(FreeLoopbackPort()), "temps"});
  EXPECT_EQ(refused.exit, 2) << refused.err;
  // A raw TCP port that the map numbers among 1..16 is scanned once, at --rate, named by its URL.
  const std::string raw = "tcp://127.0.0.1:" + std::to_string(server.RawPort());
  const CliResult scan = RunCli({"--json", "scan"}, {"TQM4820_PORTS=5=" + raw});
  EXPECT_EQ(scan.exit, 0) << scan.err;
  EXPECT_TRUE(Has(scan.out, "{\"attempt\":{\"port\":\"" + raw + "\",\"rate\":9600,\"answered\":true}}")) << scan.out;
  EXPECT_TRUE(Has(scan.out, "{\"found\":true,\"port\":\"" + raw + "\"")) << scan.out;
  const CliResult text = RunCli({"scan"}, {"TQM4820_PORTS=5=" + raw});
  EXPECT_EQ(text.out, "找到模块: " + raw + ", 波特率 9600, 站地址 1\n") << text.err;
}

}  // namespace
}  // namespace tqm::test

// The bus commands against the virtual module's own bus (a wide answer window: a loaded machine
// may answer a pseudo-terminal late).
namespace tqm::test {
namespace {

TEST(CliProgramBus, SurveyListsANormalASharedAndALateStation) {
  // Hardware ids count up from 100 in the order of the list: station 3 has 100, the two modules at
  // 7 have 101 and 102, and station 12 has 103.
  Module bus({"--stations", "3,7,7,12", "--late", "12:200", "--hw-id", "100"});
  const CliResult survey = bus.Run({"--json", "survey", "--stations", "1-16", "--window-ms", "100"});
  EXPECT_EQ(survey.exit, 0) << survey.err;
  EXPECT_TRUE(Has(survey.out, "{\"station\":3,\"hardware_id\":100,\"state\":\"ok\",")) << survey.out;
  // Two modules answer at address 7 together, so no single id can be read and it is null.
  EXPECT_TRUE(Has(survey.out, "{\"station\":7,\"hardware_id\":null,\"state\":\"conflict\",")) << survey.out;
  EXPECT_TRUE(Has(survey.out, "{\"station\":12,\"hardware_id\":103,\"state\":\"slow\",")) << survey.out;
  // Found counts addresses, not modules: 3, 7 and 12 make three although four modules are on the
  // bus. The two flagged are the conflict at 7 and the slow station 12.
  EXPECT_TRUE(Has(survey.out, "{\"summary\":{\"tried\":16,\"found\":3,\"flagged\":2,")) << survey.out;
  // A survey that finds no station at all ends with 3, the code for no reply.
  EXPECT_EQ(bus.Run({"survey", "--stations", "20-22", "--window-ms", "100"}).exit, 3);
}

TEST(CliProgramBus, CtrlCMidSurveyEndsAtOnceWithTheStationsFoundSoFar) {
  Module bus({"--stations", "3"});
  CliProcess survey({"--port", bus.sim.PtyPath(), "--json", "survey", "--window-ms", "100"});
  ASSERT_TRUE(survey.WaitForOutput("{\"station\":3,"));
  survey.Interrupt();
  const CliResult result = survey.Finish();
  EXPECT_EQ(result.exit, 130) << result.err;
  EXPECT_TRUE(Has(result.err, "已中断: 总线巡检 ")) << result.err;
  // An interrupted survey closes its JSON with an object holding the exit code in place of the
  // summary, so a reader cannot take the partial list for a finished one.
  EXPECT_TRUE(Has(result.out, "\"exit\":130")) << result.out;
  EXPECT_FALSE(Has(result.out, "summary")) << result.out;
  // No half frame was left on the line: the module answers the next program at once.
  EXPECT_EQ(bus.Run({"--station", "3", "read", "rate"}).exit, 0);
}

TEST(CliProgramBus, AssignGivesModulesPluggedInOneAtATimeTheirAddresses) {
  // The two modules join the line one after the other, with hardware ids 500 and 501, so the
  // addresses handed out from 30 on must follow that order.
  Module line({"--plug-in", "2", "--hw-id", "500"});
  const CliResult assign = line.Run({"assign", "--from", "30", "--count", "2"});
  EXPECT_EQ(assign.exit, 0) << assign.err;
  EXPECT_TRUE(Has(assign.out, "{\"hardware_id\":500,\"station\":30,")) << assign.out;
  EXPECT_TRUE(Has(assign.out, "{\"hardware_id\":501,\"station\":31,")) << assign.out;
  // A separate survey confirms that two stations answer afterwards, apart from what assign itself
  // reported.
  const CliResult survey = line.Run({"--json", "survey", "--stations", "1,30-31", "--window-ms", "100"});
  EXPECT_TRUE(Has(survey.out, "\"found\":2,")) << survey.out;
}

}  // namespace
}  // namespace tqm::test
