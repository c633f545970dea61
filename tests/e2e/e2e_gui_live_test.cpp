// The live readout through the real window against the virtual module in its own process, its
// temperatures drifting: a few samples with the module temperature, what the chart draws and the
// table shows checked against the replies the module sent (as the monitor logged them), the CSV
// export and the live log compared line by line, and the monitor saved byte for byte.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <memory>

#include "console/list_entries.h"
#include "console/decoder.h"
#include "live/live_csv.h"
#include "gui/frm_live.h"
#include "gui/frm_main.h"
#include "tests/support/qt_literals.h"
#include "tests/gui/support/module_window.h"

namespace tqm {
namespace {

constexpr int kSamples = 4;
constexpr int kRunLimitMs = 20000;
// The module's own values, drifting by up to 1.5 degrees (tenths).
constexpr std::array<int, 6> kBase = {215, 223, 198, 250, 305, 187};
constexpr int kDrift = 15;


// The six temperatures of every read-all reply in the monitor, in order.
std::vector<std::array<std::int16_t, 6>> ReadAllReplies(const std::string& monitor) {
  std::vector<std::array<std::int16_t, 6>> values;
  const std::string marker = "接收: \r\n";
  for (std::size_t at = monitor.find(marker); at != std::string::npos; at = monitor.find(marker, at + 1)) {
    const std::size_t start = at + marker.size();
    const std::optional<Bytes> reply =
        GetByteArrForHexString(monitor.substr(start, monitor.find("\r\n", start) - start));
    if (!reply || reply->size() != 17 || (*reply)[2] != 12) continue;
    std::array<std::int16_t, 6> v{};
    for (std::size_t c = 0; c < 6; ++c) {
      v[c] = static_cast<std::int16_t>((*reply)[3 + 2 * c] << 8 | (*reply)[4 + 2 * c]);
    }
    values.push_back(v);
  }
  return values;
}

QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whether a library whose file name contains `name` is mapped into this process.
bool Mapped(const QByteArray& name) { return FileBytes(QStringLiteral("/proc/self/maps")).contains(name); }

class LiveThroughTheWindow : public test::ModuleWindow {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ShowOnModules({{"--drift", "1.5", "--drift-period-s", "6", "--faulty", "3", "--module-temp", "31.2"}}));
    window_->SetFileChooser([this](const QString&, const QString& suggested, const QString&, bool) {
      return dir_.filePath(suggested);
    });
    ASSERT_TRUE(OpenAt(0, kRatePosition9600, "1"));  // the module's rate
  }

  template <typename W>
  W* InLive(const char* name) {
    return test::FindIn<W>(*window_->LiveWindow(), name);
  }
};

// Qt Charts comes with the chart's module when "实时曲线" is first made, not with the main window.
TEST_F(LiveThroughTheWindow, QtChartsIsLoadedWhenTheLiveWindowIsFirstMade) {
  ASSERT_FALSE(Mapped("libQt6Charts")) << "the main window alone needs no chart";
  window_->ShowLiveWindow();
  EXPECT_TRUE(Mapped("libQt6Charts"));
  EXPECT_NE(window_->LiveWindow()->Chart(), nullptr);
}

// Closing the main window while a sample's request is out: the program takes that answer before
// it ends, so the log has every sample the module answered (the monitor's replies).
TEST_F(LiveThroughTheWindow, ClosingTakesTheAnswerInFlightIntoTheLog) {
  window_->ShowLiveWindow();
  frmLive& live = *window_->LiveWindow();
  InLive<QCheckBox>("liveLog")->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return live.Readout().Logging(); }, 1000));
  QTest::mouseClick(InLive<QPushButton>("liveStart"), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return live.Readout().Store().Size() >= 2; }, kRunLimitMs));
  const std::size_t before = live.Readout().Store().Size();
  // The next sample's request goes out at the next second; its answer comes a moment later.
  ASSERT_TRUE(QTest::qWaitFor([&] { return window_->Core().Sequencer().Busy(); }, kRunLimitMs));
  QTest::qWait(150);
  ASSERT_EQ(live.Readout().Store().Size(), before) << "the answer is still on its way";

  EXPECT_TRUE(window_->close());
  window_->FinishWorkInFlight(3000);

  EXPECT_FALSE(live.Readout().Running());
  EXPECT_EQ(live.Readout().Store().Size(), before + 1);
  EXPECT_EQ(ReadAllReplies(window_->Core().MonitorText()).size(), before + 1);
  const QStringList logged =
      QString::fromUtf8(FileBytes(dir_.filePath(U("实时记录.csv")))).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  EXPECT_EQ(logged.size(), static_cast<qsizetype>(before + 2)) << "the header and every sample";
}

TEST_F(LiveThroughTheWindow, SamplesChartTableCsvLogAndSavedMonitorAgreeWithTheModule) {
  window_->ShowLiveWindow();
  frmLive& live = *window_->LiveWindow();
  InLive<QCheckBox>("liveReadModule")->setChecked(true);
  InLive<QLineEdit>("liveInterval")->setText(QStringLiteral("1.5"));
  InLive<QCheckBox>("liveLog")->click();  // the chooser answers 实时记录.csv, once the click has returned
  ASSERT_TRUE(QTest::qWaitFor([&] { return live.Readout().Logging(); }, 1000));
  QTest::mouseClick(InLive<QPushButton>("liveStart"), Qt::LeftButton);
  ASSERT_TRUE(live.Readout().Running()) << (messages_.shown.empty() ? "" : messages_.shown[0].text);
  auto* readButton = window_->findChild<QPushButton*>(QStringLiteral("cmdAllTempsRead"));
  ASSERT_NE(readButton, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return live.Readout().Store().Size() >= kSamples; }, kRunLimitMs));
  EXPECT_FALSE(readButton->isEnabled());  // held off for the whole run
  QTest::mouseClick(InLive<QPushButton>("liveStop"), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !live.Readout().Running(); }, kRunLimitMs));  // the last answer in
  EXPECT_TRUE(readButton->isEnabled());

  // Samples are what the module sent: the replies in the monitor, drifting around its values.
  const std::vector<LiveSample>& samples = live.Readout().Store().Samples();
  const auto replies = ReadAllReplies(window_->Core().MonitorText());
  ASSERT_EQ(replies.size(), samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(samples[i].answered);
    EXPECT_EQ(samples[i].channels, replies[i]);
    EXPECT_TRUE(samples[i].IsFault(2));
    for (std::size_t c : {0u, 1u, 3u, 4u, 5u}) EXPECT_NEAR(samples[i].channels[c], kBase[c], kDrift);
    EXPECT_EQ(samples[i].module, 312);
  }

  // The chart draws each sample of CH1 at its time and value, CH3 not at all but marked.
  const auto drawn = live.Chart()->DrawnSegments(0);
  ASSERT_EQ(drawn.size(), 1u);
  ASSERT_EQ(drawn[0].size(), static_cast<qsizetype>(samples.size()));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    EXPECT_EQ(drawn[0][static_cast<qsizetype>(i)].x(), static_cast<double>(samples[i].time.utcMs));
    EXPECT_NEAR(drawn[0][static_cast<qsizetype>(i)].y(), samples[i].channels[0] / 10.0, 1e-9);
  }
  EXPECT_TRUE(live.Chart()->DrawnSegments(2).empty());
  EXPECT_EQ(live.Chart()->DrawnFaultMarks(2).size(), 1);

  // The table: current, lowest, highest and average of CH2 over the run.
  std::int16_t low = replies[0][1];
  std::int16_t high = replies[0][1];
  double sum = 0;
  for (const auto& r : replies) {
    low = std::min(low, r[1]);
    high = std::max(high, r[1]);
    sum += r[1];
  }
  QTableWidget* table = live.Table();
  EXPECT_EQ(table->item(1, 0)->text().toStdString(), FormatOneDecimal(replies.back()[1]));
  EXPECT_EQ(table->item(1, 1)->text().toStdString(), FormatOneDecimal(low));
  EXPECT_EQ(table->item(1, 2)->text().toStdString(), FormatOneDecimal(high));
  EXPECT_EQ(table->item(1, 3)->text(), QString::number(sum / static_cast<double>(replies.size()) / 10.0, 'f', 1));
  EXPECT_EQ(table->item(2, 0)->text(), U("错误"));

  // The export and the live log hold the same lines: the header, then one record per sample
  // with the module's values, CH3 empty, the module temperature last.
  QTest::mouseClick(InLive<QPushButton>("liveExport"), Qt::LeftButton);
  QStringList exported;
  for (const QString& name : QDir(dir_.path()).entryList({QStringLiteral("实时曲线-*.csv")})) {
    exported = QString::fromUtf8(FileBytes(dir_.filePath(name))).split(QStringLiteral("\r\n"));
  }
  const QStringList logged =
      QString::fromUtf8(FileBytes(dir_.filePath(U("实时记录.csv")))).split(QStringLiteral("\r\n"));
  // The header, the records, and nothing after the last CR LF.
  ASSERT_EQ(exported.size(), static_cast<qsizetype>(samples.size()) + 2);
  EXPECT_EQ(exported[0], QStringLiteral("time,ch1,ch2,ch3,ch4,ch5,ch6,module"));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const auto cell = [&](int c) { return FormatOneDecimal(replies[i][static_cast<std::size_t>(c)]); };
    const std::string expected = IsoLocalTime(samples[i].time) + "," + cell(0) + "," + cell(1) + ",," +
                                 cell(3) + "," + cell(4) + "," + cell(5) + ",31.2";
    EXPECT_EQ(exported[static_cast<qsizetype>(i) + 1].toStdString(), expected);
  }
  EXPECT_EQ(logged, exported);
  EXPECT_TRUE(exported.back().isEmpty());
  EXPECT_TRUE(QDateTime::fromString(exported[1].section(QLatin1Char(','), 0, 0), Qt::ISODateWithMs).isValid());

  // The monitor, saved: every byte the core logged.
  window_->SaveMonitorClicked();
  EXPECT_EQ(FileBytes(dir_.filePath(U("通讯记录.txt"))), QByteArray::fromStdString(window_->Core().MonitorText()));
  EXPECT_TRUE(messages_.shown.empty());
}

}  // namespace
}  // namespace tqm
