// The calls the file layer makes on a file it has open, one each: the seam where tests put a full
// disk, a short write, a sync that fails or a read that fails. Descriptors are the C runtime's on
// every system (on Windows the CRT's, over the system's handles).
#pragma once

#include <cstddef>

namespace tqm::files {

class IFileCalls {
 public:
  virtual ~IFileCalls() = default;
  // Bytes written, at most `size`; -1 with `*code` (an errno value) set on failure.
  virtual long long Write(int fd, const char* data, std::size_t size, int* code) = 0;
  // Everything written reaches the disk; false with `*code` set.
  virtual bool Sync(int fd, int* code) = 0;
  // Bytes read, 0 at the end; -1 with `*code` set.
  virtual long long Read(int fd, char* data, std::size_t size, int* code) = 0;
};

// The system's calls.
IFileCalls& SystemFileCalls();

}  // namespace tqm::files
