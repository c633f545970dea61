// Test main for programs that show widgets: a QApplication around the tests. Without an explicit
// QT_QPA_PLATFORM the tests draw offscreen, so they need no display (test discovery runs the
// program without the tests' environment, too).
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "files/process_end.h"
#ifdef Q_OS_WIN
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#endif

namespace {

#ifdef Q_OS_WIN
// On Windows the offscreen platform reads fonts only from Qt's own fonts folder (or
// QT_QPA_FONTDIR), and never font collections (.ttc), which is how the Chinese fonts ship; its
// font database starts out empty, and the widgets would draw in a font without a single glyph.
// The windows platform that the tool runs on sees the system's fonts: give the tests the same.
void AddTheSystemsFonts() {
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) return;
  const QDir fonts(qEnvironmentVariable("WINDIR") + QStringLiteral("/Fonts"));
  const QStringList kinds{QStringLiteral("*.ttf"), QStringLiteral("*.ttc"), QStringLiteral("*.otf")};
  for (const QFileInfo& file : fonts.entryInfoList(kinds, QDir::Files)) {
    QFontDatabase::addApplicationFont(file.absoluteFilePath());
  }
}
#endif

int RunTests(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The window keeps commissioning records (and their spool) in the user's data folder: each
  // test program's go to one of its own, gone when it ends.
  const QTemporaryDir data;
  qputenv("TQM4820_RECORDS_DIR", data.path().toLocal8Bit());
  QApplication app(argc, argv);
#ifdef Q_OS_WIN
  AddTheSystemsFonts();
#endif
  return RUN_ALL_TESTS();
}

}  // namespace

// The process ends as the tool's own does (files::EndProcess), after the tests, the application
// and the records' folder are gone.
int main(int argc, char** argv) { tqm::files::EndProcess(RunTests(argc, argv)); }
