/*
 * Opens a pseudo-terminal pair and plays the far end of a serial line through its master
 * descriptor. The value -1 marks a descriptor as closed or not opened, and both transfer loops
 * test the master for it. After a failed open or a hang-up, writes therefore report false and
 * reads come back empty.
 */
#include "tests/support/pty_pair.h"

#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace tqm::test {

PtyPair::PtyPair() {
  std::array<char, 256> name{};
  if (::openpty(&master_, &slave_, name.data(), nullptr, nullptr) != 0) {
    master_ = slave_ = -1;
    return;
  }
  slavePath_ = name.data();
  // A fresh pty echoes and edits lines; a serial line does neither.
  termios raw{};
  if (::tcgetattr(slave_, &raw) == 0) {
    ::cfmakeraw(&raw);
    ::tcsetattr(slave_, TCSANOW, &raw);
  }
}

void PtyPair::SetSlaveSpeed(speed_t speed) {
  termios settings{};
  if (::tcgetattr(slave_, &settings) != 0) return;
  ::cfsetospeed(&settings, speed);
  ::cfsetispeed(&settings, speed);
  ::tcsetattr(slave_, TCSANOW, &settings);
}

PtyPair::~PtyPair() {
  CloseMaster();
  if (slave_ >= 0) ::close(slave_);
}

bool PtyPair::WriteMaster(const Bytes& bytes) {
  std::size_t done = 0;
  while (master_ >= 0 && done < bytes.size()) {
    const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
    // A signal arrived before a byte moved, so the same range is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return master_ >= 0;
}

Bytes PtyPair::ReadMaster(std::size_t count, int idleMs) {
  Bytes got;
  while (master_ >= 0 && got.size() < count) {
    pollfd watch{master_, POLLIN, 0};
    if (::poll(&watch, 1, idleMs) <= 0) break;
    std::array<std::uint8_t, 256> chunk{};
    // Capped at what is still wanted, so later bytes stay queued for the next call: a count of 300
    // asks for 256, then at most 44.
    const ssize_t n = ::read(master_, chunk.data(), std::min(chunk.size(), count - got.size()));
    if (n <= 0) break;
    got.insert(got.end(), chunk.begin(), chunk.begin() + n);
  }
  return got;
}

void PtyPair::CloseMaster() {
  if (master_ >= 0) ::close(master_);
  // Makes a second call, such as the destructor's, a no-op; the old number may belong to another
  // file by then.
  master_ = -1;
}

}  // namespace tqm::test
