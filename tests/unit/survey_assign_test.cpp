// Address assignment against factory-fresh virtual modules plugged in one at a time at station 1
// (the next one a second after the one before moved), on the virtual clock.
#include <gtest/gtest.h>

#include "survey/address_assigner.h"
#include "tests/support/bus_rig.h"

namespace tqm::test {
namespace {

struct AssignRig : BusRig {
  std::unique_ptr<AddressAssigner> assigner;
  std::vector<AssignEnd> ends;
  Subscription ended;

  void PlugIn(std::vector<std::uint16_t> hardwareIds) {
    std::vector<sim::ModuleState> fresh;
    for (std::uint16_t id : hardwareIds) fresh.push_back(ModuleAt(1, id));
    bus.PlugInOneAtATime(fresh, sim::ResponderOptions{});
  }
  AddressAssigner& Make() {
    Open();
    assigner = std::make_unique<AddressAssigner>(*core, runtime);
    ended = assigner->Ended.Subscribe([this](AssignEnd end) { ends.push_back(end); });
    return *assigner;
  }
  bool Run(AssignPlan plan, std::uint64_t limitMs = 60000) {
    if (!assigner->Start(plan)) return false;
    return runtime.RunUntil([this] { return !ends.empty(); }, limitMs);
  }
  // What answers at `station` now: its hardware identifier.
  std::optional<std::uint16_t> IdAt(std::uint8_t station) {
    const Bytes request = AppendCheck(SeqRequest::Read(station, 0x21).Frame());
    const auto pieces = bus.Respond(request, runtime.Now(), 9600);
    if (pieces.empty() || pieces.front().bytes.size() != 7) return std::nullopt;
    return static_cast<std::uint16_t>(pieces.front().bytes[3] << 8 | pieces.front().bytes[4]);
  }
};

TEST(AddressAssigner, GivesThreeModulesPluggedInOneAfterAnotherTheNextAddresses) {
  AssignRig rig;
  rig.PlugIn({0x0A01, 0x0A02, 0x0A03});
  rig.Make();
  ASSERT_TRUE(rig.Run({.first = 10, .count = 3, .at = 1}));
  EXPECT_EQ(rig.ends, std::vector<AssignEnd>{AssignEnd::Completed});
  ASSERT_EQ(rig.assigner->Assigned().size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(rig.assigner->Assigned()[i].station, 10 + i);
    EXPECT_EQ(rig.assigner->Assigned()[i].hardwareId, 0x0A01 + i);
    EXPECT_EQ(rig.IdAt(static_cast<std::uint8_t>(10 + i)), 0x0A01 + i);
  }
  // Each one after the one before had moved and the next had been plugged in, a second later.
  EXPECT_GE(rig.assigner->Assigned()[1].ms - rig.assigner->Assigned()[0].ms, 1000u);
  EXPECT_EQ(rig.assigner->Status(), "已编址: 硬件标识 2563 → 站 12. 请接入下一个模块");
  EXPECT_NE(rig.core->MonitorText().find("已编址: 硬件标识 2561 → 站 10. 请接入下一个模块"), std::string::npos);
  EXPECT_EQ(rig.core->Sequencer().Holder(), nullptr);
  for (const auto& h : rig.heard) EXPECT_NE(h.frame[0], 0) << "a broadcast";
}

TEST(AddressAssigner, RefusesATargetThatAnswersAndWritesNothing) {
  AssignRig rig;
  rig.Add(11, 0x0B11);
  rig.PlugIn({0x0A01, 0x0A02});
  rig.Make();
  ASSERT_TRUE(rig.Run({.first = 10, .count = 2, .at = 1}));
  EXPECT_EQ(rig.ends, std::vector<AssignEnd>{AssignEnd::TargetAnswers});
  EXPECT_EQ(rig.assigner->Target(), 11);
  EXPECT_EQ(rig.assigner->Status(), "站 11 已有模块应答");
  ASSERT_EQ(rig.assigner->Assigned().size(), 1u);
  // The second fresh module is still at station 1, nothing was written to it.
  EXPECT_EQ(rig.IdAt(1), 0x0A02);
  std::size_t writes = 0;
  for (const auto& h : rig.heard) writes += h.frame[1] == 0x06 ? 1 : 0;
  EXPECT_EQ(writes, 2u);  // the first module's address and restart
}

TEST(AddressAssigner, AModuleThatDoesNotAnswerAtItsNewStationEndsTheRun) {
  AssignRig rig;
  rig.PlugIn({0x0A01});
  rig.Make();
  // The module takes the write but answers nothing afterwards: the line to it was cut.
  bool cut = false;
  auto respond = rig.Line(1).responder;
  rig.Line(1).responder = [&](const Bytes& request, std::int32_t rate) {
    if (cut) return std::vector<FakeSerialLib::Piece>{};
    if (request[1] == 0x06 && request[3] == 0x25) cut = true;
    return respond(request, rate);
  };
  ASSERT_TRUE(rig.Run({.first = 20, .count = 1, .at = 1}));
  EXPECT_EQ(rig.ends, std::vector<AssignEnd>{AssignEnd::LostAfterWrite});
  EXPECT_EQ(rig.assigner->Status(), "硬件标识 2561 的模块写入站 20 后无应答");
}

TEST(AddressAssigner, StopEndsTheWaitForTheNextModule) {
  AssignRig rig;
  rig.Make();
  ASSERT_TRUE(rig.assigner->Start({.first = 5, .count = 2, .at = 1}));
  rig.runtime.AdvanceBy(3000);
  EXPECT_EQ(rig.assigner->Status(), "等待站 1 的模块应答…");
  rig.assigner->Stop();
  EXPECT_EQ(rig.ends, std::vector<AssignEnd>{AssignEnd::Stopped});
  const std::size_t sent = rig.heard.size();
  rig.runtime.AdvanceBy(3000);
  EXPECT_EQ(rig.heard.size(), sent);
}

}  // namespace
}  // namespace tqm::test
