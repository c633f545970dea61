/*
 * Assigns numbers to ports so that a port in use keeps its number when the list is rebuilt. One
 * function numbers the devices present, the other the configured network addresses. Both first
 * carry over the entries that must keep their numbers, then fit new ones into the gaps, and return
 * a list sorted by number.
 */
#include "serial/port_numbering.h"

#include <algorithm>

#include "netport/net_url.h"
#include "texts/catalogue.h"

namespace tqm {
namespace {

template <typename List, typename Pred>
bool Any(const List& list, Pred pred) {
  return std::any_of(list.begin(), list.end(), pred);
}

// Numbers 1, 2 and 4 give 3; an empty list gives 1.
int LowestFreeNumber(const std::vector<PortEntry>& taken) {
  int number = 1;
  while (Any(taken, [number](const PortEntry& e) { return e.number == number; })) ++number;
  return number;
}

}  // namespace

// With A=1 and B=2 before, and B and C present now, B keeps 2 and C gets 1; if port 1 is still
// open, A stays and C gets 3.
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
      // A vanished device keeps its entry while open, so its number cannot pass to another device.
      after.push_back(entry);
    }
  }
  // Runs after all kept entries are in place, or a newcomer could take a number still claimed.
  for (const PortDescription& device : present) {
    if (Any(after, [&](const PortEntry& e) { return e.devicePath == device.devicePath; })) continue;
    after.push_back({LowestFreeNumber(after), device.devicePath, device.description});
  }
  std::sort(after.begin(), after.end(),
            [](const PortEntry& a, const PortEntry& b) { return a.number < b.number; });
  return after;
}

// Closed ports are numbered afresh in the order of the settings; open ones stay even when their
// setting is gone.
std::vector<PortEntry> NumberNetworkPorts(const std::vector<PortEntry>& before,
                                          const std::vector<NetPortSetting>& settings,
                                          const std::vector<int>& openNumbers, const std::vector<int>& taken,
                                          std::vector<std::string>& malformed) {
  std::vector<PortEntry> after;
  const auto isOpen = [&](int n) { return std::find(openNumbers.begin(), openNumbers.end(), n) != openNumbers.end(); };
  for (const PortEntry& entry : before) {
    if (isOpen(entry.number)) after.push_back(entry);
  }
  const auto used = [&](int n) {
    return std::find(taken.begin(), taken.end(), n) != taken.end() ||
           Any(after, [n](const PortEntry& e) { return e.number == n; });
  };
  int next = kFirstNetPortNumber;
  for (const NetPortSetting& setting : settings) {
    const std::optional<NetPortUrl> url = ParseNetPortUrl(setting.url);
    if (!url) {
      malformed.push_back(setting.url);
      continue;
    }
    // Compared in the rewritten form, which is also what `devicePath` stores.
    const std::string written = FormatNetPortUrl(*url);
    const auto kept = std::find_if(after.begin(), after.end(), [&](const PortEntry& e) { return e.devicePath == written; });
    // A repeated address gets no second entry; its last setting decides the extra time.
    if (kept != after.end()) {
      kept->extraAnswerMs = setting.extraAnswerMs;
      continue;
    }
    while (used(next)) ++next;
    after.push_back({next, written, Say(txt::kNetworkPortDescription), setting.extraAnswerMs});
  }
  std::sort(after.begin(), after.end(), [](const PortEntry& a, const PortEntry& b) { return a.number < b.number; });
  return after;
}

}  // namespace tqm
