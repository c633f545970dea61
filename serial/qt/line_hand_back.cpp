#include "serial/qt/line_hand_back.h"

#include <QSerialPort>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace tqm {

#ifdef Q_OS_UNIX
namespace {

// The settings without anything that makes the device send by itself: echo of every kind
// (ECHONL even works without ECHO), and the stop and start characters of input flow control.
termios Silent(termios settings) {
  settings.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL | ECHOCTL | ECHOPRT | ECHOKE);
  settings.c_iflag &= ~static_cast<tcflag_t>(IXOFF);
  return settings;
}

void CloseIfOpen(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

LineHandBack::~LineHandBack() { CloseIfOpen(peek_); }

void LineHandBack::ReadBeforeOpen(const std::string& devicePath) {
  CloseIfOpen(peek_);
  before_.reset();
  peek_ = ::open(devicePath.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  termios settings{};
  if (peek_ >= 0 && ::tcgetattr(peek_, &settings) == 0) before_ = settings;
}

void LineHandBack::Opened() { CloseIfOpen(peek_); }

void LineHandBack::Close(QSerialPort& port, bool sentOn) {
  if (!port.isOpen()) return;
  const int fd = static_cast<int>(port.handle());
  termios handedBack{};
  if (!sentOn || (!before_ && ::tcgetattr(fd, &handedBack) != 0)) {
    port.close();
    return;
  }
  if (before_) handedBack = *before_;
  // Qt's close would put echo back on the device. It meets /dev/null in the device's place
  // instead (dup3 swaps the descriptor in one step, so no other open can take its number), and
  // the device is closed here through a duplicate, with the settings it is to keep.
  int device = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  if (device < 0 || null < 0 || ::dup3(null, fd, O_CLOEXEC) < 0) {
    // Only when out of descriptors: then Qt's own close, the best there is.
    CloseIfOpen(null);
    CloseIfOpen(device);
    port.close();
    return;
  }
  CloseIfOpen(null);
  port.close();
  const termios silent = Silent(handedBack);
  ::tcsetattr(device, TCSANOW, &silent);
#ifdef TIOCNXCL
  ::ioctl(device, TIOCNXCL);  // Qt's own undoing of its exclusive open met /dev/null too
#endif
  CloseIfOpen(device);
}

#else

// Windows has no echo in its serial drivers: Qt's own restore is right there.
LineHandBack::~LineHandBack() = default;
void LineHandBack::ReadBeforeOpen(const std::string&) {}
void LineHandBack::Opened() {}
void LineHandBack::Close(QSerialPort& port, bool) {
  if (port.isOpen()) port.close();
}

#endif

}  // namespace tqm
