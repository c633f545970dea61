// The line server's I/O on a file descriptor: a pty master or a serial device, waited on with
// poll() beside a pipe that Stop() writes to.
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <optional>
#include <utility>

#include "sim/line_server.h"

namespace tqm::sim {
namespace {

// How long to wait before looking again when nobody holds the other end of the line.
constexpr int kHangupRetryMs = 50;

constexpr std::array<std::pair<speed_t, std::int32_t>, 19> kSpeeds{{
    {B50, 50},       {B75, 75},       {B110, 110},       {B134, 134},       {B150, 150},
    {B300, 300},     {B600, 600},     {B1200, 1200},     {B1800, 1800},     {B2400, 2400},
    {B4800, 4800},   {B9600, 9600},   {B19200, 19200},   {B38400, 38400},   {B57600, 57600},
    {B115200, 115200}, {B230400, 230400}, {B460800, 460800}, {B921600, 921600},
}};

std::optional<speed_t> RateToSpeed(std::int32_t rate) {
  for (const auto& [speed, bps] : kSpeeds) {
    if (bps == rate) return speed;
  }
  return std::nullopt;
}

}  // namespace

std::int32_t SpeedToRate(unsigned speed) {
  for (const auto& [code, bps] : kSpeeds) {
    if (code == speed) return bps;
  }
  return 0;
}

void LineServer::SetUpWake() {
  if (pipe(wakePipe_) == 0) {
    fcntl(wakePipe_[1], F_SETFL, O_NONBLOCK);
  }
}

void LineServer::TearDownWake() {
  for (int end : wakePipe_) {
    if (end >= 0) close(end);
  }
}

void LineServer::Stop() {
  stopped_.store(true);
  const char wake = 1;
  // Nothing to do if the pipe is full: a wake-up is already waiting.
  [[maybe_unused]] const auto written = write(wakePipe_[1], &wake, 1);
}

int LineServer::Serve() {
  if (wakePipe_[0] < 0) return EMFILE;
  if (config_.kind == LineKind::Device && !ApplyDeviceSettings()) return errno;
  std::array<std::uint8_t, 4096> chunk{};
  while (!stopped_.load()) {
    std::array<pollfd, 2> fds{{{line_, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}}};
    if (poll(fds.data(), fds.size(), MsUntilGapEnds()) < 0 && errno != EINTR) return errno;
    if (stopped_.load()) break;
    if (fds[0].revents & POLLIN) {
      const ssize_t n = read(line_, chunk.data(), chunk.size());
      if (n > 0) {
        Received(chunk.data(), static_cast<std::size_t>(n));
      } else if (n < 0 && errno != EINTR && errno != EAGAIN && errno != EIO) {
        return errno;
      } else if (n <= 0) {
        WaitForWake(kHangupRetryMs);
      }
    } else if (fds[0].revents & (POLLHUP | POLLERR)) {
      // No program holds the other end just now; look again shortly instead of spinning.
      WaitForWake(kHangupRetryMs);
    }
    CheckIdle();
  }
  return 0;
}

std::int32_t LineServer::LineRateNow() const {
  if (config_.kind == LineKind::Device) return module_.ActiveRate();
  termios settings{};
  if (tcgetattr(line_, &settings) != 0) return 0;
  return SpeedToRate(cfgetospeed(&settings));
}

bool LineServer::WriteAll(const std::uint8_t* bytes, std::size_t n) {
  std::size_t done = 0;
  while (done < n && !stopped_.load()) {
    const ssize_t written = write(line_, bytes + done, n - done);
    if (written > 0) {
      done += static_cast<std::size_t>(written);
    } else if (written < 0 && errno != EINTR && errno != EAGAIN) {
      return false;
    }
  }
  return true;
}

void LineServer::WaitForWake(int timeoutMs) const {
  pollfd wake{wakePipe_[0], POLLIN, 0};
  poll(&wake, 1, timeoutMs);
}

bool LineServer::ApplyDeviceSettings() {
  termios settings{};
  if (tcgetattr(line_, &settings) != 0) return false;
  cfmakeraw(&settings);
  const LineSettings& line = module_.State().active;
  // 43000 and 56000 have no termios speed: such a module is heard by nobody, so the port keeps
  // its last speed.
  if (const auto speed = RateToSpeed(module_.ActiveRate())) cfsetspeed(&settings, *speed);
  settings.c_cflag &= ~static_cast<tcflag_t>(PARENB | PARODD | CSTOPB);
  if (line.parity != 0) settings.c_cflag |= PARENB;
  if (line.parity == 1) settings.c_cflag |= PARODD;
  // termios knows no 1.5 stop bits; two is the nearest a receiver accepts.
  if (line.stopBits != 0) settings.c_cflag |= CSTOPB;
  settings.c_cflag |= CLOCAL | CREAD;
  return tcsetattr(line_, TCSANOW, &settings) == 0;
}

}  // namespace tqm::sim
