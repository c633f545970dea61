// Qt strings in the tests: U() for a UTF-8 literal as it stands (the tests compare with the
// Chinese texts themselves), with the windows' Q() and S().
#pragma once

#include <QString>

#include "gui/qt_text.h"

namespace tqm {

inline QString U(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace tqm
