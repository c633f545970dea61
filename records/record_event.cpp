/*
 * Prepares records for storing: NUL characters in their texts become a visible sign, and new
 * records can get a random identifier.
 */
#include "records/record_event.h"

#include <cstdio>
#include <random>

namespace tqm::records {
std::string WithoutNul(std::string text) {
  static constexpr std::string_view kShownNul = "\xE2\x90\x80";  // U+2400
  // The search resumes after the three bytes just put in; "a", NUL, "b" grows from three bytes to
  // five.
  for (std::size_t at = text.find('\0'); at != std::string::npos; at = text.find('\0', at + kShownNul.size())) {
    text.replace(at, 1, kShownNul);
  }
  return text;
}

RecordEvent WithoutNul(RecordEvent e) {
  for (std::string* field : {&e.uid, &e.toolVersion, &e.host, &e.operatorName, &e.port, &e.model, &e.action,
                             &e.result, &e.details}) {
    *field = WithoutNul(std::move(*field));
  }
  return e;
}

std::string NewUid() {
  // std::random_device reads the system's source on Linux and Windows alike.
  std::random_device source;
  std::string uid;
  char part[9];
  for (int i = 0; i < 4; ++i) {
    // Padded with zeros, so four parts make 32 digits.
    std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(source()));
    uid += part;
  }
  return uid;
}

}  // namespace tqm::records
