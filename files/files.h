// The one path by which the tool reads and writes the user's files, below the window and the
// command line alike, without Qt. Paths are UTF-8. Every failure is said in the chosen language
// with the system's own words ("磁盘已满 (No space left on device)").
//
// - A whole file is replaced through a temporary file beside it: every write is checked and the
//   data synced before the temporary file takes the old one's place, so a full disk, a short
//   write or a read-only medium leaves an old file byte for byte and a new one not there at all.
// - What is no regular file (a device, a FIFO, a folder, a link to one, a link that loops or
//   points nowhere) is never opened for reading and never replaced.
// - A file is read up to a limit and one byte more, never further: a FIFO never blocks, a
//   device never fills the memory, a 10 GB sparse file is refused by its size alone.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "files/file_calls.h"

namespace tqm::files {

// Replaces `path` with `bytes`; empty when done, else why not (ending in "；原有文件未改动"
// where an old file was there). A link to a regular file keeps the link and replaces its target.
std::string WriteWhole(const std::string& path, std::string_view bytes, IFileCalls& calls = SystemFileCalls());

// What would stop a save to `path` before any of it is made: something there that is no regular
// file, or a folder that does not exist (on POSIX also one that takes no new file: read-only,
// someone else's). Empty when a save may be tried.
std::string SaveTargetProblem(const std::string& path);

// Why `path` must not be opened: something is there, but no regular file (or a link that loops).
// Empty when a regular file or nothing is there.
std::string NotRegularProblem(const std::string& path);

struct FileRead {
  std::string bytes;
  std::string failure;  // empty when `bytes` holds the whole file
};
// Reads `path` whole if it is a regular file of at most `limit` bytes ("文件过大 (大于 1 MiB)").
FileRead ReadSmall(const std::string& path, std::size_t limit, IFileCalls& calls = SystemFileCalls());

// The reason for a failed call with the system's error `code` (errno): a kind the user can act
// on, then the system's words in brackets. `writing` chooses the words for a missing path and
// for missing permission.
std::string FailureReason(int code, bool writing);

// A path as the system writes it, for the user's eyes: "Z:\logs\a.csv" on Windows.
std::string ShownPath(const std::string& path);

}  // namespace tqm::files
