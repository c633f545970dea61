// The main window's menu bar: "文件", "工具", "帮助", and the entry that opens "模块参数". The
// other entries (frm_main_tools.cpp) are added with AddMenuEntry.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "gui/file_dialogs.h"
#include "gui/frm_main.h"
#include "gui/frm_profile.h"
#include "gui/ui_font.h"

namespace tqm {
namespace {

constexpr double kMenuPt = 10.5;  // the device panels' size: the menu bar stays one slim line

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

QMenuBar* frmMain::BuildMenuBar() {
  menuBar_ = new QMenuBar(this);
  menuBar_->setObjectName("menuBar");
  menuBar_->setFont(UiFont(kMenuPt));
  const struct {
    MainMenu which;
    const char* objectName;
    const char* title;
  } menus[] = {{MainMenu::File, "menuFile", "文件"},
               {MainMenu::Tools, "menuTools", "工具"},
               {MainMenu::Help, "menuHelp", "帮助"}};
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
  profileAction_ = AddMenuEntry(MainMenu::Tools, U("模块参数…"), [this] { ShowProfileWindow(); });
  profileAction_->setObjectName("actProfile");
}

frmProfile& frmMain::ShowProfileWindow() {
  if (!profileWindow_) {
    profileWindow_ = std::make_unique<frmProfile>(*core_, *this, deps_.messages);
    profileWindow_->SetFileChooser(ProfileFileChooser(folders_.get()));
  }
  profileWindow_->show();
  profileWindow_->raise();
  profileWindow_->activateWindow();
  return *profileWindow_;
}

}  // namespace tqm
