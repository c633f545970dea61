// The file dialogs of the windows: each starts in the folder last used for its kind of file, or
// in the user's Documents folder (never the program's folder, where a normal user on Windows may
// not write), and belongs to the window that asks.
#pragma once

#include <QString>

#include "console/host_interfaces.h"
#include "gui/file_output.h"

class QWidget;

namespace tqm {

// The kinds of file whose last folder is remembered, each under its own key of the settings
// section "Folders".
enum class FileKind { MonitorLog, Csv, Profile };

class FileFolders {
 public:
  static constexpr const char* kSection = "Folders";
  static const char* Key(FileKind kind);  // "MonitorLog", "Csv", "Profile"

  explicit FileFolders(ISettingsStore& settings) : settings_(settings) {}

  // The remembered folder of `kind` while it exists, else Documents.
  QString StartFolder(FileKind kind) const;
  // Remembers the folder of the file the user chose.
  void Remember(FileKind kind, const QString& chosenFile);

  // The user's Documents folder; the home folder where there is none.
  static QString Documents();

 private:
  ISettingsStore& settings_;
};

struct FileQuestion {
  QString title;
  QString suggestedName;  // empty for "open"
  QString filter;
  bool save = true;
  bool appending = false;  // saving to an existing file is no reason to ask about replacing it
};

// Shows the dialog modal to `parent`, starting in `folders`' folder of `kind` (Documents without
// `folders`); the chosen path, or empty when cancelled. A chosen file's folder is remembered.
QString AskForFile(QWidget* parent, FileFolders* folders, FileKind kind, const FileQuestion& question);

// A save-file chooser over AskForFile.
SaveFileChooser DialogSaveFileChooser(QWidget* parent, FileFolders* folders = nullptr,
                                      FileKind kind = FileKind::Csv);

}  // namespace tqm
