#include "texts/qt/languages.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>
#include <vector>

#include "texts/text.h"

namespace tqm {
namespace {

// Qt's Chinese texts: qtbase holds the widgets' and dialogs' own texts, qtserialport the serial
// port's error texts that an "打开失败" line quotes (Windows opens ports without Qt Serial Port,
// so it has none to show). qt_zh_CN.qm is only a list of further catalogues and fails to load as
// a whole when one of them is missing, so the parts are loaded one by one.
#ifdef Q_OS_WIN
const char* const kQtChineseCatalogues[] = {"qtbase_zh_CN.qm"};
#else
const char* const kQtChineseCatalogues[] = {"qtbase_zh_CN.qm", "qtserialport_zh_CN.qm"};
#endif
// The tool's English, compiled from translations/tqm4820_en.ts into the program.
constexpr const char* kToolEnglishCatalogue = ":/tqm4820/i18n/tqm4820_en.qm";

// The catalogues in the application now; a later call takes them out again.
std::vector<std::unique_ptr<QTranslator>>& Installed() {
  static std::vector<std::unique_ptr<QTranslator>> installed;
  return installed;
}
Language g_current = Language::Chinese;

// An entry of the layers without Qt in English: the catalogue keeps it under its name.
std::string EnglishText(const Text& text) {
  return QCoreApplication::translate(text.id, text.zh).toStdString();
}

void Load(const QString& path, QStringList& missing) {
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(path)) {
    missing << path;
    return;
  }
  QCoreApplication::installTranslator(translator.get());
  Installed().push_back(std::move(translator));
}

}  // namespace

QString QtCatalogueFolder() {
#ifdef Q_OS_WIN
  return QCoreApplication::applicationDirPath() + QStringLiteral("/translations");
#else
  return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#endif
}

QStringList ApplyLanguage(Language language) {
  for (const auto& translator : Installed()) QCoreApplication::removeTranslator(translator.get());
  Installed().clear();
  g_current = language;
  // What Qt formats for the tool (a file type's name, a number in a dialog) follows the tool's
  // language, not the system's locale (a C locale shows English in a Chinese tool).
  QLocale::setDefault(language == Language::English ? QLocale(QLocale::English, QLocale::UnitedStates)
                                                    : QLocale(QLocale::Chinese, QLocale::China));
  QStringList missing;
  if (language == Language::English) {
    Load(QString::fromLatin1(kToolEnglishCatalogue), missing);
    SetTextLookup(&EnglishText);
    return missing;
  }
  // Chinese is the text as written: nothing to look up.
  SetTextLookup(nullptr);
  const QDir folder(QtCatalogueFolder());
  for (const char* name : kQtChineseCatalogues) Load(folder.filePath(QString::fromLatin1(name)), missing);
  return missing;
}

Language CurrentLanguage() { return g_current; }

}  // namespace tqm
