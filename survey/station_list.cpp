/*
 * Turns typed station lists into station numbers and back. Parsing marks each station in a table
 * of flags and reads the table out in order at the end, which sorts the result and drops
 * duplicates: "3,1-2,2" gives 1, 2, 3. The first bad part ends the parse with an error and no
 * stations.
 */
#include "survey/station_list.h"

#include <algorithm>
#include <charconv>

#include "texts/catalogue.h"

namespace tqm {
namespace {

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::optional<int> StationNumber(std::string_view text) {
  text = Trimmed(text);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must fill the whole part: "12x" and "5 6" are refused, and so is a value too large
  // for int.
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  if (value < kFirstStation || value > kLastStation) return std::nullopt;
  return value;
}

}  // namespace

StationList ParseStationList(std::string_view text) {
  StationList list;
  std::vector<bool> chosen(kLastStation + 1, false);
  if (Trimmed(text).empty()) {
    list.error = Say(txt::kStationListEmpty);
    return list;
  }
  while (true) {
    const std::size_t comma = text.find(',');
    // Without a comma find gives npos and substr takes all the rest. After the comma of "5," the
    // part is empty, so a trailing comma is refused.
    const std::string_view part = text.substr(0, comma);
    const std::size_t dash = part.find('-');
    const auto first = StationNumber(part.substr(0, dash));
    const auto last = dash == std::string_view::npos ? first : StationNumber(part.substr(dash + 1));
    if (!first || !last || *last < *first) {
      list.stations.clear();
      list.error = Say(txt::kStationListBad, {std::string(Trimmed(part))});
      return list;
    }
    for (int s = *first; s <= *last; ++s) chosen[static_cast<std::size_t>(s)] = true;
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  for (int s = kFirstStation; s <= kLastStation; ++s) {
    if (chosen[static_cast<std::size_t>(s)]) list.stations.push_back(static_cast<std::uint8_t>(s));
  }
  return list;
}

std::string StationListText(const std::vector<std::uint8_t>& stations) {
  std::string text;
  for (std::size_t i = 0; i < stations.size();) {
    // i to j is a run of consecutive stations: {1, 2, 3, 100} gives "1-3,100".
    std::size_t j = i;
    while (j + 1 < stations.size() && stations[j + 1] == stations[j] + 1) ++j;
    if (!text.empty()) text += ',';
    text += std::to_string(stations[i]);
    if (j > i) text += "-" + std::to_string(stations[j]);
    i = j + 1;
  }
  return text;
}

}  // namespace tqm
