// tqm4820-cli's bus commands on the virtual clock, against virtual modules on one scripted line:
// survey, assign and live --stations, what each prints and the exit code it gives.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/cli_runner.h"
#include "cli/cli_text.h"
#include "tests/support/bus_rig.h"

namespace tqm::test {
namespace {

// One command-line run on a virtual serial line. Start parses the arguments and launches the
// runner, whose output, errors and exit code are collected in out, err and code, while heard
// records the requests that reached the bus. The callbacks hold `this`, so a rig must stay where
// it was built. The runner is declared last and so destroyed first, while everything its callbacks
// use still exists.
struct BusCliRig {
  VirtualRuntime runtime;
  FakeSerialLib sio{&runtime};
  sim::Bus bus;
  std::vector<Heard> heard;
  std::string out;
  std::string err;
  std::optional<int> code;
  std::unique_ptr<cli::Runner> runner;

  BusCliRig() { sio.AddPort(1).responder = BusResponder(bus, runtime, &heard); }
  // Calling this twice with one station puts two modules on the same address, which is how a
  // conflict is staged.
  void Add(std::uint16_t station, std::uint16_t id) { bus.Add(ModuleAt(station, id), sim::ResponderOptions{}); }

  void Start(std::vector<std::string> args) {
    args.insert(args.begin(), {"--port", "COM1"});
    const auto parsed = cli::ParseOptions(args);
    // A failed ASSERT leaves Start alone: Run then waits out its limit and returns -1.
    ASSERT_TRUE(std::holds_alternative<cli::Options>(parsed)) << std::get<cli::ParseError>(parsed).message;
    // Two clocks are handed over. The text time is fixed, so it is the same in each record, while
    // the SampleTime starts at 2027-01-01 08:00 at an offset of 480 minutes and advances with the
    // virtual clock.
    cli::Host host{SerialBackend{sio, nullptr, nullptr},
                   runtime,
                   [this](const std::string& text) { out += text; },
                   [this](const std::string& text) { err += text; },
                   false,
                   [](const std::string&, std::string&, std::string& error) { return (error = "none", false); },
                   [](const std::string&, const std::string&, std::string&) { return true; },
                   [] { return std::string("2027-01-01T08:00:00+08:00"); },
                   [this] { return SampleTime{1798761600000 + static_cast<std::int64_t>(runtime.Now()), 480}; },
                   [this](int exit) { code = exit; }};
    runner = std::make_unique<cli::Runner>(host, std::get<cli::Options>(parsed), 1);
    runner->Start();
  }
  int Run(std::vector<std::string> args, std::uint64_t limitMs = 60000) {
    Start(std::move(args));
    // The limit is in virtual milliseconds. The wait ends as soon as the runner reports its exit
    // code.
    EXPECT_TRUE(runtime.RunUntil([this] { return code.has_value(); }, limitMs));
    return code.value_or(-1);
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  std::vector<nlohmann::ordered_json> JsonLines() const {
    std::vector<nlohmann::ordered_json> lines;
    // parse throws on anything that is not whole JSON, so a cut or stray line fails the test by
    // itself.
    for (const std::string& line : Lines()) lines.push_back(nlohmann::ordered_json::parse(line));
    return lines;
  }
};

TEST(CliSurvey, ListsEachStationFoundAsAJsonLineAndASummary) {
  BusCliRig rig;
  rig.Add(5, 0x1005);
  rig.Add(60, 0x1060);
  rig.Add(250, 0x1250);
  ASSERT_EQ(rig.Run({"--json", "survey"}), cli::kOk);
  const auto lines = rig.JsonLines();
  // Three stations and the summary line.
  ASSERT_EQ(lines.size(), 4u) << rig.out;
  EXPECT_EQ(lines[0]["station"], 5);
  EXPECT_EQ(lines[0]["hardware_id"], 0x1005);
  EXPECT_EQ(lines[2]["station"], 250);
  EXPECT_EQ(lines[2]["hardware_id"], 0x1250);
  // Comparing the whole text pins the key order and the number format too: 0x1060 appears as 4192,
  // and 25.0 degrees as 25.
  EXPECT_EQ(lines[1].dump(),
            R"({"station":60,"hardware_id":4192,"state":"ok","rate":9600,"parity":"none","stop_bits":"1.0",)"
            R"("input_type":0,"module_temperature":31.2,"channels":[21.5,22.3,19.8,25,30.5,18.7],"port_rate":9600})");
  EXPECT_EQ(lines[3]["summary"]["tried"], 254);
  EXPECT_EQ(lines[3]["summary"]["found"], 3);
  EXPECT_EQ(lines[3]["summary"]["flagged"], 0);
  EXPECT_TRUE(lines[3]["summary"]["seconds"].is_number());
}

// Where each cell of a text table line starts, in terminal columns: cells are parted by two
// spaces or more (a cell may hold one, "PT100三线 / PT100两线").
std::vector<std::size_t> CellColumns(const std::string& line) {
  std::vector<std::size_t> starts;
  for (std::size_t at = 0; at < line.size();) {
    // Counted in display width and not in bytes, since a Chinese character takes three bytes in
    // UTF-8 but two columns in a terminal.
    starts.push_back(cli::DisplayWidth(line.substr(0, at)));
    const std::size_t gap = line.find("  ", at);
    if (gap == std::string::npos) break;
    // Trailing spaces give npos here, which ends the loop without adding a cell.
    at = line.find_first_not_of(' ', gap);
  }
  return starts;
}

TEST(CliSurvey, PrintsAnAlignedTableUnderItsHeading) {
  BusCliRig rig;
  rig.Add(5, 0x1005);
  rig.Add(7, 0x1007);
  // The second module on station 7 makes the answers collide, so that row has the conflict state
  // and "-" for each value that could not be read.
  rig.Add(7, 0x2007);
  ASSERT_EQ(rig.Run({"survey", "--stations", "1-10"}), cli::kOk);
  const std::vector<std::string> lines = rig.Lines();
  ASSERT_EQ(lines.size(), 4u) << rig.out;
  EXPECT_EQ(rig.out.find('\t'), std::string::npos) << rig.out;
  EXPECT_TRUE(lines[0].starts_with("站   硬件ID  波特率  ")) << lines[0];
  EXPECT_TRUE(lines[1].starts_with("5    4101    9600    NONE  1.0     PT100三线 / PT100两线    31.2      21.5     22.3 ")) << lines[1];
  EXPECT_TRUE(lines[1].ends_with("  正常")) << lines[1];
  EXPECT_TRUE(lines[2].starts_with("7    -       -       -     -       -                        -         -        -  ")) << lines[2];
  EXPECT_NE(lines[2].find("  疑似地址冲突或线路干扰 (0"), std::string::npos) << lines[2];
  const std::vector<std::size_t> columns = CellColumns(lines[0]);
  // Seven columns from station to module temperature, six channels and the state make 14.
  ASSERT_EQ(columns.size(), 14u) << lines[0];
  // A cell that starts in another column than its heading shows up here, whatever the texts are.
  EXPECT_EQ(CellColumns(lines[1]), columns) << rig.out;
  EXPECT_EQ(CellColumns(lines[2]), columns) << rig.out;
  // rfind from position 0 tests for a prefix. The one station needing attention is the conflict on
  // 7.
  EXPECT_EQ(lines[3].rfind("询问 10 个站, 找到 2 个, 其中 1 个需注意", 0), 0u) << lines[3];
}

TEST(CliSurvey, ExitCodesForNoModuleAndForAPortThatCannotBeUsed) {
  BusCliRig rig;
  EXPECT_EQ(rig.Run({"survey", "--stations", "1-8"}), cli::kNoAnswer);
  EXPECT_NE(rig.out.find("询问 8 个站, 找到 0 个, 其中 0 个需注意"), std::string::npos) << rig.out;

  // A fresh rig is needed: code still holds the first run's result, so a second Run on the same
  // rig would not wait for its own.
  BusCliRig gone;
  gone.sio.Find(1)->openFails = true;
  EXPECT_EQ(gone.Run({"survey"}), cli::kPortFailed);
}

TEST(CliSurvey, CtrlCStopsWithTheLinesSoFarWhole) {
  BusCliRig rig;
  rig.Add(3, 0x1003);
  rig.Start({"--json", "survey", "--window-ms", "20"});
  // Waits until the survey is well under way, past station 3 but far from the end of the range.
  ASSERT_TRUE(rig.runtime.RunUntil([&] { return rig.heard.size() > 40; }, 10000));
  rig.runner->Interrupt();
  // Checked without advancing the clock: the exit code must be there when Interrupt returns.
  EXPECT_EQ(rig.code, cli::kInterrupted);
  const auto lines = rig.JsonLines();  // each one whole JSON
  ASSERT_EQ(lines.size(), 2u) << rig.out;
  EXPECT_EQ(lines[0]["station"], 3);
  // 130 is the shell's convention for a program ended by Ctrl+C, 128 plus signal number 2.
  EXPECT_EQ(lines[1]["exit"], 130);
  EXPECT_NE(rig.err.find("已中断: 总线巡检 "), std::string::npos) << rig.err;
  const std::size_t sent = rig.heard.size();
  // Two more virtual seconds must bring no further request, which shows that the survey has really
  // stopped sending.
  rig.runtime.AdvanceBy(2000);
  EXPECT_EQ(rig.heard.size(), sent);
  // The wider window: a silent station costs 9 ms and 20 ms.
  EXPECT_EQ(rig.heard[20].at - rig.heard[19].at, 29u);
}

TEST(CliAssign, GivesEachPluggedModuleTheNextAddressOneJsonLineEach) {
  BusCliRig rig;
  // All three modules come with address 1, so they can only be told apart by being plugged in one
  // after another.
  rig.bus.PlugInOneAtATime({ModuleAt(1, 0x0A01), ModuleAt(1, 0x0A02), ModuleAt(1, 0x0A03)}, sim::ResponderOptions{});
  ASSERT_EQ(rig.Run({"assign", "--from", "20", "--count", "3"}), cli::kOk);
  // 0x0A01 is 2561, and the stations count up from --from: 20, 21, 22. The prompts go to standard
  // error, so standard output holds nothing but records.
  EXPECT_EQ(rig.out, "{\"hardware_id\":2561,\"station\":20,\"time\":\"2027-01-01T08:00:00+08:00\"}\n"
                     "{\"hardware_id\":2562,\"station\":21,\"time\":\"2027-01-01T08:00:00+08:00\"}\n"
                     "{\"hardware_id\":2563,\"station\":22,\"time\":\"2027-01-01T08:00:00+08:00\"}\n");
  EXPECT_NE(rig.err.find("等待站 1 的模块应答…\n"), std::string::npos) << rig.err;
}

TEST(CliAssign, ATargetThatAnswersEndsWithItsOwnCodeNamingTheStation) {
  BusCliRig rig;
  // Station 20 is occupied before the run, so the first address to be given is already taken. No
  // record may be printed, as no module was given an address.
  rig.Add(20, 0x0B20);
  rig.bus.PlugInOneAtATime({ModuleAt(1, 0x0A01)}, sim::ResponderOptions{});
  EXPECT_EQ(rig.Run({"assign", "--from", "20"}), cli::kTargetAnswers);
  EXPECT_NE(rig.err.find("站 20 已有模块应答"), std::string::npos) << rig.err;
  EXPECT_TRUE(rig.out.empty()) << rig.out;
}

TEST(CliLive, WatchesEveryStationAndShowsOneThatStopsAnswering) {
  BusCliRig rig;
  rig.Add(3, 0x1003);
  rig.Add(4, 0x1004);
  int answersFrom4 = 0;
  // A copy of the real responder, kept before the replacement below; the lambda would otherwise
  // have nothing to pass requests on to. It captures locals by reference, so they must outlive the
  // run.
  auto respond = rig.sio.Find(1)->responder;
  rig.sio.Find(1)->responder = [&](const Bytes& request, std::int32_t rate) {
    // The first byte of a request is the station. The counter rises for station 4 alone: its first
    // request is answered, and each later one gets silence.
    if (request[0] == 4 && ++answersFrom4 > 1) return std::vector<FakeSerialLib::Piece>{};
    return respond(request, rate);
  };
  ASSERT_EQ(rig.Run({"live", "--stations", "3-4", "--count", "2"}), cli::kOk);
  // Two stations over two cycles make four records, 38 ms apart. The silent station still gets its
  // record, with all seven cells after the time empty, and the next reading is not held up beyond
  // the usual step.
  EXPECT_EQ(rig.out,
            "station,time,ch1,ch2,ch3,ch4,ch5,ch6,module\r\n"
            "3,2027-01-01T08:00:00.000+08:00,21.5,22.3,19.8,25.0,30.5,18.7,\r\n"
            "4,2027-01-01T08:00:00.038+08:00,21.5,22.3,19.8,25.0,30.5,18.7,\r\n"
            "3,2027-01-01T08:00:00.076+08:00,21.5,22.3,19.8,25.0,30.5,18.7,\r\n"
            "4,2027-01-01T08:00:00.114+08:00,,,,,,,\r\n");
}

TEST(CliBusOptions, RefusesWhatTheBusCommandsCannotTake) {
  // The cases sit on the edges of the range 1 to 254: 0 and 255 are just outside it, and six
  // addresses from 250 would run to 255, where five would still fit. Others lack a needed option,
  // give one that belongs to another command, or hold no number.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"assign"}, {"assign", "--from", "0"}, {"assign", "--from", "255"},
        {"assign", "--from", "250", "--count", "6"}, {"survey", "--window-ms", "x"}, {"survey", "--stations", "0-3"},
        {"survey", "--from", "3"}, {"live", "--stations", "300"}}) {
    // The port is given in each case, so the refusal comes from the command's own arguments and
    // not from a missing port.
    std::vector<std::string> full{"--port", "COM1"};
    full.insert(full.end(), args.begin(), args.end());
    const auto parsed = cli::ParseOptions(full);
    ASSERT_TRUE(std::holds_alternative<cli::ParseError>(parsed)) << args.back();
    EXPECT_EQ(std::get<cli::ParseError>(parsed).exit, cli::kUsage) << args.back();
  }
  // Trying all rates means changing the line's speed. A plain TCP connection has no way to ask for
  // that, while RFC 2217 carries port settings along with the data, so the same command is
  // accepted there.
  const auto tcp = cli::ParseOptions({"--port", "tcp://gw:4001", "survey", "--all-rates"});
  ASSERT_TRUE(std::holds_alternative<cli::ParseError>(tcp));
  EXPECT_NE(std::get<cli::ParseError>(tcp).message.find("--all-rates 只能用于本地串口或 RFC 2217 端口"), std::string::npos);
  EXPECT_TRUE(std::holds_alternative<cli::Options>(cli::ParseOptions({"--port", "rfc2217://gw:4001", "survey", "--all-rates"})));
}

}  // namespace
}  // namespace tqm::test
