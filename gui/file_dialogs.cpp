#include "gui/file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <optional>
#include <string>

namespace tqm {

const char* FileFolders::Key(FileKind kind) {
  switch (kind) {
    case FileKind::MonitorLog: return "MonitorLog";
    case FileKind::Csv: return "Csv";
    case FileKind::Profile: return "Profile";
  }
  return "Other";
}

QString FileFolders::Documents() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString FileFolders::StartFolder(FileKind kind) const {
  const std::optional<std::string> stored = settings_.Read(kSection, Key(kind));
  if (stored && !stored->empty()) {
    const QString folder = QString::fromStdString(*stored);
    if (QFileInfo(folder).isDir()) return folder;
  }
  return Documents();
}

void FileFolders::Remember(FileKind kind, const QString& chosenFile) {
  const QString folder = QFileInfo(chosenFile).absolutePath();
  settings_.Write(kSection, Key(kind), QDir::toNativeSeparators(folder).toStdString());
}

QString AskForFile(QWidget* parent, FileFolders* folders, FileKind kind, const FileQuestion& question) {
  const QDir start(folders != nullptr ? folders->StartFolder(kind) : FileFolders::Documents());
  QFileDialog dialog(parent, question.title,
                     question.suggestedName.isEmpty() ? start.path() : start.filePath(question.suggestedName),
                     question.filter);
  dialog.setObjectName(QStringLiteral("fileDialog"));
  dialog.setAcceptMode(question.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(question.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (question.appending) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  const QString path = dialog.selectedFiles().constFirst();
  if (folders != nullptr) folders->Remember(kind, path);
  return path;
}

SaveFileChooser DialogSaveFileChooser(QWidget* parent, FileFolders* folders, FileKind kind) {
  return [parent, folders, kind](const QString& title, const QString& suggested, const QString& filter,
                                 bool appending) {
    return AskForFile(parent, folders, kind, {title, suggested, filter, true, appending});
  };
}

}  // namespace tqm
