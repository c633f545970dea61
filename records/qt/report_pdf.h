// The records' pieces that need Qt beyond SQL: a report's PDF (QPdfWriter and QTextDocument; a
// QGuiApplication must exist), a file's SHA-256, and local times as the history's filters take
// them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tqm::records {

// The PDF of an HTML page on A4; nullopt with `error` when it cannot be made.
std::optional<std::string> PdfOfHtml(const std::string& html, std::string& error);
// 64 lower-case hex digits.
std::string Sha256Hex(const std::string& bytes);
// "2027-01-04" (midnight) or "2027-01-04T08:00[:30]" in the PC's time zone, as UTC milliseconds.
std::optional<std::int64_t> LocalTimeToUtcMs(const std::string& text);
// Now, as the report shows it: 2027-01-04 14:20:00 +08:00.
std::string NowShown();

}  // namespace tqm::records
