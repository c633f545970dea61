// The main window's menu bar: "文件", "工具", "语言 / Language", "帮助", the entry that opens
// "模块参数" and the languages. The other entries (frm_main_tools.cpp) are added with AddMenuEntry.
#include <QCoreApplication>
#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>

#include "console/brand.h"
#include "gui/deferred.h"
#include "gui/file_dialogs.h"
#include "gui/frm_main.h"
#include "gui/frm_profile.h"
#include "gui/ui_font.h"
#include "gui/qt_text.h"
#include "texts/qt/languages.h"

namespace tqm {
namespace {

constexpr double kMenuPt = 10.5;  // the device panels' size: the menu bar stays one slim line

// A text of the window in the chosen language (marked for lupdate with QT_TRANSLATE_NOOP).
QString U(const char* zh) { return QCoreApplication::translate("frmMain", zh); }

}  // namespace

QMenuBar* frmMain::BuildMenuBar() {
  menuBar_ = new QMenuBar(this);
  menuBar_->setObjectName("menuBar");
  menuBar_->setFont(UiFont(kMenuPt));
  const struct {
    MainMenu which;
    const char* objectName;
    const char* title;
  } menus[] = {{MainMenu::File, "menuFile", QT_TRANSLATE_NOOP("frmMain", "文件")},
               {MainMenu::Tools, "menuTools", QT_TRANSLATE_NOOP("frmMain", "工具")},
               // The same in both languages: found by whoever cannot read the other one.
               {MainMenu::Language, "menuLanguage", "语言 / Language"},
               {MainMenu::Help, "menuHelp", QT_TRANSLATE_NOOP("frmMain", "帮助")}};
  for (const auto& m : menus) {
    QMenu* menu = menuBar_->addMenu(U(m.title));
    menu->setObjectName(m.objectName);
    menu->setFont(UiFont(kMenuPt));
    menus_[m.which] = menu;
  }
  return menuBar_;
}

QMenu* frmMain::Menu(MainMenu which) const { return menus_.at(which); }

QAction* frmMain::AddMenuEntry(MainMenu which, const QString& text, std::function<void()> handler) {
  QAction* action = Menu(which)->addAction(text);
  connect(action, &QAction::triggered, this, [handler = std::move(handler)] {
    if (handler) handler();
  });
  return action;
}

void frmMain::AddToolWindows() {
  profileAction_ = AddMenuEntry(MainMenu::Tools, U(QT_TRANSLATE_NOOP("frmMain", "模块参数…")), [this] { ShowProfileWindow(); });
  profileAction_->setObjectName("actProfile");
  AddMenuEntry(MainMenu::Tools, U(QT_TRANSLATE_NOOP("frmMain", "总线巡检…")), [this] { ShowSurveyWindow(); })
      ->setObjectName("actSurvey");
}

// The choice is stored at once and takes effect at the next start: the windows, the core's lists
// and the monitor's earlier lines were all made in the language of this start. The notice is in
// the chosen language, for whoever chose it, its button too (Qt would label it in the language of
// this start). It opens once the menu entry has returned, so that a screen reader's action on the
// entry is answered at once.
void frmMain::AddLanguageEntries() {
  const struct {
    Language language;
    const char* objectName;
    const char* caption;
    const char* notice;
    const char* ok;
  } entries[] = {{Language::Chinese, "actChinese", "中文", "下次启动本软件时界面为中文。", "确定"},
                 {Language::English, "actEnglish", "English", "The tool will be in English from its next start.", "OK"}};
  auto* group = new QActionGroup(this);
  for (const auto& e : entries) {
    QAction* action = AddMenuEntry(MainMenu::Language, U(e.caption), [this, e] {
      deps_.settings.Write(kLanguageSection, kLanguageKey, LanguageCode(e.language));
      if (e.language == CurrentLanguage()) return;
      Later(this, [this, e] { ShowLanguageNotice(QString::fromUtf8(e.notice), QString::fromUtf8(e.ok)); });
    });
    action->setObjectName(e.objectName);
    action->setCheckable(true);
    action->setChecked(e.language == CurrentLanguage());
    group->addAction(action);
  }
}

void frmMain::ShowLanguageNotice(const QString& text, const QString& ok) {
  QMessageBox box(QMessageBox::Information, QString::fromUtf8(brand::kAppTitle), text, QMessageBox::NoButton, this);
  box.setObjectName(QStringLiteral("languageNotice"));
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(box.addButton(ok, QMessageBox::AcceptRole));
  KeepInWorkArea(&box, Placement::Keep);
  box.exec();
}

frmProfile& frmMain::ShowProfileWindow() {
  if (!profileWindow_) {
    profileWindow_ = std::make_unique<frmProfile>(*core_, *this, deps_.messages);
    profileWindow_->SetFileChooser(ProfileFileChooser(folders_.get()));
    WatchProfileForRecords();
  }
  profileWindow_->show();
  profileWindow_->raise();
  profileWindow_->activateWindow();
  return *profileWindow_;
}

}  // namespace tqm
