// The line server's I/O on a Windows COM port opened for synchronous I/O. Reads wait at most a
// few milliseconds for a first byte (interval and total timeouts), so Stop() and the end of a
// frame's silent gap are noticed in time without overlapped I/O or event waits, which some
// virtual-port drivers (and wine on a pty) do not deliver.
#include <windows.h>

#include <array>

#include "sim/line_server.h"

namespace tqm::sim {
namespace {

// The longest a read waits for a first byte: how soon Stop() is seen.
constexpr int kReadWaitMs = 20;
// After a read failure (the other end of a port pair went away), look again this much later.
constexpr DWORD kRetryMs = 50;

bool SetReadWait(HANDLE line, DWORD waitMs) {
  COMMTIMEOUTS timeouts{};
  // MAXDWORD interval and multiplier with a constant: return at once with what is queued, else
  // with the first byte that comes, else empty after `waitMs`.
  timeouts.ReadIntervalTimeout = MAXDWORD;
  timeouts.ReadTotalTimeoutMultiplier = MAXDWORD;
  timeouts.ReadTotalTimeoutConstant = waitMs;
  timeouts.WriteTotalTimeoutConstant = 1000;
  return SetCommTimeouts(line, &timeouts) != 0;
}

}  // namespace

void LineServer::SetUpWake() { wakeEvent_ = CreateEventW(nullptr, TRUE, FALSE, nullptr); }

void LineServer::TearDownWake() {
  if (wakeEvent_ != nullptr) CloseHandle(wakeEvent_);
}

void LineServer::Stop() {
  stopped_.store(true);
  if (wakeEvent_ != nullptr) SetEvent(wakeEvent_);
}

int LineServer::Serve() {
  if (wakeEvent_ == nullptr || !ApplyDeviceSettings()) return static_cast<int>(GetLastError());
  std::array<std::uint8_t, 4096> chunk{};
  DWORD waitSet = 0;
  while (!stopped_.load()) {
    const int gapMs = MsUntilGapEnds();
    const DWORD waitMs = static_cast<DWORD>(gapMs < 0 || gapMs > kReadWaitMs ? kReadWaitMs : gapMs);
    if (waitMs != waitSet) {
      if (!SetReadWait(line_, waitMs)) return static_cast<int>(GetLastError());
      waitSet = waitMs;
    }
    DWORD got = 0;
    if (ReadFile(line_, chunk.data(), static_cast<DWORD>(chunk.size()), &got, nullptr) == 0) {
      DWORD errors = 0;
      ClearCommError(line_, &errors, nullptr);  // a line error holds further reads until cleared
      WaitForSingleObject(wakeEvent_, kRetryMs);
    } else if (got > 0) {
      Received(chunk.data(), got);
    }
    if (stopped_.load()) break;
    CheckIdle();
  }
  return 0;
}

// The port runs at the module's own rate: what it hears was sent at that rate.
std::int32_t LineServer::LineRateNow() const { return module_.ActiveRate(); }

bool LineServer::WriteAll(const std::uint8_t* bytes, std::size_t n) {
  std::size_t done = 0;
  while (done < n && !stopped_.load()) {
    DWORD written = 0;
    if (WriteFile(line_, bytes + done, static_cast<DWORD>(n - done), &written, nullptr) == 0) {
      return false;
    }
    done += written;
  }
  return true;
}

bool LineServer::ApplyDeviceSettings() {
  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  if (GetCommState(line_, &dcb) == 0) return false;
  const LineSettings& line = module_.State().active;
  dcb.BaudRate = static_cast<DWORD>(module_.ActiveRate());
  dcb.fBinary = TRUE;
  dcb.ByteSize = 8;
  dcb.fParity = line.parity != 0;
  dcb.Parity = line.parity == 0 ? NOPARITY : line.parity == 1 ? ODDPARITY : EVENPARITY;
  // 1.5 stop bits exist only with five data bits; two is the nearest a receiver accepts.
  dcb.StopBits = line.stopBits != 0 ? TWOSTOPBITS : ONESTOPBIT;
  dcb.fOutxCtsFlow = FALSE;
  dcb.fOutxDsrFlow = FALSE;
  dcb.fOutX = FALSE;
  dcb.fInX = FALSE;
  dcb.fDtrControl = DTR_CONTROL_ENABLE;
  dcb.fRtsControl = RTS_CONTROL_ENABLE;
  dcb.fAbortOnError = FALSE;
  return SetCommState(line_, &dcb) != 0;
}

}  // namespace tqm::sim
