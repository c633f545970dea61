#include "files/output_stream.h"

#include <cstdio>

#include "files/files.h"
#include "files/system_calls.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace tqm::files {

int StandardOutput() {
#ifdef _WIN32
  return _fileno(stdout);
#else
  return STDOUT_FILENO;
#endif
}

int StandardError() {
#ifdef _WIN32
  return _fileno(stderr);
#else
  return STDERR_FILENO;
#endif
}

std::string OutputStream::Write(std::string_view text) {
  const long long start = sys::Position(fd_);  // -1 for a pipe or a terminal
  int code = 0;
  if (sys::WriteAll(calls_, fd_, text.data(), text.size(), &code)) return {};
  if (start >= 0) sys::Truncate(fd_, start);  // no record cut off in the middle
  return FailureReason(code, true);
}

}  // namespace tqm::files
