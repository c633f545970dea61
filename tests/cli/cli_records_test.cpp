// The command line's records on the virtual clock with a scripted module: every action kind names
// the module by its hardware identifier, with its result and details; a module that does not
// answer the identifier read still gets its write and its restart, and their records name no
// module.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/registers.h"
#include "records/recorder.h"
#include "tests/cli/runner_rig.h"

namespace tqm::test {
namespace {

// The database: keeps every record at once.
struct KeptRecords : records::IRecordStore {
  void Store(std::vector<records::RecordEvent> events, std::function<void(records::StoreOutcome)> done) override {
    kept.insert(kept.end(), events.begin(), events.end());
    done({true, {}});
  }
  std::vector<records::RecordEvent> kept;
};

struct RecordedRig : RunnerRig {
  RecordedRig() {
    module.regs[reg::kStationAddress] = 1;
    module.regs[reg::kLineRate] = 5;
    module.regs[reg::kHardwareId] = 2571;
    module.regs[reg::kBacklight] = 1;
  }
  // The runs from here on are recorded.
  void Record() { recorder = &recorder_; }
  int RunAgain(std::vector<std::string> args) {
    code.reset();
    return Run(std::move(args));
  }
  // "action:result:hardware id" of each record, oldest first ("-": no identifier).
  std::vector<std::string> Seen() const {
    std::vector<std::string> seen;
    for (const records::RecordEvent& e : store_.kept) {
      seen.push_back(e.action + ":" + e.result + ":" + (e.hardwareId ? std::to_string(*e.hardwareId) : "-"));
    }
    return seen;
  }
  const std::vector<records::RecordEvent>& Kept() const { return store_.kept; }

  KeptRecords store_;
  records::Recorder recorder_{runtime, store_, nullptr, records::RecorderStamp{}};
};

struct ActionCase {
  const char* name;
  std::vector<std::string> args;
  std::vector<std::string> seen;
  const char* lastDetails;  // a part of the last record's details
};

TEST(CliRecords, EveryActionKindNamesTheModuleByItsHardwareIdentifier) {
  const ActionCase cases[] = {
      {"read", {"read"}, {"read_all:ok:2571"}, "\"backlight\":false"},
      {"write", {"write", "backlight=false"}, {"write:ok:2571"},
       R"({"settings":[{"name":"backlight","written":false,"read_back":false,"verified":true,"result":"ok"}]})"},
      {"restart", {"restart"}, {"restart:ok:2571"}, "{}"},
      {"reset-line", {"reset-line"}, {"reset_line:ok:2571"}, "{}"},
      {"apply", {"apply", "p.json"}, {"read_all:ok:2571", "apply:ok:2571"}, R"("written":["backlight"])"},
      {"batch", {"apply", "p.json", "--stations", "1"}, {"batch_station:ok:2571"}, R"("file":"p.json")"},
  };
  for (const ActionCase& c : cases) {
    SCOPED_TRACE(c.name);
    RecordedRig rig;
    ASSERT_EQ(rig.Run({"save", "p.json"}), 0) << rig.err;
    rig.module.regs[reg::kBacklight] = 0;  // the file's backlight differs from the module's
    rig.Record();
    EXPECT_EQ(rig.RunAgain(c.args), 0) << rig.err;
    EXPECT_EQ(rig.Seen(), c.seen);
    ASSERT_FALSE(rig.Kept().empty());
    EXPECT_EQ(rig.Kept().back().station, 1);
    EXPECT_NE(rig.Kept().back().details.find(c.lastDetails), std::string::npos) << rig.Kept().back().details;
  }
}

TEST(CliRecords, AModuleSilentToTheIdentifierReadStillGetsItsWriteAndRestart) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"write", "backlight=false"},
                                               std::vector<std::string>{"restart"}}) {
    SCOPED_TRACE(args.front());
    RecordedRig rig;
    rig.module.answers = [](int, const Bytes& request) { return (request[2] << 8 | request[3]) != reg::kHardwareId; };
    rig.Record();
    EXPECT_EQ(rig.Run(args), 0) << rig.err;
    EXPECT_EQ(rig.Writes(), 1);
    ASSERT_EQ(rig.Kept().size(), 1u);
    EXPECT_EQ(rig.Kept().front().result, "ok");
    EXPECT_FALSE(rig.Kept().front().hardwareId);
  }
}

TEST(CliRecords, NotRecordingReadsNoIdentifier) {
  RecordedRig rig;
  EXPECT_EQ(rig.Run({"restart"}), 0) << rig.err;
  EXPECT_EQ(rig.module.heard.size(), 1u);
}

}  // namespace
}  // namespace tqm::test
