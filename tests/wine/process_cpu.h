// Processor time of this process on Windows, to tell a cheap poll from a loop that spins.
#pragma once

#include <windows.h>

namespace tqm::test {

// Kernel and user time this process used, in ms.
inline double ProcessCpuMs() {
  FILETIME created, ended, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
  const auto ms = [](const FILETIME& t) {
    return static_cast<double>((static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e4;
  };
  return ms(kernel) + ms(user);
}

}  // namespace tqm::test
