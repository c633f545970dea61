#include "gui/file_output.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QSaveFile>
#include <QtGlobal>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace tqm {

QString CannotWriteText(const QString& path, const QString& reason) {
  return QCoreApplication::translate("frmMain", "无法写入文件 %1：%2").arg(path, reason);
}

bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString* error) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    if (error != nullptr) *error = file.errorString();
    file.cancelWriting();
    return false;
  }
  return true;
}

std::unique_ptr<QtCsvFile> QtCsvFile::Open(const QString& path, QString* error) {
  auto csv = std::unique_ptr<QtCsvFile>(new QtCsvFile);
  csv->file_.setFileName(path);
  if (!csv->file_.open(QIODevice::WriteOnly | QIODevice::Append)) {
    if (error != nullptr) *error = csv->file_.errorString();
    return nullptr;
  }
  return csv;
}

bool QtCsvFile::IsEmpty() const { return file_.size() == 0; }

// Flushed and synced per record: an 8-hour log keeps every record written before a crash of
// the program or of the PC.
bool QtCsvFile::Append(std::string_view text) {
  const auto size = static_cast<qint64>(text.size());
  if (file_.write(text.data(), size) != size || !file_.flush()) return false;
#ifdef Q_OS_WIN
  return _commit(file_.handle()) == 0;
#else
  return ::fsync(file_.handle()) == 0;
#endif
}

std::string QtCsvFile::Path() const { return file_.fileName().toStdString(); }

SaveFileChooser DialogSaveFileChooser(QWidget* parent) {
  return [parent](const QString& title, const QString& suggested, const QString& filter, bool appending) {
    return QFileDialog::getSaveFileName(parent, title, suggested, filter, nullptr,
                                        appending ? QFileDialog::DontConfirmOverwrite : QFileDialog::Options());
  };
}

}  // namespace tqm
