/*
 * Sends each serial call to the network library or the local one by asking, call by call, whether
 * the number is a network port. Settings ports live in settingsPorts_, which Describe searches
 * before the local directory; the network library gets its URLs through that same lookup.
 * Successful network opens are recorded in openNetwork_, so that renumbering can leave open ports
 * on their numbers.
 */
#include "serial/port_router.h"

#include <algorithm>

#include "serial/comm.h"

namespace tqm {

// The callback reads settingsPorts_, which is declared after net_ and so constructed later: it
// must not run before this constructor has finished. It also captures this, so the router has to
// stay at one address.
PortRouter::PortRouter(SerialBackend local, INetConnector& connector, IRuntime& runtime)
    : local_(local), net_(connector, runtime, [this](int port) { return ParseNetPortUrl(Describe(port).devicePath); }) {}

SerialBackend PortRouter::Backend() { return SerialBackend(*this, local_.wake ? this : nullptr, this, this, this); }

bool PortRouter::IsNetwork(int port) const { return net_.Handles(port); }

ISerialLib& PortRouter::LibOf(int port) { return IsNetwork(port) ? static_cast<ISerialLib&>(net_) : local_.sio; }

int PortRouter::sio_open(int port) {
  const int result = LibOf(port).sio_open(port);
  // Only a successful open counts, since a number listed here is held through the next
  // renumbering.
  if (result == sio::kOk && IsNetwork(port)) openNetwork_.push_back(port);
  return result;
}

int PortRouter::sio_close(int port) {
  // Forgotten whatever the close returns; for a local port there is nothing to erase.
  std::erase(openNetwork_, port);
  return LibOf(port).sio_close(port);
}

int PortRouter::sio_ioctl(int port, int baudCode, int mode) { return LibOf(port).sio_ioctl(port, baudCode, mode); }
int PortRouter::sio_flowctrl(int port, int mode) { return LibOf(port).sio_flowctrl(port, mode); }
int PortRouter::sio_DTR(int port, int mode) { return LibOf(port).sio_DTR(port, mode); }
int PortRouter::sio_RTS(int port, int mode) { return LibOf(port).sio_RTS(port, mode); }
long PortRouter::sio_getbaud(int port) { return LibOf(port).sio_getbaud(port); }

int PortRouter::sio_GetWriteTimeouts(int port, std::uint32_t& timeoutMs) {
  return LibOf(port).sio_GetWriteTimeouts(port, timeoutMs);
}

int PortRouter::sio_SetWriteTimeouts(int port, std::uint32_t timeoutMs) {
  return LibOf(port).sio_SetWriteTimeouts(port, timeoutMs);
}

int PortRouter::sio_write(int port, const std::uint8_t* buf, int len) { return LibOf(port).sio_write(port, buf, len); }
int PortRouter::sio_read(int port, std::uint8_t* buf, int len) { return LibOf(port).sio_read(port, buf, len); }

PortDescription PortRouter::Describe(int port) const {
  for (const PortEntry& e : settingsPorts_) {
    if (e.number == port) return {e.devicePath, e.description, e.extraAnswerMs};
  }
  return local_.ports != nullptr ? local_.ports->Describe(port) : PortDescription{};
}

std::vector<IPortDirectory::Refused> PortRouter::RefusedDevices() const {
  return local_.ports != nullptr ? local_.ports->RefusedDevices() : std::vector<Refused>{};
}

IPortDirectory::OpenFailureInfo PortRouter::LastOpenFailure(int port) const {
  if (IsNetwork(port)) return net_.LastOpenFailure(port);
  return local_.ports != nullptr ? local_.ports->LastOpenFailure(port) : OpenFailureInfo{};
}

std::vector<int> PortRouter::UnprobedPorts() const {
  std::vector<int> numbers;
  if (local_.ports != nullptr) {
    for (int port = 1; port <= cComm::kMaxPortNumber; ++port) {
      if (LooksLikeNetPortUrl(local_.ports->Describe(port).devicePath) && IsNetwork(port)) numbers.push_back(port);
    }
  }
  for (const PortEntry& e : settingsPorts_) numbers.push_back(e.number);
  std::sort(numbers.begin(), numbers.end());
  // A number can come from both the local map and the settings; unique drops only neighbours,
  // hence the sort first.
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}

std::vector<std::string> PortRouter::MalformedPorts() const {
  std::vector<std::string> all = local_.ports != nullptr ? local_.ports->MalformedPorts() : std::vector<std::string>{};
  all.insert(all.end(), malformedSettings_.begin(), malformedSettings_.end());
  return all;
}

void PortRouter::SetRxWake(int port, std::function<void()> wake) {
  if (IsNetwork(port)) {
    net_.SetRxWake(port, std::move(wake));
  } else if (local_.wake != nullptr) {
    local_.wake->SetRxWake(port, std::move(wake));
  }
}

void PortRouter::ClearRxWake(int port) {
  if (IsNetwork(port)) {
    net_.ClearRxWake(port);
  } else if (local_.wake != nullptr) {
    local_.wake->ClearRxWake(port);
  }
}

void PortRouter::RescanDevices() {
  // The local rescan comes first because the numbering below reads the local directory to see
  // which numbers are taken.
  if (local_.rescan != nullptr) local_.rescan->RescanDevices();
  NumberSettingsPorts();
}

void PortRouter::SetNetworkPorts(const std::vector<NetPortSetting>& ports) {
  settings_ = ports;
  NumberSettingsPorts();
}

void PortRouter::NumberSettingsPorts() {
  std::vector<int> taken;
  if (local_.ports != nullptr) {
    // Runs past kMaxPortNumber so that local entries up there count as taken too: with three
    // settings the last number checked is kMaxPortNumber + 4. It asks the local directory, not our
    // own Describe, which would report the settings ports' present numbers as taken.
    for (int port = 1; port <= cComm::kMaxPortNumber + static_cast<int>(settings_.size()) + 1; ++port) {
      if (!local_.ports->Describe(port).devicePath.empty()) taken.push_back(port);
    }
  }
  // NumberNetworkPorts adds to this list, so without the clear each rescan would repeat the old
  // entries.
  malformedSettings_.clear();
  settingsPorts_ = NumberNetworkPorts(settingsPorts_, settings_, openNetwork_, taken, malformedSettings_);
}

}  // namespace tqm
