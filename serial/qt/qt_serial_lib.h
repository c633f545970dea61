// The serial library over Qt Serial Port: one QSerialPort per open port number, the number
// mapped to a device by PortMap. Reads never block; a write waits at most the port's write
// timeout; a device that goes away makes reads and writes fail until it is closed and reopened.
#pragma once

#include <QtGlobal>

class QSerialPort;
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "serial/qt/port_map.h"
#include "serial/sio.h"

namespace tqm {

class QtSerialLib : public ISerialLib, public IPortDirectory, public IRxWake, public IPortRescan {
 public:
  // Bytes Qt may hold for a port between polls; a flooding device cannot grow it further (the
  // OS buffers and then drops what does not fit, as a UART would).
  static constexpr std::int64_t kReadBufferBytes = 64 * 1024;
  // Write timeout of a freshly opened port, until someone sets one.
  static constexpr std::uint32_t kDefaultWriteTimeoutMs = 1000;

  // The system's ports (PortMap::FromSystem); a rescan lists the devices again, unless
  // TQM4820_PORTS fixes the map.
  QtSerialLib();
  // A fixed map, which a rescan leaves as it is.
  explicit QtSerialLib(PortMap map);
  ~QtSerialLib() override;
  QtSerialLib(const QtSerialLib&) = delete;
  QtSerialLib& operator=(const QtSerialLib&) = delete;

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
  std::vector<Refused> RefusedDevices() const override;
  OpenFailureInfo LastOpenFailure(int port) const override;
  std::vector<std::string> MalformedPorts() const override { return map_.Malformed(); }

  void SetRxWake(int port, std::function<void()> wake) override;
  void ClearRxWake(int port) override;

  void RescanDevices() override;

  const PortMap& Map() const { return map_; }

 private:
  struct OpenPort;
  OpenPort* Usable(int port);
  void NoteOpenFailure(int port, const std::string& devicePath, const QSerialPort& failed);
  // `result` of a line-setting call, noted as the open's failure when it is one.
  int NoteSettingResult(int port, const OpenPort& p, int result);

  PortMap map_;
  std::map<int, std::unique_ptr<OpenPort>> open_;
  std::map<int, Refused> refused_;
  std::map<int, OpenFailureInfo> failures_;
};

#ifdef Q_OS_UNIX
// The group whose members may read and write `path` ("dialout"; its number as text when the
// group has no name). Empty when the group lacks read or write access, when it is root's group
// (joining that is no advice to give), or when the path cannot be examined.
std::string GroupGrantingAccessTo(const std::string& path);
#endif

}  // namespace tqm
