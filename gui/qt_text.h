// The one-letter conversions between the core's UTF-8 texts and Qt's strings, for the windows and
// their tests: U() for a literal, Q() for a core string, S() back to a core string.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace tqm {

inline QString U(const char* utf8) { return QString::fromUtf8(utf8); }
inline QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
inline std::string S(const QString& text) { return text.toStdString(); }

}  // namespace tqm
