// The watch of a whole bus on the virtual clock: every station in turn, a station that stops
// answering keeps when it was last seen and comes back by itself, and its CSV records.
#include <gtest/gtest.h>

#include "survey/bus_watch.h"
#include "tests/support/bus_rig.h"

namespace tqm::test {
namespace {

TEST(BusWatch, ReadsEveryStationInTurnAndTellsWhoStoppedAnswering) {
  BusRig rig;
  rig.Add(3, 0x0003);
  rig.Add(4, 0x0004);
  rig.Open();
  bool fourGone = false;
  auto respond = rig.Line(1).responder;
  rig.Line(1).responder = [&](const Bytes& request, std::int32_t rate) {
    if (fourGone && request[0] == 4) return std::vector<FakeSerialLib::Piece>{};
    return respond(request, rate);
  };
  BusWatch watch(*rig.core, rig.runtime, [&] { return SampleTime{static_cast<std::int64_t>(rig.runtime.Now()), 0}; });
  std::vector<std::uint32_t> cycles;
  Subscription cycle = watch.CycleDone.Subscribe([&](std::uint32_t ms) { cycles.push_back(ms); });
  ASSERT_TRUE(watch.Start({3, 4}));
  ASSERT_TRUE(rig.runtime.RunUntil([&] { return cycles.size() == 2; }, 5000));
  EXPECT_TRUE(watch.Stations()[1].last.answered);
  EXPECT_EQ(watch.Stations()[1].last.channels[0], 215);
  // Two reads of 8 and 17 bytes at 9600 and the module's 10 ms, each ended by a 2 ms poll.
  EXPECT_LE(cycles[1], 2 * (9 + 10 + 18 + 2));

  fourGone = true;
  const SampleTime lastSeen = *watch.Stations()[1].lastSeen;
  ASSERT_TRUE(rig.runtime.RunUntil([&] { return cycles.size() == 4; }, 5000));
  EXPECT_FALSE(watch.Stations()[1].last.answered);
  EXPECT_EQ(watch.Stations()[1].lastSeen->utcMs, lastSeen.utcMs);
  EXPECT_TRUE(watch.Stations()[0].last.answered);

  fourGone = false;
  ASSERT_TRUE(rig.runtime.RunUntil([&] { return cycles.size() == 6; }, 5000));
  EXPECT_TRUE(watch.Stations()[1].last.answered);
  watch.Stop();
  EXPECT_EQ(rig.core->Sequencer().Holder(), nullptr);
  EXPECT_EQ(WatchCsvHeader(), "station,time,ch1,ch2,ch3,ch4,ch5,ch6,module\r\n");
  EXPECT_EQ(WatchCsvRecord(4, watch.Stations()[1].last).substr(0, 2), "4,");
}

}  // namespace
}  // namespace tqm::test
