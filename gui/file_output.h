// Files the tool writes on the user's request: a whole file replaced at once (the monitor, a CSV
// export), and a CSV log that grows by one record at a time and reaches the disk with each.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <functional>
#include <memory>

#include "live/live_readout.h"

namespace tqm {

// Writes `bytes` to `path` through a temporary file, so a failure leaves any old file whole.
// On failure `error` holds the system's reason.
bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString* error);

// A path as the system writes it, for the user's eyes: "Z:\\logs\\a.csv" on Windows.
QString ShownPath(const QString& path);

// "无法写入文件 <path>：<reason>"
QString CannotWriteText(const QString& path, const QString& reason);

class QtCsvFile : public ICsvFile {
 public:
  // Opened for appending; nullptr (with `error` set) when it cannot be.
  static std::unique_ptr<QtCsvFile> Open(const QString& path, QString* error);

  bool IsEmpty() const override;
  bool Append(std::string_view text) override;
  std::string Path() const override;  // as shown to the user (ShownPath)

 private:
  QFile file_;
};

// Asks where to save: (title, suggested name, filter, appending) -> path, empty when cancelled;
// for `appending` an existing file is no reason to ask about replacing it. The windows use a
// file dialog (DialogSaveFileChooser, file_dialogs.h); tests put their own answer.
using SaveFileChooser = std::function<QString(const QString&, const QString&, const QString&, bool)>;

}  // namespace tqm
