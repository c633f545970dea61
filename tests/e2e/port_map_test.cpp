/*
 * Builds port maps from spec text, from a device list and from the environment, then compares
 * their entries with expected number and path pairs. Parsing and numbering are checked through one
 * helper that flattens a map, so the order of entries counts as well as their content. The name
 * order used for sorting is tested by itself, since the numbers given to devices follow from it.
 */
#include "serial/qt/port_map.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>
#include <algorithm>

namespace tqm {
namespace {

struct SpecCase {
  const char* text;
  std::vector<std::pair<int, std::string>> expected;
};

// Leaves out the description, so a test that cares about it has to ask Find.
std::vector<std::pair<int, std::string>> Pairs(const PortMap& map) {
  std::vector<std::pair<int, std::string>> pairs;
  for (const PortEntry& e : map.Entries()) pairs.emplace_back(e.number, e.devicePath);
  return pairs;
}

TEST(PortMapText, ParsesWellFormedEntriesAndSkipsMalformedOnes) {
  const std::vector<SpecCase> cases = {
      {"1=/dev/ttyUSB0;4=/dev/ttyACM0", {{1, "/dev/ttyUSB0"}, {4, "/dev/ttyACM0"}}},
      {" 2 = /dev/pts/7 ; ", {{2, "/dev/pts/7"}}},
      {"", {}},
      {";;", {}},
      {"/dev/ttyUSB0", {}},                        // no number
      {"0=/dev/a;-1=/dev/b;x=/dev/c", {}},         // numbers start at 1
      {"1.5=/dev/a;+2=/dev/b;3x=/dev/c", {}},      // not whole numbers
      {"99999999999999=/dev/a", {}},               // too large for a port number
      {"3=", {}},                                  // no path
      {"3=/dev/a;3=/dev/b", {{3, "/dev/a"}}},      // first entry for a number wins
      {"5=/dev/a;junk;6=/dev/b", {{5, "/dev/a"}, {6, "/dev/b"}}},
      // URLs are kept in their one written form; a malformed one is skipped.
      {"1=TCP://127.0.0.1:7000;2=modbus-tcp://GW;3=rfc2217://[::1]:2217",
       {{1, "tcp://127.0.0.1:7000"}, {2, "modbus-tcp://gw:502"}, {3, "rfc2217://[::1]:2217"}}},
      {"1=tcp://host;2=tcp://host:4001/;3=/dev/a", {{3, "/dev/a"}}},
  };
  for (const SpecCase& c : cases) {
    EXPECT_EQ(Pairs(PortMap::FromSpecText(c.text)), c.expected) << '"' << c.text << '"';
  }
}

TEST(PortMapText, MalformedUrlsAreNotedAsWritten) {
  const PortMap map = PortMap::FromSpecText("1=tcp://host; 2 = tcp://host:4001/ ;3=/dev/a;4=junk://x:1");
  const std::vector<std::string> expected = {"1=tcp://host", "2 = tcp://host:4001/", "4=junk://x:1"};
  EXPECT_EQ(map.Malformed(), expected);
  EXPECT_EQ(map.Find(3).devicePath, "/dev/a");
}

TEST(PortMapText, FindGivesPathOrEmpty) {
  const PortMap map = PortMap::FromSpecText("4=/dev/ttyACM0");
  EXPECT_EQ(map.Find(4).devicePath, "/dev/ttyACM0");
  // A number that is not in the map still yields an entry, so callers tell absence by the empty
  // path.
  EXPECT_TRUE(map.Find(1).devicePath.empty());
}

// Plain string order would put ttyUSB10 before ttyUSB2, because '1' sorts before '2'; as numbers,
// 2 comes before 10.
TEST(PortMapOrder, DigitRunsCompareAsNumbers) {
  std::vector<std::string> paths = {"/dev/ttyUSB10", "/dev/ttyS0",   "/dev/ttyUSB2",
                                    "/dev/ttyACM0",  "/dev/ttyUSB0", "/dev/ttyS10", "/dev/ttyS2"};
  std::sort(paths.begin(), paths.end(), [](const std::string& a, const std::string& b) {
    return NaturalLess(a, b);
  });
  EXPECT_EQ(paths, (std::vector<std::string>{"/dev/ttyACM0", "/dev/ttyS0", "/dev/ttyS2",
                                             "/dev/ttyS10", "/dev/ttyUSB0", "/dev/ttyUSB2",
                                             "/dev/ttyUSB10"}));
}

TEST(PortMapOrder, IsAStrictOrderOnTrickyPairs) {
  // Leading zeros do not change a number's value, so 9 precedes 00010. Between equal values, as in
  // 01 and 1, the one with the extra zero goes first, which keeps different names from comparing
  // as equal.
  const std::vector<std::pair<std::string, std::string>> lessPairs = {
      {"ttyS1", "ttyS1a"}, {"ttyS01", "ttyS1"}, {"ttyS9", "ttyS00010"},
      {"a", "b"},          {"", "a"},
  };
  for (const auto& [a, b] : lessPairs) {
    EXPECT_TRUE(NaturalLess(a, b)) << a << " < " << b;
    // std::sort needs a strict order; a pair that was less both ways would make its behaviour
    // undefined.
    EXPECT_FALSE(NaturalLess(b, a)) << b << " < " << a;
  }
  EXPECT_FALSE(NaturalLess("ttyS1", "ttyS1"));
}

TEST(PortMapDevices, NumbersDevicesFromOneInNaturalOrderKeepingDescriptions) {
  // The input is deliberately out of order: ttyS0 comes last yet gets number 1.
  const PortMap map = PortMap::FromDevices({{"/dev/ttyUSB10", "adapter B"},
                                            {"/dev/ttyUSB0", "adapter A"},
                                            {"/dev/ttyS0", ""}});
  EXPECT_EQ(Pairs(map), (std::vector<std::pair<int, std::string>>{
                            {1, "/dev/ttyS0"}, {2, "/dev/ttyUSB0"}, {3, "/dev/ttyUSB10"}}));
  EXPECT_EQ(map.Find(2).description, "adapter A");
}

TEST(PortMapSystem, EnvironmentVariableDefinesTheWholeMap) {
  qputenv("TQM4820_PORTS", QByteArray("7=/dev/pts/3"));
  const PortMap map = PortMap::FromSystem();
  // Removed before the check, so that later tests in this process do not read it; the map is
  // already built.
  qunsetenv("TQM4820_PORTS");
  EXPECT_EQ(Pairs(map), (std::vector<std::pair<int, std::string>>{{7, "/dev/pts/3"}}));
}

}  // namespace
}  // namespace tqm
