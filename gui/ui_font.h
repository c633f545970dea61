// The typeface of the tool's windows: SimSun where it is installed, else the Chinese Windows UI
// font, else a CJK face that the set-up installs, so the Chinese captions show on any machine.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace tqm {

// The families tried, in order of preference, each under its Latin and its Chinese name.
const QStringList& UiFontPreference();

// The first preferred family among `installed` (compared without regard to case), spelt as
// installed; empty when none is.
QString ChooseUiFontFamily(const QStringList& installed);

// The family used for every caption and field ("SimSun", "微软雅黑", ...), chosen once among the
// installed families; the system's default where none of them is installed.
QString UiFontFamily();

// That family at `pointSize` (fractional sizes such as 14.25 are kept).
QFont UiFont(double pointSize, bool bold = false);

// Makes the family the application's font at the system's size, for every kind of widget: the
// platform's fonts for message boxes, menus and table headings (a serif face under wine) give
// way, so that a window that names no font of its own ("网络端口", message boxes, "关于") draws
// in the same family as the main window. Call before the windows are made.
void UseUiFontEverywhere();

// Whether `font` draws every character of `text` itself (no fallback, no empty box).
bool FontHasEveryCharacter(const QFont& font, const QString& text);

}  // namespace tqm
