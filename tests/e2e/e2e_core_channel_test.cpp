// The channel on real parts: Qt Serial Port on a pseudo-terminal, precise QTimers on a running
// event loop, QSettings on a temporary file. A peer on the pty's master side plays the module.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/types.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <array>
#include <cstdlib>

#include "codec/frame.h"
#include "serial/comm.h"
#include "serial/qt/qt_runtime.h"
#include "serial/qt/qt_serial_lib.h"
#include "serial/rates.h"
#include "tests/support/pty_pair.h"

namespace tqm {
namespace {

constexpr int kPort = 3;
constexpr int kWaitMs = 5000;  // generous: only a hung program should ever reach it
const Bytes kRequest = AppendCheck({0x01, 0x03, 0x00, 0x28, 0x00, 0x01});
const Bytes kAnswer = AppendCheck({0x01, 0x03, 0x02, 0x00, 0xFB});

PortMap MapTo(const std::string& path) {
  return PortMap({{kPort, path, "pseudo-terminal"}});
}

// cComm on the production library and runtime, with its poll timer, as the window sets it up.
class ChannelOnPty : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pty_.ok());
    comm_.InitObject(*pollTimer_);
    onCommSub_ = comm_.OnComm.Subscribe([this] { ++onComm_; });
    tickSub_ = pollTimer_->Tick.Subscribe([this] { ++polls_; });
  }

  // Lets `count` more poll ticks pass on the real event loop.
  bool WaitForPolls(int count) {
    const int target = polls_ + count;
    return QTest::qWaitFor([&] { return polls_ >= target; }, kWaitMs);
  }

  test::PtyPair pty_;
  QtSerialLib lib_{MapTo(pty_.SlavePath())};
  QtRuntime runtime_;
  std::unique_ptr<ITimer> pollTimer_ = runtime_.CreateTimer();
  cComm comm_{lib_, runtime_};
  Subscription onCommSub_;
  Subscription tickSub_;
  int onComm_ = 0;
  int polls_ = 0;
};

TEST_F(ChannelOnPty, OpensWithTheChosenLineSettings) {
  // A pty has no modem lines and no parity (Linux keeps it at 8 bits, no parity): neither may
  // make the open fail. Rate and stop bits it does carry.
  ASSERT_EQ(comm_.OpenComm(kPort, 9600, /*StopBit=*/1, /*Parity=*/2), cComm::kOpened);

  termios line{};
  ASSERT_EQ(::tcgetattr(pty_.SlaveFd(), &line), 0);
  EXPECT_EQ(::cfgetospeed(&line), B9600);
  EXPECT_EQ(::cfgetispeed(&line), B9600);
  EXPECT_EQ(line.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_NE(line.c_cflag & CSTOPB, 0U);
  EXPECT_EQ(line.c_cflag & CRTSCTS, 0U);
  EXPECT_EQ(line.c_iflag & (IXON | IXOFF), 0U);
  EXPECT_EQ(lib_.sio_getbaud(kPort), 9600);
}

TEST_F(ChannelOnPty, FrameOutAnswerBackOneOnComm) {
  ASSERT_EQ(comm_.OpenComm(kPort, 9600, 0, 0), cComm::kOpened);
  comm_.SendData(kRequest);
  EXPECT_EQ(pty_.ReadMaster(kRequest.size() + 1, 500), kRequest);  // exactly the 8 bytes

  ASSERT_TRUE(pty_.WriteMaster(kAnswer));
  ASSERT_TRUE(QTest::qWaitFor([&] { return onComm_ > 0; }, kWaitMs));
  // Well past the silence that would raise a second one (an idle line may stop the poll, so
  // this waits on the clock rather than on poll ticks).
  QTest::qWait(4 * static_cast<int>(cComm::kPollMs));
  EXPECT_EQ(onComm_, 1);
  EXPECT_EQ(comm_.GetData(), kAnswer);
}

TEST_F(ChannelOnPty, WriteTimeoutIsPerPortAndRestoredAfterSend) {
  ASSERT_EQ(comm_.OpenComm(kPort, 9600, 0, 0), cComm::kOpened);
  std::uint32_t standing = 0;
  ASSERT_EQ(lib_.sio_GetWriteTimeouts(kPort, standing), sio::kOk);
  EXPECT_EQ(standing, 100U);
  comm_.SendData(kRequest);
  std::uint32_t after = 0;
  lib_.sio_GetWriteTimeouts(kPort, after);
  EXPECT_EQ(after, standing);
}

TEST_F(ChannelOnPty, VanishedDeviceFailsReadsAndWritesUntilReopened) {
  // The port goes by a link, so "plugging the adapter back in" can put a new pty behind it.
  QTemporaryDir dir;
  const QString link = dir.filePath(QStringLiteral("ttyLINK0"));
  ASSERT_TRUE(QFile::link(QString::fromStdString(pty_.SlavePath()), link));
  QtSerialLib lib(MapTo(link.toStdString()));
  ASSERT_EQ(lib.sio_open(kPort), sio::kOk);

  pty_.CloseMaster();  // hang-up, as when the adapter is pulled
  std::array<std::uint8_t, 64> buf{};
  EXPECT_TRUE(QTest::qWaitFor([&] { return lib.sio_read(kPort, buf.data(), 64) < 0; }, kWaitMs));
  EXPECT_LT(lib.sio_write(kPort, kRequest.data(), static_cast<int>(kRequest.size())), 0);
  lib.sio_close(kPort);

  test::PtyPair back;
  ASSERT_TRUE(back.ok());
  ASSERT_TRUE(QFile::remove(link));
  ASSERT_TRUE(QFile::link(QString::fromStdString(back.SlavePath()), link));
  ASSERT_EQ(lib.sio_open(kPort), sio::kOk);
  ASSERT_EQ(lib.sio_write(kPort, kRequest.data(), static_cast<int>(kRequest.size())),
            static_cast<int>(kRequest.size()));
  EXPECT_EQ(back.ReadMaster(kRequest.size(), 500), kRequest);
}

// A device that sends faster than the poll reads must not grow memory without bound, and the
// line must go on delivering once the program has read.
TEST(QtSerialLibFlood, HoldsAtMostItsReadBufferAndKeepsReading) {
  test::PtyPair pty;
  ASSERT_TRUE(pty.ok());
  QtSerialLib lib(MapTo(pty.SlavePath()));
  ASSERT_EQ(lib.sio_open(kPort), sio::kOk);
  ASSERT_EQ(::fcntl(pty.MasterFd(), F_SETFL, O_NONBLOCK), 0);

  const Bytes chunk(4096, 0x55);
  std::size_t offered = 0;
  for (int round = 0; round < 4000; ++round) {  // until the pty and Qt are both full
    const ssize_t n = ::write(pty.MasterFd(), chunk.data(), chunk.size());
    if (n > 0) offered += static_cast<std::size_t>(n);
    QCoreApplication::processEvents();
  }
  ASSERT_GT(offered, static_cast<std::size_t>(QtSerialLib::kReadBufferBytes));

  std::array<std::uint8_t, 1024> buf{};
  std::size_t held = 0;
  for (int n; (n = lib.sio_read(kPort, buf.data(), 1024)) > 0;) held += static_cast<std::size_t>(n);
  EXPECT_GT(held, 0U);
  EXPECT_LE(held, static_cast<std::size_t>(QtSerialLib::kReadBufferBytes));
  EXPECT_TRUE(QTest::qWaitFor([&] { return lib.sio_read(kPort, buf.data(), 1024) > 0; }, kWaitMs));
}

// The first-run trap: a device exists, but the user may not open it. The hint names a group only
// where joining it grants read and write, and never root's group.
TEST(QtSerialLibPermission, NamesAGroupOnlyWhenJoiningItGrantsReadAndWrite) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as a user without access";
  test::PtyPair pty;
  ASSERT_TRUE(pty.ok());
  const group* tty = ::getgrnam("tty");
  ASSERT_NE(tty, nullptr);
  struct Case {
    const char* name;
    mode_t mode;
    gid_t group;
    const char* hintGroup;  // "" for "only the owner may open it"
  };
  const Case cases[] = {
      {"group may read and write", 0660, tty->gr_gid, "tty"},
      {"group may only read", 0640, tty->gr_gid, ""},
      {"owner only", 0600, tty->gr_gid, ""},
      {"root's group", 0660, 0, ""},
  };
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(::chown(pty.SlavePath().c_str(), 0, c.group), 0);
    ASSERT_EQ(::chmod(pty.SlavePath().c_str(), c.mode), 0);
    EXPECT_EXIT(
        {
          constexpr gid_t kNobody = 65534;
          if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
            std::_Exit(10);
          }
          QtSerialLib lib(MapTo(pty.SlavePath()));
          if (lib.sio_open(kPort) == sio::kOk) std::_Exit(11);
          const auto refused = lib.RefusedDevices();
          if (refused.size() != 1 || refused[0].devicePath != pty.SlavePath()) std::_Exit(12);
          if (refused[0].group != c.hintGroup) std::_Exit(13);
          const auto failure = lib.LastOpenFailure(kPort);
          if (failure.kind != IPortDirectory::OpenFailure::NoPermission) std::_Exit(14);
          if (failure.refused.group != c.hintGroup) std::_Exit(15);
          // A second sweep reports the device again, once.
          if (lib.sio_open(kPort) == sio::kOk || lib.RefusedDevices().size() != 1) std::_Exit(16);
          std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

// What the system said when an open failed, for the monitor line of "打开".
TEST(QtSerialLibOpenFailure, TellsNotFoundFromInUseAndForgetsOnSuccess) {
  using Failure = IPortDirectory::OpenFailure;
  test::PtyPair pty;
  ASSERT_TRUE(pty.ok());
  QTemporaryDir dir;
  QtSerialLib lib(PortMap({{kPort, pty.SlavePath(), ""}, {4, dir.filePath("gone").toStdString(), ""}}));
  EXPECT_EQ(lib.LastOpenFailure(kPort).kind, Failure::None);

  EXPECT_NE(lib.sio_open(4), sio::kOk);
  EXPECT_EQ(lib.LastOpenFailure(4).kind, Failure::NotFound);
  EXPECT_NE(lib.sio_open(7), sio::kOk);  // a number the map does not name
  EXPECT_EQ(lib.LastOpenFailure(7).kind, Failure::NotFound);

  QtSerialLib otherProgram(MapTo(pty.SlavePath()));
  ASSERT_EQ(otherProgram.sio_open(kPort), sio::kOk);
  EXPECT_NE(lib.sio_open(kPort), sio::kOk);
  EXPECT_EQ(lib.LastOpenFailure(kPort).kind, Failure::InUse);
  EXPECT_TRUE(lib.RefusedDevices().empty());
  otherProgram.sio_close(kPort);

  ASSERT_EQ(lib.sio_open(kPort), sio::kOk);
  EXPECT_EQ(lib.LastOpenFailure(kPort).kind, Failure::None);
  EXPECT_EQ(lib.sio_ioctl(kPort, 99, sio::kData8), sio::kBadParameter);  // no such rate code
  EXPECT_EQ(lib.LastOpenFailure(kPort).kind, Failure::SettingsRefused);
}

TEST(QtSerialLibPty, DescribesMappedNumbersOnly) {
  QtSerialLib lib(PortMap({{2, "/dev/pts/9", "virtual line"}}));
  EXPECT_EQ(lib.Describe(2).devicePath, "/dev/pts/9");
  EXPECT_EQ(lib.Describe(2).description, "virtual line");
  EXPECT_TRUE(lib.Describe(1).devicePath.empty());
  EXPECT_EQ(lib.sio_open(1), sio::kBadPort);
}

// Settings a device has before any program set it up: a terminal's, echoing what it receives.
void MakeEchoingTerminal(int slave) {
  termios settings{};
  ASSERT_EQ(::tcgetattr(slave, &settings), 0);
  settings.c_lflag |= ECHO | ECHOE | ECHOK | ECHOCTL | ECHOKE | ICANON | ISIG | IEXTEN;
  settings.c_iflag |= ICRNL | IXON;
  settings.c_oflag |= OPOST | ONLCR;
  ASSERT_EQ(::tcsetattr(slave, TCSANOW, &settings), 0);
}

termios SettingsOf(int fd) {
  termios settings{};
  ::tcgetattr(fd, &settings);
  return settings;
}

// The close hands the line back as it was before the open, except that a line requests went out
// on never echoes: the reply still on its way when the port closes (Ctrl-C, "关闭") must not go
// back onto the line. A port nothing was sent on (a probe of the port list) gets its settings
// back whole, echo included, as the terminal it was.
TEST(QtSerialLibClose, NeverEchoesAReplyArrivingOnALineThatCarriedRequests) {
  constexpr tcflag_t kEchoes = ECHO | ECHOE | ECHOK | ECHOCTL | ECHOKE;
  constexpr int kQuietMs = 200;  // what an echo would need to come back at most
  for (const bool sent : {true, false}) {
    SCOPED_TRACE(sent ? "requests sent" : "nothing sent");
    test::PtyPair pty;
    ASSERT_TRUE(pty.ok());
    MakeEchoingTerminal(pty.SlaveFd());
    const termios before = SettingsOf(pty.SlaveFd());
    {
      QtSerialLib lib(MapTo(pty.SlavePath()));
      ASSERT_EQ(lib.sio_open(kPort), sio::kOk);
      ASSERT_EQ(lib.sio_ioctl(kPort, BaudToCode(19200), sio::kData8 | sio::kParityNone | sio::kStop1), sio::kOk);
      if (sent) {
        ASSERT_EQ(lib.sio_write(kPort, kRequest.data(), static_cast<int>(kRequest.size())),
                  static_cast<int>(kRequest.size()));
        ASSERT_EQ(pty.ReadMaster(kRequest.size(), kWaitMs), kRequest);
        ASSERT_TRUE(pty.WriteMaster(Bytes(kAnswer.begin(), kAnswer.begin() + 3)));  // the reply begins
      }
      EXPECT_EQ(lib.sio_close(kPort), sio::kOk);
    }
    ASSERT_TRUE(pty.WriteMaster(kAnswer));  // the reply in flight arrives after the close
    const termios after = SettingsOf(pty.SlaveFd());
    EXPECT_EQ(after.c_lflag | kEchoes, before.c_lflag | kEchoes);
    EXPECT_EQ(after.c_cflag, before.c_cflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before)) << "the rate the device had is back";
    const Bytes echoed = pty.ReadMaster(64, kQuietMs);
    if (sent) {
      EXPECT_EQ(after.c_lflag & kEchoes, 0U);
      EXPECT_TRUE(echoed.empty()) << "echoed onto the line: " << GetHEXString(echoed);
    } else {
      EXPECT_EQ(after.c_lflag, before.c_lflag);
      EXPECT_FALSE(echoed.empty()) << "an unused port keeps the echo it had";
    }
  }
}

}  // namespace
}  // namespace tqm
