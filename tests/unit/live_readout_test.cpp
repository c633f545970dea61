// The live readout on the virtual clock: samples through the request sequencer at the interval,
// faults and silence, the interval's minimum, the port closing, the CSV log, and one run at a time
// beside the profile window.
#include <gtest/gtest.h>

#include "codec/frame.h"
#include "live/live_csv.h"
#include "live/live_readout.h"
#include "live/sequencer_link.h"
#include "profiles/profile_session.h"
#include "tests/support/console_rig.h"
#include "tests/support/fake_module.h"
#include "tests/support/virtual_wall_clock.h"

namespace tqm::test {
namespace {

// Start of the rig's wall clock. That clock follows the virtual runtime, so sample times can be
// compared exactly: the second sample of a 1 s run is stamped kT0 + 1000.
constexpr std::int64_t kT0 = 1798761600000;  // 2027-01-01T00:00:00Z

// A log file held in memory. The readout takes ownership of the object, so the text lives in a
// string of the test's own, which must outlive the readout's use of the file and can still be read
// after the log has stopped.
struct MemoryCsv : ICsvFile {
  MemoryCsv(std::string* t, int okAppends) : text(t), appendsLeft(okAppends) {}
  bool IsEmpty() const override { return text->empty(); }
  bool Append(std::string_view s) override {
    // Counts calls, not bytes: with okAppends = 3 the first three calls succeed and the fourth and
    // later ones fail. A refused call leaves the text untouched, so the string holds exactly what
    // was accepted.
    if (appendsLeft-- <= 0) return false;
    *text += s;
    return true;
  }
  std::string Path() const override { return "/media/usb/log.csv"; }
  std::string Failure() const override { return failure; }
  std::string* text;
  int appendsLeft;
  std::string failure;
};

// Puts a readout on a whole console: its requests go through the link and the core's sequencer to
// the line, where the fake module answers from its registers. Time moves only when a test advances
// the runtime, so each test decides which request or answer has happened by its next check.
struct LiveRig : ConsoleRig {
  FakeModule module;
  VirtualWallClock clock{runtime, kT0};
  std::unique_ptr<SequencerLink> link;
  std::unique_ptr<LiveReadout> readout;
  std::vector<std::string> notices;
  Subscription noticeSubscription;

  // The readout is built on *link, so the link comes first. Notices are collected from the start,
  // which lets tests check both their text and their number.
  LiveRig() {
    LoadAndOpen();
    view.SetText(Control::Slaveaddr, "1");
    // 21.5, 22.3, fault, 25.0, -0.5, 18.7; module 31.2
    module.regs = {{0x28, 215}, {0x29, 223}, {0x2A, 0xF800}, {0x2B, 250}, {0x2C, 0xFFFB}, {0x2D, 187},
                   {0x20, 312}};
    module.AttachTo(Line());
    link = std::make_unique<SequencerLink>(*core, view);
    readout = std::make_unique<LiveReadout>(LiveDeps{*link, runtime, clock, messages});
    noticeSubscription = readout->Notice.Subscribe([this](const std::string& t) { notices.push_back(t); });
  }
  // The readout goes before the link it uses. Resetting it here, ahead of the members' own
  // destruction, also means that notices still exists should a last notice be raised.
  ~LiveRig() {
    readout.reset();
    link.reset();
  }
  std::size_t Samples() const { return readout->Store().Size(); }
};

TEST(LiveReadout, ReadsAllAtTheIntervalThroughTheButtonsPathWithTheButtonsOff) {
  LiveRig rig;
  ASSERT_TRUE(rig.readout->Start("1"));
  rig.runtime.AdvanceBy(3500);  // samples at 0, 1, 2 and 3 s, each answered within 0.7 s
  // At 3.5 s the fourth answer is in and no request is out, so the buttons are held off by the run
  // and not by a single request.
  EXPECT_FALSE(rig.view.commandsEnabled);  // also between samples

  ASSERT_EQ(rig.Samples(), 4u);
  const LiveSample& s = rig.readout->Store().Samples()[1];
  EXPECT_EQ(s.time.utcMs, kT0 + 1000);
  EXPECT_TRUE(s.answered);
  // Registers are signed 16-bit tenths: 0xFFFB is 65531 - 65536 = -5, or -0.5, and 0xF800 is
  // -2048, the fault value. A fault in one channel leaves the sample answered and the other five
  // usable.
  EXPECT_EQ(s.channels, (std::array<std::int16_t, 6>{215, 223, kFaultTenths, 250, -5, 187}));
  EXPECT_TRUE(s.IsFault(2));
  EXPECT_FALSE(s.moduleRead);
  // One request covers the six channels: station 1, function 3, start register 0x0028, count 6.
  // Its text must appear in the monitor as a sent frame.
  const std::string readAll = "发送: \r\n" + GetHEXString(AppendCheck({0x01, 0x03, 0x00, 0x28, 0x00, 0x06}));
  EXPECT_NE(rig.core->MonitorText().find(readAll), std::string::npos);
  // One frame for each sample: no retries, and no extra read, as the module temperature is off by
  // default.
  EXPECT_EQ(rig.Line().writes.size(), 4u);

  rig.readout->Stop();
  // With no request out, Stop ends the run at once; the buttons are back before the clock moves
  // again.
  EXPECT_TRUE(rig.view.commandsEnabled);
  rig.runtime.AdvanceBy(3000);
  EXPECT_EQ(rig.Samples(), 4u);
}

// A module that answers 700 ms after each request is too slow for 1 s: every read waits past its
// timeout and the retry, and a sample comes every 3 s, which the readout measures and tells.
TEST(LiveReadout, MeasuresTheAchievedIntervalAndTellsAModuleTooSlowForIt) {
  struct Case {
    std::uint64_t lateByMs;
    std::uint32_t achievedMs;
    bool tooSlow;
  };
  // The delay is on top of the module's usual one, so 690 ms late gives the roughly 700 ms answer
  // described above.
  for (const Case c : {Case{0, 1000, false}, Case{690, 3000, true}}) {
    LiveRig rig;
    // The lambda refers to c, which lives for the whole loop pass and so longer than the rig
    // declared inside it.
    rig.module.lateBy = [&](int) { return c.lateByMs; };
    ASSERT_TRUE(rig.readout->Start("1"));
    // An interval needs two samples, so there is nothing to report right after the start.
    EXPECT_EQ(rig.readout->AchievedIntervalMs(), std::nullopt);
    // Long enough for several intervals in both cases: ticks at 0, 3, 6, 9 and 12 s even for the
    // slow module.
    rig.runtime.AdvanceBy(12500);
    ASSERT_TRUE(rig.readout->AchievedIntervalMs().has_value());
    EXPECT_EQ(*rig.readout->AchievedIntervalMs(), c.achievedMs) << c.lateByMs;
    EXPECT_EQ(rig.readout->TooSlow(), c.tooSlow) << c.lateByMs;
    // Compares two truth values, so it covers both cases: a read longer than the 1000 ms interval
    // must go with TooSlow, and a shorter one must not.
    EXPECT_EQ(rig.readout->LastReadMs() > 1000, c.tooSlow) << rig.readout->LastReadMs();
    EXPECT_EQ(rig.readout->Store().NoAnswerCount(), 0) << "late, but answered";
  }
}

TEST(LiveReadout, SilenceAndBadChecksAreSamplesWithoutAnswer) {
  LiveRig rig;
  rig.module.answers = [](int frame, const Bytes&) { return frame != 2 && frame != 3; };  // 2nd sample and its retry
  rig.module.damaged = {};
  ASSERT_TRUE(rig.readout->Start("1"));
  rig.runtime.AdvanceBy(4500);
  // 0x28 is the register at which the readout's request starts, so replies to its samples are the
  // ones affected from here on.
  rig.module.damaged = {0x28};
  rig.runtime.AdvanceBy(1000);

  const SampleStore& store = rig.readout->Store();
  // The exact number is left open, because a silent read with its retry takes up time in which
  // ticks pass. The checks below pin the first three samples and the last.
  ASSERT_GE(store.Size(), 4u);
  EXPECT_TRUE(store.Samples()[0].answered);
  EXPECT_FALSE(store.Samples()[1].answered);
  EXPECT_TRUE(store.Samples()[2].answered);
  EXPECT_FALSE(store.Samples().back().answered);
  // Frames 2 and 3 belong to one sample, since a retry is not a sample of its own. That silence
  // and the damaged reply at the end make two.
  EXPECT_EQ(store.NoAnswerCount(), 2);
  // Missing answers do not end a run; a closed port does, as the tests further down show.
  EXPECT_TRUE(rig.readout->Running());
  // Channel 0 is valid in each answered sample, so its count is the store's size less the two
  // without an answer.
  EXPECT_EQ(store.Stats(0).count, static_cast<std::int64_t>(store.Size()) - 2);
  EXPECT_EQ(store.Stats(2).count, 0);  // a faulty sensor has no statistics
}

TEST(LiveReadout, IntervalBelowTheLineMinimumOrNotANumberIsRefused) {
  LiveRig rig;
  // At 9600 bps: 450 ms reply path + 27 ms for both frames + 150 ms margin, up to a tenth.
  EXPECT_EQ(rig.readout->MinimumIntervalMs(), 700u);
  rig.readout->SetReadModule(true);
  // The first read needs 450 + 27 + 150 = 627 ms, rounded up to 700. The second adds 616 ms, and
  // the sum of 1243 ms is rounded once, to 1300.
  EXPECT_EQ(rig.readout->MinimumIntervalMs(), 1300u);  // + 450 + 16 + 150 for the module temperature

  // "1" is a proper number that other tests start with; it is refused here because reading the
  // module temperature has raised the minimum to 1.3 s.
  for (const char* text : {"1", "abc", "", "1e9"}) {
    EXPECT_FALSE(rig.readout->Start(text)) << text;
  }
  ASSERT_EQ(rig.messages.shown.size(), 4u);
  EXPECT_EQ(rig.messages.shown[0].text,
            "间隔须在 1.3 到 3600.0 秒之间（最小值是当前波特率下读取一次所需的时间）");
  // rfind with position 0 matches at the beginning only, so this checks the message's first
  // sentence and leaves the rest free.
  EXPECT_EQ(rig.messages.shown[1].text.rfind("间隔不是数字。", 0), 0u);
  // The interval is checked before anything is sent, so a refused start leaves no trace on the
  // line.
  EXPECT_TRUE(rig.Line().writes.empty());
  EXPECT_FALSE(rig.readout->Running());

  // The minimum itself is accepted.
  EXPECT_TRUE(rig.readout->Start("1.3"));
  // Both reads, the channels and then the module temperature, have to be answered within this
  // second to make the one sample.
  rig.runtime.AdvanceBy(1000);
  ASSERT_EQ(rig.Samples(), 1u);
  EXPECT_TRUE(rig.readout->Store().Samples()[0].HasModule());
  EXPECT_EQ(rig.readout->Store().Samples()[0].module, 312);
}

TEST(LiveReadout, PortClosingStopsTheReadoutAndKeepsTheSamples) {
  LiveRig rig;
  ASSERT_TRUE(rig.readout->Start("1"));
  rig.runtime.AdvanceBy(2100);  // two samples in, the third on its way
  rig.core->CloseClicked();
  // The third request was out when the port closed. The clock runs on to show that it adds no
  // sample, not even one without an answer.
  rig.runtime.AdvanceBy(2000);

  EXPECT_FALSE(rig.readout->Running());
  EXPECT_EQ(rig.Samples(), 2u);
  ASSERT_EQ(rig.notices.size(), 1u);
  EXPECT_EQ(rig.notices[0], "串口已关闭或串口设备已移除，实时读取已停止");
  EXPECT_TRUE(rig.view.commandsEnabled);
  // Doubling the first record's size works because both samples carry the same values and the time
  // text has a fixed width.
  EXPECT_EQ(CsvText(rig.readout->Store().Samples()).size(), CsvHeader().size() + 2 * CsvRecord(rig.readout->Store().Samples()[0]).size());
}

TEST(LiveReadout, AnAdapterPulledOutStopsTheReadoutAndKeepsTheSamples) {
  LiveRig rig;
  ASSERT_TRUE(rig.readout->Start("1"));
  rig.runtime.AdvanceBy(1500);
  // Set between two samples, so nothing happens until the next request, due at 2 s, tries to
  // write.
  rig.Line().failing.insert("sio_write");  // the device has gone: writes fail
  rig.runtime.AdvanceBy(2000);

  EXPECT_FALSE(rig.readout->Running());
  // The failed write closes the port, and the run then ends as it does after a close by hand, with
  // the same notice.
  EXPECT_FALSE(rig.core->Comm().PortOpen());
  EXPECT_EQ(rig.Samples(), 2u);
  ASSERT_EQ(rig.notices.size(), 1u);
  EXPECT_EQ(rig.notices[0], "串口已关闭或串口设备已移除，实时读取已停止");
  EXPECT_NE(rig.core->MonitorText().find("发送失败: 串口已断开 (COM1)"), std::string::npos);
  EXPECT_TRUE(rig.view.commandsEnabled);
}

TEST(LiveReadout, PortClosedBetweenSamplesOfALongIntervalEndsTheReadoutSoon) {
  LiveRig rig;
  ASSERT_TRUE(rig.readout->Start("600"));
  rig.runtime.AdvanceBy(2000);
  rig.core->CloseClicked();
  // The clock is not advanced after the close: the run must end within CloseClicked, not at the
  // next tick, almost ten minutes away. With no request out the notice is the shorter text.
  EXPECT_FALSE(rig.readout->Running());
  EXPECT_TRUE(rig.view.commandsEnabled);
  EXPECT_EQ(rig.notices, (std::vector<std::string>{"串口已关闭，实时读取已停止"}));
  EXPECT_EQ(rig.Samples(), 1u);
}

// "停止" while a sample's request is out: its answer, already on its way or still to come within
// the request's timeout, is the run's last sample, in the store and in the log; a module that does
// not answer it ends the run at the timeout, without a retry and without a sample.
TEST(LiveReadout, StopTakesTheAnswerInFlightAsTheLastSample) {
  struct Case {
    const char* name;
    std::uint64_t stopAfterMs;  // after the third sample's request left
    std::uint64_t lateByMs;     // the module's answer to it, on top of its usual delay
    bool answers;
    std::size_t samples;
  };
  const Case cases[] = {{"answer in the reply path", 200, 0, true, 3},
                        {"answer still to come", 10, 300, true, 3},
                        {"no answer", 10, 0, false, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LiveRig rig;
    // The module counts frames from 1 and each sample takes one frame here, so frame 3 is the
    // third sample's request.
    rig.module.answers = [&](int frame, const Bytes&) { return frame != 3 || c.answers; };
    rig.module.lateBy = [&](int frame) { return frame == 3 ? c.lateByMs : 0; };
    std::string written;
    ASSERT_TRUE(rig.readout->StartLog(std::make_unique<MemoryCsv>(&written, 100)));
    std::vector<bool> running;
    const Subscription watch = rig.readout->RunningChanged.Subscribe([&](bool on) { running.push_back(on); });
    ASSERT_TRUE(rig.readout->Start("1"));
    // Stops the clock at the moment the third request is written, so that stopAfterMs counts from
    // there. The limit keeps a run that never sends it from hanging the test.
    ASSERT_TRUE(rig.runtime.RunUntil([&] { return rig.Line().writes.size() == 3; }, 10000));
    rig.runtime.AdvanceBy(c.stopAfterMs);
    rig.readout->Stop();
    // With a request out, Stop only asks for the end: the run goes on as Stopping until the answer
    // or the timeout.
    EXPECT_TRUE(rig.readout->Stopping());
    ASSERT_TRUE(rig.runtime.RunUntil([&] { return !rig.readout->Running(); }, 10000));
    // Gives a retry or another tick time to show up; the write count below then proves that none
    // came.
    rig.runtime.AdvanceBy(3000);

    EXPECT_EQ(rig.Samples(), c.samples);
    // Holds for the silent module too: a request given up after the stop is dropped, not stored as
    // a sample without answer.
    EXPECT_EQ(rig.readout->Store().NoAnswerCount(), 0);
    EXPECT_EQ(written, CsvText(rig.readout->Store().Samples()));
    EXPECT_EQ(rig.Line().writes.size(), 3u) << "nothing sent after the stop";
    // The change to false is told once, at the real end of the run and not at the Stop call.
    EXPECT_EQ(running, (std::vector<bool>{true, false}));
    EXPECT_FALSE(rig.readout->Stopping());
    EXPECT_TRUE(rig.view.commandsEnabled);
    EXPECT_TRUE(rig.readout->Start("1")) << "a new run can start";
  }
}

TEST(LiveReadout, LogAppendsEachSampleAndAFailingFileStopsOnlyTheLog) {
  LiveRig rig;
  std::string written;
  ASSERT_TRUE(rig.readout->StartLog(std::make_unique<MemoryCsv>(&written, 3)));  // header + 2 records
  ASSERT_TRUE(rig.readout->Start("1"));
  // The samples at 0 and 1 s have used up the three appends, header included, so file and store
  // still agree.
  rig.runtime.AdvanceBy(1500);
  EXPECT_EQ(written, CsvText(rig.readout->Store().Samples()));
  // The sample at 2 s meets the failing append; the one at 3 s shows that reading goes on without
  // the log.
  rig.runtime.AdvanceBy(2000);

  EXPECT_TRUE(rig.readout->Running());
  EXPECT_FALSE(rig.readout->Logging());
  // One notice for two samples that could not be written: the log is given up at its first
  // failure.
  ASSERT_EQ(rig.notices.size(), 1u);
  EXPECT_EQ(rig.notices[0], "写入记录文件失败，记录已停止：/media/usb/log.csv（已写入的内容保留）");
  const auto& samples = rig.readout->Store().Samples();
  EXPECT_EQ(written, CsvHeader() + CsvRecord(samples[0]) + CsvRecord(samples[1]));
  EXPECT_EQ(samples.size(), 4u);
}

TEST(LiveReadout, StoppedLogSaysWhyWhenTheFileKnows) {
  LiveRig rig;
  std::string written;
  auto csv = std::make_unique<MemoryCsv>(&written, 1);  // the header only
  // Set before the file is handed over, since the readout owns it afterwards. The reason then
  // appears in the notice's brackets, ahead of the words that the written content is kept.
  csv->failure = "磁盘已满 (No space left on device)";
  ASSERT_TRUE(rig.readout->StartLog(std::move(csv)));
  ASSERT_TRUE(rig.readout->Start("1"));
  rig.runtime.AdvanceBy(1500);
  ASSERT_EQ(rig.notices.size(), 1u);
  EXPECT_EQ(rig.notices[0],
            "写入记录文件失败，记录已停止：/media/usb/log.csv（磁盘已满 (No space left on device)；已写入的内容保留）");
}

// The live readout and the profile window on one console: whichever runs holds the module.
struct SharedRig : LiveRig {
  std::unique_ptr<ProfileSession> profile;
  int profileChanges = 0;
  int liveBlockChanges = 0;
  std::vector<Subscription> subscriptions;

  // The profile session works on the same sequencer as the readout's link, which is how each
  // learns that the other holds the module.
  SharedRig() {
    profile = std::make_unique<ProfileSession>(
        core->Sequencer(), ProfileSession::Hooks{[this] { return SelectedModel(view); }, [] { return std::string(); }});
    subscriptions.push_back(profile->Changed.Subscribe([this] { ++profileChanges; }));
    subscriptions.push_back(readout->BlockedChanged.Subscribe([this] { ++liveBlockChanges; }));
  }
  // Runs before LiveRig's destructor. The handlers are dropped first, so neither the session nor
  // the readout can reach the counters while being torn down.
  ~SharedRig() {
    subscriptions.clear();
    profile.reset();
  }
  // False means that the session was still busy when the time limit ran out.
  bool ProfileToEnd() { return runtime.RunUntil([&] { return !profile->Busy(); }, 200000); }
};

TEST(LiveReadout, RunKeepsTheProfileWindowsRequestsOutUntilItStops) {
  SharedRig rig;
  // Gives the session values before the run starts, so the Write and Batch refused below do not
  // fail for want of them.
  ASSERT_TRUE(rig.profile->Read(1));
  ASSERT_TRUE(rig.ProfileToEnd());
  ASSERT_TRUE(rig.profile->Values().has_value());
  ASSERT_TRUE(rig.readout->Start("1"));
  EXPECT_EQ(rig.profile->Blocked(), "实时曲线正在读取模块, 请先停止");
  rig.runtime.AdvanceBy(1500);  // between two samples
  // No request is out at 1.5 s, so the refusals below come from the run's hold on the module, not
  // from a busy line.
  const std::size_t frames = rig.Line().writes.size();

  EXPECT_FALSE(rig.profile->Read(1));
  EXPECT_EQ(rig.profile->Status(), "实时曲线正在读取模块, 请先停止");
  EXPECT_FALSE(rig.profile->Write(1, false));
  EXPECT_FALSE(rig.profile->Batch({1, 2}, false));
  EXPECT_FALSE(rig.profile->Busy());
  rig.runtime.AdvanceBy(3000);
  // The ticks at 2, 3 and 4 s send one frame each. With those at 0 and 1 s that makes the five
  // samples checked next.
  EXPECT_EQ(rig.Line().writes.size(), frames + 3) << "only the samples' frames";
  const auto& samples = rig.readout->Store().Samples();
  ASSERT_EQ(samples.size(), 5u);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    EXPECT_EQ(samples[i].time.utcMs, samples[0].time.utcMs + 1000 * static_cast<std::int64_t>(i)) << "no tick skipped";
    EXPECT_TRUE(samples[i].answered) << i;
  }

  const int changes = rig.profileChanges;
  rig.readout->Stop();
  EXPECT_GT(rig.profileChanges, changes) << "the profile window hears that the module is free";
  EXPECT_EQ(rig.profile->Blocked(), "");
  EXPECT_TRUE(rig.view.commandsEnabled);
  ASSERT_TRUE(rig.profile->Read(1));
  // The same rule the other way round: a profile read keeps the console's buttons off until it
  // ends.
  EXPECT_FALSE(rig.view.commandsEnabled);
  ASSERT_TRUE(rig.ProfileToEnd());
  EXPECT_TRUE(rig.view.commandsEnabled);
}

// A batch holds the module across its stations; "开始" comes back at every end of it.
TEST(LiveReadout, ProfileRunRefusesTheStartUntilItEndsWhateverItsEnd) {
  enum class End { Completes, Stopped, PortClosed };
  for (End end : {End::Completes, End::Stopped, End::PortClosed}) {
    SCOPED_TRACE(static_cast<int>(end));
    SharedRig rig;
    ASSERT_TRUE(rig.profile->Read(1));
    ASSERT_TRUE(rig.ProfileToEnd());
    // The first read has already blocked and freed the readout, so counting starts again for the
    // batch alone.
    rig.liveBlockChanges = 0;
    std::vector<bool> held;
    Subscription heldSubscription = rig.core->Sequencer().HeldChanged.Subscribe([&](bool h) { held.push_back(h); });
    ASSERT_TRUE(rig.profile->Batch({1, 2}, false));  // station 2 is silent
    EXPECT_EQ(rig.readout->Blocked(), "模块参数正在读写模块，请先停止");
    EXPECT_EQ(rig.liveBlockChanges, 1);

    rig.runtime.AdvanceBy(100);  // within station 1: the batch still runs
    EXPECT_FALSE(rig.readout->Start("1"));
    ASSERT_FALSE(rig.messages.shown.empty());
    EXPECT_EQ(rig.messages.shown.back().text, "模块参数正在读写模块，请先停止");
    EXPECT_FALSE(rig.readout->Running());
    // Both early ends come while the batch is still within station 1; End::Completes lets it run
    // on to the silent station 2.
    if (end == End::Stopped) rig.profile->Stop();
    if (end == End::PortClosed) rig.core->CloseClicked();
    ASSERT_TRUE(rig.ProfileToEnd());
    // Both stations are listed even when the batch was cut short in the first.
    EXPECT_EQ(rig.profile->Summary().size(), 2u);

    // Letting go between stations would give true, false, true, false, and a readout could slip in
    // halfway.
    EXPECT_EQ(held, (std::vector<bool>{true, false})) << "one hold over both stations";
    EXPECT_EQ(rig.readout->Blocked(), "");
    // One change when the batch took the module and one when it let go; the refused start adds
    // none.
    EXPECT_EQ(rig.liveBlockChanges, 2);
    EXPECT_EQ(rig.readout->Store().Size(), 0u);
    if (end != End::PortClosed) {
      EXPECT_TRUE(rig.readout->Start("1"));
      rig.runtime.AdvanceBy(900);  // the first sample's answer, before the second's tick
      EXPECT_EQ(rig.Samples(), 1u);
    }
  }
}

}  // namespace
}  // namespace tqm::test
