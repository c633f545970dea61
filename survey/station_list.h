// Station lists as people type them: "1-254", "1-32,100", "5, 60, 250". Stations are the module's
// own range, 1 to 254 (0 is the broadcast every module answers, 255 no module takes).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tqm {

inline constexpr int kFirstStation = 1;
inline constexpr int kLastStation = 254;

struct StationList {
  std::vector<std::uint8_t> stations;  // ascending, each once
  std::string error;                   // why the text was refused ("" when it was taken)
};

// Ranges and single stations separated by commas; spaces around them are allowed. A text with
// a station outside 1-254, a range running backwards, or anything else is refused with a
// message naming the part.
StationList ParseStationList(std::string_view text);

// The shortest text of a list: "1-32,100".
std::string StationListText(const std::vector<std::uint8_t>& stations);

}  // namespace tqm
