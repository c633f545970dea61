// The virtual module as its own process, for every test that runs the program itself: started
// with the given options (and --quiet), serving on the pseudo-terminal whose path it prints first,
// ended with SIGTERM. POSIX only.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace tqm::test {

class SimProcess {
 public:
  explicit SimProcess(std::vector<std::string> options);
  ~SimProcess();  // Stop()
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;

  // The module started and named its line.
  bool ok() const { return !path_.empty(); }
  const std::string& PtyPath() const { return path_; }

  // Ends the module with SIGTERM (SIGKILL if it has not ended within a few seconds) and gives its
  // wait status; its pty goes away with it, as an unplugged adapter does. Again: the same status.
  int Stop();

 private:
  pid_t pid_ = -1;
  int output_ = -1;
  int status_ = -1;
  std::string path_;
};

}  // namespace tqm::test
