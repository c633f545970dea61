// The serial library over the Win32 communications calls, for the Windows build. Ports are COM
// names (through PortMap: COM1..COM100 with the system's descriptions); every call is
// synchronous: a read returns at once with what the driver has queued, a write waits at most
// the port's write timeout. No overlapped I/O and no event waits, so nothing here depends on a
// driver's event notification (see README, "Windows", for why this and not Qt Serial Port).
// The channel polls it every 50 ms; one read that finds nothing costs about 26 us (measured under
// wine), so the library offers no wake-up on arrival (IRxWake) and the poll never parks.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "serial/qt/port_map.h"
#include "serial/sio.h"

namespace tqm {

class Win32SerialLib : public ISerialLib, public IPortDirectory, public IPortRescan {
 public:
  // Write timeout of a freshly opened port, until someone sets one.
  static constexpr std::uint32_t kDefaultWriteTimeoutMs = 1000;
  // The driver's queues; a flooding device cannot grow them further.
  static constexpr std::uint32_t kQueueBytes = 64 * 1024;

  // The system's ports (PortMap::FromSystem); a rescan reads their descriptions again (an
  // adapter plugged in since), unless TQM4820_PORTS fixes the map.
  Win32SerialLib();
  // A fixed map, which a rescan leaves as it is.
  explicit Win32SerialLib(PortMap map);
  ~Win32SerialLib() override;
  Win32SerialLib(const Win32SerialLib&) = delete;
  Win32SerialLib& operator=(const Win32SerialLib&) = delete;

  int sio_open(int port) override;
  int sio_close(int port) override;
  int sio_ioctl(int port, int baudCode, int mode) override;
  int sio_flowctrl(int port, int mode) override;
  int sio_DTR(int port, int mode) override;
  int sio_RTS(int port, int mode) override;
  long sio_getbaud(int port) override;
  int sio_GetWriteTimeouts(int port, std::uint32_t& timeoutMs) override;
  int sio_SetWriteTimeouts(int port, std::uint32_t timeoutMs) override;
  int sio_write(int port, const std::uint8_t* buf, int len) override;
  int sio_read(int port, std::uint8_t* buf, int len) override;

  PortDescription Describe(int port) const override;
  // Windows refuses a port that another program holds, never for want of a group: always empty.
  std::vector<Refused> RefusedDevices() const override { return {}; }
  OpenFailureInfo LastOpenFailure(int port) const override;
  std::vector<std::string> MalformedPorts() const override { return map_.Malformed(); }

  void RescanDevices() override;

 private:
  struct OpenPort;
  OpenPort* Find(int port);
  // Keeps the reason of a failed open or line setting (GetLastError) for LastOpenFailure.
  int Failed(int port, OpenFailure kind, int result);

  PortMap map_;
  std::map<int, std::unique_ptr<OpenPort>> open_;
  std::map<int, OpenFailureInfo> failures_;
};

// What a failed CreateFile of a port means to the user, from the system's error code
// (GetLastError): not found, held by another program (Windows opens a port for one handle only),
// or anything else.
IPortDirectory::OpenFailure OpenFailureOfError(unsigned long error);

}  // namespace tqm
