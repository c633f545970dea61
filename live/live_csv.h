// The CSV text of a readout (RFC 4180: fields separated by commas, records ended by CR LF; no
// field here ever needs quoting). UTF-8, header time,ch1,...,ch6,module; time in ISO 8601 local
// time with its offset and milliseconds; temperatures with one decimal; an empty cell where the
// sensor is faulty, the module did not answer, or the module temperature was not asked for.
#pragma once

#include <string>
#include <vector>

#include "live/live_sample.h"

namespace tqm {

std::string CsvHeader();                    // "time,ch1,...,module\r\n"
std::string CsvRecord(const LiveSample& s);  // one record with its CR LF
std::string CsvText(const std::vector<LiveSample>& samples);  // header and every record

// 2026-12-31T17:05:09.250+08:00
std::string IsoLocalTime(SampleTime t);

}  // namespace tqm
