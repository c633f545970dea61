#include "serial/win/win32_serial_lib.h"

#include <windows.h>

#include <utility>

#include "serial/rates.h"

namespace tqm {

struct Win32SerialLib::OpenPort {
  HANDLE handle = INVALID_HANDLE_VALUE;
  std::uint32_t writeTimeoutMs = kDefaultWriteTimeoutMs;

  explicit OpenPort(HANDLE h) : handle(h) {}
  ~OpenPort() { CloseHandle(handle); }
  OpenPort(const OpenPort&) = delete;
  OpenPort& operator=(const OpenPort&) = delete;

  // Reads return at once with what is queued (MAXDWORD interval, no totals); writes end after
  // the write timeout.
  bool ApplyTimeouts() const {
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = MAXDWORD;
    timeouts.WriteTotalTimeoutConstant = writeTimeoutMs;
    return SetCommTimeouts(handle, &timeouts) != 0;
  }

  template <typename Change>
  int ChangeState(Change change) const {
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (GetCommState(handle, &dcb) == 0) return sio::kOsError;
    change(dcb);
    return SetCommState(handle, &dcb) != 0 ? sio::kOk : sio::kOsError;
  }
};

namespace {

constexpr int kParityMark = 40;
constexpr int kParitySpace = 56;

// False for a parity code the library does not define.
bool ToDcbParity(int mode, BYTE& parity) {
  switch (mode & sio::kParityMask) {
    case sio::kParityNone: parity = NOPARITY; return true;
    case sio::kParityOdd: parity = ODDPARITY; return true;
    case sio::kParityEven: parity = EVENPARITY; return true;
    case kParityMark: parity = MARKPARITY; return true;
    case kParitySpace: parity = SPACEPARITY; return true;
    default: return false;
  }
}

// A device without modem control lines (a virtual port, some adapters) refuses to raise DTR or
// RTS as not supported. There is no line to raise, so the request is done; any other failure is
// a real one.
int ModemLineResult(BOOL succeeded) {
  if (succeeded != 0 || GetLastError() == ERROR_NOT_SUPPORTED) return sio::kOk;
  return sio::kOsError;
}

// The system's own words for `error`, without the line break it ends with.
std::string SystemText(DWORD error) {
  char* text = nullptr;
  const DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                     FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string result(text != nullptr ? text : "", n);
  LocalFree(text);
  while (!result.empty() && (result.back() == '\n' || result.back() == '\r')) result.pop_back();
  return result;
}

std::wstring DevicePathOf(const std::string& name) {
  // "\\.\COM10": COM names above 9 exist only in the device namespace.
  return L"\\\\.\\" + std::wstring(name.begin(), name.end());
}

}  // namespace

Win32SerialLib::Win32SerialLib() : map_(PortMap::FromSystem()) {}

Win32SerialLib::Win32SerialLib(PortMap map) : map_(std::move(map)) {}

// COMn is the system's own number n, so only the descriptions change; an open port's handle
// does not depend on them.
void Win32SerialLib::RescanDevices() { map_ = map_.Rescanned({}); }

Win32SerialLib::~Win32SerialLib() = default;

Win32SerialLib::OpenPort* Win32SerialLib::Find(int port) {
  const auto it = open_.find(port);
  return it == open_.end() ? nullptr : it->second.get();
}

int Win32SerialLib::Failed(int port, OpenFailure kind, int result) {
  const DWORD error = GetLastError();
  failures_[port] = {kind, {}, error != 0 ? SystemText(error) : std::string()};
  return result;
}

IPortDirectory::OpenFailureInfo Win32SerialLib::LastOpenFailure(int port) const {
  const auto it = failures_.find(port);
  return it == failures_.end() ? OpenFailureInfo{} : it->second;
}

int Win32SerialLib::sio_open(int port) {
  failures_.erase(port);  // each attempt tells afresh why it failed
  const std::string name = map_.Find(port).devicePath;
  if (name.empty()) {
    failures_[port] = {OpenFailure::NotFound, {}, {}};
    return sio::kBadPort;
  }
  if (open_.count(port) != 0) {  // already open through us
    failures_[port] = {OpenFailure::InUse, {}, {}};
    return sio::kOsError;
  }
  // No sharing: a port another program holds fails here (ERROR_ACCESS_DENIED) without waiting.
  const HANDLE handle = CreateFileW(DevicePathOf(name).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    return Failed(port, OpenFailureOfError(GetLastError()), sio::kOsError);
  }
  auto entry = std::make_unique<OpenPort>(handle);
  SetupComm(handle, kQueueBytes, kQueueBytes);  // a request only; drivers may keep their own
  const int binary = entry->ChangeState([](DCB& dcb) {
    dcb.fBinary = TRUE;
    dcb.fAbortOnError = FALSE;  // a framing error must not stop all further reads
    dcb.fNull = FALSE;
    dcb.fErrorChar = FALSE;
  });
  if (binary != sio::kOk || !entry->ApplyTimeouts()) {
    return Failed(port, OpenFailure::SettingsRefused, sio::kOsError);
  }
  PurgeComm(handle, PURGE_RXCLEAR | PURGE_TXCLEAR);
  open_.emplace(port, std::move(entry));
  return sio::kOk;
}

int Win32SerialLib::sio_close(int port) {
  return open_.erase(port) != 0 ? sio::kOk : sio::kBadPort;
}

int Win32SerialLib::sio_ioctl(int port, int baudCode, int mode) {
  OpenPort* p = Find(port);
  if (p == nullptr) return sio::kBadPort;
  const std::int32_t rate = CodeToBaud(baudCode);
  BYTE parity = NOPARITY;
  if (rate < 0 || !ToDcbParity(mode, parity)) return sio::kBadParameter;
  const int result = p->ChangeState([&](DCB& dcb) {
    dcb.BaudRate = static_cast<DWORD>(rate);
    dcb.ByteSize = static_cast<BYTE>(5 + (mode & sio::kDataMask));
    dcb.Parity = parity;
    dcb.fParity = parity != NOPARITY;
    dcb.StopBits = (mode & sio::kStopMask) != 0 ? TWOSTOPBITS : ONESTOPBIT;
  });
  return result == sio::kOk ? result : Failed(port, OpenFailure::SettingsRefused, result);
}

int Win32SerialLib::sio_flowctrl(int port, int mode) {
  OpenPort* p = Find(port);
  if (p == nullptr) return sio::kBadPort;
  if (mode != 0 && mode != sio::kFlowCtsRts && mode != sio::kFlowXonXoff) {
    return sio::kBadParameter;  // one direction only, or both kinds at once: not offered
  }
  const int result = p->ChangeState([mode](DCB& dcb) {
    const bool hardware = mode == sio::kFlowCtsRts;
    const bool software = mode == sio::kFlowXonXoff;
    dcb.fOutxCtsFlow = hardware;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDsrSensitivity = FALSE;
    if (hardware) dcb.fRtsControl = RTS_CONTROL_HANDSHAKE;
    else if (dcb.fRtsControl == RTS_CONTROL_HANDSHAKE) dcb.fRtsControl = RTS_CONTROL_ENABLE;
    dcb.fOutX = software;
    dcb.fInX = software;
  });
  return result == sio::kOk ? result : Failed(port, OpenFailure::SettingsRefused, result);
}

int Win32SerialLib::sio_DTR(int port, int mode) {
  OpenPort* p = Find(port);
  if (p == nullptr) return sio::kBadPort;
  const int result = ModemLineResult(EscapeCommFunction(p->handle, mode != 0 ? SETDTR : CLRDTR));
  return result == sio::kOk ? result : Failed(port, OpenFailure::SettingsRefused, result);
}

int Win32SerialLib::sio_RTS(int port, int mode) {
  OpenPort* p = Find(port);
  if (p == nullptr) return sio::kBadPort;
  const int result = ModemLineResult(EscapeCommFunction(p->handle, mode != 0 ? SETRTS : CLRRTS));
  return result == sio::kOk ? result : Failed(port, OpenFailure::SettingsRefused, result);
}

long Win32SerialLib::sio_getbaud(int port) {
  OpenPort* p = Find(port);
  if (p == nullptr) return sio::kBadPort;
  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  if (GetCommState(p->handle, &dcb) == 0) return sio::kOsError;
  return static_cast<long>(dcb.BaudRate);
}

int Win32SerialLib::sio_GetWriteTimeouts(int port, std::uint32_t& timeoutMs) {
  OpenPort* p = Find(port);
  if (p == nullptr) return sio::kBadPort;
  timeoutMs = p->writeTimeoutMs;
  return sio::kOk;
}

int Win32SerialLib::sio_SetWriteTimeouts(int port, std::uint32_t timeoutMs) {
  OpenPort* p = Find(port);
  if (p == nullptr) return sio::kBadPort;
  p->writeTimeoutMs = timeoutMs;
  return p->ApplyTimeouts() ? sio::kOk : sio::kOsError;
}

int Win32SerialLib::sio_write(int port, const std::uint8_t* buf, int len) {
  OpenPort* p = Find(port);
  if (p == nullptr) return sio::kBadPort;
  if (len <= 0) return 0;
  DWORD written = 0;
  if (WriteFile(p->handle, buf, static_cast<DWORD>(len), &written, nullptr) == 0 && written == 0) {
    return sio::kOsError;
  }
  return static_cast<int>(written);
}

// Returns at once (see ApplyTimeouts). An unplugged adapter fails every read until the owner
// closes the number; the channel's poll treats that as no data, so nothing spins.
int Win32SerialLib::sio_read(int port, std::uint8_t* buf, int len) {
  OpenPort* p = Find(port);
  if (p == nullptr) return sio::kBadPort;
  if (len <= 0) return 0;
  DWORD got = 0;
  if (ReadFile(p->handle, buf, static_cast<DWORD>(len), &got, nullptr) == 0) {
    // A line error (framing, parity, overrun) holds further reads until it is cleared.
    DWORD errors = 0;
    ClearCommError(p->handle, &errors, nullptr);
    return sio::kOsError;
  }
  return static_cast<int>(got);
}

PortDescription Win32SerialLib::Describe(int port) const { return map_.Find(port); }

IPortDirectory::OpenFailure OpenFailureOfError(unsigned long error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return IPortDirectory::OpenFailure::NotFound;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION: return IPortDirectory::OpenFailure::InUse;
    default: return IPortDirectory::OpenFailure::Other;
  }
}

}  // namespace tqm
