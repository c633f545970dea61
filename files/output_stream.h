// Standard output (or any stream the program was handed) written text by text, each one checked:
// a full disk, a closed terminal or /dev/full is a failure the caller hears of, never a silent
// loss. Where the stream is a regular file, the part of a text that did get written before the
// failure is cut off again, so the file ends with the last whole text.
#pragma once

#include <string>
#include <string_view>

#include "files/file_calls.h"

namespace tqm::files {

class OutputStream {
 public:
  explicit OutputStream(int fd, IFileCalls& calls = SystemFileCalls()) : fd_(fd), calls_(calls) {}
  // Empty when `text` was written whole, else why not.
  std::string Write(std::string_view text);

 private:
  int fd_;
  IFileCalls& calls_;
};

// The descriptors of the program's standard output and error.
int StandardOutput();
int StandardError();

}  // namespace tqm::files
