/*
 * Runs the modal file dialog and keeps one folder per kind of file in the settings store.
 * AskForFile gets its start folder from StartFolder and hands an accepted path to Remember, so the
 * next question of that kind starts there. Cancelling leaves the stored folder as it was.
 * DialogSaveFileChooser wraps the same steps as a callable for saving.
 */
#include "gui/file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QStandardPaths>
#include <optional>
#include <string>

namespace tqm {

namespace {

// Qt's own dialog writes its files' sizes and dates in the system's locale (English under a C
// locale): these columns in the tool's language instead, which is the default locale.
class ToolLanguageFileList : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    // Only the displayed text of two columns is replaced; other roles, other columns and any other
    // source model pass through.
    if (role != Qt::DisplayRole || files == nullptr || (index.column() != kSize && index.column() != kDate)) {
      return QIdentityProxyModel::data(index, role);
    }
    // The index belongs to this proxy, so it has to be mapped before the file model can look it
    // up.
    const QFileInfo info = files->fileInfo(mapToSource(index));
    if (index.column() == kDate) return QLocale().toString(info.lastModified(), QLocale::ShortFormat);
    return info.isDir() ? QString() : QLocale().formattedDataSize(info.size());
  }

 private:
  static constexpr int kSize = 1;  // QFileSystemModel's columns
  static constexpr int kDate = 3;
};

}  // namespace

const char* FileFolders::Key(FileKind kind) {
  switch (kind) {
    case FileKind::MonitorLog: return "MonitorLog";
    case FileKind::Csv: return "Csv";
    case FileKind::Profile: return "Profile";
  }
  // Reached only by a value outside the enumeration.
  return "Other";
}

QString FileFolders::Documents() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // The platform may name a folder that does not exist, hence the check on disk as well as for an
  // empty path.
  return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString FileFolders::StartFolder(FileKind kind) const {
  const std::optional<std::string> stored = settings_.Read(kSection, Key(kind));
  if (stored && !stored->empty()) {
    const QString folder = QString::fromStdString(*stored);
    // A folder since deleted falls through to Documents, while the setting itself stays and works
    // again if the folder returns.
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
  // The dialog is the proxy's parent, so the proxy goes when the dialog does.
  dialog.setProxyModel(new ToolLanguageFileList(&dialog));  // Qt's own dialog only
  dialog.setAcceptMode(question.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(question.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (question.appending) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  const QString path = dialog.selectedFiles().constFirst();
  if (folders != nullptr) folders->Remember(kind, path);
  return path;
}

SaveFileChooser DialogSaveFileChooser(QWidget* parent, FileFolders* folders, FileKind kind) {
  // The chooser holds plain pointers to the parent and the folders, so neither may be destroyed
  // before its last call.
  return [parent, folders, kind](const QString& title, const QString& suggested, const QString& filter,
                                 bool appending) {
    return AskForFile(parent, folders, kind, {title, suggested, filter, true, appending});
  };
}

}  // namespace tqm
