// The serial library of network ports: a TCP connection that carries the line's bytes unchanged,
// Telnet with the COM-PORT-OPTION (the far line's settings set from the port panel), or a Modbus
// TCP gateway (frames converted to MBAP on the way out and back on the way in, so the channel
// sees the module's own frames). The connection itself is lent by an adapter (Qt Network).
//
// Opening waits, on the event thread, for the connection and (RFC 2217) the option's negotiation
// and the line settings' answers: all of it within kOpenBoundMs from the open, after which the
// open fails with the reason. Reads and writes never wait.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "codec/frame.h"
#include "netport/mbap_codec.h"
#include "netport/net_url.h"
#include "netport/telnet_codec.h"
#include "serial/runtime.h"
#include "serial/sio.h"

namespace tqm {

// One TCP connection, as an adapter offers it. Everything runs on the event thread.
class INetConnection {
 public:
  enum class ConnectFailure { None, HostNotFound, Refused, TimedOut, Other };
  struct ConnectResult {
    ConnectFailure failure = ConnectFailure::None;
    std::string systemText;  // the system's words for Other, may be empty
  };
  virtual ~INetConnection() = default;
  // Resolves and connects, waiting at most `timeoutMs`.
  virtual ConnectResult Connect(const std::string& host, std::uint16_t port, std::uint32_t timeoutMs) = 0;
  // Waits at most `timeoutMs` for bytes; false when none came or the connection is gone.
  virtual bool WaitForBytes(std::uint32_t timeoutMs) = 0;
  // What has arrived, without waiting.
  virtual Bytes ReadAvailable() = 0;
  // Queues the bytes for sending; false when the connection is gone.
  virtual bool Write(std::span<const std::uint8_t> bytes) = 0;
  // False once the peer closed the connection or the network failed.
  virtual bool IsConnected() const = 0;
  // Called on the event thread whenever bytes arrive; replaced by a later call.
  virtual void SetArrival(std::function<void()> arrival) = 0;
};

class INetConnector {
 public:
  virtual ~INetConnector() = default;
  virtual std::unique_ptr<INetConnection> NewConnection() = 0;
};

class NetSerialLib : public ISerialLib, public IRxWake {
 public:
  // The open, connect and negotiation together, never longer.
  static constexpr std::uint32_t kOpenBoundMs = 2000;
  // A gateway's bytes that form no whole MBAP frame are handed on as they are (garbage, as a
  // serial line would show it) once this long has passed without more.
  static constexpr std::uint32_t kIncompleteFlushMs = 50;
  static constexpr std::uint32_t kDefaultWriteTimeoutMs = 1000;

  // `urlOf`: the network port a number names, nullopt for the numbers that are not ours.
  using UrlLookup = std::function<std::optional<NetPortUrl>(int port)>;
  NetSerialLib(INetConnector& connector, IRuntime& runtime, UrlLookup urlOf);
  ~NetSerialLib() override;
  NetSerialLib(const NetSerialLib&) = delete;
  NetSerialLib& operator=(const NetSerialLib&) = delete;

  bool Handles(int port) const { return urlOf_(port).has_value(); }

  int sio_open(int port) override;
  int sio_close(int port) override;
  int sio_ioctl(int port, int baudCode, int mode) override;
  // The line's flow control and modem lines are the server's: accepted, nothing sent.
  int sio_flowctrl(int port, int mode) override;
  int sio_DTR(int port, int mode) override;
  int sio_RTS(int port, int mode) override;
  long sio_getbaud(int port) override;
  int sio_GetWriteTimeouts(int port, std::uint32_t& timeoutMs) override;
  int sio_SetWriteTimeouts(int port, std::uint32_t timeoutMs) override;
  int sio_write(int port, const std::uint8_t* buf, int len) override;
  int sio_read(int port, std::uint8_t* buf, int len) override;

  void SetRxWake(int port, std::function<void()> wake) override;
  void ClearRxWake(int port) override;

  // Why the last open of `port` failed; `userText` holds the reason in the user's words.
  IPortDirectory::OpenFailureInfo LastOpenFailure(int port) const;

 private:
  struct OpenPort;
  OpenPort* Usable(int port);
  int Fail(int port, IPortDirectory::OpenFailure kind, std::string userText);
  // Takes what arrived into the port's readable bytes; answers Telnet negotiation at once.
  void TakeArrived(OpenPort& p);
  // Waits until `done` holds or the open's bound has passed; false on the bound.
  bool WaitUntil(OpenPort& p, const std::function<bool()>& done);
  int NegotiateLine(int port, OpenPort& p, std::int32_t rate, int mode);

  INetConnector& connector_;
  IRuntime& runtime_;
  UrlLookup urlOf_;
  std::map<int, std::unique_ptr<OpenPort>> open_;
  std::map<int, IPortDirectory::OpenFailureInfo> failures_;
};

}  // namespace tqm
