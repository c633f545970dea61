// Port numbers across refreshes: tables of the list before, the devices present, the open ports,
// and the list after.
#include <gtest/gtest.h>

#include "serial/port_numbering.h"

namespace tqm {
namespace {

// Checks how port lists are renumbered when devices or settings change. Each table row hands
// RenumberPorts or NumberNetworkPorts the earlier list and the numbers of the open ports, then
// compares the returned list with the expected one, order included. Local devices fill numbers
// from 1 and network ports from 101; in both, a port that is open keeps its number even if it is
// gone from the new input.
struct RefreshCase {
  const char* name;
  std::vector<PortEntry> before;
  std::vector<std::string> present;
  std::vector<int> open;
  std::vector<PortEntry> after;
};

// Builds descriptions by the same "desc " rule as E, so that expected entries match whole.
std::vector<PortDescription> Devices(const std::vector<std::string>& paths) {
  std::vector<PortDescription> devices;
  for (const std::string& p : paths) devices.push_back({p, "desc " + p});
  return devices;
}

PortEntry E(int n, const std::string& path) { return {n, path, "desc " + path}; }

// Known paths keep their numbers before new ones are placed: /dev/ttyACM0 gets 3 although it is
// listed first, because 1 and 2 belong to known devices. With 1 and 3 in use, a new device gets 2,
// and the result is ordered by number, not by the order of the devices.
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
  // The path identifies the device; the description is taken from the new listing, not from the
  // old entry.
  const auto after = RenumberPorts({{1, "/dev/ttyUSB0", "old"}}, {{"/dev/ttyUSB0", "new"}}, {});
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0].description, "new");
}

TEST(PortNumbering, NetworkPortsNumberFrom101AndAnOpenOneKeepsItsNumber) {
  struct Case {
    const char* name;
    std::vector<PortEntry> before;
    std::vector<NetPortSetting> settings;
    std::vector<int> open;
    std::vector<int> taken;
    std::vector<std::pair<int, std::string>> after;
    std::vector<std::string> malformed;
  };
  const auto net = [](int n, const std::string& url) { return PortEntry{n, url, "网络端口", 0}; };
  const std::vector<Case> cases = {
      {"in the list's order, URLs in their one form", {}, {{"TCP://A:1", 0}, {"modbus-tcp://b", 0}}, {}, {},
       {{101, "tcp://a:1"}, {102, "modbus-tcp://b:502"}}, {}},
      {"numbers the map uses are skipped", {}, {{"tcp://a:1", 0}}, {}, {101}, {{102, "tcp://a:1"}}, {}},
      {"a malformed URL is left out and noted", {}, {{"tcp://a", 0}, {"tcp://b:2", 0}}, {}, {},
       {{101, "tcp://b:2"}}, {"tcp://a"}},
      {"an open port keeps its number though the list changed", {net(101, "tcp://a:1"), net(102, "tcp://b:2")},
       {{"tcp://c:3", 0}, {"tcp://b:2", 0}}, {102}, {}, {{101, "tcp://c:3"}, {102, "tcp://b:2"}}, {}},
      {"an open port gone from the list stays until it closes", {net(101, "tcp://a:1")}, {{"tcp://c:3", 0}}, {101},
       {}, {{101, "tcp://a:1"}, {102, "tcp://c:3"}}, {}},
  };
  for (const Case& c : cases) {
    // Filled by the call as an output argument, so each case starts with an empty one.
    std::vector<std::string> malformed;
    std::vector<std::pair<int, std::string>> after;
    for (const PortEntry& e : NumberNetworkPorts(c.before, c.settings, c.open, c.taken, malformed)) {
      // Only number and URL are compared; the description and the fourth member are left out of
      // the check.
      after.emplace_back(e.number, e.devicePath);
    }
    EXPECT_EQ(after, c.after) << c.name;
    EXPECT_EQ(malformed, c.malformed) << c.name;
  }
}

}  // namespace
}  // namespace tqm
