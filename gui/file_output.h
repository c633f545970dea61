// The window's side of the file layer (files/): the Qt forms of its calls (files/qt), the CSV log
// as the live readout's ICsvFile, the message for a file that could not be written, and the
// chooser of where to save.
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "files/append_file.h"
#include "files/qt/qt_files.h"
#include "live/live_readout.h"

namespace tqm {

// "无法写入文件 <path>：<reason>"
QString CannotWriteText(const QString& path, const QString& reason);

// The live readout's CSV log on the file layer's append-only file.
class QtCsvFile : public ICsvFile {
 public:
  // nullptr (with `error` set) when the file cannot be opened for appending.
  static std::unique_ptr<QtCsvFile> Open(const QString& path, QString* error,
                                         files::IFileCalls& calls = files::SystemFileCalls());

  bool IsEmpty() const override { return file_->IsEmpty(); }
  bool Append(std::string_view text) override { return file_->Append(text); }
  std::string Path() const override;  // as shown to the user (ShownPath)
  std::string Failure() const override { return file_->Failure(); }

 private:
  explicit QtCsvFile(std::unique_ptr<files::AppendFile> file) : file_(std::move(file)) {}
  std::unique_ptr<files::AppendFile> file_;
};

// Asks where to save: (title, suggested name, filter, appending) -> path, empty when cancelled;
// for `appending` an existing file is no reason to ask about replacing it. The windows use a
// file dialog (DialogSaveFileChooser, file_dialogs.h); tests put their own answer.
using SaveFileChooser = std::function<QString(const QString&, const QString&, const QString&, bool)>;

}  // namespace tqm
