#include "serial/port_numbering.h"

#include <algorithm>

namespace tqm {
namespace {

template <typename List, typename Pred>
bool Any(const List& list, Pred pred) {
  return std::any_of(list.begin(), list.end(), pred);
}

int LowestFreeNumber(const std::vector<PortEntry>& taken) {
  int number = 1;
  while (Any(taken, [number](const PortEntry& e) { return e.number == number; })) ++number;
  return number;
}

}  // namespace

std::vector<PortEntry> RenumberPorts(const std::vector<PortEntry>& before,
                                     const std::vector<PortDescription>& present,
                                     const std::vector<int>& openNumbers) {
  std::vector<PortEntry> after;
  for (const PortEntry& entry : before) {
    const auto now = std::find_if(present.begin(), present.end(), [&](const PortDescription& d) {
      return d.devicePath == entry.devicePath;
    });
    if (now != present.end()) {
      after.push_back({entry.number, entry.devicePath, now->description});
    } else if (std::find(openNumbers.begin(), openNumbers.end(), entry.number) != openNumbers.end()) {
      after.push_back(entry);
    }
  }
  for (const PortDescription& device : present) {
    if (Any(after, [&](const PortEntry& e) { return e.devicePath == device.devicePath; })) continue;
    after.push_back({LowestFreeNumber(after), device.devicePath, device.description});
  }
  std::sort(after.begin(), after.end(),
            [](const PortEntry& a, const PortEntry& b) { return a.number < b.number; });
  return after;
}

}  // namespace tqm
