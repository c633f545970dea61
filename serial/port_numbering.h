// Port numbers for devices that come and go while the tool runs. The channel knows ports by
// number only, so a number must keep meaning the same device: a device keeps the number it was
// first listed under for as long as the tool runs, a new device takes the lowest number nobody
// holds, and a device that went away keeps its number while its port is open (so the open port's
// number still names it) and gives it up at the first refresh that finds it gone and closed.
#pragma once

#include <string>
#include <vector>

#include "serial/sio.h"

namespace tqm {

struct PortEntry {
  int number = 0;
  std::string devicePath;
  std::string description;
  bool operator==(const PortEntry&) const = default;
};

// The entries after a refresh, ordered by number. `before` is the list so far; `present` the
// devices the system lists now, in the order new ones should be numbered; `openNumbers` the ports
// open at this moment.
std::vector<PortEntry> RenumberPorts(const std::vector<PortEntry>& before,
                                     const std::vector<PortDescription>& present,
                                     const std::vector<int>& openNumbers);

}  // namespace tqm
