// The TQM4820_PORTS text ("1=/dev/ttyUSB0;4=/dev/ttyACM0") on arbitrary input. It must never
// crash or hang; every entry it keeps has a number from 1 up that no other entry has and a
// non-empty path without blanks around it; and the map written back as text reads the same.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "serial/qt/port_map.h"

namespace {

using tqm::fuzz::Require;

bool Blank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const tqm::PortMap map = tqm::PortMap::FromSpecText(text);
  std::set<int> numbers;
  std::string written;
  for (const tqm::PortEntry& e : map.Entries()) {
    Require(e.number >= 1, "numbers start at 1");
    Require(numbers.insert(e.number).second, "no number twice");
    Require(!e.devicePath.empty(), "every entry has a path");
    Require(!Blank(e.devicePath.front()) && !Blank(e.devicePath.back()), "paths are trimmed");
    Require(e.devicePath.find(';') == std::string::npos, "a path never holds the separator");
    Require(map.Find(e.number).devicePath == e.devicePath, "each number finds its own path");
    written += std::to_string(e.number) + "=" + e.devicePath + ";";
  }
  Require(map.Entries().size() <= static_cast<std::size_t>(std::count(text.begin(), text.end(), ';')) + 1,
          "at most one entry per item");
  const tqm::PortMap again = tqm::PortMap::FromSpecText(written);
  Require(again.Entries().size() == map.Entries().size(), "written back, the map has the same entries");
  for (std::size_t i = 0; i < again.Entries().size(); ++i) {
    Require(again.Entries()[i].number == map.Entries()[i].number &&
                again.Entries()[i].devicePath == map.Entries()[i].devicePath,
            "written back, each entry reads the same");
  }
  return 0;
}
