// The window "模块参数": a module's settings beside a profile's, read, write with verification,
// save and open the profile file, and a batch over several stations. It only shows: the work is
// ProfileSession's, over the main window's request path.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "console/console_core.h"
#include "console/host_interfaces.h"
#include "profiles/profile_session.h"
#include "console/console_view.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace tqm {

class FileFolders;

class frmProfile : public QWidget {
  Q_OBJECT

 public:
  // Asks for a file name: `save` true for "保存到文件…"; an empty result cancels.
  using FileChooser = std::function<QString(QWidget* parent, bool save)>;

  frmProfile(ConsoleCore& core, const IConsoleView& mainView, IMessageBox& messages,
             QWidget* parent = nullptr);
  ~frmProfile() override;

  // Default: dialogs of this window starting in Documents.
  void SetFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }
  // A profile file was opened: its path and bytes (for the commissioning records).
  std::function<void(const std::string& path, const std::string& bytes)> onFileOpened;
  ProfileSession& Session() { return *session_; }

  // The buttons' actions (also what tests press).
  void ReadClicked();
  void WriteClicked();
  void SaveClicked();
  void OpenClicked();
  void StopClicked();
  void BatchClicked();
  // The station field, as the survey's row menu sets it.
  void SetStation(std::uint8_t station);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Build();
  void Refresh();
  // A change in the middle of a run is drawn once the event loop runs again, after the next
  // request has left; anything else at once (the start and end of a run, the buttons with them).
  void RefreshSoon();
  void WidenToContents(int column);
  std::optional<std::uint8_t> Station();
  void Tell(const QString& text);

  ConsoleCore& core_;
  const IConsoleView& mainView_;
  IMessageBox& messages_;
  std::unique_ptr<ProfileSession> session_;
  Subscription changed_;
  bool refreshPending_ = false;
  bool shownBusy_ = false;  // what the last Refresh drew
  FileChooser chooseFile_;

  QLineEdit* station_ = nullptr;
  QLabel* model_ = nullptr;
  QTableWidget* table_ = nullptr;
  QPushButton* read_ = nullptr;
  QPushButton* write_ = nullptr;
  QPushButton* save_ = nullptr;
  QPushButton* open_ = nullptr;
  QPushButton* stop_ = nullptr;
  QCheckBox* communication_ = nullptr;
  QLineEdit* batchStations_ = nullptr;
  QPushButton* batch_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLabel* status_ = nullptr;
  QPlainTextEdit* summary_ = nullptr;
};

// Profile files through the file dialog, starting in (and remembering) `folders`' folder of
// profiles; Documents without `folders`.
frmProfile::FileChooser ProfileFileChooser(FileFolders* folders);

}  // namespace tqm
