#include "serial/qt/port_map.h"

#include <QSerialPortInfo>
#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <cctype>

#include "codec/numbers.h"
#include "texts/catalogue.h"
#include "netport/net_url.h"

namespace tqm {
namespace {

constexpr int kHighestComNumber = 100;  // the channel's scan never asks beyond this

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())) != 0) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())) != 0) s.remove_suffix(1);
  return s;
}

// A run of digits starting at `pos`; advances `pos` past it.
std::string_view TakeDigits(std::string_view s, std::size_t& pos) {
  const std::size_t start = pos;
  while (pos < s.size() && IsDigit(s[pos])) ++pos;
  return s.substr(start, pos - start);
}

// Compares two digit runs by value without converting (runs may be longer than any integer).
int CompareNumbers(std::string_view a, std::string_view b) {
  while (a.size() > 1 && a.front() == '0') a.remove_prefix(1);
  while (b.size() > 1 && b.front() == '0') b.remove_prefix(1);
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b);
}

// A port number is a whole number from 1 up, written without sign or spaces.
bool ParsePortNumber(std::string_view text, int& number) {
  const std::optional<std::int32_t> parsed = ParseWholeNumber(text);
  if (!parsed || *parsed < 1) return false;
  number = *parsed;
  return true;
}

bool IsMapped(const std::vector<PortEntry>& entries, int number) {
  return std::any_of(entries.begin(), entries.end(),
                     [number](const PortEntry& e) { return e.number == number; });
}

std::string DescriptionOf(const QSerialPortInfo& info) {
  QString text = info.description();
  if (!info.manufacturer().isEmpty() && !text.contains(info.manufacturer())) {
    text += (text.isEmpty() ? QString() : QStringLiteral(", ")) + info.manufacturer();
  }
  return text.toStdString();
}

#ifdef Q_OS_WIN
PortMap ComNumbers() {
  std::vector<PortEntry> entries;
  std::vector<std::pair<std::string, std::string>> listed;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
    listed.emplace_back(info.portName().toStdString(), DescriptionOf(info));
  }
  for (int n = 1; n <= kHighestComNumber; ++n) {
    PortEntry entry{n, "COM" + std::to_string(n), {}};
    for (const auto& [name, description] : listed) {
      if (name == entry.devicePath) entry.description = description;
    }
    entries.push_back(std::move(entry));
  }
  return PortMap(std::move(entries));
}
#endif

}  // namespace

bool NaturalLess(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      const int order = CompareNumbers(TakeDigits(a, i), TakeDigits(b, j));
      if (order != 0) return order < 0;
      continue;
    }
    if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
    ++i;
    ++j;
  }
  // One is a prefix of the other ("ttyS1" vs "ttyS1a"); equal-valued runs such as "01" and "1"
  // fall back to plain text order so the order stays total.
  if ((a.size() - i) != (b.size() - j)) return (a.size() - i) < (b.size() - j);
  return a < b;
}

PortMap::PortMap(std::vector<PortEntry> entries) : entries_(std::move(entries)) {}

// Entries are "number=path" separated by ';', spaces around either part allowed. An entry that
// has no '=', whose number is not a whole number from 1 up, or whose path is empty is skipped;
// when a number appears twice the first entry wins. Skipping keeps the well-formed rest usable,
// which is what someone who mistyped one entry of a long list wants. A path with "://" is a
// network port's URL, kept in its one written form; one that does not parse is skipped and
// noted (Malformed), since no device path holds "://".
PortMap PortMap::FromSpecText(std::string_view text) {
  std::vector<PortEntry> entries;
  std::vector<std::string> malformed;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find(';'), text.size());
    const std::string_view item = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));

    const std::size_t eq = item.find('=');
    if (eq == std::string_view::npos) continue;
    int number = 0;
    const std::string_view path = Trim(item.substr(eq + 1));
    if (!ParsePortNumber(Trim(item.substr(0, eq)), number) || path.empty()) continue;
    if (IsMapped(entries, number)) continue;
    if (LooksLikeNetPortUrl(path)) {
      const std::optional<NetPortUrl> url = ParseNetPortUrl(path);
      if (!url) {
        malformed.emplace_back(Trim(item));
        continue;
      }
      entries.push_back({number, FormatNetPortUrl(*url), Say(txt::kNetworkPortDescription)});
      continue;
    }
    entries.push_back({number, std::string(path), {}});
  }
  PortMap map(std::move(entries));
  map.malformed_ = std::move(malformed);
  return map;
}

PortMap PortMap::FromDevices(std::vector<PortDescription> devices) {
  return PortMap().Refreshed(std::move(devices), {});
}

PortMap PortMap::Refreshed(std::vector<PortDescription> present,
                           const std::vector<int>& openNumbers) const {
  std::sort(present.begin(), present.end(), [](const PortDescription& x, const PortDescription& y) {
    return NaturalLess(x.devicePath, y.devicePath);
  });
  return PortMap(RenumberPorts(entries_, present, openNumbers));
}

std::vector<PortDescription> PortMap::SystemDevices() {
  std::vector<PortDescription> devices;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
    devices.push_back({info.systemLocation().toStdString(), DescriptionOf(info)});
  }
  return devices;
}

PortMap PortMap::FromSystem() {
  if (qEnvironmentVariableIsSet("TQM4820_PORTS")) {
    return FromSpecText(qEnvironmentVariable("TQM4820_PORTS").toStdString());
  }
#ifdef Q_OS_WIN
  PortMap map = ComNumbers();
#else
  PortMap map = FromDevices(SystemDevices());
#endif
  map.followsSystem_ = true;
  return map;
}

PortMap PortMap::Rescanned(const std::vector<int>& openNumbers) const {
  if (!followsSystem_) return *this;
#ifdef Q_OS_WIN
  (void)openNumbers;
  return FromSystem();
#else
  PortMap map = Refreshed(SystemDevices(), openNumbers);
  map.followsSystem_ = true;
  return map;
#endif
}

PortDescription PortMap::Find(int number) const {
  for (const PortEntry& entry : entries_) {
    if (entry.number == number) return {entry.devicePath, entry.description, entry.extraAnswerMs};
  }
  return {};
}

void PortMap::SetExtraAnswerMs(int number, std::uint32_t ms) {
  for (PortEntry& entry : entries_) {
    if (entry.number == number) entry.extraAnswerMs = ms;
  }
}

}  // namespace tqm
