// The file layer below the window and the command line, through its seam: a save that meets a
// full disk, a short write or a failed sync keeps the old file byte for byte and leaves no new
// one; what is no regular file is never opened or replaced; nothing is read past the limit and
// one byte; the CSV log keeps whole records only; standard output hears of every failed write.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "files/append_file.h"
#include "files/files.h"
#include "files/output_stream.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace tqm::files {
namespace {

namespace fs = std::filesystem;

// A disk that takes `room` more bytes, then fails as a full one does; optionally a sync that
// fails, a read that fails; notes how far reads reach.
class FaultyDisk : public IFileCalls {
 public:
  // The default room, 2^40 bytes, is far more than these tests write, so a plain FaultyDisk only
  // watches the reads. The code is an errno value, handed out by failing writes and syncs alike.
  explicit FaultyDisk(long long room = 1LL << 40, int code = ENOSPC) : room_(room), code_(code) {}
  // Lets through as much as still fits and fails only when nothing does. With 4096 bytes of room a
  // write of 10240 really puts 4096 into the file and returns that; the next call returns -1 with
  // the code. Room shrinks by what the system reports as written, so a short write there is
  // counted correctly too.
  long long Write(int fd, const char* data, std::size_t size, int* code) override {
    const long long taken = std::min(static_cast<long long>(size), room_);
    if (taken <= 0) {
      *code = code_;
      return -1;
    }
    const long long written = SystemFileCalls().Write(fd, data, static_cast<std::size_t>(taken), code);
    if (written > 0) room_ -= written;  // a short write when the room runs out
    return written;
  }
  bool Sync(int fd, int* code) override {
    if (syncFails) {  // as a file system that allocates late reports a full disk
      *code = code_;
      return false;
    }
    return SystemFileCalls().Sync(fd, code);
  }
  // Notes how far the request reaches before it can fail, so a failed read counts as well. The
  // position only grows and assumes reading from the start of the file, so each file read needs a
  // FaultyDisk of its own.
  long long Read(int fd, char* data, std::size_t size, int* code) override {
    reach = std::max(reach, position + static_cast<long long>(size));
    if (readFails) {
      *code = EIO;
      return -1;
    }
    const long long got = SystemFileCalls().Read(fd, data, size, code);
    if (got > 0) position += got;
    return got;
  }
  bool syncFails = false;
  bool readFails = false;
  long long position = 0;  // bytes read so far
  long long reach = 0;     // the furthest byte any read asked for

 private:
  long long room_;
  int code_;
};

// UTF-8 paths, as the layer takes them, to and from the standard library's.
std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}
// Going through u8string makes the path read the bytes as UTF-8. A path built from a plain
// std::string would use the platform's narrow encoding, which on Windows need not be UTF-8.
fs::path FromUtf8(const std::string& text) { return fs::path(std::u8string(text.begin(), text.end())); }

// A file that cannot be opened gives "<missing>", so comparing contents also fails when the file
// is gone. Binary mode keeps CR LF as it is in the file.
std::string Contents(const std::string& path) {
  std::ifstream in(FromUtf8(path), std::ios::binary);
  if (!in) return "<missing>";
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void Put(const std::string& path, const std::string& bytes) {
  std::ofstream out(FromUtf8(path), std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Searching backwards from position 0 can only match at the very start. The messages are compared
// by their lead because the system's own words follow it and differ between platforms.
bool StartsWith(const std::string& text, const char* lead) { return text.rfind(lead, 0) == 0; }

// The descriptor still belongs to the FILE: it is valid until fclose and must not be closed
// separately.
int Descriptor(std::FILE* file) {
#ifdef _WIN32
  return _fileno(file);
#else
  return fileno(file);
#endif
}


// Gives each test an empty folder of its own, named after the test, and removes it afterwards.
class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    // The name of a parameterized test contains a slash, so its folder lies one level deeper;
    // create_directories makes both levels. Removing the folder first clears what an interrupted
    // run may have left.
    dir_ = fs::temp_directory_path() / ("tqm_files_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const char* name) const { return Utf8(dir_ / FromUtf8(name)); }
  // Counts what lies directly in the folder. The tests use it to notice temporary files that a
  // save has left behind.
  std::size_t Entries() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), fs::directory_iterator())); }
  fs::path dir_;
};

TEST_F(Files, SaveReplacesTheFileWhole) {
  // A name outside ASCII, so the save also has to handle the UTF-8 path correctly.
  const std::string path = Path("通讯记录.txt");
  Put(path, "old");
  EXPECT_EQ(WriteWhole(path, std::string(10000, 'x')), "");
  EXPECT_EQ(Contents(path), std::string(10000, 'x'));
  EXPECT_EQ(Entries(), 1u);
  EXPECT_EQ(WriteWhole(Path("new.json"), "{}"), "");
  EXPECT_EQ(Contents(Path("new.json")), "{}");
}

// One way for a save to fail, with the start of the message it must give. The name also becomes
// part of the test's name.
struct SaveFault {
  const char* name;
  long long room;  // bytes the disk still takes
  int code;
  bool syncFails;
  const char* reason;  // the message starts with this
};

class FilesFault : public Files, public ::testing::WithParamInterface<SaveFault> {};

TEST_P(FilesFault, KeepsTheOldFileByteForByteAndLeavesNoNewOne) {
  const SaveFault& f = GetParam();
  const std::string path = Path("profile.json");
  Put(path, "the old file");
  FaultyDisk disk(f.room, f.code);
  disk.syncFails = f.syncFails;
  // 10240 bytes are more than the 4096 of the partial case, so there the disk fills up with the
  // new content half written.
  const std::string error = WriteWhole(path, std::string(10240, 'x'), disk);
  EXPECT_EQ(Contents(path), "the old file");
  EXPECT_TRUE(StartsWith(error, f.reason)) << error;
  EXPECT_NE(error.find(std::strerror(f.code)), std::string::npos) << error;  // the system's words
  // The message says that the old file is unchanged. It may say so only where there was one; the
  // fresh target below must not get these words.
  EXPECT_NE(error.find("原有文件未改动"), std::string::npos) << error;
  EXPECT_EQ(Entries(), 1u) << "no temporary file left";

  const std::string fresh = Path("fresh.json");
  // A new disk, because the first has already used up its room.
  FaultyDisk again(f.room, f.code);
  again.syncFails = f.syncFails;
  const std::string freshError = WriteWhole(fresh, std::string(10240, 'x'), again);
  EXPECT_TRUE(StartsWith(freshError, f.reason)) << freshError;
  EXPECT_EQ(freshError.find("原有文件"), std::string::npos) << freshError;
  EXPECT_FALSE(fs::exists(fresh)) << "a new target is not left as an empty file";
  EXPECT_EQ(Entries(), 1u);
}

// In the last row 1 MiB of room takes all 10240 bytes, so every write succeeds and only the sync
// fails. A save that ignored the sync's result would wrongly replace the old file.
INSTANTIATE_TEST_SUITE_P(
    Table, FilesFault,
    ::testing::Values(SaveFault{"full_before_the_first_byte", 0, ENOSPC, false, "磁盘已满 ("},
                      SaveFault{"full_after_4_KiB", 4096, ENOSPC, false, "磁盘已满 ("},
                      SaveFault{"read_only_medium", 0, EROFS, false, "磁盘为只读 ("},
                      SaveFault{"sync_fails", 1 << 20, ENOSPC, true, "磁盘已满 ("}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(Files, SaveIntoAMissingFolderIsFoundBeforeAnythingIsMade) {
  const std::string path = Path("missing/x.json");
  // The check made ahead of a save and the save itself must give the same reason.
  EXPECT_TRUE(StartsWith(SaveTargetProblem(path), "文件夹不存在 (")) << SaveTargetProblem(path);
  EXPECT_TRUE(StartsWith(WriteWhole(path, "data"), "文件夹不存在 ("));
  EXPECT_EQ(SaveTargetProblem(Path("fine.json")), "");
  Put(Path("file"), "x");
  EXPECT_TRUE(StartsWith(SaveTargetProblem(Path("file") + "/x.json"), "文件夹不存在 ("));  // a file on the way
}

TEST_F(Files, AFolderIsNeitherReplacedNorRead) {
  fs::create_directory(Path("folder"));
  // The message is built by a second call, which is harmless because the folder is refused again.
  EXPECT_TRUE(StartsWith(WriteWhole(Path("folder"), "data"), "不是普通文件")) << WriteWhole(Path("folder"), "data");
  EXPECT_TRUE(StartsWith(SaveTargetProblem(Path("folder")), "不是普通文件"));
  EXPECT_TRUE(StartsWith(ReadSmall(Path("folder"), 1024).failure, "不是普通文件"));
  EXPECT_TRUE(fs::is_directory(Path("folder")));
}

TEST_F(Files, ReadStopsAtTheLimitAndOneByte) {
  Put(Path("limit.json"), std::string(2048, ' '));
  FaultyDisk disk;
  // A file of exactly the limit is accepted. Asking for one byte more is what tells it from a file
  // that is longer.
  const FileRead exact = ReadSmall(Path("limit.json"), 2048, disk);
  EXPECT_EQ(exact.failure, "");
  EXPECT_EQ(exact.bytes.size(), 2048u);
  EXPECT_LE(disk.reach, 2049);  // never asked for more than the limit and one byte

  Put(Path("big.json"), std::string(2049, ' '));
  // One byte over the limit refuses the whole file: the bytes come back empty, not cut to 2048.
  const FileRead big = ReadSmall(Path("big.json"), 2048);
  EXPECT_EQ(big.failure, "文件过大 (大于 2 KiB)");
  EXPECT_TRUE(big.bytes.empty());

  // A 10 GB file with nothing in it: refused by its size, unread.
  Put(Path("sparse.json"), "");
  std::error_code grown;
  // Not every file system can grow a file to 10 GiB this way. Where it fails, the check is
  // skipped.
  fs::resize_file(Path("sparse.json"), 10ULL << 30, grown);
  if (!grown) {
    FaultyDisk none;
    EXPECT_EQ(ReadSmall(Path("sparse.json"), 1 << 20, none).failure, "文件过大 (大于 1 MiB)");
    // No read went through the disk at all, so the refusal came before the first byte was asked
    // for.
    EXPECT_EQ(none.reach, 0);
  }
}

TEST_F(Files, ReadFailuresSayWhy) {
  EXPECT_TRUE(StartsWith(ReadSmall(Path("x"), 1024).failure, "文件不存在 (")) << ReadSmall(Path("x"), 1024).failure;
  Put(Path("a.json"), "{}");
  FaultyDisk disk;
  // The file exists and can be opened; only the reading fails, with EIO. This keeps the case apart
  // from the missing file above.
  disk.readFails = true;
  const FileRead read = ReadSmall(Path("a.json"), 1024, disk);
  EXPECT_TRUE(StartsWith(read.failure, "磁盘读写错误 (")) << read.failure;
  EXPECT_TRUE(read.bytes.empty());
}

#ifndef _WIN32
// FIFOs, devices and links to them: refused unopened; /dev/null stays a device.
TEST_F(Files, NoRegularFileIsNeverOpenedOrReplaced) {
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0666), 0);
  fs::create_symlink("/dev/null", Path("null-link"));
  fs::create_symlink(Path("fifo"), Path("fifo-link"));
  // Opening a FIFO for reading blocks until a writer comes, and /dev/zero never ends, so a check
  // made too late would hang or grow here. The links must be judged by what they lead to.
  for (const std::string& path : {Path("fifo"), std::string("/dev/null"), Path("null-link"), Path("fifo-link"),
                                  std::string("/dev/zero")}) {
    EXPECT_TRUE(StartsWith(WriteWhole(path, "data"), "不是普通文件")) << path;
    EXPECT_TRUE(StartsWith(SaveTargetProblem(path), "不是普通文件")) << path;
    EXPECT_TRUE(StartsWith(ReadSmall(path, 1 << 20).failure, "不是普通文件")) << path;  // no block, no growth
    std::string failure;
    EXPECT_EQ(AppendFile::Open(path, &failure), nullptr) << path;
    EXPECT_TRUE(StartsWith(failure, "不是普通文件")) << failure;
  }
  // A save that renamed a new file over the device would leave a regular file there. stat looks at
  // the device itself, while lstat below looks at the FIFO's own entry without following links.
  struct stat st {};
  ASSERT_EQ(::stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  ASSERT_EQ(::lstat(Path("fifo").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_TRUE(fs::is_symlink(Path("null-link")));
}

TEST_F(Files, ALinkThatLoopsOrLeadsNowhereStaysALink) {
  // A link to itself can never be resolved; the second link resolves to a name that does not
  // exist.
  fs::create_symlink(Path("loop"), Path("loop"));
  fs::create_symlink(Path("nothing"), Path("dangling"));
  EXPECT_TRUE(StartsWith(NotRegularProblem(Path("loop")), "符号链接循环 (")) << NotRegularProblem(Path("loop"));
  EXPECT_TRUE(StartsWith(WriteWhole(Path("loop"), "data"), "符号链接循环 ("));
  // The save is refused instead of creating the missing target, which is checked again below.
  EXPECT_TRUE(StartsWith(WriteWhole(Path("dangling"), "data"), "符号链接指向的文件不存在"));
  EXPECT_TRUE(StartsWith(ReadSmall(Path("loop"), 1024).failure, "符号链接循环 ("));
  EXPECT_TRUE(fs::is_symlink(Path("loop")));
  EXPECT_TRUE(fs::is_symlink(Path("dangling")));
  EXPECT_FALSE(fs::exists(Path("nothing")));
  // A path with nothing there is not a problem for this check, otherwise no new file could be
  // saved.
  EXPECT_EQ(NotRegularProblem(Path("not-there")), "");
}

TEST_F(Files, ALinkToAFileKeepsTheLinkAndReplacesItsTarget) {
  Put(Path("golden.json"), "old");
  ::chmod(Path("golden.json").c_str(), 0640);
  fs::create_symlink(Path("golden.json"), Path("link.json"));
  // The new content must land in golden.json, behind the link. Replacing the path as given would
  // turn the link into a regular file and leave the golden file old.
  EXPECT_EQ(WriteWhole(Path("link.json"), "new"), "");
  EXPECT_TRUE(fs::is_symlink(Path("link.json")));
  EXPECT_EQ(Contents(Path("golden.json")), "new");
  struct stat st {};
  ASSERT_EQ(::stat(Path("golden.json").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);  // the old file's permissions
}

TEST(FilesOutput, AFullDeviceIsAFailureWithTheSystemsWords) {
  // On Linux each write to this device fails with ENOSPC. Systems without it skip the test.
  std::FILE* full = std::fopen("/dev/full", "w");
  if (full == nullptr) GTEST_SKIP() << "no /dev/full";
  const std::string why = OutputStream(Descriptor(full)).Write("time,ch1\r\n");
  std::fclose(full);
  EXPECT_EQ(why, std::string("磁盘已满 (") + std::strerror(ENOSPC) + ")");
}
#else
// Windows' devices by name: refused unopened, whatever folder they are named in.
TEST_F(Files, WindowsDevicesAreNeverOpenedOrReplaced) {
  for (const std::string& path : {std::string("NUL"), std::string("CON"), std::string("\\\\.\\NUL"), Path("nul")}) {
    EXPECT_TRUE(StartsWith(WriteWhole(path, "data"), "不是普通文件")) << path;
    EXPECT_TRUE(StartsWith(ReadSmall(path, 1 << 20).failure, "不是普通文件")) << path;
  }
}
#endif

TEST_F(Files, OutputCutBackToItsLastWholeTextWhenAWriteFails) {
  const std::string path = Path("out.csv");
  Put(path, "time,ch1\r\n");
#ifdef _WIN32
  std::FILE* file = _wfopen(FromUtf8(path).c_str(), L"ab");
#else
  std::FILE* file = std::fopen(path.c_str(), "ab");
#endif
  ASSERT_NE(file, nullptr);
  // The first text is 23 bytes long, so 25 bytes of room leave 2 for the second.
  FaultyDisk disk(25);
  OutputStream out(Descriptor(file), disk);
  EXPECT_EQ(out.Write("2027-01-01T08:00,21.5\r\n"), "");
  const std::string why = out.Write("2027-01-01T08:01,21.6\r\n");  // 2 bytes of it fit
  std::fclose(file);
  EXPECT_TRUE(StartsWith(why, "磁盘已满 (")) << why;
  // The two bytes that got in are cut off again, but the header that was there before the stream
  // and the first text both stay.
  EXPECT_EQ(Contents(path), "time,ch1\r\n2027-01-01T08:00,21.5\r\n");
}

// ---- the CSV log ----

const char* kHeader = "time,ch1,ch2,ch3,ch4,ch5,ch6,module\r\n";
// Eight fields, as in the header; the empty one is ch3.
const char* kRecord = "2027-01-01T08:00:00.000+08:00,21.5,22.3,,25.0,30.5,18.7,31.2\r\n";

TEST_F(Files, LogCutsAFailedRecordBackToTheLastWholeOne) {
  const std::string path = Path("log.csv");
  // Room for the header, one record and 20 bytes of the next, so the second record fails after a
  // part of it has been written.
  FaultyDisk disk(static_cast<long long>(std::strlen(kHeader) + std::strlen(kRecord) + 20));
  std::string error;
  auto log = AppendFile::Open(path, &error, disk);
  ASSERT_NE(log, nullptr) << error;
  EXPECT_TRUE(log->Append(kHeader));
  EXPECT_TRUE(log->Append(kRecord));
  EXPECT_FALSE(log->Append(kRecord));  // 20 bytes of it would fit
  EXPECT_TRUE(StartsWith(log->Failure(), "磁盘已满 (")) << log->Failure();
  // The log is destroyed before the file is read back, so the comparison sees what it finally
  // leaves on disk.
  log.reset();
  EXPECT_EQ(Contents(path), std::string(kHeader) + kRecord);
}

TEST_F(Files, LogAppendedToACutOffLineStartsANewLine) {
  // What is added depends on how the file ends: after a lone CR only the LF is missing, after a
  // cut-off field both are, and after a whole line nothing.
  const struct {
    const char* tail;
    const char* joint;
  } cases[] = {{"…,0.0,\r", "\n"}, {"…,0.", "\r\n"}, {"…,0.0\r\n", ""}};
  for (const auto& c : cases) {
    const std::string path = Path("log.csv");
    Put(path, std::string(kHeader) + c.tail);
    std::string error;
    auto log = AppendFile::Open(path, &error);
    ASSERT_NE(log, nullptr) << error;
    EXPECT_FALSE(log->IsEmpty());
    EXPECT_TRUE(log->Append(kRecord));
    log.reset();
    EXPECT_EQ(Contents(path), std::string(kHeader) + c.tail + c.joint + kRecord) << c.tail;
  }
}

TEST_F(Files, LogThatCouldNotStartLeavesNoEmptyFile) {
  const std::string path = Path("new.csv");
  FaultyDisk disk(0);
  std::string error;
  auto log = AppendFile::Open(path, &error, disk);
  // Opening succeeds even on a full disk, because the failure comes only with the first write.
  ASSERT_NE(log, nullptr);
  EXPECT_FALSE(log->Append(kHeader));
  // The file that Open created is checked for only after the log has gone, since it may be removed
  // as late as that.
  log.reset();
  EXPECT_FALSE(fs::exists(path));

  // An empty file that was there before is the user's: it stays.
  Put(path, "");
  // The same disk still has no room, so the only difference from the first half is that the empty
  // file already existed.
  log = AppendFile::Open(path, &error, disk);
  ASSERT_NE(log, nullptr);
  EXPECT_FALSE(log->Append(kHeader));
  log.reset();
  EXPECT_TRUE(fs::exists(path));
}

TEST_F(Files, LogRefusesATargetThatIsNoRegularFile) {
  std::string error;
  EXPECT_EQ(AppendFile::Open(Utf8(dir_), &error), nullptr);
  EXPECT_TRUE(StartsWith(error, "不是普通文件")) << error;
}

}  // namespace
}  // namespace tqm::files
