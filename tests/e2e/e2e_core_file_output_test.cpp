// The files the tool writes and reads on the user's request, through the file seam: a save that
// meets a full disk, a short write or a failed sync keeps the old file and says why in Chinese;
// a target or source that is no regular file is refused untouched; the CSV log keeps whole
// records only and never glues a record onto a cut-off line.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "gui/file_output.h"

namespace tqm {
namespace {

// A disk that takes `room` more bytes, then fails as a full one does; optionally a sync that fails.
class FullDisk : public IFileCalls {
 public:
  explicit FullDisk(qint64 room, int code = ENOSPC) : room_(room), code_(code) {}
  qint64 Write(QFileDevice& file, const char* data, qint64 size, int* code) override {
    const qint64 taken = std::min(size, room_);
    if (taken <= 0) {
      *code = code_;
      return -1;
    }
    const qint64 written = file.write(data, taken);  // a short write when the room runs out
    room_ -= written;
    return written;
  }
  bool Sync(QFileDevice& file, int* code) override {
    if (syncFails) {  // as a file system that allocates late reports a full disk
      *code = code_;
      return false;
    }
    return SystemFileCalls().Sync(file, code);
  }
  bool syncFails = false;

 private:
  qint64 room_;
  int code_;
};

QByteArray Contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void Put(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

class FileOutput : public ::testing::Test {
 protected:
  QString Path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }
  QTemporaryDir dir_;
};

TEST_F(FileOutput, SaveReplacesTheFileWhole) {
  const QString path = Path("通讯记录.txt");
  Put(path, "old");
  QString error;
  ASSERT_TRUE(WriteWholeFile(path, QByteArray(10000, 'x'), &error)) << error.toStdString();
  EXPECT_EQ(Contents(path), QByteArray(10000, 'x'));
}

struct SaveFault {
  const char* name;
  qint64 room;    // bytes the disk still takes
  int code;
  bool syncFails;
  const char* reason;  // the message starts with this
};

class FileOutputFault : public FileOutput, public ::testing::WithParamInterface<SaveFault> {};

TEST_P(FileOutputFault, KeepsTheOldFileAndSaysWhyInChinese) {
  const SaveFault& f = GetParam();
  const QString path = Path("profile.json");
  Put(path, "the old file");
  FullDisk disk(f.room, f.code);
  disk.syncFails = f.syncFails;
  QString error;
  EXPECT_FALSE(WriteWholeFile(path, QByteArray(10240, 'x'), &error, disk));
  EXPECT_EQ(Contents(path), "the old file");
  EXPECT_TRUE(error.startsWith(QString::fromUtf8(f.reason))) << error.toStdString();
  EXPECT_TRUE(error.contains(qt_error_string(f.code))) << error.toStdString();  // the system's words
  EXPECT_TRUE(error.endsWith(QString::fromUtf8("原有文件未改动"))) << error.toStdString();
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"profile.json"});  // no leftovers
}

INSTANTIATE_TEST_SUITE_P(
    Table, FileOutputFault,
    ::testing::Values(SaveFault{"full_before_the_first_byte", 0, ENOSPC, false, "磁盘已满 ("},
                      SaveFault{"full_after_4_KiB", 4096, ENOSPC, false, "磁盘已满 ("},
                      SaveFault{"read_only_medium", 0, EROFS, false, "磁盘为只读 ("},
                      SaveFault{"sync_fails", 1 << 20, ENOSPC, true, "磁盘已满 ("}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(FileOutput, SaveRefusesATargetThatIsNoRegularFile) {
  ASSERT_TRUE(QDir(dir_.path()).mkdir("folder"));
  QString error;
  EXPECT_FALSE(WriteWholeFile(Path("folder"), "data", &error));
  EXPECT_TRUE(error.startsWith(QString::fromUtf8("不是普通文件"))) << error.toStdString();
  EXPECT_TRUE(QFileInfo(Path("folder")).isDir());
}

TEST_F(FileOutput, SaveInAMissingFolderSaysSoInChinese) {
  QString error;
  EXPECT_FALSE(WriteWholeFile(Path("missing/x.txt"), "data", &error));
  EXPECT_TRUE(error.startsWith(QString::fromUtf8("文件夹不存在 ("))) << error.toStdString();
}

TEST_F(FileOutput, SmallFileReadRefusesWhatIsTooLargeOrNoFile) {
  QByteArray bytes;
  Put(Path("big.json"), QByteArray(2049, ' '));
  EXPECT_EQ(ReadSmallFile(Path("big.json"), 2048, &bytes), QString::fromUtf8("文件过大 (大于 2 KiB)"));
  EXPECT_TRUE(bytes.isEmpty());
  EXPECT_TRUE(ReadSmallFile(dir_.path(), 2048, &bytes).startsWith(QString::fromUtf8("不是普通文件")));
  Put(Path("small.json"), "{}");
  EXPECT_EQ(ReadSmallFile(Path("small.json"), 2048, &bytes), QString());
  EXPECT_EQ(bytes, "{}");
  EXPECT_EQ(ReadSmallFile(Path("x"), 1 << 20, &bytes).isEmpty(), false);  // missing
}

// ---- the CSV log ----

const char* kHeader = "time,ch1,ch2,ch3,ch4,ch5,ch6,module\r\n";
const char* kRecord = "2027-01-01T08:00:00.000+08:00,21.5,22.3,,25.0,30.5,18.7,31.2\r\n";

TEST_F(FileOutput, LogCutsAFailedRecordBackToTheLastWholeOne) {
  const QString path = Path("log.csv");
  FullDisk disk(static_cast<qint64>(strlen(kHeader) + strlen(kRecord) + 20));
  QString error;
  auto log = QtCsvFile::Open(path, &error, disk);
  ASSERT_NE(log, nullptr) << error.toStdString();
  EXPECT_TRUE(log->Append(kHeader));
  EXPECT_TRUE(log->Append(kRecord));
  EXPECT_FALSE(log->Append(kRecord));  // 20 bytes of it would fit
  EXPECT_EQ(log->Failure().rfind("磁盘已满 (", 0), 0u) << log->Failure();
  log.reset();
  EXPECT_EQ(Contents(path), QByteArray(kHeader) + kRecord);
}

TEST_F(FileOutput, LogAppendedToACutOffLineStartsANewLine) {
  const struct {
    const char* tail;
    const char* joint;
  } cases[] = {{"…,0.0,\r", "\n"}, {"…,0.", "\r\n"}, {"…,0.0\r\n", ""}};
  for (const auto& c : cases) {
    const QString path = Path("log.csv");
    Put(path, QByteArray(kHeader) + c.tail);
    QString error;
    auto log = QtCsvFile::Open(path, &error);
    ASSERT_NE(log, nullptr) << error.toStdString();
    EXPECT_FALSE(log->IsEmpty());
    EXPECT_TRUE(log->Append(kRecord));
    log.reset();
    EXPECT_EQ(Contents(path), QByteArray(kHeader) + c.tail + c.joint + kRecord) << c.tail;
  }
}

TEST_F(FileOutput, LogThatCouldNotStartLeavesNoEmptyFile) {
  const QString path = Path("new.csv");
  FullDisk disk(0);
  QString error;
  auto log = QtCsvFile::Open(path, &error, disk);
  ASSERT_NE(log, nullptr);
  EXPECT_FALSE(log->Append(kHeader));
  log.reset();
  EXPECT_FALSE(QFile::exists(path));

  // An empty file that was there before is the user's: it stays.
  Put(path, "");
  log = QtCsvFile::Open(path, &error, disk);
  ASSERT_NE(log, nullptr);
  EXPECT_FALSE(log->Append(kHeader));
  log.reset();
  EXPECT_TRUE(QFile::exists(path));
}

TEST_F(FileOutput, LogRefusesATargetThatIsNoRegularFile) {
  QString error;
  EXPECT_EQ(QtCsvFile::Open(dir_.path(), &error), nullptr);
  EXPECT_TRUE(error.startsWith(QString::fromUtf8("不是普通文件"))) << error.toStdString();
}

}  // namespace
}  // namespace tqm
