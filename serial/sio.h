// The serial library the channel is written against: eleven operations, ports named by number,
// rates and line modes by code. Every result of 0 means success.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "netport/net_url.h"

namespace tqm {

// Line mode codes, OR-ed together for sio_ioctl.
namespace sio {
inline constexpr int kParityNone = 0;
inline constexpr int kParityOdd = 8;
inline constexpr int kParityEven = 24;
inline constexpr int kParityMask = 24 | 32;  // the library also knows mark (40) and space (56)
inline constexpr int kData5 = 0;
inline constexpr int kData6 = 1;
inline constexpr int kData7 = 2;
inline constexpr int kData8 = 3;
inline constexpr int kDataMask = 3;
inline constexpr int kStop1 = 0;
inline constexpr int kStop2 = 4;
inline constexpr int kStopMask = 4;
// Flow control modes for sio_flowctrl.
inline constexpr int kFlowCtsRts = 3;
inline constexpr int kFlowXonXoff = 12;

inline constexpr int kOk = 0;
inline constexpr int kBadPort = -1;
inline constexpr int kBadParameter = -2;
inline constexpr int kOsError = -3;
}  // namespace sio

class ISerialLib {
 public:
  virtual ~ISerialLib() = default;
  virtual int sio_open(int port) = 0;
  virtual int sio_close(int port) = 0;
  virtual int sio_ioctl(int port, int baudCode, int mode) = 0;
  virtual int sio_flowctrl(int port, int mode) = 0;
  virtual int sio_DTR(int port, int mode) = 0;
  virtual int sio_RTS(int port, int mode) = 0;
  // The port's current rate in bits per second (negative on error).
  virtual long sio_getbaud(int port) = 0;
  virtual int sio_GetWriteTimeouts(int port, std::uint32_t& timeoutMs) = 0;
  virtual int sio_SetWriteTimeouts(int port, std::uint32_t timeoutMs) = 0;
  // Returns once the bytes are written or the write timeout has run out; bytes written or < 0.
  virtual int sio_write(int port, const std::uint8_t* buf, int len) = 0;
  // Returns at once: bytes copied (0 when none queued), negative on error.
  virtual int sio_read(int port, std::uint8_t* buf, int len) = 0;
};

// What the port list can tell beyond numbers: the device behind a number and devices that exist
// but could not be opened for lack of permission. Optional for a backend.
struct PortDescription {
  std::string devicePath;   // "/dev/ttyUSB0", "COM3", or a network port's URL
  std::string description;  // "USB-Serial Controller", may be empty
  // What a network port's answers may take beyond a local port's, in ms: added to the wait after
  // a request and to the silence that ends a reply. 0 for every local port.
  std::uint32_t extraAnswerMs = 0;
};

class IPortDirectory {
 public:
  virtual ~IPortDirectory() = default;
  // Empty path when the number is not mapped.
  virtual PortDescription Describe(int port) const = 0;
  // Devices seen by the last scan (sio_open attempts) that were refused for lack of permission,
  // with the group that owns each ("dialout").
  struct Refused {
    std::string devicePath;
    // The group whose members may read and write the device, when joining it would help: empty
    // when the group has no read and write access or is root's, so only the owner may open it.
    std::string group;
  };
  virtual std::vector<Refused> RefusedDevices() const = 0;

  // Why the last sio_open of `port`, or the line settings that followed it, failed.
  enum class OpenFailure {
    None,             // the last attempt succeeded, or the port was never tried
    NotFound,         // no such device (unplugged, or the number names none)
    InUse,            // another program holds it
    NoPermission,     // the user may not open it; `refused` says who may
    SettingsRefused,  // it opened but refused the rate, framing or modem lines
    Other,            // anything else; `systemText` says what the system said
  };
  struct OpenFailureInfo {
    OpenFailure kind = OpenFailure::None;
    Refused refused;         // for NoPermission
    std::string systemText;  // the system's own words, may be empty
    // The whole reason in the user's words, when the library has its own (a network port's
    // "连接被拒绝"); empty: the kind says it.
    std::string userText{};
  };
  virtual OpenFailureInfo LastOpenFailure(int port) const = 0;

  // Ports listed as present without trying to open them, in ascending order: network ports,
  // whose open connects to a host (a listing contacts nobody).
  virtual std::vector<int> UnprobedPorts() const { return {}; }
  // Entries of the port map that were skipped as malformed, as written ("9=tcp://host").
  virtual std::vector<std::string> MalformedPorts() const { return {}; }
};

// A library whose port numbers stand for devices that come and go (USB adapters plugged in after
// the start) lists the devices again on request. Optional for a backend.
class IPortRescan {
 public:
  virtual ~IPortRescan() = default;
  // Updates which device each number names; open ports keep theirs.
  virtual void RescanDevices() = 0;
};

// A library that can tell when bytes arrive lets the channel stop polling an idle line: the poll
// timer's wake-ups are most of an idle tool's CPU time. Optional for a backend.
//
// The contract the channel relies on to resume its poll on the very tick a poll that never
// stopped would read on:
// - An armed wake is called once, on the event thread, as soon as bytes are readable on the
//   open port, in the millisecond they arrive; then it is disarmed.
// - Bytes already readable when the wake is armed (taken in since the last sio_read) wake it too,
//   from the event loop as soon as it runs again, never from inside SetRxWake.
// - A later SetRxWake replaces an earlier one; ClearRxWake and sio_close forget it. A forgotten
//   wake is never called.
class IRxWake {
 public:
  virtual ~IRxWake() = default;
  virtual void SetRxWake(int port, std::function<void()> wake) = 0;
  virtual void ClearRxWake(int port) = 0;
};

// A library that also reaches network ports takes the list of them the settings keep; they are
// listed from then on, numbered from kFirstNetPortNumber in the list's order. Optional.
class INetworkPorts {
 public:
  virtual ~INetworkPorts() = default;
  virtual void SetNetworkPorts(const std::vector<NetPortSetting>& ports) = 0;
};

// One serial backend: the library and what it can do beyond the eleven operations. Built from a
// backend object, it offers each capability that object's type implements; built from three
// parts, exactly those given (a test may leave the wake out, a wrapper may lend another object's
// port directory).
struct SerialBackend {
  ISerialLib& sio;
  IRxWake* wake = nullptr;               // null: the poll ticks on an idle line
  const IPortDirectory* ports = nullptr;  // null: no tooltips, hints or open-failure reasons
  IPortRescan* rescan = nullptr;          // null: the devices stay those listed at the start
  INetworkPorts* network = nullptr;       // null: no network ports beyond the port map's own

  SerialBackend(ISerialLib& lib, IRxWake* rxWake, const IPortDirectory* directory,
                IPortRescan* portRescan = nullptr, INetworkPorts* networkPorts = nullptr)
      : sio(lib), wake(rxWake), ports(directory), rescan(portRescan), network(networkPorts) {}

  template <std::derived_from<ISerialLib> Lib>
  SerialBackend(Lib& lib)  // NOLINT(google-explicit-constructor): a backend is its own value
      : sio(lib),
        wake(Capability<IRxWake>(lib)),
        ports(Capability<const IPortDirectory>(lib)),
        rescan(Capability<IPortRescan>(lib)),
        network(Capability<INetworkPorts>(lib)) {}

 private:
  template <class Interface, class Lib>
  static Interface* Capability(Lib& lib) {
    if constexpr (std::derived_from<Lib, std::remove_const_t<Interface>>) {
      return &lib;
    } else {
      return nullptr;
    }
  }
};

}  // namespace tqm
