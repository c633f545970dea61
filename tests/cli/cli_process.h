// tqm4820-cli as a child process for the tests: its arguments, its standard output and error,
// its exit code; lines of standard output can be awaited while it runs, and it can be sent
// SIGINT. POSIX only.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace tqm::test {

struct CliResult {
  int exit = -1;  // exit code, or 128 + signal
  std::string out;
  std::string err;
};

class CliProcess {
 public:
  explicit CliProcess(std::vector<std::string> args, std::vector<std::string> env = {});
  ~CliProcess();
  CliProcess(const CliProcess&) = delete;
  CliProcess& operator=(const CliProcess&) = delete;

  // Waits until standard output holds `text` (true) or the program ends or `patience` passes.
  bool WaitForOutput(const std::string& text, std::chrono::milliseconds patience = std::chrono::seconds(20));
  // The same for standard error.
  bool WaitForError(const std::string& text, std::chrono::milliseconds patience = std::chrono::seconds(20));
  void Interrupt();  // SIGINT, as Ctrl-C in a terminal sends
  // Holds the program where it is (SIGSTOP) and lets it go on (SIGCONT), so the test's next
  // step happens at a point of its run the test chose, however long the step takes.
  void Hold();
  void Release();
  // Waits for the end (killed after a generous patience: only a hung program reaches it).
  CliResult Finish();

 private:
  bool Pump(std::chrono::milliseconds wait);  // false once both streams are closed
  bool WaitFor(const std::string& stream, const std::string& text, std::chrono::milliseconds patience);
  pid_t pid_ = -1;
  int out_ = -1;
  int err_ = -1;
  CliResult result_;
  bool done_ = false;
};

// Runs the program to its end.
CliResult RunCli(std::vector<std::string> args, std::vector<std::string> env = {});

}  // namespace tqm::test
