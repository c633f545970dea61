// The bus survey over the console's sequencer, against virtual modules on one scripted line on
// the virtual clock: who is found, what each says, what a silent station costs, and how a shared
// station, a late module and "停止" are told.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "survey/bus_survey.h"
#include "survey/station_list.h"
#include "tests/support/bus_rig.h"

namespace tqm::test {
namespace {

// Runs BusSurvey against scripted modules on a virtual clock, then checks its rows, the frames
// heard on the line, the monitor text and who holds the sequencer. A test adds modules, calls
// Make() to open the port and subscribe to Ended, then RunAll() to start a plan and advance the
// clock until an end is recorded. The every-rate test wires its survey by hand, because it passes
// a callback that switches the port's rate. The closing StationList test needs no rig and checks
// the parser alone.
struct SurveyRig : BusRig {
  std::unique_ptr<BusSurvey> survey;
  std::vector<SurveyEnd> ends;
  // Declared last, so it is destroyed first, before the survey it came from and the vector its
  // handler writes to.
  Subscription ended;

  BusSurvey& Make() {
    Open();
    survey = std::make_unique<BusSurvey>(*core, runtime);
    ended = survey->Ended.Subscribe([this](SurveyEnd end) { ends.push_back(end); });
    return *survey;
  }
  // False means either that Start refused the plan or that limitMs of virtual time passed without
  // an end. `ends` is not cleared here, so a second call on one rig would find its condition
  // already met.
  bool RunAll(std::vector<std::uint8_t> stations, std::uint64_t limitMs = 30000) {
    SurveyPlan plan;
    plan.stations = std::move(stations);
    if (!survey->Start(plan)) return false;
    return runtime.RunUntil([this] { return !ends.empty(); }, limitMs);
  }
  std::vector<int> Stations() const {
    std::vector<int> found;
    for (const SurveyRow& row : survey->Rows()) found.push_back(row.station);
    return found;
  }
  // Probes sent to `station` (the station-address read).
  int ProbesTo(int station) const {
    // Bytes 2 and 3 are the register address, 0x001E. The function byte is not compared, so any
    // request starting at that register counts as a probe.
    return static_cast<int>(std::count_if(heard.begin(), heard.end(), [station](const Heard& h) {
      return h.frame[0] == station && h.frame[2] == 0x00 && h.frame[3] == 0x1E;
    }));
  }
  int MonitorLinesWith(const std::string& text) const {
    const std::string& m = core->MonitorText();
    int count = 0;
    for (std::size_t at = m.find(text); at != std::string::npos; at = m.find(text, at + 1)) ++count;
    return count;
  }
};

std::vector<std::uint8_t> AllStations() { return ParseStationList("1-254").stations; }

TEST(BusSurvey, FindsEveryModuleWithWhatItSaysAndAsksEachSilentStationOnce) {
  SurveyRig rig;
  rig.Add(5, 0x1005);
  rig.Add(60, 0x1060);
  rig.Add(250, 0x1250);
  rig.Make();
  ASSERT_TRUE(rig.RunAll(AllStations()));
  EXPECT_EQ(rig.ends, std::vector<SurveyEnd>{SurveyEnd::Completed});
  EXPECT_EQ(rig.Stations(), (std::vector<int>{5, 60, 250}));
  const SurveyRow& row = rig.survey->Rows()[1];
  EXPECT_EQ(row.state, SurveyState::Ok);
  EXPECT_EQ(row.hardwareId, 0x1060);
  // rateIndex is a position in the module's rate list, while portRate below is the baud rate
  // itself.
  EXPECT_EQ(row.rateIndex, ModuleRatePosition(9600));
  EXPECT_EQ(row.parity, 0);
  EXPECT_EQ(row.stopBits, 0);
  EXPECT_EQ(row.inputType, 0);
  EXPECT_EQ(row.moduleTemperature, 312);
  // Channels are in tenths of a degree: 215 is 21.5.
  EXPECT_EQ(row.channels[0], 215);
  EXPECT_EQ(row.channels[5], 187);
  EXPECT_EQ(row.portRate, 9600);
  EXPECT_EQ(SurveyStateText(row), "正常");
  EXPECT_EQ(InputTypeName(*row.inputType), "PT100三线 / PT100两线");
  EXPECT_EQ(InputTypeName(16), "K型热电偶 (TQM4820K)");
  for (int s = 1; s <= 254; ++s) EXPECT_EQ(rig.ProbesTo(s), 1) << s;
  EXPECT_EQ(rig.survey->Done(), 254u);
  // Never a broadcast, and nothing beyond the probes and the three modules' reads.
  EXPECT_EQ(rig.ProbesTo(0), 0);
  // Each module found costs seven requests after its probe: 254 + 21 = 275 frames.
  EXPECT_EQ(rig.heard.size(), 254u + 3 * 7);
  // A silent station costs its request's frame (9 ms at 9600) and the answer window.
  EXPECT_EQ(rig.heard[1].at - rig.heard[0].at, 9u + RequestSequencer::kDefaultProbeWindowMs);
  // Every frame in the monitor as for the buttons, and no line of its own for a silent station.
  EXPECT_EQ(rig.MonitorLinesWith("发送: "), 254 + 3 * 7);
  EXPECT_EQ(rig.MonitorLinesWith("无应答"), 0);
  // One line each: the sent frame's caption and hex together.
  const std::string& monitor = rig.core->MonitorText();
  EXPECT_NE(monitor.find("发送: 01 03 00 1E 00 01 E4 0C\r\n发送: 02 03 00 1E 00 01"), std::string::npos);
  // Station 5 answers function 03 with two data bytes, 00 05, which is its own address.
  EXPECT_NE(monitor.find("接收: 05 03 02 00 05 "), std::string::npos);
  // 4192 is 0x1060 in decimal.
  EXPECT_EQ(rig.MonitorLinesWith("站 60: 正常, 硬件标识 4192"), 1);
  EXPECT_EQ(rig.MonitorLinesWith("总线巡检结束: 询问 254 个站, 找到 3 个"), 1);
  EXPECT_EQ(rig.core->Sequencer().Holder(), nullptr);
}

TEST(BusSurvey, TwoModulesAtOneStationAreListedAsAConflictWithTheBytesSeen) {
  SurveyRig rig;
  rig.Add(5, 0x1005);
  rig.Add(7, 0x2007);
  rig.Add(7, 0x3007);
  rig.Make();
  ASSERT_TRUE(rig.RunAll(ParseStationList("1-10").stations));
  ASSERT_EQ(rig.Stations(), (std::vector<int>{5, 7}));
  const SurveyRow& shared = rig.survey->Rows()[1];
  EXPECT_EQ(shared.state, SurveyState::Conflict);
  EXPECT_EQ(SurveyStateText(shared), "疑似地址冲突或线路干扰");
  // Seven bytes are address, function, byte count, two of data and two of check; the three answers
  // match the three probes counted below.
  EXPECT_EQ(shared.seen.size(), 3u * 7);  // three garbled answers of seven bytes
  EXPECT_EQ(rig.ProbesTo(7), 3);
  // A station in conflict gets a row, but no hardware id is taken from its garbled answers.
  EXPECT_FALSE(shared.hardwareId.has_value());
  EXPECT_EQ(rig.MonitorLinesWith("站 7: 疑似地址冲突或线路干扰, 收到 "), 1);
}

TEST(BusSurvey, AModuleAnsweringLateIsAskedAgainAtTheEndAndListedAsSlow) {
  SurveyRig rig;
  rig.Add(5, 0x1005);
  // The third argument delays the answer by 200 ms, which outlasts the probe window.
  rig.Add(8, 0x1008, 200);
  rig.Make();
  ASSERT_TRUE(rig.RunAll(ParseStationList("1-32").stations));
  ASSERT_EQ(rig.Stations(), (std::vector<int>{5, 8}));
  const SurveyRow& slow = rig.survey->Rows()[1];
  EXPECT_EQ(slow.state, SurveyState::Slow);
  EXPECT_EQ(SurveyStateText(slow), "应答慢 (约 200 ms)");
  EXPECT_EQ(slow.hardwareId, 0x1008);
  EXPECT_EQ(slow.channels[2], 198);
  // Its late answer came during a later station's probe: shown, credited to neither, and that
  // station asked once more.
  EXPECT_EQ(rig.MonitorLinesWith("收到站 8 的应答, 不计入任何一站"), 1);
  // One probe in turn and one repeat at the end.
  EXPECT_EQ(rig.ProbesTo(8), 2);
  // Repeated probes do not raise Done(): it stays at the 32 stations planned.
  EXPECT_EQ(rig.survey->Done(), 32u);
}

// Station 10 is the last one asked, so no later probe is under way when its answer arrives; the
// survey has to keep listening after its last window.
TEST(BusSurvey, ALateAnswerAfterTheLastProbeIsHeardToo) {
  SurveyRig rig;
  rig.Add(10, 0x1010, 200);
  rig.Make();
  ASSERT_TRUE(rig.RunAll(ParseStationList("1-10").stations));
  ASSERT_EQ(rig.Stations(), std::vector<int>{10});
  EXPECT_EQ(rig.survey->Rows()[0].state, SurveyState::Slow);
  EXPECT_EQ(rig.MonitorLinesWith("最后一次询问之后收到站 10 的应答"), 1);
}

TEST(BusSurvey, StopEndsAtOnceKeepingTheRowsFoundAndFreesTheLine) {
  SurveyRig rig;
  rig.Add(5, 0x1005);
  rig.Add(200, 0x1200);
  rig.Make();
  SurveyPlan plan;
  plan.stations = AllStations();
  ASSERT_TRUE(rig.survey->Start(plan));
  ASSERT_TRUE(rig.runtime.RunUntil([&] { return rig.survey->Done() >= 20; }, 5000));
  rig.survey->Stop();
  // The clock has not moved since Stop(), so Ended must be raised inside that call.
  EXPECT_EQ(rig.ends, std::vector<SurveyEnd>{SurveyEnd::Stopped});
  EXPECT_EQ(rig.Stations(), std::vector<int>{5});
  const std::size_t sent = rig.heard.size();
  // Two more virtual seconds would expose a timer left running that still sends probes.
  rig.runtime.AdvanceBy(2000);
  EXPECT_EQ(rig.heard.size(), sent);
  EXPECT_FALSE(rig.core->Sequencer().Busy());
  EXPECT_EQ(rig.core->Sequencer().Holder(), nullptr);
  EXPECT_EQ(rig.MonitorLinesWith("总线巡检已停止: 询问 20 个站, 找到 1 个"), 1);
}

TEST(BusSurvey, EveryRateTriesTheStationsAtEachRateAndGoesBackToTheFirst) {
  SurveyRig rig;
  sim::ModuleState fast = ModuleAt(4, 0x1004);
  // Both copies are set, so the module talks at 19200 and also reports that rate when its settings
  // are read.
  fast.stored.rateIndex = fast.active.rateIndex = static_cast<std::uint16_t>(ModuleRatePosition(19200));
  rig.bus.Add(fast, sim::ResponderOptions{});
  rig.Add(2, 0x1002);
  rig.Open();
  std::vector<std::int32_t> switched;
  // The result tells the survey whether the port reopened at the new rate; on false it skips that
  // rate.
  rig.survey = std::make_unique<BusSurvey>(*rig.core, rig.runtime, [&](std::int32_t rate) {
    switched.push_back(rate);
    rig.core->CloseClicked();
    rig.view.SetListIndex(Control::Combt, ModuleRatePosition(rate));
    rig.core->OpenClicked();
    return rig.core->Comm().PortOpen();
  });
  rig.ended = rig.survey->Ended.Subscribe([&](SurveyEnd end) { rig.ends.push_back(end); });
  SurveyPlan plan;
  plan.stations = ParseStationList("1-5").stations;
  plan.rates = {9600, 19200, 56000};
  ASSERT_TRUE(rig.survey->Start(plan));
  ASSERT_TRUE(rig.runtime.RunUntil([&] { return !rig.ends.empty(); }, 30000));
  ASSERT_EQ(rig.Stations(), (std::vector<int>{2, 4}));
  EXPECT_EQ(rig.survey->Rows()[0].portRate, 9600);
  EXPECT_EQ(rig.survey->Rows()[1].portRate, 19200);
  EXPECT_EQ(rig.survey->Rows()[1].rateIndex, ModuleRatePosition(19200));
  // 56000 is no rate a port takes: left out, and the port goes back to where it was.
  EXPECT_EQ(switched, (std::vector<std::int32_t>{19200, 56000, 9600}));
  EXPECT_EQ(rig.MonitorLinesWith("无法设置波特率 56000, 已跳过"), 1);
  // Five stations at three rates make 15: the skipped rate's stations count as done too.
  EXPECT_EQ(rig.survey->Done(), 15u);
}

TEST(BusSurvey, IsRefusedWhileAnotherRunHoldsTheLine) {
  SurveyRig rig;
  rig.Make();
  const SeqHolder other{"实时曲线正在读取模块"};
  ASSERT_TRUE(rig.core->Sequencer().Hold(other));
  SurveyPlan plan;
  plan.stations = {1};
  EXPECT_FALSE(rig.survey->Start(plan));
  // The refusal is the holder's own text, so the user reads what occupies the line.
  EXPECT_EQ(rig.survey->Refusal(), "实时曲线正在读取模块");
  EXPECT_TRUE(rig.heard.empty());
}

TEST(StationList, TakesRangesAndListsAndRefusesWhatIsNoStation) {
  struct Case {
    const char* text;
    std::string shortest;  // "" when refused
  };
  // "3,1-4" gives "1-4": a station named twice is kept once, and neighbours are joined into a
  // range.
  for (const Case& c : {Case{"1-254", "1-254"}, Case{"1-32,100", "1-32,100"}, Case{" 5, 60 ,250", "5,60,250"},
                        Case{"3,1-4", "1-4"}, Case{"0-3", ""}, Case{"255", ""}, Case{"9-2", ""}, Case{"1,,2", ""},
                        Case{"", ""}, Case{"a", ""}, Case{"1-", ""}}) {
    const StationList list = ParseStationList(c.text);
    // A refused text must leave no stations at all, even when part of it is valid, as in "1,,2".
    EXPECT_EQ(StationListText(list.stations), c.shortest) << c.text;
    EXPECT_EQ(list.error.empty(), !c.shortest.empty()) << c.text;
  }
  EXPECT_EQ(ParseStationList("9-2").error, "站地址范围有误: 9-2 (站地址为 1~254, 如 1-32,100)");
}

}  // namespace
}  // namespace tqm::test
