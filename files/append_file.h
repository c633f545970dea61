// A file that grows by one record at a time (the live readout's CSV log), each record reaching the
// disk whole before the next: on any failure the file is cut back to its last whole record, so it
// always ends with one.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "files/file_calls.h"

namespace tqm::files {

class AppendFile {
 public:
  // Opened for appending; nullptr (with `failure` set) when it cannot be, or when `path` is no
  // regular file. A file that does not end in CR LF (a record cut off earlier) gets one before
  // the first record, so records never run together.
  static std::unique_ptr<AppendFile> Open(const std::string& path, std::string* failure,
                                          IFileCalls& calls = SystemFileCalls());
  // A file this log created and never wrote to is removed.
  ~AppendFile();
  AppendFile(const AppendFile&) = delete;
  AppendFile& operator=(const AppendFile&) = delete;

  bool IsEmpty() const { return size_ == 0; }
  // One write per record, synced; false (Failure() says why) when it did not reach the disk whole.
  bool Append(std::string_view record);
  const std::string& Path() const { return path_; }
  const std::string& Failure() const { return failure_; }

 private:
  AppendFile(std::string path, IFileCalls& calls) : path_(std::move(path)), calls_(calls) {}

  std::string path_;
  IFileCalls& calls_;
  int fd_ = -1;
  long long size_ = 0;      // up to the last whole record
  bool created_ = false;    // the file did not exist before Open
  std::string lineEnd_;     // what the file's last line lacks before the next record
  std::string failure_;
};

}  // namespace tqm::files
