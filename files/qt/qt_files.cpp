/*
 * Passes paths and contents from Qt types to the file layer as standard strings, and turns the
 * layer's reason text, empty on success, back into a QString.
 */
#include "files/qt/qt_files.h"

#include <QDir>

namespace tqm {

bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString* error, files::IFileCalls& calls) {
  const std::string failure =
      files::WriteWhole(path.toStdString(), std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), calls);
  if (!failure.empty() && error != nullptr) *error = QString::fromStdString(failure);
  return failure.empty();
}

QString ReadSmallFile(const QString& path, qint64 limit, QByteArray* bytes) {
  files::FileRead read = files::ReadSmall(path.toStdString(), static_cast<std::size_t>(limit));
  // A failed read leaves `*bytes` as the caller had it.
  if (!read.failure.empty()) return QString::fromStdString(read.failure);
  *bytes = QByteArray::fromStdString(read.bytes);
  return {};
}

QString ShownPath(const QString& path) { return QDir::toNativeSeparators(path); }

}  // namespace tqm
