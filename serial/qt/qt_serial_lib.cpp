#include "serial/qt/qt_serial_lib.h"

#include <QDeadlineTimer>
#include <QSerialPort>
#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <utility>

#include "serial/qt/line_hand_back.h"
#include "serial/rates.h"

#ifdef Q_OS_LINUX
#include <sys/sysmacros.h>
#endif
#ifdef Q_OS_UNIX
#include <grp.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace tqm {
namespace {
// The OS descriptor behind a port (a file descriptor, or a HANDLE on Windows).
using NativeHandle = decltype(std::declval<const QSerialPort&>().handle());
}  // namespace

struct QtSerialLib::OpenPort {
  QSerialPort port;
  std::uint32_t writeTimeoutMs = kDefaultWriteTimeoutMs;
  // Set when the device went away (unplugged adapter, hung-up pty). We close the QSerialPort on
  // the next event-loop round, so nothing spins on hang-up events; reads and writes fail until
  // the owner closes the number (sio_close) and opens it again.
  bool vanished = false;
  // What Qt had already taken from the device when it went away: a reply that arrived just
  // before the line dropped is still the module's answer, so reads hand it out before failing.
  QByteArray leftover;
  // Called once when bytes arrive (see SetRxWake).
  std::function<void()> rxWake;
  // The close hands the line back without echo once requests went out on it.
  LineHandBack handBack;
  bool sentOn = false;

  void WakeReader() {
    if (!rxWake) return;
    auto wake = std::move(rxWake);
    rxWake = nullptr;
    wake();
  }

  OpenPort() {
    QObject::connect(&port, &QSerialPort::readyRead, &port, [this] { WakeReader(); });
    QObject::connect(&port, &QSerialPort::errorOccurred, &port,
                     [this](QSerialPort::SerialPortError error) {
                       if (vanished || !IsGone(error)) return;
                       vanished = true;
                       // Closing from inside Qt's own notification would pull the descriptor
                       // out from under the code that raised the error; close afterwards.
                       QMetaObject::invokeMethod(&port, [this] {
                         leftover = port.readAll();
                         port.close();
                         if (!leftover.isEmpty()) WakeReader();
                       }, Qt::QueuedConnection);
                     });
  }

  ~OpenPort() { handBack.Close(port, sentOn); }
  OpenPort(const OpenPort&) = delete;
  OpenPort& operator=(const OpenPort&) = delete;

  // An unplugged adapter shows as a resource error. A hung-up line (the far end of a pty
  // closed, a modem dropped carrier) shows as a read error on a descriptor that stays readable
  // for ever: Qt would report it on every event-loop round, a busy loop, unless we close.
  bool IsGone(QSerialPort::SerialPortError error) const {
    if (error == QSerialPort::ResourceError) return true;
    const bool readOrWrite = error == QSerialPort::ReadError || error == QSerialPort::WriteError;
    return readOrWrite && IsHungUp(port.handle());
  }

  static bool IsHungUp([[maybe_unused]] NativeHandle handle) {
#ifdef Q_OS_UNIX
    pollfd watch{handle, POLLIN, 0};
    return ::poll(&watch, 1, 0) > 0 && (watch.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
#else
    return false;  // Windows reports a removed device as a resource error
#endif
  }
};

namespace {

bool ApplyDataBits(QSerialPort& port, int mode) {
  switch (mode & sio::kDataMask) {
    case sio::kData5: return port.setDataBits(QSerialPort::Data5);
    case sio::kData6: return port.setDataBits(QSerialPort::Data6);
    case sio::kData7: return port.setDataBits(QSerialPort::Data7);
    default: return port.setDataBits(QSerialPort::Data8);
  }
}

constexpr int kParityMark = 40;
constexpr int kParitySpace = 56;

// False for a parity code the library does not define.
bool ToQtParity(int mode, QSerialPort::Parity& parity) {
  switch (mode & sio::kParityMask) {
    case sio::kParityNone: parity = QSerialPort::NoParity; return true;
    case sio::kParityOdd: parity = QSerialPort::OddParity; return true;
    case sio::kParityEven: parity = QSerialPort::EvenParity; return true;
    case kParityMark: parity = QSerialPort::MarkParity; return true;
    case kParitySpace: parity = QSerialPort::SpaceParity; return true;
    default: return false;
  }
}

// A device without modem control lines (a pseudo-terminal, some adapters) cannot raise DTR or
// RTS; Qt reports that as an unsupported operation. There is no line to raise, so the request
// is done; any other failure is a real one.
int ModemLineResult(QSerialPort& port, bool succeeded) {
  if (succeeded) return sio::kOk;
  if (port.error() == QSerialPort::UnsupportedOperationError) {
    port.clearError();
    return sio::kOk;
  }
  return sio::kOsError;
}

// Linux keeps a pseudo-terminal at eight data bits without parity whatever is asked: there are
// no bits on a wire to frame. Asking for parity there is moot, not a failure; the line still
// carries its rate and stop bits. Everywhere else a refused setting is a failure.
bool IsPseudoTerminal([[maybe_unused]] NativeHandle handle) {
#ifdef Q_OS_LINUX
  constexpr unsigned kFirstPtySlaveMajor = 136;  // Linux's UNIX98 pty slaves use 136..143
  constexpr unsigned kLastPtySlaveMajor = 143;
  struct stat info {};
  if (::fstat(handle, &info) != 0 || !S_ISCHR(info.st_mode)) return false;
  const unsigned deviceMajor = major(info.st_rdev);
  return deviceMajor >= kFirstPtySlaveMajor && deviceMajor <= kLastPtySlaveMajor;
#else
  return false;
#endif
}

bool FramingResult(QSerialPort& port, bool succeeded) {
  if (succeeded) return true;
  if (port.error() == QSerialPort::UnsupportedOperationError && IsPseudoTerminal(port.handle())) {
    port.clearError();
    return true;
  }
  return false;
}

#ifdef Q_OS_UNIX
// Qt reports "in use" and "not allowed" alike as PermissionError; only the second is the
// permission trap worth telling the user about.
bool LacksPermission(const std::string& devicePath) {
  return ::access(devicePath.c_str(), R_OK | W_OK) != 0 && errno == EACCES;
}
#endif

}  // namespace

#ifdef Q_OS_UNIX
std::string GroupGrantingAccessTo(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return {};
  constexpr mode_t kGroupReadWrite = S_IRGRP | S_IWGRP;
  constexpr gid_t kRootGroup = 0;
  if ((info.st_mode & kGroupReadWrite) != kGroupReadWrite || info.st_gid == kRootGroup) return {};
  if (const group* entry = ::getgrgid(info.st_gid); entry != nullptr && entry->gr_name != nullptr) {
    return entry->gr_name;
  }
  return std::to_string(info.st_gid);
}
#endif

QtSerialLib::QtSerialLib() : map_(PortMap::FromSystem()) {}

QtSerialLib::QtSerialLib(PortMap map) : map_(std::move(map)) {}

void QtSerialLib::RescanDevices() {
  std::vector<int> open;
  for (const auto& [number, port] : open_) open.push_back(number);
  map_ = map_.Rescanned(open);
}

QtSerialLib::~QtSerialLib() = default;

QtSerialLib::OpenPort* QtSerialLib::Usable(int port) {
  const auto it = open_.find(port);
  if (it == open_.end() || it->second->vanished || !it->second->port.isOpen()) return nullptr;
  return it->second.get();
}

int QtSerialLib::sio_open(int port) {
  // Each attempt tells afresh whether the device is still refused, and why.
  refused_.erase(port);
  failures_.erase(port);
  const std::string devicePath = map_.Find(port).devicePath;
  if (devicePath.empty()) {
    failures_[port] = {OpenFailure::NotFound, {}, {}};
    return sio::kBadPort;
  }
  if (open_.count(port) != 0) {  // already open through us
    failures_[port] = {OpenFailure::InUse, {}, {}};
    return sio::kOsError;
  }

  auto entry = std::make_unique<OpenPort>();
  entry->port.setPortName(QString::fromStdString(devicePath));
  entry->handBack.ReadBeforeOpen(devicePath);
  const bool opened = entry->port.open(QIODevice::ReadWrite);
  entry->handBack.Opened();
  if (!opened) {
    NoteOpenFailure(port, devicePath, entry->port);
    return sio::kOsError;
  }
  entry->port.setReadBufferSize(kReadBufferBytes);
  open_.emplace(port, std::move(entry));
  return sio::kOk;
}

void QtSerialLib::NoteOpenFailure(int port, [[maybe_unused]] const std::string& devicePath,
                                  const QSerialPort& failed) {
  OpenFailureInfo info{OpenFailure::Other, {}, failed.errorString().toStdString()};
  if (failed.error() == QSerialPort::DeviceNotFoundError) info.kind = OpenFailure::NotFound;
  if (failed.error() == QSerialPort::PermissionError) {
    // Qt reports "in use" and "not allowed" alike; Windows means the first by it.
    info.kind = OpenFailure::InUse;
#ifdef Q_OS_UNIX
    if (LacksPermission(devicePath)) {
      info.kind = OpenFailure::NoPermission;
      info.refused = {devicePath, GroupGrantingAccessTo(devicePath)};
      refused_[port] = info.refused;
    }
#endif
  }
  failures_[port] = std::move(info);
}

int QtSerialLib::NoteSettingResult(int port, const OpenPort& p, int result) {
  if (result != sio::kOk) {
    const bool said = p.port.error() != QSerialPort::NoError;
    failures_[port] = {OpenFailure::SettingsRefused, {}, said ? p.port.errorString().toStdString() : ""};
  }
  return result;
}

void QtSerialLib::SetRxWake(int port, std::function<void()> wake) {
  const auto it = open_.find(port);
  if (it == open_.end()) return;
  OpenPort& p = *it->second;
  p.rxWake = std::move(wake);
  // Bytes Qt took in since the last read would raise no further readyRead.
  if (p.port.bytesAvailable() > 0 || !p.leftover.isEmpty()) {
    QMetaObject::invokeMethod(&p.port, [&p] { p.WakeReader(); }, Qt::QueuedConnection);
  }
}

void QtSerialLib::ClearRxWake(int port) {
  if (const auto it = open_.find(port); it != open_.end()) it->second->rxWake = nullptr;
}

int QtSerialLib::sio_close(int port) {
  return open_.erase(port) != 0 ? sio::kOk : sio::kBadPort;
}

int QtSerialLib::sio_ioctl(int port, int baudCode, int mode) {
  OpenPort* p = Usable(port);
  if (p == nullptr) return sio::kBadPort;
  const std::int32_t rate = CodeToBaud(baudCode);
  QSerialPort::Parity parity = QSerialPort::NoParity;
  if (rate < 0 || !ToQtParity(mode, parity)) return NoteSettingResult(port, *p, sio::kBadParameter);
  const auto stop = (mode & sio::kStopMask) != 0 ? QSerialPort::TwoStop : QSerialPort::OneStop;
  const bool applied = p->port.setBaudRate(rate) &&
                       FramingResult(p->port, ApplyDataBits(p->port, mode)) &&
                       FramingResult(p->port, p->port.setParity(parity)) &&
                       p->port.setStopBits(stop);
  return NoteSettingResult(port, *p, applied ? sio::kOk : sio::kOsError);
}

int QtSerialLib::sio_flowctrl(int port, int mode) {
  OpenPort* p = Usable(port);
  if (p == nullptr) return sio::kBadPort;
  QSerialPort::FlowControl flow = QSerialPort::NoFlowControl;
  if (mode == sio::kFlowCtsRts) {
    flow = QSerialPort::HardwareControl;
  } else if (mode == sio::kFlowXonXoff) {
    flow = QSerialPort::SoftwareControl;
  } else if (mode != 0) {
    // One direction only, or both kinds at once: Qt has no such mode.
    return NoteSettingResult(port, *p, sio::kBadParameter);
  }
  return NoteSettingResult(port, *p, p->port.setFlowControl(flow) ? sio::kOk : sio::kOsError);
}

int QtSerialLib::sio_DTR(int port, int mode) {
  OpenPort* p = Usable(port);
  if (p == nullptr) return sio::kBadPort;
  return NoteSettingResult(port, *p, ModemLineResult(p->port, p->port.setDataTerminalReady(mode != 0)));
}

int QtSerialLib::sio_RTS(int port, int mode) {
  OpenPort* p = Usable(port);
  if (p == nullptr) return sio::kBadPort;
  return NoteSettingResult(port, *p, ModemLineResult(p->port, p->port.setRequestToSend(mode != 0)));
}

long QtSerialLib::sio_getbaud(int port) {
  OpenPort* p = Usable(port);
  return p == nullptr ? sio::kBadPort : static_cast<long>(p->port.baudRate());
}

int QtSerialLib::sio_GetWriteTimeouts(int port, std::uint32_t& timeoutMs) {
  OpenPort* p = Usable(port);
  if (p == nullptr) return sio::kBadPort;
  timeoutMs = p->writeTimeoutMs;
  return sio::kOk;
}

int QtSerialLib::sio_SetWriteTimeouts(int port, std::uint32_t timeoutMs) {
  OpenPort* p = Usable(port);
  if (p == nullptr) return sio::kBadPort;
  p->writeTimeoutMs = timeoutMs;
  return sio::kOk;
}

// Hands the bytes to the OS, waiting on the event thread for at most the write timeout. Bytes
// the OS has not taken by then stay queued and go out as the event loop runs.
int QtSerialLib::sio_write(int port, const std::uint8_t* buf, int len) {
  OpenPort* p = Usable(port);
  if (p == nullptr) return sio::kBadPort;
  if (len <= 0) return 0;
  if (p->port.write(reinterpret_cast<const char*>(buf), len) < 0) return sio::kOsError;
  p->sentOn = true;
  p->port.flush();
  const QDeadlineTimer deadline(static_cast<qint64>(p->writeTimeoutMs));
  while (p->port.bytesToWrite() > 0 && !deadline.hasExpired() && !p->vanished) {
    if (!p->port.waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) break;
  }
  if (p->vanished) return sio::kOsError;
  return len - static_cast<int>(std::min<qint64>(p->port.bytesToWrite(), len));
}

// Only what Qt has already gathered from the device: never waits for more.
int QtSerialLib::sio_read(int port, std::uint8_t* buf, int len) {
  if (const auto it = open_.find(port); it != open_.end() && !it->second->leftover.isEmpty()) {
    QByteArray& leftover = it->second->leftover;
    const int n = static_cast<int>(std::min<qint64>(std::max(len, 0), leftover.size()));
    std::copy_n(leftover.constData(), n, reinterpret_cast<char*>(buf));
    leftover.remove(0, n);
    return n;
  }
  OpenPort* p = Usable(port);
  if (p == nullptr) return sio::kBadPort;
  if (len <= 0 || p->port.bytesAvailable() == 0) return 0;
  const qint64 n = p->port.read(reinterpret_cast<char*>(buf), len);
  return n < 0 ? sio::kOsError : static_cast<int>(n);
}

PortDescription QtSerialLib::Describe(int port) const { return map_.Find(port); }

IPortDirectory::OpenFailureInfo QtSerialLib::LastOpenFailure(int port) const {
  const auto it = failures_.find(port);
  return it == failures_.end() ? OpenFailureInfo{} : it->second;
}

std::vector<IPortDirectory::Refused> QtSerialLib::RefusedDevices() const {
  std::vector<Refused> devices;
  for (const auto& [number, refused] : refused_) devices.push_back(refused);
  return devices;
}

}  // namespace tqm
