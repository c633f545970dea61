// Which device stands behind each port number. The channel names ports by number only (1 is the
// first port); on Windows that number is the COM number, elsewhere we number the serial devices
// the system lists in a fixed order so the same machine always gives the same numbers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "serial/port_numbering.h"
#include "serial/sio.h"

namespace tqm {

// Natural order of device paths: digit runs compare as numbers, so ttyUSB2 < ttyUSB10.
bool NaturalLess(std::string_view a, std::string_view b);

class PortMap {
 public:
  PortMap() = default;
  explicit PortMap(std::vector<PortEntry> entries);

  // The map given as text, "1=/dev/ttyUSB0;4=/dev/ttyACM0;5=tcp://10.0.0.9:4001".
  static PortMap FromSpecText(std::string_view text);
  // Devices numbered 1, 2, 3 ... in natural order of their paths.
  static PortMap FromDevices(std::vector<PortDescription> devices);
  // The map this machine uses: the TQM4820_PORTS environment variable when it is set, otherwise
  // COM1..COM100 on Windows and the devices Qt Serial Port lists elsewhere.
  static PortMap FromSystem();
  // The devices the system lists now, unnumbered (Refreshed numbers them).
  static std::vector<PortDescription> SystemDevices();

  // This map after a refresh that found `present` (in any order) with `openNumbers` open.
  PortMap Refreshed(std::vector<PortDescription> present, const std::vector<int>& openNumbers) const;
  // This map after the system's devices may have changed: a map FromSystem() made follows them
  // (on Windows COMn is the system's own number, elsewhere as Refreshed); any other stays fixed.
  PortMap Rescanned(const std::vector<int>& openNumbers) const;

  // Empty path when the number is not mapped.
  PortDescription Find(int number) const;
  // Gives the entry of `number`, if any, the time its answers may take beyond a local port's.
  void SetExtraAnswerMs(int number, std::uint32_t ms);
  const std::vector<PortEntry>& Entries() const { return entries_; }
  // The entries of the text that were skipped as malformed URLs, as written.
  const std::vector<std::string>& Malformed() const { return malformed_; }

 private:
  std::vector<PortEntry> entries_;
  std::vector<std::string> malformed_;
  bool followsSystem_ = false;
};

}  // namespace tqm
