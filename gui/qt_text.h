// The conversions between the core's UTF-8 texts and Qt's strings, for the windows and their tests:
// Q() for a core string, S() back to a core string. (Each window's U() is its own: it translates
// a literal in that window's context.)
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace tqm {

inline QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
inline std::string S(const QString& text) { return text.toStdString(); }

}  // namespace tqm
