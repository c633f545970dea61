#include "files/files.h"

#include <cerrno>

#include "files/system_calls.h"
#include "texts/catalogue.h"

namespace tqm::files {
namespace {

using Kind = sys::PathInfo::Kind;

// Why what is at `info`'s path is no file to open or replace; empty when it is one or nothing is there.
std::string Problem(const sys::PathInfo& info, bool writing) {
  switch (info.kind) {
    case Kind::Other: return Say(writing ? txt::kFileNotRegularNotWritten : txt::kFileNotRegular);
    case Kind::Unreachable:
      return info.code == ENOENT ? Say(txt::kFileLinkBroken) + " (" + sys::ErrorText(info.code) + ")"
                                 : FailureReason(info.code, writing);
    default: return {};
  }
}

std::string TooLarge(std::size_t limit) {
  const bool mebibytes = limit % (1024 * 1024) == 0;
  return Say(txt::kFileTooLarge, {std::to_string(mebibytes ? limit / (1024 * 1024) : limit / 1024), mebibytes ? "MiB" : "KiB"});
}

// The bytes to `temporary`, synced and closed; the reason when any step fails.
std::string WriteTemporary(const std::string& temporary, unsigned mode, std::string_view bytes, IFileCalls& calls) {
  int code = 0;
  const int fd = sys::CreateNew(temporary, mode, &code);
  if (fd < 0) return FailureReason(code, true);
  const bool written = sys::WriteAll(calls, fd, bytes.data(), bytes.size(), &code) && calls.Sync(fd, &code);
  int closeCode = 0;
  // A file system that writes late (NFS) reports its full disk at the close.
  const bool closed = sys::Close(fd, &closeCode);
  if (!written) return FailureReason(code, true);
  if (!closed) return FailureReason(closeCode, true);
  return {};
}

}  // namespace

std::string FailureReason(int code, bool writing) {
  Text kind = writing ? txt::kFileWriteFailed : txt::kFileReadFailed;
  switch (code) {
    case ENOSPC: kind = txt::kFileDiskFull; break;
#ifdef EDQUOT
    case EDQUOT: kind = txt::kFileQuota; break;
#endif
    case EROFS: kind = txt::kFileReadOnly; break;
    case EACCES:
    case EPERM: kind = writing ? txt::kFileNoWritePermission : txt::kFileNoReadPermission; break;
    case ENOENT: kind = writing ? txt::kFileNoFolder : txt::kFileNotFound; break;
    case ENOTDIR: kind = txt::kFileNoFolder; break;
    case EISDIR: kind = txt::kFileIsFolder; break;
    case EIO: kind = txt::kFileIoError; break;
    case ELOOP: kind = txt::kFileLinkLoop; break;
    default: break;
  }
  const std::string system = sys::ErrorText(code);
  return system.empty() ? Say(kind) : Say(kind) + " (" + system + ")";
}

std::string ShownPath(const std::string& path) {
#ifdef _WIN32
  std::string shown = path;
  for (char& c : shown) c = c == '/' ? '\\' : c;
  return shown;
#else
  return path;
#endif
}

std::string NotRegularProblem(const std::string& path) { return Problem(sys::Look(path), false); }

std::string SaveTargetProblem(const std::string& path) {
  const sys::PathInfo info = sys::Look(path);
  if (std::string problem = Problem(info, true); !problem.empty()) return problem;
  int code = 0;
  if (!sys::FolderExists(info.kind == Kind::Regular ? info.target : path, &code)) return FailureReason(code, true);
  return {};
}

std::string WriteWhole(const std::string& path, std::string_view bytes, IFileCalls& calls) {
  const sys::PathInfo info = sys::Look(path);
  if (std::string problem = Problem(info, true); !problem.empty()) return problem;
  const bool existed = info.kind == Kind::Regular;
  const std::string target = existed ? info.target : path;
  const std::string temporary = target + sys::TemporarySuffix();
  std::string failure = WriteTemporary(temporary, info.mode, bytes, calls);
  int code = 0;
  if (failure.empty() && !sys::Replace(temporary, target, &code)) failure = FailureReason(code, true);
  if (!failure.empty()) {
    sys::Remove(temporary);
    return existed ? failure + Say(txt::kFileOldKept) : failure;
  }
  sys::SyncFolderOf(target);
  return {};
}

FileRead ReadSmall(const std::string& path, std::size_t limit, IFileCalls& calls) {
  FileRead read;
  const sys::PathInfo info = sys::Look(path);
  if (info.kind == Kind::Missing) {
    read.failure = FailureReason(ENOENT, false);
    return read;
  }
  if (read.failure = Problem(info, false); !read.failure.empty()) return read;
  if (static_cast<unsigned long long>(info.size) > limit) {  // a sparse 10 GB file: refused unread
    read.failure = TooLarge(limit);
    return read;
  }
  int code = 0;
  const int fd = sys::OpenForReading(path, &code);
  if (fd < 0) {
    read.failure = FailureReason(code, false);
    return read;
  }
  long long size = 0;
  if (!sys::OpenIsRegular(fd, &size)) {  // replaced by a FIFO or a device since it was looked at
    read.failure = Say(txt::kFileNotRegular);
  } else {
    // Never more than one byte past the limit, whatever the file has grown to since.
    read.bytes.resize(limit + 1);
    std::size_t got = 0;
    while (got < read.bytes.size()) {
      const long long n = calls.Read(fd, read.bytes.data() + got, read.bytes.size() - got, &code);
      if (n < 0) {
        read.failure = FailureReason(code, false);
        break;
      }
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
    }
    read.bytes.resize(got);
    if (read.failure.empty() && got > limit) read.failure = TooLarge(limit);
  }
  sys::Close(fd, &code);
  if (!read.failure.empty()) read.bytes.clear();
  return read;
}

}  // namespace tqm::files
