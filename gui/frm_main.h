// The tool's main window. It only shows: every behaviour lives in ConsoleCore. The window maps
// each Control to its widget, creates the command buttons from CommandButtons(), and forwards
// widget events (clicks, list changes, focus leaving the rate list) to the core.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "console/commands.h"
#include "console/console_core.h"
#include "console/host_interfaces.h"
#include "console/console_view.h"
#include "texts/language.h"
#include "gui/file_output.h"
#include "gui/frm_live.h"
#include "gui/work_area.h"
#include "live/sequencer_link.h"
#include "serial/runtime.h"
#include "serial/sio.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QUrl;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace tqm {

// The menus of the menu bar, left to right: "文件", "工具", "帮助".
enum class MainMenu { File, Tools, Language, Help };

class FileFolders;
class frmProfile;
class frmRecords;
class WindowRecords;
class frmSurvey;
class frmNetPorts;
class MonitorView;

// The fixed window size for `room` (the work area less the window's frame): `full` where it
// fits; else no larger than `room`, the content scrolling, widened or heightened by the scroll
// bar's `barExtent` where there is room for it, so that no control hides under a bar.
QSize FittedSize(const QSize& full, const QSize& room, int barExtent);

class frmMain : public QWidget, public IConsoleView {
  Q_OBJECT

 public:
  static constexpr int kWidth = 656;
  static constexpr int kHeight = 686;

  // Builds the widgets, then creates the core with this window as its view and runs its load.
  explicit frmMain(ConsoleDeps deps, QWidget* parent = nullptr);
  ~frmMain() override;  // the core unloads first: the port closes while the widgets still exist

  ConsoleCore& Core() { return *core_; }
  // The monitor's exact text as the core keeps it (CR LF line ends).
  QString MonitorText() const;
  // The context-menu entry (and its shortcut) that shows the hidden scan button.
  QAction* ShowScanAction() const { return showScan_; }
  QWidget* Widget(Control c) const;
  // The window's content below the menu bar: always kWidth x kHeight. Where the work area is
  // smaller than the window (150 % scaling on a laptop), the content scrolls.
  QWidget* Content() const { return content_; }
  QScrollArea* ContentScroll() const { return scroll_; }
  // The window's size where it fits: the content and the menu bar.
  QSize FullSize() const;
  // Gives the window its full size, or where `room` (the work area less the window's frame) is
  // smaller, the size that fits with the content scrolling. Runs when the window is shown, moves
  // to another screen or gets its frame (KeepInWorkArea).
  void FitToWorkArea(const QSize& room);

  // Menu bar. Entries appear in the order they are added; `handler` runs when the entry is
  // chosen. The action is the window's (give it a shortcut, an object name, disable it).
  QMenuBar* MenuBar() const { return menuBar_; }
  QMenu* Menu(MainMenu which) const;
  QAction* AddMenuEntry(MainMenu which, const QString& text, std::function<void()> handler);
  // "工具" -> "模块参数…": the window, made at its first opening and shown (or raised).
  frmProfile& ShowProfileWindow();
  // "调试记录": the window's commissioning records and their window (frm_main_records.cpp).
  frmRecords& ShowRecordsWindow();
  WindowRecords& Records() { return *records_; }
  // "工具" -> "总线巡检…" (frm_main_survey.cpp): made at its first opening and shown (or raised).
  frmSurvey& ShowSurveyWindow();
  // "工具" → "网络端口…" (a fresh window each time, on the stored list).
  frmNetPorts& ShowNetPortsWindow();
  QAction* ProfileAction() const { return profileAction_; }

  // The live readout, saving the monitor, the port refresh and the help (frm_main_tools.cpp).
  // "实时曲线…" opens this window; it exists from the first time it is opened.
  frmLive* LiveWindow() const { return live_.get(); }
  void ShowLiveWindow();
  // "保存通讯记录…": the monitor's text exactly as the core keeps it.
  void SaveMonitorClicked();
  // Where save dialogs ask for a file; tests put their own answer (for this window and the live
  // window). By default each window shows its own dialog, starting in the folder last used for
  // that kind of file (settings section "Folders") or in Documents.
  void SetFileChooser(SaveFileChooser chooser);
  FileFolders& Folders() { return *folders_; }
  // Opens a document or web address (default: the desktop's handler through QDesktopServices).
  void SetUrlOpener(std::function<void(const QUrl&)> open) { openUrl_ = std::move(open); }
  // The live readout's clock (default: the system's local time); before the live window opens.
  void SetLiveClock(IWallClock& clock) { liveClock_ = &clock; }
  // "帮助" -> "关于"'s text, and its box (modal to this window).
  static QString AboutText();
  static QString SourceOfferText();
  void ShowAbout();
  // The installed manual's page in `language` for a program in `programDir`; empty when there is
  // none. "帮助" -> "使用说明" opens the one of the UI's language, or says that it is missing.
  static QString ManualPath(const QString& programDir, Language language);
  void ManualClicked();

  // After the window closed: runs the event loop until the request its windows' "停止" left in
  // flight has taken its answer (the live readout's last sample, a write's echo), `boundMs` at
  // most. The program calls it once its last window has closed.
  void FinishWorkInFlight(int boundMs);

  // IConsoleView
  std::string Text(Control c) const override;
  void SetText(Control c, const std::string& text) override;
  int ListIndex(Control c) const override;
  void SetListIndex(Control c, int index) override;
  int ListCount(Control c) const override;
  std::string ListItem(Control c, int index) const override;
  void SetListItems(Control c, const std::vector<std::string>& items,
                    const std::vector<std::string>& toolTips = {}) override;
  void SetEnabled(Control c, bool enabled) override;
  bool IsEnabled(Control c) const override;
  void SetCommandsEnabled(bool enabled) override;
  void MonitorAppend(const std::string& text) override;
  void MonitorReset(const std::string& text) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // Construction (frm_main_build.cpp).
  void BuildWindow();
  QMenuBar* BuildMenuBar();  // frm_main_menu.cpp
  void AddToolWindows();     // "模块参数…"
  void AddLanguageEntries();  // "中文", "English"
  void ShowLanguageNotice(const QString& text, const QString& ok);
  void AddToolEntries();  // frm_main_tools.cpp
  void AddRecords();      // frm_main_records.cpp: the recorder, "调试记录…" and the status
  void WatchProfileForRecords();
  void WatchSurveyForRecords();
  std::string SelectedModelName();
  void ShowRecordsStatus();
  void RecordsStatusEvent(QObject* watched, QEvent* event);  // the menu bar resized: the status fits again
  QWidget* BuildTitle();
  QWidget* BuildLeftColumn();
  QWidget* BuildMiddleColumn();
  QWidget* BuildRightColumn();
  QWidget* BuildMonitor();
  QGroupBox* BuildPortPanel();
  QGroupBox* Panel(const char* objectName, const char* caption);
  QGroupBox* FieldPanel(const char* objectName, const char* caption, QWidget* field);
  QGroupBox* SettingPanel(const char* objectName, const char* caption, QWidget* field,
                          CommandId write, CommandId read);
  QGroupBox* ReadOnlyPanel(const char* objectName, const char* caption, QWidget* field,
                           CommandId read);
  QGroupBox* RelayPanel();
  QGroupBox* TemperaturePanel();
  // A list with the catalogue's entries for `c`, nothing selected.
  QComboBox* List(Control c, const QString& accessibleName, const char* toolTip = "");
  QLineEdit* Field(Control c, const QString& accessibleName, const char* initial = "",
                   const char* toolTip = "");
  QPushButton* CommandButtonFor(CommandId id);
  QPushButton* PortButton(const char* objectName, const char* caption);
  void Register(Control c, QWidget* widget, const QString& accessibleName);
  void ConnectEvents();

  QComboBox* ListOf(Control c) const;
  QLineEdit* FieldOf(Control c) const;
  bool Forwarding() const { return core_ != nullptr; }

  ConsoleDeps deps_;
  QWidget* content_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QMenuBar* menuBar_ = nullptr;
  std::map<MainMenu, QMenu*> menus_;
  std::map<Control, QWidget*> controls_;
  std::map<CommandId, QPushButton*> commandButtons_;
  QPushButton* openButton_ = nullptr;
  QPushButton* closeButton_ = nullptr;
  QPushButton* scanButton_ = nullptr;
  QPushButton* clearButton_ = nullptr;
  MonitorView* monitor_ = nullptr;
  QAction* showScan_ = nullptr;
  std::unique_ptr<ConsoleCore> core_;
  // The live readout; both go before the core does.
  SystemWallClock wallClock_;
  IWallClock* liveClock_ = &wallClock_;
  std::function<void(const QUrl&)> openUrl_;
  SaveFileChooser chooseFile_;
  SaveFileChooser testChooser_;  // set by SetFileChooser: also the live window's
  std::unique_ptr<FileFolders> folders_;
  std::unique_ptr<SequencerLink> liveLink_;
  std::unique_ptr<frmLive> live_;
  QAction* profileAction_ = nullptr;
  std::unique_ptr<frmNetPorts> netPortsWindow_;
  std::unique_ptr<WindowRecords> records_;       // before the profile window, whose session it watches
  std::unique_ptr<frmRecords> recordsWindow_;
  QLabel* recordsStatus_ = nullptr;
  std::unique_ptr<frmProfile> profileWindow_;  // before core_ is gone: it works through the core
  std::unique_ptr<frmSurvey> surveyWindow_;    // likewise, and before the profile window it opens
};

}  // namespace tqm
