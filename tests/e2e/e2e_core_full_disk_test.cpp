// Saves and the CSV log on a really full disk: a 64 KiB tmpfs mounted for the test (as root, as
// CI runs; skipped where mounting is not permitted), and devices, FIFOs and links that loop where
// a file belongs, through the window's side of the file layer.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "gui/file_output.h"
#include "gui/qt_settings_store.h"

namespace tqm {
namespace {

QByteArray Contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class FullDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small filesystem needs root";
    mount_ = dir_.path().toStdString();
    if (::mount("tmpfs", mount_.c_str(), "tmpfs", 0, "size=64k") != 0) {
      GTEST_SKIP() << "mount not permitted: " << std::strerror(errno);
    }
    mounted_ = true;
  }
  void TearDown() override {
    if (mounted_) ::umount(mount_.c_str());
  }
  QString Path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }

  // Fills the disk until only about `room` bytes are left.
  void Fill(qint64 room) {
    QFile filler(Path("filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray page(4096, 'f');
    while (filler.write(page) == page.size()) {}
    filler.close();
    if (room > 0) {
      ASSERT_TRUE(QFile::resize(Path("filler"), QFileInfo(Path("filler")).size() - room));
    }
  }

  QTemporaryDir dir_;
  std::string mount_;
  bool mounted_ = false;
};

TEST_F(FullDisk, SaveKeepsTheOldFileAndSaysTheDiskIsFull) {
  const QString path = Path("通讯记录.txt");
  ASSERT_TRUE(WriteWholeFile(path, "the old file", nullptr));
  for (const qint64 room : {qint64{0}, qint64{4096}}) {
    Fill(room);
    QString error;
    EXPECT_FALSE(WriteWholeFile(path, QByteArray(10240, 'x'), &error)) << room;
    EXPECT_TRUE(error.startsWith(QString::fromUtf8("磁盘已满 ("))) << error.toStdString();
    EXPECT_EQ(Contents(path), "the old file");
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files).size(), 2) << "no temporary file left";
    ASSERT_TRUE(QFile::remove(Path("filler")));
  }
  EXPECT_TRUE(WriteWholeFile(path, QByteArray(10240, 'x'), nullptr));  // room again
}

TEST_F(FullDisk, LogEndsWithItsLastWholeRecord) {
  const QString path = Path("log.csv");
  QString error;
  auto log = QtCsvFile::Open(path, &error);
  ASSERT_NE(log, nullptr) << error.toStdString();
  const std::string record = "2027-01-01T08:00:00.000+08:00,21.5,22.3,,25.0,30.5,18.7,31.2\r\n";
  ASSERT_TRUE(log->Append(record));
  Fill(0);  // the log's own last page still has room: records go on until it is full
  int records = 1;
  while (records < 200 && log->Append(record)) ++records;
  EXPECT_GT(records, 0);
  EXPECT_LT(records, 200);
  EXPECT_EQ(log->Failure().rfind("磁盘已满 (", 0), 0u) << log->Failure();
  log.reset();
  QByteArray whole;
  for (int k = 0; k < records; ++k) whole += QByteArray::fromStdString(record);
  EXPECT_EQ(Contents(path), whole);
}

TEST_F(FullDisk, DevicesAndFifosAreNeverWrittenOrRead) {
  const std::string device = Path("full").toStdString();
  const std::string fifo = Path("fifo").toStdString();
  ASSERT_EQ(::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 7)), 0) << std::strerror(errno);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
  for (const QString& path : {Path("full"), Path("fifo")}) {
    QString error;
    EXPECT_FALSE(WriteWholeFile(path, "data", &error));
    EXPECT_TRUE(error.startsWith(QString::fromUtf8("不是普通文件"))) << error.toStdString();
    EXPECT_EQ(QtCsvFile::Open(path, &error), nullptr);
    QByteArray bytes;
    EXPECT_TRUE(ReadSmallFile(path, 1 << 20, &bytes).startsWith(QString::fromUtf8("不是普通文件")));  // no block
  }
  struct stat st {};
  ASSERT_EQ(::stat(device.c_str(), &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  ASSERT_EQ(::stat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(FullDisk, SettingsWriteOnAFullDiskIsReported) {
  const QString path = Path("tqm4820.conf");
  QtSettingsStore store(path);
  store.Write("Config", "ComPort", "1");
  ASSERT_TRUE(store.LastWriteOk());
  Fill(0);
  store.Write("Config", "Baudrate", QByteArray(8192, '7').toStdString());
  EXPECT_FALSE(store.LastWriteOk());
  EXPECT_EQ(store.WriteProblem(), path.toStdString() + ": 磁盘已满");
}

// A FIFO where the settings file belongs would block the start on its first read.
TEST(SettingsFifo, StartsWithTheDefaultsAndSaysWhy) {
  QTemporaryDir dir;
  const QString path = dir.filePath("tqm4820.conf");
  ASSERT_EQ(::mkfifo(path.toLocal8Bit().constData(), 0666), 0);
  QtSettingsStore store(path);
  EXPECT_EQ(store.Read("Config", "ComPort"), std::nullopt);
  EXPECT_EQ(store.ReadProblem(), "设置文件不是普通文件, 未读取, 本次使用默认设置: " + path.toStdString());
  store.Write("Config", "ComPort", "1");
  EXPECT_FALSE(store.LastWriteOk());
}

// A link that loops where the settings file belongs: said at the start (the monitor's line), and
// no write ("打开" stores the port) puts a file in the link's place.
TEST(SettingsLinkLoop, StartsWithTheDefaultsSaysWhyAndKeepsTheLink) {
  QTemporaryDir dir;
  const QString path = dir.filePath("tqm4820.conf");
  ASSERT_EQ(::symlink(path.toLocal8Bit().constData(), path.toLocal8Bit().constData()), 0);
  QtSettingsStore store(path);
  EXPECT_EQ(store.Read("Config", "ComPort"), std::nullopt);
  EXPECT_EQ(store.ReadProblem().rfind("设置文件是无法解析的符号链接 (符号链接循环 (", 0), 0u) << store.ReadProblem();
  store.Write("Config", "ComPort", "1");
  EXPECT_FALSE(store.LastWriteOk());
  EXPECT_TRUE(QFileInfo(path).isSymLink());
}

}  // namespace
}  // namespace tqm
