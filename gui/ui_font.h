// The typeface of the tool's windows: SimSun where it is installed, otherwise a CJK face that
// the set-up installs, so the Chinese captions show on a machine without the Windows fonts.
#pragma once

#include <QFont>
#include <QString>

namespace tqm {

// The family used for every caption and field ("SimSun", "WenQuanYi Micro Hei", ...).
QString UiFontFamily();

// That family at `pointSize` (fractional sizes such as 14.25 are kept).
QFont UiFont(double pointSize, bool bold = false);

}  // namespace tqm
