// The window "模块参数" without widgets, on the virtual clock against register-level modules:
// read all, the diff against the profile, write with verification, communication settings last,
// a module that stops answering, exception replies, another model's file, and a batch.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "profiles/profile_session.h"
#include "protocol/registers.h"
#include "tests/support/console_rig.h"
#include "tests/support/fake_module.h"

namespace tqm::test {
namespace {

// Words of a K module in ProfileSettings() order.
const std::array<std::uint16_t, kProfileSettingCount> kModuleWords{
    1, 5, 0, 0, 1, 16, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 800, static_cast<std::uint16_t>(-100),
    0, 2, 800, static_cast<std::uint16_t>(-100)};

void Fill(FakeModule& module, const std::array<std::uint16_t, kProfileSettingCount>& words) {
  for (std::size_t i = 0; i < words.size(); ++i) module.regs[ProfileSettings()[i].address] = words[i];
  module.regs[reg::kHardwareId] = 2571;
  module.regs[reg::kModuleTemperature] = 312;
}

struct SessionRig : ConsoleRig {
  std::vector<FakeModule> modules;
  std::unique_ptr<ProfileSession> session;

  explicit SessionRig(std::vector<std::uint8_t> stations = {1}) {
    LoadAndOpen();
    view.SetListIndex(Control::Model, 2);  // TQM4820K
    for (std::uint8_t s : stations) {
      modules.emplace_back();
      modules.back().station = s;
      Fill(modules.back(), kModuleWords);
    }
    // One line, every module hears every frame; only the addressed one answers.
    Line().responder = [this](const Bytes& request, std::int32_t) {
      std::vector<FakeSerialLib::Piece> pieces;
      for (FakeModule& m : modules) {
        for (auto& piece : m.Answer(request)) pieces.push_back(piece);
      }
      return pieces;
    };
    session = std::make_unique<ProfileSession>(
        core->Sequencer(), ProfileSession::Hooks{[this] { return SelectedModel(view); },
                                                 [] { return std::string("2026-12-31T10:15:00+08:00"); }});
  }
  bool RunToEnd() { return runtime.RunUntil([&] { return !session->Busy(); }, 200000); }
  const ProfileRow& Row(const char* name) const {
    for (std::size_t i = 0; i < kProfileSettingCount; ++i) {
      if (std::string(ProfileSettings()[i].name) == name) return session->Rows()[i];
    }
    throw std::runtime_error(name);
  }
  // Reads every setting of `station`, to the end.
  bool ReadToEnd(std::uint8_t station = 1) { return session->Read(station) && RunToEnd(); }
  // Opens the profile of `words` for `model`.
  void OpenProfile(const std::array<std::uint16_t, kProfileSettingCount>& words, const char* model = "TQM4820K") {
    Profile p;
    p.model = model;
    p.words = words;
    ASSERT_EQ(session->Open(ProfileToJson(p)), std::nullopt);
  }
  // Opens the profile of the module's own words but for `changes` (row, word).
  void OpenProfileWith(std::initializer_list<std::pair<std::size_t, std::uint16_t>> changes,
                       const char* model = "TQM4820K") {
    auto words = kModuleWords;
    for (const auto& [row, word] : changes) words[row] = word;
    OpenProfile(words, model);
  }
};

// The module echoes a write of its backlight but keeps it on.
void KeepBacklightOn(SessionRig& rig) {
  FakeModule& m = rig.modules[0];
  rig.Line().responder = [&m](const Bytes& request, std::int32_t) {
    auto pieces = m.Answer(request);
    if (request[1] == fn::kWriteRegister && request[3] == (reg::kBacklight & 0xFF)) m.regs[reg::kBacklight] = 1;
    return pieces;
  };
}

TEST(ProfileSession, ReadFillsTheModuleColumnAndAnEmptyProfile) {
  SessionRig rig;
  ASSERT_TRUE(rig.session->Read(1));
  EXPECT_FALSE(rig.view.commandsEnabled);
  ASSERT_TRUE(rig.RunToEnd());
  EXPECT_EQ(rig.Line().writes.size(), kProfileSettingCount + 2);  // one register per request
  for (std::size_t i = 0; i < kProfileSettingCount; ++i) {
    EXPECT_EQ(rig.session->Rows()[i].module, kModuleWords[i]) << ProfileSettings()[i].name;
    EXPECT_EQ(rig.session->Rows()[i].state, "已读取");
  }
  EXPECT_EQ(rig.session->ModuleHardwareId(), 2571);
  EXPECT_EQ(rig.session->ModuleTemperature(), 312);
  ASSERT_TRUE(rig.session->Values().has_value());
  EXPECT_EQ(rig.session->Values()->words, kModuleWords);
  EXPECT_EQ(rig.session->Values()->model, "TQM4820K");
  EXPECT_EQ(rig.session->ProgressDone(), rig.session->ProgressTotal());
  const auto saved = rig.session->SaveText();
  ASSERT_TRUE(saved.has_value());
  EXPECT_NE(saved->find("\"read_at\": \"2026-12-31T10:15:00+08:00\""), std::string::npos);
  EXPECT_TRUE(rig.view.commandsEnabled);
}

TEST(ProfileSession, WriteSendsOnlyTheDifferencesWithFunction06ToTheStationThenVerifies) {
  SessionRig rig;
  ASSERT_TRUE(rig.ReadToEnd());
  rig.OpenProfileWith({{4, 0},                                  // backlight off
                       {13, static_cast<std::uint16_t>(-125)},  // CH2 offset -12.5
                       {1, 11}});                               // a communication setting: not without the tick
  rig.Line().writes.clear();
  ASSERT_TRUE(rig.session->Write(1, false));
  ASSERT_TRUE(rig.RunToEnd());

  const auto& w = rig.Line().writes;
  ASSERT_EQ(w.size(), 4u);
  EXPECT_EQ(w[0], AppendCheck({1, 6, 0, 0x27, 0, 0}));
  EXPECT_EQ(w[1], AppendCheck({1, 6, 0x02, 0xF9, 0xFF, 0x83}));  // to station 1, not 00
  EXPECT_EQ(w[2], AppendCheck({1, 3, 0, 0x27, 0, 1}));
  EXPECT_EQ(w[3], AppendCheck({1, 3, 0x02, 0xF9, 0, 1}));
  EXPECT_EQ(rig.Row("背光").state, "已验证");
  EXPECT_EQ(rig.Row("CH2偏移值").state, "已验证");
  EXPECT_EQ(rig.Row("CH2偏移值").module, static_cast<std::uint16_t>(-125));
  EXPECT_EQ(rig.Row("CH1偏移值").state, "相同, 不写入");
  EXPECT_EQ(rig.Row("波特率").state, "");
  EXPECT_EQ(rig.Row("背光").mark, RowMark::Verified);
  EXPECT_EQ(rig.Row("CH1偏移值").mark, RowMark::Plain);
  EXPECT_EQ(rig.session->Status(), "站 1: 写入 2 项, 全部已验证");
}

TEST(ProfileSession, CommunicationSettingsGoLastWhenTickedAndWaitForARestart) {
  SessionRig rig;
  rig.OpenProfileWith({{1, 6}, {0, 7}});  // 19200, station 7
  ASSERT_TRUE(rig.session->Write(1, true));  // not read: every setting is written
  ASSERT_TRUE(rig.RunToEnd());
  const auto& w = rig.Line().writes;
  ASSERT_EQ(w.size(), 2 * kProfileSettingCount);
  EXPECT_EQ(w[kProfileSettingCount - 4], AppendCheck({1, 6, 0, 0x1E, 0, 7}));
  EXPECT_EQ(w[kProfileSettingCount - 1], AppendCheck({1, 6, 0, 0x23, 0, 0}));
  EXPECT_EQ(rig.Row("波特率").state, "已验证, 重启模块后生效");
  EXPECT_NE(rig.session->Status().find("重启模块"), std::string::npos);
  EXPECT_EQ(rig.modules[0].station, 1) << "nothing restarts by itself";
  for (const Bytes& frame : w) EXPECT_NE(frame[3], reg::kRestart & 0xFF) << "no restart request";
}

TEST(ProfileSession, ModuleThatStopsAnsweringMidWriteLeavesNothingUnverifiedReportedAsDone) {
  SessionRig rig;
  rig.modules[0].answers = [](int frame, const Bytes&) { return frame <= 3; };
  rig.OpenProfile(kModuleWords);
  ASSERT_TRUE(rig.session->Write(1, false));
  ASSERT_TRUE(rig.RunToEnd());
  EXPECT_EQ(rig.session->Rows()[4].state, "已写入, 未验证");  // backlight, the first written
  EXPECT_EQ(rig.session->Rows()[6].state, "已写入, 未验证");
  EXPECT_EQ(rig.session->Rows()[7].state, "写入失败: 无应答");  // neither the write nor its retry answered
  EXPECT_EQ(rig.session->Rows()[8].state, "未执行");
  EXPECT_EQ(rig.session->Rows()[4].mark, RowMark::Plain);
  EXPECT_EQ(rig.session->Rows()[7].mark, RowMark::Failed);
  EXPECT_EQ(rig.session->Rows()[8].mark, RowMark::Failed);
  for (const ProfileRow& row : rig.session->Rows()) EXPECT_NE(row.state.rfind("已验证", 0), 0u);
  EXPECT_NE(rig.session->Status().find("模块无应答, 已停止"), std::string::npos);
  EXPECT_TRUE(rig.view.commandsEnabled);
}

TEST(ProfileSession, ExceptionShowsItsMeaningAndTheRestGoesOn) {
  SessionRig rig;
  rig.modules[0].refused = {reg::kRelayMode};
  rig.OpenProfile(kModuleWords);
  ASSERT_TRUE(rig.session->Write(1, false));
  ASSERT_TRUE(rig.RunToEnd());
  EXPECT_EQ(rig.Row("RY1模式").state, "写入失败: 异常 02 (非法数据地址)");
  EXPECT_EQ(rig.Row("RY2下限").state, "已验证");
  EXPECT_NE(rig.session->Status().find("未成功 1 项 (RY1模式)"), std::string::npos);
}

TEST(ProfileSession, ValueTheModuleDoesNotKeepFailsVerification) {
  SessionRig rig;
  KeepBacklightOn(rig);
  rig.OpenProfileWith({{4, 0}});
  ASSERT_TRUE(rig.session->Write(1, false));
  ASSERT_TRUE(rig.RunToEnd());
  EXPECT_EQ(rig.Row("背光").state, "验证失败: 读回 开启");
  EXPECT_NE(rig.session->Status().find("不符 1 项 (背光)"), std::string::npos);
}

TEST(ProfileSession, AnotherModelsFileSkipsTheInputTypeWithAWarning) {
  SessionRig rig;
  rig.OpenProfileWith({{5, 11}}, "TQM4820R");
  EXPECT_NE(rig.session->Status().find("输入类型不写入"), std::string::npos);
  ASSERT_TRUE(rig.session->Write(1, false));
  ASSERT_TRUE(rig.RunToEnd());
  EXPECT_EQ(rig.Row("输入类型").state, "未写入: 文件型号 TQM4820R 与所选型号 TQM4820K 不同");
  for (const Bytes& frame : rig.Line().writes) EXPECT_NE(frame[3], reg::kInputType & 0xFF);
  EXPECT_EQ(rig.Row("背光").state, "已验证");
}

TEST(ProfileSession, BatchGoesStationByStationSkipsTheAbsentOneAndKeepsEachAddress) {
  SessionRig rig({1, 2});
  rig.OpenProfileWith({{12, 55}});
  ASSERT_TRUE(rig.session->Batch({1, 3, 2}, true));
  ASSERT_TRUE(rig.RunToEnd());
  const auto& summary = rig.session->Summary();
  ASSERT_EQ(summary.size(), 3u);
  EXPECT_EQ(summary[0], "站 1: 写入 25 项, 全部已验证; 通信参数在重启模块 (\"重启模块\") 后生效");
  EXPECT_EQ(summary[1], "站 3: 无应答, 已跳过");
  EXPECT_EQ(summary[2], "站 2: 写入 25 项, 全部已验证; 通信参数在重启模块 (\"重启模块\") 后生效");
  EXPECT_EQ(rig.modules[1].regs[reg::kChannelOffset], 55);
  EXPECT_EQ(rig.modules[1].regs[reg::kStationAddress], 1) << "the address register keeps its own value";
  EXPECT_EQ(rig.modules[1].station, 2);
  EXPECT_EQ(rig.session->ProgressDone(), rig.session->ProgressTotal());
}

TEST(ProfileSession, StopEndsABatchAndMarksTheRestNotDone) {
  SessionRig rig({1, 2});
  rig.OpenProfile(kModuleWords);
  ASSERT_TRUE(rig.session->Batch({1, 2}, false));
  rig.runtime.AdvanceBy(200);  // within station 1
  rig.session->Stop();
  ASSERT_TRUE(rig.RunToEnd());  // at once, or once an answer already arriving is in
  ASSERT_EQ(rig.session->Summary().size(), 2u);
  EXPECT_NE(rig.session->Summary()[0].find("已停止"), std::string::npos);
  EXPECT_EQ(rig.session->Summary()[1], "站 2: 未执行");
  EXPECT_TRUE(rig.view.commandsEnabled);
}

// The line goes just as station 1 ends, closed by the user or found gone by station 2's first
// write: the batch says the line ended it at station 2, never finishing as if nothing were amiss.
TEST(ProfileSession, LineGoneBetweenTwoStationsEndsTheBatchAsAClosedPort) {
  const std::pair<const char*, std::function<void(SessionRig&)>> ways[] = {
      {"closed", [](SessionRig& rig) { rig.core->CloseClicked(); }},
      {"device gone", [](SessionRig& rig) { rig.Line().failing.insert("sio_write"); }},
  };
  for (const auto& [name, loseTheLine] : ways) {
    SCOPED_TRACE(name);
    SessionRig rig({1, 2});
    rig.OpenProfile(kModuleWords);
    std::vector<std::pair<int, SeqEnd>> ends;
    const Subscription watch = rig.session->StationDone.Subscribe([&, &lose = loseTheLine](std::uint8_t station, SeqEnd end) {
      ends.emplace_back(station, end);
      if (station == 1) lose(rig);
    });
    ASSERT_TRUE(rig.session->Batch({1, 2, 3}, false));
    ASSERT_TRUE(rig.RunToEnd());
    const std::vector<std::pair<int, SeqEnd>> expected{{1, SeqEnd::Completed}, {2, SeqEnd::PortClosed}};
    EXPECT_EQ(ends, expected);
    ASSERT_EQ(rig.session->Summary().size(), 3u);
    EXPECT_EQ(rig.session->Summary()[2], "站 3: 未执行");
  }
}

// A batch station's summary line counts each row by how its write and read-back ended: refused,
// read back as another value, or left unsent when the module went silent. A refusal is an answer
// (the station is there and is not skipped); damaged echoes are not.
TEST(ProfileSession, BatchSummaryCountsEachRowByHowItsWriteEnded) {
  struct Case {
    const char* name;
    void (*spoil)(SessionRig&);
    const char* summary;
  };
  const Case cases[] = {
      {"refused", [](SessionRig& rig) { rig.modules[0].refused = {reg::kRelayMode}; },
       "站 1: 计划写入 22 项, 已发送 22 项, 已应答 21 项, 已验证 21 项, 未成功 1 项 (RY1模式)"},
      {"not_kept", KeepBacklightOn,
       "站 1: 计划写入 22 项, 已发送 22 项, 已应答 22 项, 已验证 21 项, 不符 1 项 (背光)"},
      {"silent_after_three",
       [](SessionRig& rig) { rig.modules[0].answers = [](int frame, const Bytes&) { return frame <= 3; }; },
       "站 1: 计划写入 22 项, 已发送 4 项, 已应答 3 项, 已验证 0 项, 未成功 1 项 (CH2使能), 未执行 18 项; "
       "模块无应答, 已停止"},
      {"refused_then_silent",
       [](SessionRig& rig) {
         rig.modules[0].refused = {reg::kBacklight};
         rig.modules[0].answers = [](int frame, const Bytes&) { return frame == 1; };
       },
       "站 1: 计划写入 22 项, 已发送 2 项, 已应答 0 项, 已验证 0 项, 未成功 2 项 (背光, 输入类型), 未执行 20 项; "
       "模块无应答, 已停止"},
      {"damaged_then_silent",
       [](SessionRig& rig) {
         rig.modules[0].damaged = {reg::kBacklight};
         rig.modules[0].answers = [](int frame, const Bytes&) { return frame <= 2; };
       },
       "站 1: 无应答, 已跳过"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SessionRig rig;
    rig.OpenProfileWith({{4, 0}});  // backlight off
    c.spoil(rig);
    ASSERT_TRUE(rig.session->Batch({1}, false));
    ASSERT_TRUE(rig.RunToEnd());
    EXPECT_EQ(rig.session->Summary(), std::vector<std::string>{c.summary});
  }
}

// "停止" while station 4's 13th write is out: the summary counts what was sent, acknowledged,
// verified and not tried, and a write whose answer is coming in, or comes within its timeout
// after the stop, is taken, never failed. Only a write the module never answers stays unanswered.
TEST(ProfileSession, StoppedBatchCountsWhatWasSentAndAcknowledged) {
  struct Case {
    std::uint64_t stopAfterMs;  // after the 13th write left; its echo comes in two pieces, 10 and 40 ms later
    bool echoed;                // the module answers the 13th write at all
    const char* summary;
    int unanswered;  // rows "已发送, 未收到应答: 已停止"
  };
  const Case cases[] = {
      {20, true, "站 4: 计划写入 22 项, 已发送 13 项, 已应答 13 项, 已验证 0 项, 未执行 9 项; 已停止", 0},
      {0, true, "站 4: 计划写入 22 项, 已发送 13 项, 已应答 13 项, 已验证 0 项, 未执行 9 项; 已停止", 0},
      {0, false, "站 4: 计划写入 22 项, 已发送 13 项, 已应答 12 项, 已验证 0 项, 未执行 9 项; 已停止", 1},
  };
  for (const Case& c : cases) {
    SessionRig rig({4, 5});
    rig.OpenProfile(kModuleWords);
    // The 13th write's echo arrives in two pieces: a stop between them waits for the second.
    auto answer = rig.Line().responder;
    rig.Line().responder = [&rig, answer, echoed = c.echoed](const Bytes& request, std::int32_t rate) {
      std::vector<FakeSerialLib::Piece> pieces = answer(request, rate);
      if (rig.Line().writes.size() != 13 || pieces.size() != 1) return pieces;
      if (!echoed) return std::vector<FakeSerialLib::Piece>{};
      const Bytes whole = pieces[0].bytes;
      return std::vector<FakeSerialLib::Piece>{{10, Bytes(whole.begin(), whole.begin() + 3)},
                                               {40, Bytes(whole.begin() + 3, whole.end())}};
    };
    ASSERT_TRUE(rig.session->Batch({4, 5}, false));
    ASSERT_TRUE(rig.runtime.RunUntil([&] { return rig.Line().writes.size() == 13; }, 100000));
    rig.runtime.AdvanceBy(c.stopAfterMs);  // the answer is arriving, or not yet sent
    rig.session->Stop();
    ASSERT_TRUE(rig.RunToEnd());
    EXPECT_EQ(rig.Line().writes.size(), 13u) << "nothing is sent after the stop";
    ASSERT_EQ(rig.session->Summary().size(), 2u);
    EXPECT_EQ(rig.session->Summary()[0], c.summary);
    EXPECT_EQ(rig.session->Summary()[1], "站 5: 未执行");
    int acknowledged = 0;
    int unanswered = 0;
    for (const ProfileRow& row : rig.session->Rows()) {
      EXPECT_NE(row.state, "写入失败: 已停止");
      acknowledged += row.state == "已写入, 未验证" ? 1 : 0;
      unanswered += row.state == "已发送, 未收到应答: 已停止" ? 1 : 0;
    }
    EXPECT_EQ(acknowledged, 13 - c.unanswered);
    EXPECT_EQ(unanswered, c.unanswered);
  }
}

// After a read, an opened file says which rows a write would change.
TEST(ProfileSession, OpenedFileMarksTheRowsThatDifferFromTheModule) {
  SessionRig rig;
  ASSERT_TRUE(rig.ReadToEnd());
  rig.OpenProfileWith({{4, 0}, {1, 3}});  // backlight off, another line rate (a communication setting)
  EXPECT_EQ(rig.Row("背光").state, "将写入");
  EXPECT_EQ(rig.Row("波特率").state, "将写入 (勾选“包括通信参数”时)");
  EXPECT_EQ(rig.Row("RY1模式").state, "");
  EXPECT_EQ(rig.session->ModuleStation(), 1);
}

// The module column holds one station's values and names it: a batch's read-backs replace the
// read station's, and what was not read back is empty rather than the other module's.
TEST(ProfileSession, ModuleColumnNamesItsStationAndNeverMixesTwoModules) {
  SessionRig rig({1, 2});
  EXPECT_EQ(rig.session->ModuleStation(), std::nullopt);
  ASSERT_TRUE(rig.ReadToEnd());
  ASSERT_EQ(rig.Row("波特率").module, kModuleWords[1]);
  rig.OpenProfileWith({{12, 55}});
  ASSERT_TRUE(rig.session->Batch({2}, false));
  ASSERT_TRUE(rig.RunToEnd());
  EXPECT_EQ(rig.session->ModuleStation(), 2);
  EXPECT_EQ(rig.session->Rows()[12].module, 55) << "station 2's read-back";
  EXPECT_EQ(rig.Row("波特率").module, std::nullopt) << "not read back from station 2";
  EXPECT_EQ(rig.session->ModuleHardwareId(), std::nullopt);
}

TEST(ProfileSession, NothingToWriteWithoutAProfileOrAnOpenPort) {
  SessionRig rig;
  EXPECT_FALSE(rig.session->Write(1, false));
  EXPECT_NE(rig.session->Status().find("请先从模块读取或从文件打开"), std::string::npos);
  EXPECT_EQ(rig.session->SaveText(), std::nullopt);
  rig.core->CloseClicked();
  EXPECT_FALSE(rig.session->Read(1));
  EXPECT_NE(rig.session->Status().find("请先打开串口"), std::string::npos);
  EXPECT_TRUE(rig.Line().writes.empty());
}

}  // namespace
}  // namespace tqm::test
