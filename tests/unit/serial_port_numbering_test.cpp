// Port numbers across refreshes: tables of the list before, the devices present, the open ports,
// and the list after.
#include <gtest/gtest.h>

#include "serial/port_numbering.h"

namespace tqm {
namespace {

struct RefreshCase {
  const char* name;
  std::vector<PortEntry> before;
  std::vector<std::string> present;
  std::vector<int> open;
  std::vector<PortEntry> after;
};

std::vector<PortDescription> Devices(const std::vector<std::string>& paths) {
  std::vector<PortDescription> devices;
  for (const std::string& p : paths) devices.push_back({p, "desc " + p});
  return devices;
}

PortEntry E(int n, const std::string& path) { return {n, path, "desc " + path}; }

TEST(PortNumbering, RefreshKeepsNumbersAndFillsTheLowestFree) {
  const std::vector<RefreshCase> cases = {
      {"first listing numbers in the given order", {}, {"/dev/ttyS0", "/dev/ttyUSB0"}, {},
       {E(1, "/dev/ttyS0"), E(2, "/dev/ttyUSB0")}},
      {"a device plugged in later takes the next free number",
       {E(1, "/dev/ttyS0"), E(2, "/dev/ttyUSB0")}, {"/dev/ttyACM0", "/dev/ttyS0", "/dev/ttyUSB0"}, {},
       {E(1, "/dev/ttyS0"), E(2, "/dev/ttyUSB0"), E(3, "/dev/ttyACM0")}},
      {"a closed device that went away is dropped",
       {E(1, "/dev/ttyS0"), E(2, "/dev/ttyUSB0")}, {"/dev/ttyS0"}, {}, {E(1, "/dev/ttyS0")}},
      {"an open device that went away stays under its number",
       {E(1, "/dev/ttyS0"), E(2, "/dev/ttyUSB0")}, {"/dev/ttyS0"}, {2},
       {E(1, "/dev/ttyS0"), E(2, "/dev/ttyUSB0")}},
      {"a new device does not take the number of a vanished open one",
       {E(1, "/dev/ttyS0"), E(2, "/dev/ttyUSB0")}, {"/dev/ttyS0", "/dev/ttyUSB1"}, {2},
       {E(1, "/dev/ttyS0"), E(2, "/dev/ttyUSB0"), E(3, "/dev/ttyUSB1")}},
      {"a freed number is reused by the next new device",
       {E(1, "/dev/ttyS0"), E(3, "/dev/ttyACM0")}, {"/dev/ttyS0", "/dev/ttyACM0", "/dev/ttyUSB5"}, {},
       {E(1, "/dev/ttyS0"), E(2, "/dev/ttyUSB5"), E(3, "/dev/ttyACM0")}},
      {"a returning device is new again", {E(1, "/dev/ttyS0")}, {"/dev/ttyUSB0", "/dev/ttyS0"}, {},
       {E(1, "/dev/ttyS0"), E(2, "/dev/ttyUSB0")}},
      {"nothing present, nothing open", {E(1, "/dev/ttyS0")}, {}, {}, {}},
  };
  for (const RefreshCase& c : cases) {
    EXPECT_EQ(RenumberPorts(c.before, Devices(c.present), c.open), c.after) << c.name;
  }
}

TEST(PortNumbering, DescriptionFollowsTheDevice) {
  const auto after = RenumberPorts({{1, "/dev/ttyUSB0", "old"}}, {{"/dev/ttyUSB0", "new"}}, {});
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0].description, "new");
}

}  // namespace
}  // namespace tqm
