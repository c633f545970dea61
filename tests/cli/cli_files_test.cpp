// tqm4820-cli on the file layer, as a production line's script meets it: a standard output that
// cannot take the result (/dev/full, a full disk), profiles that are no regular file or far too
// large, save targets that are devices, FIFOs, links to them or in no folder, and, where the test
// runs as root, a really full disk (a 64 KiB tmpfs).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/cli_process.h"
#include "tests/support/sim_process.h"

namespace tqm::test {
namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The program with its standard output on `outPath` (opened as a shell's `>` does).
CliResult RunInto(Args args, const std::string& outPath) {
  args.insert(args.begin(), TQM_CLI_PATH);
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  int err[2];
  CliResult result;
  if (::pipe2(err, O_CLOEXEC) != 0) return result;
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (out < 0) ::_exit(126);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(err[1]);
  char buffer[4096];
  for (ssize_t n; (n = ::read(err[0], buffer, sizeof buffer)) > 0;) result.err.append(buffer, static_cast<std::size_t>(n));
  ::close(err[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  result.exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

class CliFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id too: two checkouts' test runs at once must not share (or unmount) a folder.
    dir_ = fs::temp_directory_path() / ("tqm_cli_files_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    ASSERT_TRUE(module_.ok());
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  CliResult Run(Args args) const {
    args.insert(args.begin(), {"--port", module_.PtyPath(), "--verbose"});
    return RunCli(std::move(args));
  }
  CliResult RunInto(Args args, const std::string& out) const {
    args.insert(args.begin(), {"--port", module_.PtyPath()});
    return test::RunInto(std::move(args), out);
  }

  fs::path dir_;
  SimProcess module_{{}};
};

TEST_F(CliFiles, AStandardOutputThatCannotTakeTheResultExitsWithSix) {
  for (const Args& command : {Args{"read"}, Args{"--json", "temps"}, Args{"live", "--count", "2", "--interval", "0.2"}}) {
    const CliResult r = RunInto(command, "/dev/full");
    EXPECT_EQ(r.exit, 6) << command.back() << ": " << r.err;
    EXPECT_TRUE(Has(r.err, std::string("无法写入标准输出: 磁盘已满 (") + std::strerror(ENOSPC) + ")")) << r.err;
  }
  const CliResult help = test::RunInto({"--help"}, "/dev/full");
  EXPECT_EQ(help.exit, 6) << help.err;
}

// Refused at once, unopened: a FIFO would block the read for ever, /dev/zero fill the memory,
// a sparse 10 GB file take minutes; nothing is sent to the module.
TEST_F(CliFiles, ApplyOfWhatIsNoRegularFileOrFarTooLargeIsRefusedAtOnce) {
  ASSERT_EQ(::mkfifo(Path("fifo.json").c_str(), 0666), 0);
  fs::create_symlink("/dev/zero", Path("zero.json"));
  { std::ofstream(Path("sparse.json")); }
  fs::resize_file(Path("sparse.json"), 10ULL << 30);
  const struct {
    std::string path;
    const char* reason;
  } cases[] = {{Path("fifo.json"), "不是普通文件"}, {"/dev/zero", "不是普通文件"}, {Path("zero.json"), "不是普通文件"},
               {Path("sparse.json"), "文件过大 (大于 1 MiB)"}, {Path("missing.json"), "文件不存在 ("}};
  for (const auto& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    const CliResult r = Run({"apply", c.path});
    EXPECT_EQ(r.exit, 6) << c.path << ": " << r.err;
    EXPECT_TRUE(Has(r.err, "无法读取 " + c.path + ": " + c.reason)) << r.err;
    EXPECT_FALSE(Has(r.err, "发送")) << r.err;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60)) << c.path;
  }
}

// As root, `save /dev/null` once turned the machine's /dev/null into a file.
TEST_F(CliFiles, SaveNeverReplacesADeviceAFifoOrALinkToOneAndChecksItsFolderFirst) {
  ASSERT_EQ(::mkfifo(Path("fifo.json").c_str(), 0666), 0);
  fs::create_symlink("/dev/null", Path("null.json"));
  fs::create_symlink(Path("loop.json"), Path("loop.json"));
  for (const std::string& target : {std::string("/dev/null"), Path("null.json"), Path("fifo.json"), Path("loop.json"),
                                    Path("no-folder/golden.json")}) {
    const CliResult r = Run({"save", target});
    EXPECT_EQ(r.exit, 6) << target << ": " << r.err;
    EXPECT_TRUE(Has(r.err, "无法保存 " + target + ": ")) << r.err;
    EXPECT_FALSE(Has(r.err, "发送")) << "nothing sent: " << r.err;
  }
  struct stat st {};
  ASSERT_EQ(::stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  EXPECT_TRUE(fs::is_symlink(Path("null.json")));
  EXPECT_TRUE(fs::is_fifo(Path("fifo.json")));
  EXPECT_TRUE(fs::is_symlink(Path("loop.json")));
}

// A 64 KiB tmpfs, as root (CI); skipped where mounting is not permitted.
class CliFullDisk : public CliFiles {
 protected:
  void SetUp() override {
    CliFiles::SetUp();
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small filesystem needs root";
    fs::create_directories(Path("disk"));
    if (::mount("tmpfs", Path("disk").c_str(), "tmpfs", 0, "size=64k") != 0) {
      GTEST_SKIP() << "mount not permitted: " << std::strerror(errno);
    }
    mounted_ = true;
  }
  void TearDown() override {
    if (mounted_) ::umount(Path("disk").c_str());
    CliFiles::TearDown();
  }
  // Fills the disk to its last byte.
  void Fill() const {
    std::ofstream filler(Path("disk/filler"), std::ios::binary);
    const std::string page(4096, 'f');
    while (filler.write(page.data(), static_cast<std::streamsize>(page.size()))) {}
  }
  bool mounted_ = false;
};

TEST_F(CliFullDisk, SaveKeepsTheOldFileByteForByteAndExitsSixWithTheSystemsReason) {
  const std::string golden = Path("disk/golden.json");
  ASSERT_EQ(Run({"save", golden}).exit, 0);
  const std::string before = Slurp(golden);
  Fill();
  for (const std::string& target : {golden, Path("disk/new.json")}) {
    const CliResult r = Run({"save", target});
    EXPECT_EQ(r.exit, 6) << r.err;
    EXPECT_TRUE(Has(r.err, std::string("磁盘已满 (") + std::strerror(ENOSPC) + ")")) << r.err;
  }
  EXPECT_EQ(Slurp(golden), before);
  EXPECT_FALSE(fs::exists(Path("disk/new.json"))) << "a new target is not left as an empty file";
}

TEST_F(CliFullDisk, LiveIntoAFullDiskExitsSixAndTheCsvEndsWithAWholeRecord) {
  const std::string csv = Path("disk/live.csv");
  { std::ofstream filler(Path("disk/filler"), std::ios::binary); filler << std::string(60 * 1024, 'f'); }
  const CliResult r = RunInto({"live", "--count", "1000", "--interval", "0.05"}, csv);
  EXPECT_EQ(r.exit, 6) << r.err;
  EXPECT_TRUE(Has(r.err, "无法写入标准输出: 磁盘已满 (")) << r.err;
  const std::string written = Slurp(csv);
  ASSERT_FALSE(written.empty());
  EXPECT_TRUE(written.ends_with("\r\n")) << written.substr(written.size() > 80 ? written.size() - 80 : 0);
  EXPECT_EQ(written.find("time,ch1,ch2,ch3,ch4,ch5,ch6,module\r\n"), 0u) << written.substr(0, 80);
}

}  // namespace
}  // namespace tqm::test
