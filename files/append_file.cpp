#include "files/append_file.h"

#include <cerrno>

#include "files/files.h"
#include "files/system_calls.h"
#include "texts/catalogue.h"

namespace tqm::files {
std::unique_ptr<AppendFile> AppendFile::Open(const std::string& path, std::string* failure, IFileCalls& calls) {
  const auto refuse = [failure](std::string why) -> std::unique_ptr<AppendFile> {
    if (failure != nullptr) *failure = std::move(why);
    return nullptr;
  };
  if (std::string problem = SaveTargetProblem(path); !problem.empty()) return refuse(problem);
  auto file = std::unique_ptr<AppendFile>(new AppendFile(path, calls));
  int code = 0;
  file->fd_ = sys::OpenForAppending(path, &file->created_, &code);
  if (file->fd_ < 0) return refuse(FailureReason(code, true));
  if (!sys::OpenIsRegular(file->fd_, &file->size_)) {
    sys::Close(file->fd_, &code);
    file->fd_ = -1;
    return refuse(Say(txt::kFileNotRegularNotWritten));  // replaced by a FIFO since it was looked at
  }
  char tail[2] = {};
  const long long tailSize = file->size_ >= 2 ? 2 : file->size_;
  if (tailSize > 0 && sys::ReadAt(file->fd_, file->size_ - tailSize, tail, tailSize) == tailSize) {
    const std::string_view end(tail, static_cast<std::size_t>(tailSize));
    file->lineEnd_ = end.ends_with("\r\n") ? "" : end.ends_with('\r') ? "\n" : "\r\n";
  }
  return file;
}

AppendFile::~AppendFile() {
  if (fd_ < 0) return;
  int code = 0;
  sys::Close(fd_, &code);
  if (created_ && size_ == 0) sys::Remove(path_);
}

// Flushed and synced per record: an 8-hour log keeps every record written before a crash of
// the program or of the PC. A record that did not reach the disk whole is cut off again.
bool AppendFile::Append(std::string_view record) {
  std::string bytes = lineEnd_;
  bytes.append(record);
  int code = 0;
  if (sys::Seek(fd_, size_) != size_ || !sys::WriteAll(calls_, fd_, bytes.data(), bytes.size(), &code) ||
      !calls_.Sync(fd_, &code)) {
    failure_ = FailureReason(code == 0 ? EIO : code, true);
    sys::Truncate(fd_, size_);
    return false;
  }
  size_ += static_cast<long long>(bytes.size());
  lineEnd_.clear();
  return true;
}

}  // namespace tqm::files
