// The system's file calls the layer is built on, one form for POSIX and Windows (system_calls.cpp).
// Internal to the layer: the front ends use files.h, append_file.h and output_stream.h.
#pragma once

#include <cstddef>
#include <string>

#include "files/file_calls.h"

namespace tqm::files::sys {

// Every byte through `calls`, or the system's error code. A write that takes nothing without an
// error is a full disk too.
bool WriteAll(IFileCalls& calls, int fd, const char* data, std::size_t size, int* code);

// What is at a path, links followed.
struct PathInfo {
  enum class Kind { Missing, Regular, Other, Unreachable };
  Kind kind = Kind::Missing;
  long long size = 0;     // Regular: its size
  unsigned mode = 0;      // Regular: its permission bits (POSIX)
  std::string target;     // Regular: the file a write replaces (a link's final target)
  int code = 0;           // Unreachable: errno (a link that loops or points nowhere)
};
PathInfo Look(const std::string& path);

// The folder a path names its file in exists (and, on POSIX, takes new files); false with
// `*code` when not.
bool FolderExists(const std::string& path, int* code);

// Opened for reading without waiting (a FIFO) and without becoming a controlling terminal.
int OpenForReading(const std::string& path, int* code);
// An open descriptor's file is a regular one; its size then.
bool OpenIsRegular(int fd, long long* size);
// A new file, never an existing one; `mode` the permission bits (0: the usual ones).
int CreateNew(const std::string& path, unsigned mode, int* code);
// For reading and writing at any place; `*created` whether this made it.
int OpenForAppending(const std::string& path, bool* created, int* code);
bool Close(int fd, int* code);
// `from` takes the place of `to` in one step.
bool Replace(const std::string& from, const std::string& to, int* code);
void Remove(const std::string& path);
// The folder's entry of `path` reaches the disk (after a Replace).
void SyncFolderOf(const std::string& path);

long long Seek(int fd, long long offset);  // from the start; -1 on failure
long long Position(int fd);                // -1 where the stream has none (a pipe)
bool Truncate(int fd, long long size);
// Reads exactly `size` bytes at `offset` where the file has them.
long long ReadAt(int fd, long long offset, char* data, long long size);

// The system's words for an errno value.
std::string ErrorText(int code);
// A unique-enough suffix for a temporary file's name.
std::string TemporarySuffix();

}  // namespace tqm::files::sys
