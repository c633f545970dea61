// The backend the tool runs on: the local serial library for devices and the network ports'
// library for URLs, each port number sent to the one whose port it names. What a number names is
// the port map's word (a device path or a URL, through the local library's directory), plus the
// network ports the settings list, numbered from kFirstNetPortNumber. The channel, the console
// and the windows see one library and never learn of sockets.
#pragma once

#include <string>
#include <vector>

#include "serial/net_serial_lib.h"
#include "serial/port_numbering.h"
#include "serial/runtime.h"
#include "serial/sio.h"

namespace tqm {

class PortRouter : public ISerialLib,
                   public IPortDirectory,
                   public IRxWake,
                   public IPortRescan,
                   public INetworkPorts {
 public:
  PortRouter(SerialBackend local, INetConnector& connector, IRuntime& runtime);

  // This router as a backend: the arrival wake only when the local library has one (otherwise
  // the channel's poll ticks for every port alike).
  SerialBackend Backend();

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
  std::vector<int> UnprobedPorts() const override;
  std::vector<std::string> MalformedPorts() const override;

  void SetRxWake(int port, std::function<void()> wake) override;
  void ClearRxWake(int port) override;

  // Lists the devices again, and drops a closed network port the settings no longer list.
  void RescanDevices() override;
  void SetNetworkPorts(const std::vector<NetPortSetting>& ports) override;

 private:
  bool IsNetwork(int port) const;
  ISerialLib& LibOf(int port);
  void NumberSettingsPorts();

  SerialBackend local_;
  NetSerialLib net_;
  std::vector<NetPortSetting> settings_;
  std::vector<PortEntry> settingsPorts_;
  std::vector<std::string> malformedSettings_;
  std::vector<int> openNetwork_;
};

}  // namespace tqm
