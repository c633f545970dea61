/*
 * Wraps the descriptor and path calls of Windows and POSIX so that the error codes handed back are
 * errno values on both. Bytes are written and read through an IFileCalls object, so WriteAll works
 * with any implementation; opening, inspecting, renaming and seeking are plain functions, compiled
 * from one of two sets. A file can be replaced by creating a temporary one with CreateNew, then
 * WriteAll, Sync, Close, Replace and SyncFolderOf, in that order. Codes are stored only on
 * failure.
 */
#include "files/system_calls.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "files/file_calls.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#endif

namespace tqm::files {
namespace {

#ifdef _WIN32
// The first conversion only counts the UTF-16 units, the second fills the string. Passing the
// length keeps a terminator out of the count. An empty path returns early because the conversion
// fails on a length of 0.
std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
  return wide;
}

// The errno value for a Windows error, so that one table of reasons serves both systems.
int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return EACCES;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME: return ENOENT;
    case ERROR_CANT_RESOLVE_FILENAME: return ELOOP;
    case ERROR_DIRECTORY: return ENOTDIR;
    default: return EIO;
  }
}

// NUL, CON, COM1, \\.\PhysicalDrive0: the system turns a device's name into "\\.\NAME".
bool IsDevice(const std::wstring& path) {
  wchar_t full[4 * MAX_PATH];
  // A path too long for the buffer makes the call return the size it needs, at least 1040, and a
  // failed call returns 0; both count as no device.
  const DWORD n = GetFullPathNameW(path.c_str(), 4 * MAX_PATH, full, nullptr);
  return n >= 4 && n < 4 * MAX_PATH && std::wcsncmp(full, L"\\\\.\\", 4) == 0;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  if (slash == std::string::npos) return ".";
  // A root keeps its slash: "C:\a.csv" gives "C:\", since "C:" alone means the current folder of
  // that drive.
  if (slash == 0 || (slash == 2 && path[1] == ':')) return path.substr(0, slash + 1);
  return path.substr(0, slash);
}
#else
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // For "/a.csv" the part before the slash is empty, so the root is named outright; "logs/a.csv"
  // gives "logs".
  return slash == 0 ? "/" : path.substr(0, slash);
}
#endif

class SystemCalls : public IFileCalls {
 public:
  long long Write(int fd, const char* data, std::size_t size, int* code) override {
#ifdef _WIN32
    // _write returns its count as an int, so one call is held to 1 GiB; WriteAll comes back for
    // the remainder.
    const int chunk = static_cast<int>(size > (1u << 30) ? (1u << 30) : size);
    const long long written = _write(fd, data, static_cast<unsigned>(chunk));
#else
    // An interrupted write is tried again, and a full non-blocking stream is waited for first. A
    // short count is returned as it is, for WriteAll to continue from.
    long long written = ::write(fd, data, size);
    while (written < 0 && (errno == EINTR || (errno == EAGAIN && WaitWritable(fd)))) written = ::write(fd, data, size);
#endif
    if (written < 0) *code = errno;
    return written;
  }
  bool Sync(int fd, int* code) override {
#ifdef _WIN32
    const bool synced = _commit(fd) == 0;
#else
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;  // EINVAL: a stream that cannot be synced
#endif
    if (!synced) *code = errno;
    return synced;
  }
  long long Read(int fd, char* data, std::size_t size, int* code) override {
#ifdef _WIN32
    const long long got = _read(fd, data, static_cast<unsigned>(size > (1u << 30) ? (1u << 30) : size));
#else
    long long got = ::read(fd, data, size);
    while (got < 0 && errno == EINTR) got = ::read(fd, data, size);
#endif
    // A result of 0 is the end of the file, not a failure, and leaves `*code` alone.
    if (got < 0) *code = errno;
    return got;
  }

 private:
#ifndef _WIN32
  // A stream handed over non-blocking (a pipe to a slow reader) takes the rest once it has room.
  static bool WaitWritable(int fd) {
    pollfd p{fd, POLLOUT, 0};
    // The wait has no time limit. An error or hang-up on the stream ends it too, and the next
    // write then reports the cause.
    return ::poll(&p, 1, -1) > 0;
  }
#endif
};

}  // namespace

IFileCalls& SystemFileCalls() {
  static SystemCalls calls;
  return calls;
}

namespace sys {

bool WriteAll(IFileCalls& calls, int fd, const char* data, std::size_t size, int* code) {
  // Of 10 bytes with 4 taken, the next pass offers the last 6. A size of 0 succeeds without a
  // call.
  while (size > 0) {
    const long long written = calls.Write(fd, data, size, code);
    if (written <= 0) {
      // The caller must set `*code` to 0 beforehand, or a write that took nothing would be
      // reported with an older error.
      if (*code == 0) *code = ENOSPC;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

#ifdef _WIN32

PathInfo Look(const std::string& path) {
  PathInfo info;
  const std::wstring wide = Wide(path);
  if (IsDevice(wide)) {
    info.kind = PathInfo::Kind::Other;
    return info;
  }
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data)) {
    const DWORD error = GetLastError();
    // `kind` is still Missing here. Other errors become Unreachable, because something may exist
    // at the path.
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return info;
    info.kind = PathInfo::Kind::Unreachable;
    info.code = ErrnoOf(error);
    return info;
  }
  if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    info.kind = PathInfo::Kind::Other;
    return info;
  }
  info.kind = PathInfo::Kind::Regular;
  // Widened before the shift because each half has only 32 bits: high 1 and low 5 make 4294967301.
  info.size = static_cast<long long>((static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
  info.target = path;
  return info;
}

bool FolderExists(const std::string& path, int* code) {
  const DWORD attributes = GetFileAttributesW(Wide(FolderOf(path)).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    *code = ErrnoOf(GetLastError());
    return false;
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    *code = ENOTDIR;
    return false;
  }
  return true;
}

int OpenForReading(const std::string& path, int* code) {
  // Binary mode keeps line ends and Ctrl-Z bytes as stored, so the bytes read agree with the
  // file's size and offsets.
  const int fd = _wopen(Wide(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  if (fd < 0) *code = errno;
  return fd;
}

// Asks the open descriptor, not the path, so the answer holds even if the path now names another
// file. `*size` is set only on true.
bool OpenIsRegular(int fd, long long* size) {
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK) return false;
  LARGE_INTEGER bytes{};
  if (!GetFileSizeEx(handle, &bytes)) return false;
  *size = bytes.QuadPart;
  return true;
}

int CreateNew(const std::string& path, unsigned, int* code) {
  const int fd = _wopen(Wide(path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
  if (fd < 0) *code = errno;
  return fd;
}

int OpenForAppending(const std::string& path, bool* created, int* code) {
  const std::wstring wide = Wide(path);
  // Trying an exclusive create first settles in one step whether the file is new. The second open
  // does not create, so a file removed in between is an error. The position starts at 0 and no
  // append flag is set: Seek to the end before adding.
  int fd = _wopen(wide.c_str(), _O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
  *created = fd >= 0;
  if (fd < 0 && errno == EEXIST) fd = _wopen(wide.c_str(), _O_RDWR | _O_BINARY | _O_NOINHERIT);
  if (fd < 0) *code = errno;
  return fd;
}

bool Close(int fd, int* code) {
  if (_close(fd) == 0) return true;
  *code = errno;
  return false;
}

bool Replace(const std::string& from, const std::string& to, int* code) {
  // No copying is allowed for, so a move to another volume fails; both names must be on the same
  // one.
  if (MoveFileExW(Wide(from).c_str(), Wide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
  *code = ErrnoOf(GetLastError());
  return false;
}

void Remove(const std::string& path) { _wunlink(Wide(path).c_str()); }

void SyncFolderOf(const std::string&) {}  // MOVEFILE_WRITE_THROUGH has done it

long long Seek(int fd, long long offset) { return _lseeki64(fd, offset, SEEK_SET); }

long long Position(int fd) {
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  // A seek result means nothing on a pipe or console, so the type is checked first.
  if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK) return -1;
  return _lseeki64(fd, 0, SEEK_CUR);
}

bool Truncate(int fd, long long size) { return _chsize_s(fd, size) == 0 && Seek(fd, size) == size; }

long long ReadAt(int fd, long long offset, char* data, long long size) {
  // Moves the descriptor's position, unlike the POSIX form, so Seek again before writing.
  if (Seek(fd, offset) != offset) return -1;
  return _read(fd, data, static_cast<unsigned>(size));
}

std::string ErrorText(int code) {
  char text[256] = {};
  strerror_s(text, sizeof text, code);
  return text;
}

#else

PathInfo Look(const std::string& path) {
  PathInfo info;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    // Kept now, because the lstat below may overwrite errno.
    const int code = errno;
    struct stat link {};
    // Nothing there, or a folder on the way missing: a new file. A link there that leads
    // nowhere (in a loop, or to nothing) must not be replaced by a file.
    if ((code == ENOENT || code == ENOTDIR) && ::lstat(path.c_str(), &link) != 0) return info;
    info.kind = PathInfo::Kind::Unreachable;
    info.code = code;
    return info;
  }
  if (!S_ISREG(st.st_mode)) {
    info.kind = PathInfo::Kind::Other;
    return info;
  }
  info.kind = PathInfo::Kind::Regular;
  info.size = static_cast<long long>(st.st_size);
  // Drops the file type bits: 0100644 becomes 0644.
  info.mode = static_cast<unsigned>(st.st_mode & 07777);
  info.target = path;
  struct stat link {};
  // For a link the target is the file behind it, so that a rename onto `target` replaces that file
  // and leaves the link in place. If resolving fails, the path itself stays.
  if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) != nullptr) info.target = resolved;
  }
  return info;
}

bool FolderExists(const std::string& path, int* code) {
  const std::string folder = FolderOf(path);
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) {
    *code = errno;
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    *code = ENOTDIR;
    return false;
  }
  // A read-only medium or a folder of someone else's: said now, not after the module was read.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    *code = errno;
    return false;
  }
  return true;
}

int OpenForReading(const std::string& path, int* code) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) *code = errno;
  return fd;
}

bool OpenIsRegular(int fd, long long* size) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  *size = static_cast<long long>(st.st_size);
  return true;
}

int CreateNew(const std::string& path, unsigned mode, int* code) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) {
    *code = errno;
    return fd;
  }
  // Set after opening because the umask trims the mode given to open: with umask 022 a file of
  // 0664 would come out as 0644. A failure is ignored, and the file keeps the usual permissions.
  if (mode != 0) (void)::fchmod(fd, static_cast<mode_t>(mode));  // the old file's permissions
  return fd;
}

int OpenForAppending(const std::string& path, bool* created, int* code) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
  *created = fd >= 0;
  // A link counts as existing for the exclusive create, even one that leads nowhere; this open
  // follows it, and fails if its target is missing.
  if (fd < 0 && errno == EEXIST) fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) *code = errno;
  return fd;
}

bool Close(int fd, int* code) {
  if (::close(fd) == 0) return true;
  *code = errno;
  return false;
}

bool Replace(const std::string& from, const std::string& to, int* code) {
  if (::rename(from.c_str(), to.c_str()) == 0) return true;
  *code = errno;
  return false;
}

void Remove(const std::string& path) { ::unlink(path.c_str()); }

void SyncFolderOf(const std::string& path) {
  const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Syncing the folder is a best effort: the rename has already happened, and no failure is passed
  // on.
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

long long Seek(int fd, long long offset) { return ::lseek(fd, static_cast<off_t>(offset), SEEK_SET); }

long long Position(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return ::lseek(fd, 0, SEEK_CUR);
}

bool Truncate(int fd, long long size) {
  // ftruncate leaves the position alone. Cut from 500 to 300 bytes with the position still at 500,
  // the next write would leave a gap of 200 zero bytes.
  return ::ftruncate(fd, static_cast<off_t>(size)) == 0 && Seek(fd, size) == size;
}

long long ReadAt(int fd, long long offset, char* data, long long size) {
  // pread leaves the position where it was. Fewer bytes come back when the file ends early.
  return ::pread(fd, data, static_cast<std::size_t>(size), static_cast<off_t>(offset));
}

std::string ErrorText(int code) { return std::strerror(code); }

#endif

std::string TemporarySuffix() {
  static std::atomic<unsigned> counter{0};
  const auto now = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
  char text[24];
  // The mask keeps 24 bits, so only the counter's low four bits count, and they change the first
  // hex digit. A clock ending in 123456 gives ".023456.tmp" with counter 1 and ".323456.tmp" with
  // 2. Names can repeat, but CreateNew refuses one already in use.
  std::snprintf(text, sizeof text, ".%06llx.tmp", (now ^ (static_cast<unsigned long long>(++counter) << 20)) & 0xFFFFFFull);
  return text;
}

}  // namespace sys
}  // namespace tqm::files
