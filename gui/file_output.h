// Files the tool reads and writes on the user's request: a whole file replaced at once (the
// monitor, a profile, a CSV export), a small file read whole with a size limit (a profile), and a
// CSV log that grows by one record at a time and reaches the disk with each.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <functional>
#include <memory>

#include "live/live_readout.h"

class QFileDevice;

namespace tqm {

// The calls a save makes on its open file, one each; tests put their own to fail as a full disk
// or a short write does. `code` gets the system's error number on failure.
class IFileCalls {
 public:
  virtual ~IFileCalls() = default;
  // Bytes written: fewer than `size`, or -1, on failure.
  virtual qint64 Write(QFileDevice& file, const char* data, qint64 size, int* code) = 0;
  // Everything written reaches the disk.
  virtual bool Sync(QFileDevice& file, int* code) = 0;
};
// The system's calls.
IFileCalls& SystemFileCalls();

// Writes `bytes` to `path` through a temporary file beside it: every write is checked and the
// data synced to the disk before the temporary file takes the old one's place, so any failure
// (a full disk, a short write, a read-only medium) leaves an old file whole. A target that exists
// but is no regular file (a device, a FIFO, a folder) is refused untouched. On failure `error`
// holds the reason in Chinese with the system's own words ("磁盘已满 (No space left on device)").
bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString* error,
                    IFileCalls& calls = SystemFileCalls());

// Reads the whole of `path` into `bytes`, refusing what is no regular file (a FIFO would block, a
// device never end) and anything above `limit` bytes ("文件过大"), which is never read whole.
// Returns the reason for a failure, in Chinese; empty when `bytes` holds the file.
QString ReadSmallFile(const QString& path, qint64 limit, QByteArray* bytes);

// The reason for a failed file operation: Chinese for the kinds a user can act on, then the
// system's own text in brackets ("磁盘已满 (No space left on device)").
QString FileErrorReason(int code, const QString& systemText);
// The code of the system's last error (errno; GetLastError on Windows).
int LastSystemError();

// "无法写入文件 <path>：<reason>"
QString CannotWriteText(const QString& path, const QString& reason);

class QtCsvFile : public ICsvFile {
 public:
  // Opened for appending; nullptr (with `error` set) when it cannot be. A file that does not end
  // in CR LF (a record cut off earlier) gets one before the first record, so records never run
  // together.
  static std::unique_ptr<QtCsvFile> Open(const QString& path, QString* error,
                                         IFileCalls& calls = SystemFileCalls());
  // A file this log created and never wrote to is removed.
  ~QtCsvFile() override;

  bool IsEmpty() const override;
  // One write per record, synced; on failure the file is cut back to its last whole record.
  bool Append(std::string_view text) override;
  std::string Path() const override;
  std::string Failure() const override { return failure_.toStdString(); }

 private:
  explicit QtCsvFile(IFileCalls& calls) : calls_(calls) {}

  IFileCalls& calls_;
  QFile file_;
  qint64 size_ = 0;        // up to the last whole record
  bool created_ = false;   // the file did not exist before Open
  QByteArray lineEnd_;     // what ends the file's last line before the next record, if it lacks one
  QString failure_;
};

// Asks where to save: (title, suggested name, filter, appending) -> path, empty when cancelled;
// for `appending` an existing file is no reason to ask about replacing it. The windows use a
// file dialog; tests put their own answer.
using SaveFileChooser = std::function<QString(const QString&, const QString&, const QString&, bool)>;
SaveFileChooser DialogSaveFileChooser(QWidget* parent);

}  // namespace tqm
