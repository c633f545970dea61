/*
 * Turns live samples into CSV text with CR LF line ends. CsvText writes the header and then one
 * CsvRecord per sample, which joins the local time from IsoLocalTime with the temperatures from
 * OneDecimal. The date arithmetic is done here from the UTC milliseconds and the sample's own
 * offset, so the computer's time zone plays no part.
 */
#include "console/live/live_csv.h"

#include <cstdio>
#include <cstdlib>

namespace tqm {
namespace {

struct CivilDate {
  int year;
  unsigned month;
  unsigned day;
};

// Proleptic Gregorian date of a day count since 1970-01-01 (H. Hinnant's civil_from_days).
CivilDate FromDays(std::int64_t z) {
  // Moves day 0 to 0000-03-01. Years then start in March and a leap day is the last day of its
  // year. Day 0 becomes 719468: era 4, yoe 369, doy 306, mp 10, which gives 1970-01-01.
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  // mp counts from March as 0, so 10 and 11 are January and February, which belong to the next
  // calendar year; hence the added 1 below.
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  const auto y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2 ? 1 : 0));
  return {y, m, d};
}

// Rounds down where plain division rounds toward zero. One millisecond before 1970 gives day -1,
// not 0, and so a time of day of 86399999 instead of a negative one.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

}  // namespace

// The sign is written separately because the whole part of -5 is 0 and would lose it: -5 gives
// "-0.5". Widening to int first lets -32768 be negated.
std::string OneDecimal(std::int16_t tenths) {
  const int v = tenths;
  const int whole = std::abs(v) / 10;
  const int frac = std::abs(v) % 10;
  return (v < 0 ? "-" : "") + std::to_string(whole) + "." + std::to_string(frac);
}

std::string IsoLocalTime(SampleTime t) {
  const std::int64_t localMs = t.utcMs + static_cast<std::int64_t>(t.offsetMinutes) * 60000;
  const std::int64_t days = FloorDiv(localMs, 86400000);
  const std::int64_t msOfDay = localMs - days * 86400000;
  const CivilDate date = FromDays(days);
  // Hours and minutes are split from the absolute offset, with the sign printed on its own: -90
  // gives "-01:30".
  const int offset = std::abs(t.offsetMinutes);
  char text[80];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03d%c%02d:%02d", date.year,
                date.month, date.day, static_cast<int>(msOfDay / 3600000),
                static_cast<int>(msOfDay / 60000 % 60), static_cast<int>(msOfDay / 1000 % 60),
                static_cast<int>(msOfDay % 1000), t.offsetMinutes < 0 ? '-' : '+', offset / 60,
                offset % 60);
  return text;
}

std::string CsvHeader() { return "time,ch1,ch2,ch3,ch4,ch5,ch6,module\r\n"; }

std::string CsvRecord(const LiveSample& s) {
  std::string line = IsoLocalTime(s.time);
  for (int c = 0; c < kLiveChannels; ++c) {
    // The comma is written even when the channel has no value, so an empty cell keeps later
    // columns in place.
    line += ',';
    if (s.HasValue(c)) line += OneDecimal(s.channels[static_cast<std::size_t>(c)]);
  }
  line += ',';
  if (s.HasModule()) line += OneDecimal(s.module);
  line += "\r\n";
  return line;
}

std::string CsvText(const std::vector<LiveSample>& samples) {
  std::string text = CsvHeader();
  text.reserve(text.size() + samples.size() * 72);
  for (const LiveSample& s : samples) text += CsvRecord(s);
  return text;
}

}  // namespace tqm
