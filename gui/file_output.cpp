/*
 * Adapts the append-only file to the live readout's log interface, converting between Qt and
 * standard strings, and words the message for a failed write.
 */
#include "gui/file_output.h"

#include <QCoreApplication>

namespace tqm {

QString CannotWriteText(const QString& path, const QString& reason) {
  // Both texts go in with one call, so a "%2" inside the path is not taken for the reason's place.
  return QCoreApplication::translate("frmMain", "无法写入文件 %1：%2").arg(ShownPath(path), reason);
}

std::unique_ptr<QtCsvFile> QtCsvFile::Open(const QString& path, QString* error, files::IFileCalls& calls) {
  std::string failure;
  auto file = files::AppendFile::Open(path.toStdString(), &failure, calls);
  if (file == nullptr) {
    if (error != nullptr) *error = QString::fromStdString(failure);
    return nullptr;
  }
  // The constructor is private, which rules out std::make_unique here.
  return std::unique_ptr<QtCsvFile>(new QtCsvFile(std::move(file)));
}

std::string QtCsvFile::Path() const { return files::ShownPath(file_->Path()); }

}  // namespace tqm
