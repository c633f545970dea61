// The live readout's data: CSV text, statistics over the run, and the chart's thinned curves.
#include <gtest/gtest.h>

#include "console/decoder.h"
#include "live/live_csv.h"
#include "live/sample_store.h"
#include "live/time_axis.h"
#include "live/trend_thinning.h"

namespace tqm {
namespace {

// Midnight in UTC, which is 08:00 at the helpers' default offset of 480 minutes. The expected
// texts and axis ends below build on that.
constexpr std::int64_t kT0 = 1798761600000;  // 2027-01-01T00:00:00Z

// Channel values are tenths, with -2048 for a faulty sensor. The module temperature stays unread
// unless a test sets moduleRead and module itself.
LiveSample Answered(std::int64_t ms, std::array<std::int16_t, 6> ch, std::int32_t offset = 480) {
  LiveSample s;
  s.time = {ms, offset};
  s.answered = true;
  s.channels = ch;
  return s;
}

// Leaves answered at its default, so the sample has a time but no usable channel values.
LiveSample Silent(std::int64_t ms) {
  LiveSample s;
  s.time = {ms, 480};
  return s;
}

TEST(LiveCsv, OneDecimalKeepsSignAndDigit) {
  // -5 is the awkward case: -5 / 10 is 0 in whole numbers, so the sign has to be kept separately
  // to give "-0.5". The two ends of the range matter as well, since 32768 does not fit in 16 bits.
  const std::vector<std::pair<std::int16_t, const char*>> cases = {
      {253, "25.3"}, {250, "25.0"}, {0, "0.0"}, {-5, "-0.5"}, {-35, "-3.5"},
      {-32768, "-3276.8"}, {32767, "3276.7"}};
  for (const auto& [tenths, text] : cases) EXPECT_EQ(FormatOneDecimal(tenths), text) << tenths;
}

TEST(LiveCsv, LocalTimeCarriesItsOffset) {
  // The offset is in minutes and is added to the UTC time before it is split up: 00:00 less 330
  // minutes is 18:30 on the day before, in the old year. Times before 1970 must round down: -1000
  // ms plus one hour is 00:59:59.
  const std::vector<std::pair<SampleTime, const char*>> cases = {
      {{kT0, 0}, "2027-01-01T00:00:00.000+00:00"},
      {{kT0 + 250, 480}, "2027-01-01T08:00:00.250+08:00"},
      {{kT0 - 1, 0}, "2026-12-31T23:59:59.999+00:00"},
      {{kT0, -330}, "2026-12-31T18:30:00.000-05:30"},
      {{951782400000, 0}, "2000-02-29T00:00:00.000+00:00"},
      {{-1000, 60}, "1970-01-01T00:59:59.000+01:00"}};
  for (const auto& [time, text] : cases) EXPECT_EQ(IsoLocalTime(time), text) << text;
}

TEST(LiveCsv, EmptyCellsForFaultSilenceAndUnreadModule) {
  LiveSample withModule = Answered(kT0, {215, -2048, 198, 250, 305, -7});
  withModule.moduleRead = true;
  withModule.module = 312;
  // A copy with the same time, so the first two records differ only in the module cell.
  LiveSample moduleFault = withModule;
  moduleFault.module = kFaultTenths;
  const LiveSample noModule = Answered(kT0 + 1000, {1, 2, 3, 4, 5, 6});

  // A record has seven commas whatever is missing, so the columns stay in place. A fault, silence
  // and an unread module all leave the same empty cell; none is written as a number.
  EXPECT_EQ(CsvText({withModule, moduleFault, noModule, Silent(kT0 + 2000)}),
            "time,ch1,ch2,ch3,ch4,ch5,ch6,module\r\n"
            "2027-01-01T08:00:00.000+08:00,21.5,,19.8,25.0,30.5,-0.7,31.2\r\n"
            "2027-01-01T08:00:00.000+08:00,21.5,,19.8,25.0,30.5,-0.7,\r\n"
            "2027-01-01T08:00:01.000+08:00,0.1,0.2,0.3,0.4,0.5,0.6,\r\n"
            "2027-01-01T08:00:02.000+08:00,,,,,,,\r\n");
}

TEST(SampleStore, StatisticsSkipFaultsAndSilence) {
  SampleStore store;
  store.Add(Answered(kT0, {200, -2048, 0, 0, 0, 0}));
  store.Add(Silent(kT0 + 1000));
  store.Add(Answered(kT0 + 2000, {-10, -2048, 0, 0, 0, 0}));
  store.Add(Answered(kT0 + 3000, {215, -2048, 0, 0, 0, 0}));

  EXPECT_EQ(store.Size(), 4u);
  EXPECT_EQ(store.NoAnswerCount(), 1);
  const ChannelStats& ch1 = store.Stats(0);
  EXPECT_EQ(ch1.min, -10);
  EXPECT_EQ(ch1.max, 215);
  EXPECT_EQ(ch1.count, 3);
  // In tenths and over the valid values only: (200 - 10 + 215) / 3 = 135. Counting the silent
  // sample as a fourth would give 101.25.
  EXPECT_DOUBLE_EQ(*ch1.Average(), 135.0);
  EXPECT_FALSE(store.Stats(1).Average().has_value());  // only faults: no statistics

  store.Clear();
  EXPECT_EQ(store.Size(), 0u);
  EXPECT_EQ(store.NoAnswerCount(), 0);
  EXPECT_EQ(store.Stats(0).count, 0);
}

TEST(TrendThinner, StaysBoundedOverADayAndKeepsASpike) {
  TrendThinner thinner(512);
  for (std::int64_t i = 0; i < 86400; ++i) {
    // A small saw-tooth from 200 to 206 with a single outlier, which averaging within a bucket
    // would flatten.
    const std::int16_t v = i == 50000 ? 999 : static_cast<std::int16_t>(200 + i % 7);
    thinner.Add(Answered(kT0 + i * 1000, {v, v, v, v, v, v}));
    ASSERT_LE(thinner.BucketCount(), 512u);
  }
  // 86400 samples at 128 to a bucket would need 675 buckets, over the limit of 512; at 256 they
  // need 338.
  EXPECT_EQ(thinner.SamplesPerBucket(), 256u);
  const auto segments = thinner.Segments(0);
  ASSERT_EQ(segments.size(), 1u);
  // Allows two points for each bucket, which bounds the drawing work however long the run.
  EXPECT_LE(segments[0].size(), 2 * 512u);
  // The spike must keep its own time as well as its value, not be moved to the edge of its bucket.
  EXPECT_TRUE(std::any_of(segments[0].begin(), segments[0].end(), [](const TrendPoint& p) {
    return p.tenths == 999 && p.utcMs == kT0 + 50000 * 1000;
  }));
  EXPECT_EQ(thinner.FirstMs(), kT0);
  EXPECT_EQ(thinner.LastMs(), kT0 + 86399 * 1000);
}

TEST(TrendThinner, FaultIsAGapWithAMarkAndSilenceBreaksEveryCurve) {
  // Five samples are far below the limit, so nothing is merged and the points can be compared one
  // by one.
  TrendThinner thinner(64);
  thinner.Add(Answered(kT0, {100, 200, 0, 0, 0, 0}));
  thinner.Add(Answered(kT0 + 1000, {101, -2048, 0, 0, 0, 0}));
  thinner.Add(Answered(kT0 + 2000, {102, -2048, 0, 0, 0, 0}));
  thinner.Add(Silent(kT0 + 3000));
  thinner.Add(Answered(kT0 + 4000, {103, 201, 0, 0, 0, 0}));

  using Points = std::vector<TrendPoint>;
  EXPECT_EQ(thinner.Segments(0), (std::vector<Points>{
                                     {{kT0, 100}, {kT0 + 1000, 101}, {kT0 + 2000, 102}},
                                     {{kT0 + 4000, 103}}}));
  // Channel index 1 loses the two faulty samples and the silent one, so its curve is two single
  // points with nothing drawn between them.
  EXPECT_EQ(thinner.Segments(1), (std::vector<Points>{{{kT0, 200}}, {{kT0 + 4000, 201}}}));
  // Two faults in a row give one mark, at the first of them. It carries 200, the last valid value
  // before the fault, as the height to draw it at.
  EXPECT_EQ(thinner.FaultMarks(1), (std::vector<FaultMark>{{kT0 + 1000, std::int16_t{200}}}));
  EXPECT_TRUE(thinner.FaultMarks(0).empty());
  EXPECT_EQ(thinner.SilenceStarts(), (std::vector<std::int64_t>{kT0 + 3000}));
}

TEST(TimeAxis, StartsAndEndsOnRoundLocalClockTimes) {
  constexpr std::int64_t s = 1000;
  constexpr std::int64_t h = 3600 * s;
  struct Case {
    const char* name;
    std::int64_t from, to;
    std::int32_t offset;
    TimeAxisLayout expected;
  };
  // The step is the smallest that spans the range in at most eight steps, with both ends moved out
  // to local multiples of it. From 0.5 to 8.5 s, 1 s steps would run from 0 to 9, nine of them, so
  // 2 s steps from 0 to 10 are used: six ticks. At +05:30 the start is 05:30 local, so hourly
  // ticks begin at 05:00, half an hour before kT0.
  const std::vector<Case> cases = {
      {"one sample", kT0, kT0, 480, {kT0, kT0 + s, 2, s}},
      {"ten seconds", kT0, kT0 + 10 * s, 480, {kT0, kT0 + 10 * s, 6, 2 * s}},
      {"a start between ticks", kT0 + 7300, kT0 + 47 * s, 480, {kT0, kT0 + 50 * s, 6, 10 * s}},
      {"two minutes", kT0, kT0 + 119 * s, 480, {kT0, kT0 + 120 * s, 9, 15 * s}},
      {"a day from 08:00 local", kT0, kT0 + 86399 * s, 480, {kT0 - 2 * h, kT0 + 28 * h, 6, 6 * h}},
      {"hours on a half-hour offset", kT0, kT0 + 5 * h, 330, {kT0 - h / 2, kT0 + 5 * h + h / 2, 7, h}},
      {"before 1970 (a clock set wrong)", -5 * s, 3 * s, 0, {-5 * s, 3 * s, 9, s}},
      {"just over eight steps", kT0 + 500, kT0 + 8 * s + 500, 480, {kT0, kT0 + 10 * s, 6, 2 * s}},
  };
  for (const Case& c : cases) {
    // Ticks include both ends, so tickCount is (lastMs - firstMs) / stepMs + 1; a day gives 30 h /
    // 6 h + 1 = 6.
    const TimeAxisLayout got = RoundTimeAxis(c.from, c.to, c.offset);
    EXPECT_EQ(got.firstMs, c.expected.firstMs) << c.name;
    EXPECT_EQ(got.lastMs, c.expected.lastMs) << c.name;
    EXPECT_EQ(got.tickCount, c.expected.tickCount) << c.name;
    EXPECT_EQ(got.stepMs, c.expected.stepMs) << c.name;
  }
}

}  // namespace
}  // namespace tqm
