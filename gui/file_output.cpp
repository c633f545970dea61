#include "gui/file_output.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>
#include <QtGlobal>
#include <algorithm>
#include <cerrno>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace tqm {
namespace {

// A text in the chosen language (marked for lupdate with QT_TRANSLATE_NOOP).
QString U(const char* zh) { return QCoreApplication::translate("FileOutput", zh); }

class SystemCalls : public IFileCalls {
 public:
  qint64 Write(QFileDevice& file, const char* data, qint64 size, int* code) override {
    const qint64 written = file.write(data, size);
    if (written != size) *code = LastSystemError();
    return written;
  }
  bool Sync(QFileDevice& file, int* code) override {
    const int fd = file.handle();
    if (fd < 0) return true;  // no descriptor to sync (the file's own close still flushes)
#ifdef Q_OS_WIN
    const bool synced = _commit(fd) == 0;
#else
    const bool synced = ::fsync(fd) == 0;
#endif
    if (!synced) *code = errno;
    return synced;
  }
};

// Every byte, or the system's error code. A write that takes nothing without an error is a full
// disk too.
bool WriteAll(IFileCalls& calls, QFileDevice& file, const char* data, qint64 size, int* code) {
  while (size > 0) {
    const qint64 written = calls.Write(file, data, size, code);
    if (written <= 0) {
      if (*code == 0) *code = ENOSPC;
      return false;
    }
    data += written;
    size -= written;
  }
  return true;
}

QString SystemText(int code) { return qt_error_string(code); }

QString NotRegularText() { return U(QT_TRANSLATE_NOOP("FileOutput", "不是普通文件 (设备、管道或文件夹), 未写入")); }

}  // namespace

IFileCalls& SystemFileCalls() {
  static SystemCalls calls;
  return calls;
}

int LastSystemError() {
#ifdef Q_OS_WIN
  const DWORD code = GetLastError();
  return code != 0 ? static_cast<int>(code) : errno;
#else
  return errno;
#endif
}

QString FileErrorReason(int code, const QString& systemText) {
  const char* kind = QT_TRANSLATE_NOOP("FileOutput", "写入失败");
  switch (code) {
#ifdef Q_OS_WIN
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
#endif
    case ENOSPC: kind = QT_TRANSLATE_NOOP("FileOutput", "磁盘已满"); break;
#ifdef EDQUOT
    case EDQUOT: kind = QT_TRANSLATE_NOOP("FileOutput", "超出磁盘配额"); break;
#endif
#ifdef Q_OS_WIN
    case ERROR_WRITE_PROTECT:
#endif
    case EROFS: kind = QT_TRANSLATE_NOOP("FileOutput", "磁盘为只读"); break;
#ifdef Q_OS_WIN
    case ERROR_ACCESS_DENIED:
#endif
    case EACCES:
    case EPERM: kind = QT_TRANSLATE_NOOP("FileOutput", "没有写入权限"); break;
#ifdef Q_OS_WIN
    case ERROR_PATH_NOT_FOUND:
#endif
    case ENOENT: kind = QT_TRANSLATE_NOOP("FileOutput", "文件夹不存在"); break;
    case EISDIR: kind = QT_TRANSLATE_NOOP("FileOutput", "这是一个文件夹"); break;
#ifndef Q_OS_WIN  // there EIO is ERROR_ACCESS_DENIED's number
    case EIO: kind = QT_TRANSLATE_NOOP("FileOutput", "磁盘读写错误"); break;
#endif
    default: break;
  }
  const QString text = systemText.isEmpty() ? SystemText(code) : systemText;
  return text.isEmpty() ? U(kind) : U(kind) + U(" (") + text + u')';
}

QString CannotWriteText(const QString& path, const QString& reason) {
  return QCoreApplication::translate("frmMain", "无法写入文件 %1：%2").arg(path, reason);
}

bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString* error, IFileCalls& calls) {
  QString reason;
  const QFileInfo target(path);
  if (target.exists() && !target.isFile()) {
    reason = NotRegularText();
  } else {
    QSaveFile file(path);
    int code = 0;
    // Unbuffered: every write reaches the system at once and its result is checked here, not
    // lost in a buffer that a commit would flush without telling.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
      reason = FileErrorReason(LastSystemError(), file.errorString());
    } else if (!WriteAll(calls, file, bytes.constData(), bytes.size(), &code) || !calls.Sync(file, &code)) {
      reason = FileErrorReason(code, {});
      file.cancelWriting();
    } else if (!file.commit()) {
      reason = FileErrorReason(LastSystemError(), file.errorString());
    }
  }
  if (!reason.isEmpty() && error != nullptr) *error = target.isFile() ? reason + U(QT_TRANSLATE_NOOP("FileOutput", "；原有文件未改动")) : reason;
  return reason.isEmpty();
}

QString ReadSmallFile(const QString& path, qint64 limit, QByteArray* bytes) {
  const QFileInfo info(path);
  if (info.exists() && !info.isFile()) return U(QT_TRANSLATE_NOOP("FileOutput", "不是普通文件 (设备、管道或文件夹)"));
  const bool mebibytes = limit % (1024 * 1024) == 0;
  const QString tooLarge = U(QT_TRANSLATE_NOOP("FileOutput", "文件过大 (大于 %1 %2)")).arg(mebibytes ? limit / (1024 * 1024) : limit / 1024).arg(mebibytes ? U("MiB") : U("KiB"));
  if (info.size() > limit) return tooLarge;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return file.errorString();
  *bytes = file.read(limit + 1);  // a file grown since: still never more than the limit
  if (bytes->size() > limit) {
    bytes->clear();
    return tooLarge;
  }
  return {};
}

std::unique_ptr<QtCsvFile> QtCsvFile::Open(const QString& path, QString* error, IFileCalls& calls) {
  auto csv = std::unique_ptr<QtCsvFile>(new QtCsvFile(calls));
  const QFileInfo info(path);
  if (info.exists() && !info.isFile()) {
    if (error != nullptr) *error = NotRegularText();
    return nullptr;
  }
  csv->created_ = !info.exists();
  csv->file_.setFileName(path);
  if (!csv->file_.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered)) {
    if (error != nullptr) *error = FileErrorReason(LastSystemError(), csv->file_.errorString());
    return nullptr;
  }
  csv->size_ = csv->file_.size();
  if (csv->size_ > 0 && csv->file_.seek(std::max<qint64>(0, csv->size_ - 2))) {
    const QByteArray tail = csv->file_.read(2);
    csv->lineEnd_ = tail.endsWith("\r\n") ? "" : tail.endsWith('\r') ? "\n" : "\r\n";
  }
  return csv;
}

QtCsvFile::~QtCsvFile() {
  file_.close();
  if (created_ && size_ == 0) QFile::remove(file_.fileName());
}

bool QtCsvFile::IsEmpty() const { return size_ == 0; }

// Flushed and synced per record: an 8-hour log keeps every record written before a crash of
// the program or of the PC. A record that did not reach the disk whole is cut off again, so the
// file always ends with a whole record.
bool QtCsvFile::Append(std::string_view text) {
  QByteArray record = lineEnd_;
  record.append(text.data(), static_cast<qsizetype>(text.size()));
  int code = 0;
  if (!file_.seek(size_) || !WriteAll(calls_, file_, record.constData(), record.size(), &code) ||
      !calls_.Sync(file_, &code)) {
    failure_ = FileErrorReason(code, {});
    file_.resize(size_);
    return false;
  }
  size_ += record.size();
  lineEnd_.clear();
  return true;
}

std::string QtCsvFile::Path() const { return file_.fileName().toStdString(); }

SaveFileChooser DialogSaveFileChooser(QWidget* parent) {
  return [parent](const QString& title, const QString& suggested, const QString& filter, bool appending) {
    return QFileDialog::getSaveFileName(parent, title, suggested, filter, nullptr,
                                        appending ? QFileDialog::DontConfirmOverwrite : QFileDialog::Options());
  };
}

}  // namespace tqm
