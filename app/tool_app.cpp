#include "app/tool_app.h"

#include <QFileInfo>

#include "gui/button_accessible.h"
#include "gui/line_edit_accessible.h"
#include "gui/spin_box_accessible.h"
#include "gui/ui_font.h"
#include "startup/splash_picture.h"
#include "texts/qt/languages.h"

namespace tqm {

void ToolApp::NameApplication() {
  // The splash's picture decodes while the languages and fonts are set up.
  StartDecodingSplashPicture();
  // The settings live under the program's own name, like a renamed copy's would.
  QApplication::setApplicationName(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
  // Lets the desktop match the windows to the installed tqm4820.desktop entry and its icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("tqm4820"));
  // Before any window: every text the tool and Qt draw comes out in the stored language.
  QtSettingsStore settings;
  const std::optional<std::string> code = settings.Read(kLanguageSection, kLanguageKey);
  ApplyLanguage(LanguageFromCode(code.value_or("")).value_or(Language::Chinese));
  UseUiFontEverywhere();
  // Before the first button and field: a screen reader finds each one's actions while it is greyed.
  InstallButtonAccessibility();
  InstallLineEditAccessibility();
  // And before the first spin box: a screen reader asking for the word at its caret gets an answer.
  InstallSpinBoxAccessibility();
}

ToolApp::ToolApp()
    : module_({runtime_, urls_, [this] { ShowMainWindow(); }, [] { QCoreApplication::exit(0); }}) {}

void ToolApp::ShowMainWindow() {
  if (!mainWindow_) {
    sio_ = std::make_unique<ToolSerialLib>();
    ports_ = std::make_unique<PortRouter>(*sio_, connector_, runtime_);
    mainWindow_ = std::make_unique<frmMain>(ConsoleDeps{ports_->Backend(), runtime_, settings_, messages_});
    messages_.SetParent(mainWindow_.get());
  }
  mainWindow_->show();
}

void ToolApp::FinishWorkInFlight() {
  if (mainWindow_) mainWindow_->FinishWorkInFlight(kFinishMs);
}

}  // namespace tqm
