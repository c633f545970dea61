// The Qt runtime and settings store on a real event loop and real files.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "gui/qt_settings_store.h"
#include "modules/module_loader.h"
#include "serial/qt/qt_runtime.h"
#include "serial/qt/qt_serial_lib.h"

namespace tqm {
namespace {

constexpr int kWaitMs = 5000;

// The tool's modules are found beside the program (here the test's build/bin); one that is not
// there gives no entry point and says why, naming the places looked in.
TEST(ToolModules, LoadBesideTheProgramOrSayWhyNot) {
  EXPECT_NE(LoadModuleSymbol(QStringLiteral("tqm4820-net"), "tqm_new_net_connection").address, nullptr);
  const ModuleSymbol missing = LoadModuleSymbol(QStringLiteral("tqm4820-absent"), "tqm_new_net_connection");
  EXPECT_EQ(missing.address, nullptr);
  EXPECT_TRUE(missing.error.contains(QStringLiteral("tqm4820-absent"))) << missing.error.toStdString();
  EXPECT_TRUE(missing.error.contains(QStringLiteral("modules"))) << missing.error.toStdString();
}

TEST(QtRuntimeTimer, RepeatsUntilStopped) {
  QtRuntime runtime;
  auto timer = runtime.CreateTimer();
  int ticks = 0;
  const Subscription sub = timer->Tick.Subscribe([&] { ++ticks; });
  EXPECT_FALSE(timer->IsRunning());
  timer->SetInterval(10);
  timer->Start();
  EXPECT_TRUE(timer->IsRunning());
  EXPECT_EQ(timer->Interval(), 10U);
  ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }, kWaitMs));

  timer->Stop();
  EXPECT_FALSE(timer->IsRunning());
  const int stoppedAt = ticks;
  QCoreApplication::processEvents();
  EXPECT_EQ(ticks, stoppedAt);
}

TEST(QtRuntimeTimer, NewIntervalOnARunningTimerKeepsItRunning) {
  QtRuntime runtime;
  auto timer = runtime.CreateTimer();
  int ticks = 0;
  const Subscription sub = timer->Tick.Subscribe([&] { ++ticks; });
  timer->SetInterval(100000);
  timer->Start();
  timer->SetInterval(5);
  EXPECT_TRUE(timer->IsRunning());
  EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 2; }, kWaitMs));
}

TEST(QtRuntimeTimer, OwnerMayReleaseTheTimerFromItsTick) {
  QtRuntime runtime;
  auto timer = runtime.CreateTimer();
  bool released = false;
  timer->Tick.Add([&] {
    timer.reset();
    released = true;
  });
  timer->SetInterval(1);
  timer->Start();
  EXPECT_TRUE(QTest::qWaitFor([&] { return released; }, kWaitMs));
}

TEST(QtRuntimePump, RunsWhatIsPendingNow) {
  QtRuntime runtime;
  bool ran = false;
  QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { ran = true; }, Qt::QueuedConnection);
  runtime.ProcessPendingEvents();
  EXPECT_TRUE(ran);
}

TEST(QtRuntimeTick, CountsForward) {
  QtRuntime runtime;
  const std::uint32_t first = runtime.TickCount();
  EXPECT_TRUE(QTest::qWaitFor([&] { return runtime.TickCount() != first; }, kWaitMs));
}

TEST(QtSettings, RoundTripThroughAFreshStoreOnTheSameFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("tqm.ini"));
  {
    QtSettingsStore store(path);
    store.Write("Config", "ComPort", "2");
    store.Write("Config", "Baudrate", "5");
    EXPECT_TRUE(store.LastWriteOk());
  }
  QtSettingsStore reread(path);
  EXPECT_EQ(reread.Read("Config", "ComPort"), "2");
  EXPECT_EQ(reread.Read("Config", "Baudrate"), "5");
  EXPECT_EQ(reread.Read("Config", "Missing"), std::nullopt);
  EXPECT_EQ(reread.Read("Other", "ComPort"), std::nullopt);  // sections are kept apart
}

TEST(QtSettings, TextComesBackAsWritten) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("tqm.ini"));
  QtSettingsStore(path).Write("Config", "ComPort", " 07x;=@");
  EXPECT_EQ(QtSettingsStore(path).Read("Config", "ComPort"), " 07x;=@");
}

TEST(QtSettings, UnwritableLocationLosesTheWriteQuietly) {
  QTemporaryDir dir;
  // A path below a regular file cannot be created, whoever runs the test.
  const QString blocker = dir.filePath(QStringLiteral("file"));
  QFile(blocker).open(QIODevice::WriteOnly);
  QtSettingsStore store(blocker + QStringLiteral("/sub/tqm.ini"));
  EXPECT_EQ(store.ReadProblem(), "");
  store.Write("Config", "ComPort", "1");
  EXPECT_FALSE(store.LastWriteOk());
#ifndef Q_OS_WIN
  EXPECT_EQ(store.WriteProblem(), QDir::toNativeSeparators(blocker + "/sub/tqm.ini").toStdString() + ": 文件夹不存在");
#endif
}

// A value QSettings cannot load leaves its "format error" standing; later writes still reach the
// file and are no failure (found by fuzzing the settings reader).
TEST(QtSettings, FileWithAValueQtCannotLoadStillTakesWrites) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("tqm.ini"));
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Cte=0.5\n[General]\nx=@Variant(\\0\\0\\0\\x7f)\n");
  }
  {
    QtSettingsStore store(path);
    store.Write("Config", "ComPort", "3");
    EXPECT_TRUE(store.LastWriteOk()) << store.WriteProblem();
  }
  EXPECT_EQ(QtSettingsStore(path).Read("Config", "ComPort"), "3");
}

// A settings file that is a folder (or a FIFO, a device) or above 1 MiB is never opened: the
// defaults, the reason for the start's monitor line, and the file left as it was.
TEST(QtSettings, FileThatIsNoRegularFileOrTooLargeIsLeftUnread) {
  QTemporaryDir dir;
  const QString folder = dir.filePath(QStringLiteral("tqm.ini"));
  ASSERT_TRUE(QDir().mkdir(folder));
  const QString large = dir.filePath(QStringLiteral("large.ini"));
  {
    QFile file(large);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Config]\nComPort=2\n");
    for (int k = 0; k < 120000; ++k) file.write(QByteArray("k") + QByteArray::number(k) + "=1\n");
  }
  const QByteArray largeBytes = [&] {
    QFile file(large);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }();
  ASSERT_GT(largeBytes.size(), QtSettingsStore::kFileLimit);
  for (const auto& [path, why] : {std::pair{folder, "不是普通文件"}, std::pair{large, "文件过大 (大于 1 MiB)"}}) {
    QtSettingsStore store(path);
    EXPECT_EQ(store.ReadProblem(),
              "设置文件" + std::string(why) + ", 未读取, 本次使用默认设置: " + QDir::toNativeSeparators(path).toStdString());
    EXPECT_EQ(store.Read("Config", "ComPort"), std::nullopt);
    store.Write("Config", "ComPort", "3");
    EXPECT_EQ(store.Read("Config", "ComPort"), "3");  // for this run
    EXPECT_FALSE(store.LastWriteOk());
    EXPECT_EQ(store.WriteProblem(), QDir::toNativeSeparators(path).toStdString() + ": 设置文件" + why);
  }
  EXPECT_TRUE(QFileInfo(folder).isDir());
  QFile file(large);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), largeBytes);
}

TEST(QtSettings, ApplicationIsTheExecutableName) {
  EXPECT_EQ(QtSettingsStore::ApplicationName(), QStringLiteral("e2e_core_adapters_test"));
}

#ifndef Q_OS_WIN
// The user's own store in a scratch home: HOME points at a fresh directory and XDG_CONFIG_HOME is
// unset, as on a plain desktop, for the test's lifetime.
class UserStoreInScratchHome : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home_.isValid());
    savedHome_ = qgetenv("HOME");
    savedXdg_ = qgetenv("XDG_CONFIG_HOME");
    hadXdg_ = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    qputenv("HOME", home_.path().toLocal8Bit());
    qunsetenv("XDG_CONFIG_HOME");
  }
  void TearDown() override {
    qputenv("HOME", savedHome_);
    if (hadXdg_) qputenv("XDG_CONFIG_HOME", savedXdg_);
  }
  QString Config(const char* relative) const { return home_.filePath(QString(".config/") + relative); }
  static void WriteFile(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }

  QTemporaryDir home_;
  QByteArray savedHome_;
  QByteArray savedXdg_;
  bool hadXdg_ = false;
};

TEST_F(UserStoreInScratchHome, LivesInTheConfigDirectoryUnderTheProgramsName) {
  const QString file = Config("e2e_core_adapters_test.conf");
  EXPECT_EQ(QtSettingsStore::UserStorePath(), file);
  {
    QtSettingsStore store;
    store.Write("Config", "ComPort", "2");
    EXPECT_TRUE(store.LastWriteOk());
  }
  EXPECT_TRUE(QFile::exists(file));
  EXPECT_FALSE(QDir(Config("Unknown Organization")).exists());
  EXPECT_EQ(QtSettingsStore().Read("Config", "ComPort"), "2");
  EXPECT_EQ(QSettings(file, QSettings::IniFormat).value("Config/ComPort").toString(), "2");
}

TEST_F(UserStoreInScratchHome, TakesTheOldPlacesValuesOnceWhileTheNewFileIsMissing) {
  const QString old = Config("Unknown Organization/e2e_core_adapters_test.conf");
  EXPECT_EQ(QtSettingsStore::OldUserStorePath(), old);
  WriteFile(old, "[Config]\nComPort=1\nBaudrate=5\n");
  {
    QtSettingsStore store;
    EXPECT_EQ(store.Read("Config", "ComPort"), "1");
    EXPECT_EQ(store.Read("Config", "Baudrate"), "5");
    store.Write("Config", "Baudrate", "6");
    EXPECT_TRUE(store.LastWriteOk());
  }
  WriteFile(old, "[Config]\nComPort=3\nBaudrate=3\n");  // an older copy of the tool ran
  QtSettingsStore later;
  EXPECT_EQ(later.Read("Config", "ComPort"), "1");  // the new file holds; no second take-over
  EXPECT_EQ(later.Read("Config", "Baudrate"), "6");
  EXPECT_TRUE(QFile::exists(old));  // left for that older copy
}
#endif

TEST(QtSerialLibCodes, RejectsWhatTheLibraryDoesNotDefine) {
  QtSerialLib lib{PortMap()};
  std::uint32_t timeout = 0;
  std::uint8_t byte = 0;
  EXPECT_EQ(lib.sio_open(1), sio::kBadPort);
  EXPECT_EQ(lib.sio_ioctl(1, 12, sio::kData8), sio::kBadPort);
  EXPECT_EQ(lib.sio_GetWriteTimeouts(1, timeout), sio::kBadPort);
  EXPECT_LT(lib.sio_read(1, &byte, 1), 0);
  EXPECT_LT(lib.sio_write(1, &byte, 1), 0);
  EXPECT_LT(lib.sio_getbaud(1), 0);
  EXPECT_TRUE(lib.RefusedDevices().empty());
}

}  // namespace
}  // namespace tqm
