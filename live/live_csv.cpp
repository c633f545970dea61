/*
 * Builds the CSV text from samples: CsvText puts the header once in front of one CsvRecord per
 * sample, and each record begins with the time IsoLocalTime formats. A log appended record by
 * record therefore gets the same text as a whole export.
 */
#include "live/live_csv.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "console/decoder.h"

namespace tqm {

std::string IsoLocalTime(SampleTime t) {
  using namespace std::chrono;
  // With the offset added first, the calendar split yields local values: 23:30 UTC at +60 minutes
  // becomes 00:30 on the next day.
  const sys_time<milliseconds> local{milliseconds{t.utcMs} + minutes{t.offsetMinutes}};
  const sys_days day = floor<days>(local);
  const year_month_day date{day};
  const std::int64_t msOfDay = (local - day).count();
  // The sign is printed separately, so -210 minutes gives "-03:30".
  const int offset = std::abs(t.offsetMinutes);
  char text[80];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03d%c%02d:%02d",
                static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), static_cast<int>(msOfDay / 3600000),
                static_cast<int>(msOfDay / 60000 % 60), static_cast<int>(msOfDay / 1000 % 60),
                static_cast<int>(msOfDay % 1000), t.offsetMinutes < 0 ? '-' : '+', offset / 60,
                offset % 60);
  return text;
}

std::string CsvHeader() { return "time,ch1,ch2,ch3,ch4,ch5,ch6,module\r\n"; }

std::string CsvRecord(const LiveSample& s) {
  std::string line = IsoLocalTime(s.time);
  for (int c = 0; c < kLiveChannels; ++c) {
    line += ',';
    // The comma is already written, so a missing value still leaves its cell.
    if (s.HasValue(c)) line += FormatOneDecimal(s.channels[static_cast<std::size_t>(c)]);
  }
  line += ',';
  if (s.HasModule()) line += FormatOneDecimal(s.module);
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
