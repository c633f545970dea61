// The recorder on the virtual clock over a database and a spool in memory: records reach the
// database in order and exactly once through an outage (the spool first, at the next record or
// the 30 s retry), a spool that cannot be written counts lost records, and the end of a program
// spools what the database has not confirmed.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "records/recorder.h"
#include "tests/support/virtual_runtime.h"

namespace tqm::records {
namespace {

// The database: answers after `delayMs`, refuses while `down`, keeps each uid once.
struct MemoryStore : IRecordStore {
  explicit MemoryStore(test::VirtualRuntime& r) : runtime(r) {}
  void Store(std::vector<RecordEvent> events, std::function<void(StoreOutcome)> done) override {
    ++attempts;
    runtime.PostAfter(delayMs, [this, events = std::move(events), done = std::move(done)] {
      if (down) return done({false, "server down"});
      for (const RecordEvent& e : events) {
        if (uids.insert(e.uid).second) kept.push_back(e);
      }
      done({true, {}});
    });
  }
  test::VirtualRuntime& runtime;
  std::uint64_t delayMs = 5;
  bool down = false;
  int attempts = 0;
  std::set<std::string> uids;
  std::vector<RecordEvent> kept;
};

struct MemorySpool : IRecordSpool {
  bool Add(const std::vector<RecordEvent>& events, std::string& reason) override {
    if (full) return (reason = "disk full", false);
    held.insert(held.end(), events.begin(), events.end());
    return true;
  }
  std::optional<std::vector<RecordEvent>> Oldest(std::size_t limit, std::string&) override {
    return std::vector<RecordEvent>(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(std::min(limit, held.size())));
  }
  bool Remove(const std::vector<std::string>& uids, std::string&) override {
    std::erase_if(held, [&uids](const RecordEvent& e) { return std::find(uids.begin(), uids.end(), e.uid) != uids.end(); });
    return true;
  }
  std::size_t Count() override { return held.size(); }
  bool full = false;
  std::vector<RecordEvent> held;
};

struct Rig {
  test::VirtualRuntime runtime;
  MemoryStore store{runtime};
  MemorySpool spool;
  int uid = 0;
  Recorder recorder{runtime, store, &spool,
                    RecorderStamp{"1.1.0", "pc-7", "李工", [this] { return static_cast<std::int64_t>(1000 + runtime.Now()); },
                                  [] { return 480; }, [this] { return "u" + std::to_string(++uid); }}};

  void Write(int station) {
    RecordEvent e;
    e.action = std::string(action::kWrite);
    e.station = station;
    recorder.Record(e);
  }
  std::vector<int> StoredStations() const {
    std::vector<int> stations;
    for (const RecordEvent& e : store.kept) stations.push_back(*e.station);
    return stations;
  }
};

TEST(Recorder, StampsEachRecordAndStoresItWithoutBlockingTheCaller) {
  Rig rig;
  rig.Write(3);
  EXPECT_TRUE(rig.store.kept.empty());  // the database answers later
  rig.runtime.AdvanceBy(10);
  ASSERT_EQ(rig.store.kept.size(), 1u);
  const RecordEvent& e = rig.store.kept[0];
  EXPECT_EQ(e.uid, "u1");
  EXPECT_EQ(e.utcMs, 1000);
  EXPECT_EQ(e.offsetMinutes, 480);
  EXPECT_EQ(e.toolVersion, "1.1.0");
  EXPECT_EQ(e.host, "pc-7");
  EXPECT_EQ(e.operatorName, "李工");
  EXPECT_EQ(rig.recorder.Pending(), 0u);
}

TEST(Recorder, AnOutageFillsTheSpoolAndTheRecordsArriveInOrderExactlyOnce) {
  Rig rig;
  rig.Write(1);
  rig.runtime.AdvanceBy(10);
  rig.store.down = true;
  for (int station = 2; station <= 5; ++station) {
    rig.Write(station);
    rig.runtime.AdvanceBy(10);
  }
  EXPECT_EQ(rig.recorder.Pending(), 4u);
  EXPECT_EQ(rig.recorder.Reason(), "server down");
  rig.store.down = false;
  // The next record sends the spool first, then itself.
  rig.Write(6);
  rig.runtime.AdvanceBy(50);
  EXPECT_EQ(rig.StoredStations(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(rig.recorder.Pending(), 0u);
  EXPECT_EQ(rig.recorder.Reason(), "");
}

TEST(Recorder, TheSpoolIsRetriedEveryThirtySeconds) {
  Rig rig;
  rig.store.down = true;
  rig.Write(1);
  rig.runtime.AdvanceBy(10);
  const int attempts = rig.store.attempts;
  rig.runtime.AdvanceBy(Recorder::kRetryMs - 100);
  EXPECT_EQ(rig.store.attempts, attempts);
  rig.store.down = false;
  rig.runtime.AdvanceBy(200);
  EXPECT_EQ(rig.StoredStations(), std::vector<int>{1});
  EXPECT_EQ(rig.recorder.Pending(), 0u);
}

TEST(Recorder, ASpoolThatCannotBeWrittenCountsLostRecords) {
  Rig rig;
  rig.store.down = true;
  rig.spool.full = true;
  rig.Write(1);
  rig.Write(2);
  rig.runtime.AdvanceBy(10);
  EXPECT_EQ(rig.recorder.Lost(), 2u);
  EXPECT_EQ(rig.recorder.Reason(), "server down; disk full");
}

TEST(Recorder, ClosingSpoolsWhatTheDatabaseDidNotConfirmInTime) {
  Rig rig;
  rig.store.delayMs = 10'000;  // a server that does not answer
  rig.Write(1);
  rig.Write(2);
  bool closed = false;
  rig.recorder.Close(2000, [&closed] { closed = true; });
  rig.runtime.AdvanceBy(1999);
  EXPECT_FALSE(closed);
  rig.runtime.AdvanceBy(1);
  EXPECT_TRUE(closed);
  EXPECT_EQ(rig.spool.held.size(), 2u);
  // The late answer is ignored; the next program sends the spool, and the database keeps each once.
  rig.runtime.AdvanceBy(10'000);
  rig.store.delayMs = 5;
  Recorder next(rig.runtime, rig.store, &rig.spool, RecorderStamp{});
  rig.runtime.AdvanceBy(20);
  EXPECT_EQ(rig.StoredStations(), (std::vector<int>{1, 2}));
  EXPECT_EQ(next.Pending(), 0u);
}

TEST(Recorder, ClosingWithTheDatabaseUpWaitsForItsAnswer) {
  Rig rig;
  rig.Write(1);
  bool closed = false;
  rig.recorder.Close(2000, [&closed] { closed = true; });
  rig.runtime.AdvanceBy(5);
  EXPECT_TRUE(closed);
  EXPECT_EQ(rig.StoredStations(), std::vector<int>{1});
  EXPECT_TRUE(rig.spool.held.empty());
}

}  // namespace
}  // namespace tqm::records
