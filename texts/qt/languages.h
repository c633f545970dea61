// The language the tool speaks. Chinese, the default, shows the tool's own texts as written in the
// code and Qt's own texts (the buttons of message boxes and file dialogs, the input fields'
// context menus) from Qt's Chinese catalogues. English shows the tool's texts from its English
// catalogue (translations/tqm4820_en.ts, built into the program) and Qt's own texts as Qt writes
// them.
#pragma once

#include <QString>
#include <QStringList>

#include "texts/language.h"

namespace tqm {

// Where the choice is stored in the settings: section "Config", key "Language", value "zh" or
// "en"; anything else (or nothing) is Chinese.
inline constexpr const char* kLanguageSection = "Config";
inline constexpr const char* kLanguageKey = "Language";

// Puts the catalogues of `language` into the application, and makes Say() give the texts of the
// layers without Qt in it, replacing what an earlier call put there. Call after the
// QCoreApplication exists and before the windows are made. Returns the paths of catalogues that
// could not be loaded (Qt then draws its own parts in English).
QStringList ApplyLanguage(Language language);
Language CurrentLanguage();

// Where Qt's own catalogues are read from: on Windows the `translations` folder beside the
// program, which the package fills (the build machine's folder means nothing on the user's
// machine); elsewhere Qt's translations folder (Debian: qt6-translations-l10n).
QString QtCatalogueFolder();

}  // namespace tqm
