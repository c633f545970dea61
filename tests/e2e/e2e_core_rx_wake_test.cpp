// The Qt serial library keeps the wake contract the channel parks its idle poll on (serial/sio.h):
// one call per arming when bytes arrive, a call from the event loop when bytes were already taken
// in as the wake is armed, and none once cleared or closed. A pty's master plays the module.
#include <gtest/gtest.h>

#include <QTest>
#include <array>

#include "serial/qt/qt_serial_lib.h"
#include "tests/support/pty_pair.h"

namespace tqm {
namespace {

constexpr int kPort = 3;
constexpr int kWaitMs = 5000;  // generous: only a hung program should ever reach it
constexpr int kQuietMs = 150;  // long enough for Qt to have seen bytes that were written
const Bytes kAnswer{0x01, 0x03, 0x02, 0x00, 0xFB};

class QtSerialLibWake : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pty_.ok());
    ASSERT_EQ(lib_.sio_open(kPort), sio::kOk);
  }
  void Arm() {
    lib_.SetRxWake(kPort, [this] { ++wakes_; });
  }
  int ReadAll() {
    std::array<std::uint8_t, 64> buf{};
    return lib_.sio_read(kPort, buf.data(), static_cast<int>(buf.size()));
  }

  test::PtyPair pty_;
  QtSerialLib lib_{PortMap({{kPort, pty_.SlavePath(), "pseudo-terminal"}})};
  int wakes_ = 0;
};

TEST_F(QtSerialLibWake, WakesOnceWhenBytesArrive) {
  Arm();
  QTest::qWait(kQuietMs);
  EXPECT_EQ(wakes_, 0);
  ASSERT_TRUE(pty_.WriteMaster(kAnswer));
  ASSERT_TRUE(QTest::qWaitFor([&] { return wakes_ > 0; }, kWaitMs));
  EXPECT_EQ(ReadAll(), static_cast<int>(kAnswer.size()));
  ASSERT_TRUE(pty_.WriteMaster(kAnswer));
  QTest::qWait(kQuietMs);
  EXPECT_EQ(wakes_, 1);  // disarmed by the first call
}

TEST_F(QtSerialLibWake, WakesFromTheLoopForBytesAlreadyTakenIn) {
  ASSERT_TRUE(pty_.WriteMaster(kAnswer));
  QTest::qWait(kQuietMs);  // Qt reads them from the device; no wake is armed yet
  Arm();
  EXPECT_EQ(wakes_, 0);    // never from inside the arming
  ASSERT_TRUE(QTest::qWaitFor([&] { return wakes_ > 0; }, kWaitMs));
  EXPECT_EQ(ReadAll(), static_cast<int>(kAnswer.size()));
}

TEST_F(QtSerialLibWake, ForgetsAClearedOrClosedWake) {
  Arm();
  lib_.ClearRxWake(kPort);
  ASSERT_TRUE(pty_.WriteMaster(kAnswer));
  QTest::qWait(kQuietMs);
  EXPECT_EQ(wakes_, 0);

  Arm();  // bytes are waiting: the call is posted...
  lib_.sio_close(kPort);  // ...and the close forgets it
  QTest::qWait(kQuietMs);
  EXPECT_EQ(wakes_, 0);
}

}  // namespace
}  // namespace tqm
