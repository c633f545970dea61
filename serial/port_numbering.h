// Port numbers for devices that come and go while the tool runs. The channel knows ports by
// number only, so a number must keep meaning the same device: a device keeps the number it was
// first listed under for as long as the tool runs, a new device takes the lowest number nobody
// holds, and a device that went away keeps its number while its port is open (so the open port's
// number still names it) and gives it up at the first refresh that finds it gone and closed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "serial/sio.h"

namespace tqm {

struct PortEntry {
  int number = 0;
  std::string devicePath;  // or a network port's URL
  std::string description;
  std::uint32_t extraAnswerMs = 0;  // a network port's (see PortDescription)
  bool operator==(const PortEntry&) const = default;
};

// The entries after a refresh, ordered by number. `before` is the list so far; `present` the
// devices the system lists now, in the order new ones should be numbered; `openNumbers` the ports
// open at this moment.
std::vector<PortEntry> RenumberPorts(const std::vector<PortEntry>& before,
                                     const std::vector<PortDescription>& present,
                                     const std::vector<int>& openNumbers);

}  // namespace tqm

namespace tqm {

// The settings' network ports as entries: each URL written in its one form, numbered from
// kFirstNetPortNumber in the list's order, past the numbers in `taken`. An open port of
// `before` keeps its number (its URL then takes no second one), as an open device does; a URL
// that does not parse is left out and added to `malformed`.
std::vector<PortEntry> NumberNetworkPorts(const std::vector<PortEntry>& before,
                                          const std::vector<NetPortSetting>& settings,
                                          const std::vector<int>& openNumbers, const std::vector<int>& taken,
                                          std::vector<std::string>& malformed);

}  // namespace tqm
