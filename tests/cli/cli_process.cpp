/*
 * Starts the program with its two output streams on pipes and collects what it prints. The pipes
 * are read only in Pump, which the waiting calls and Finish repeat, so between calls output stays
 * in the pipes and the child blocks once one is full. Finish drains both streams, reaps the child
 * and keeps the result for later calls. The destructor kills and reaps a child that Finish has not
 * dealt with.
 */
#include "tests/cli/cli_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace tqm::test {
namespace {

constexpr auto kPatience = std::chrono::seconds(120);

}  // namespace

CliProcess::CliProcess(std::vector<std::string> args, std::vector<std::string> env) {
  args.insert(args.begin(), TQM_CLI_PATH);
  std::vector<char*> argv;
  // These pointers go into the strings of args, so they are taken after the insertion, which moves
  // the strings.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  int out[2];
  int err[2];
  // The copies made by dup2 lose the close-on-exec flag, so the program inherits only its standard
  // streams.
  if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return;
  pid_ = ::fork();
  if (pid_ == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  out_ = out[0];
  err_ = err[0];
}

CliProcess::~CliProcess() {
  if (!done_ && pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (out_ >= 0) ::close(out_);
  if (err_ >= 0) ::close(err_);
}

// Does one poll and at most one read per stream. A timeout also returns true, so callers keep
// their own deadline.
bool CliProcess::Pump(std::chrono::milliseconds wait) {
  pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
  int open = 0;
  for (pollfd& p : fds) open += p.fd >= 0 ? 1 : 0;
  if (open == 0) return false;
  if (::poll(fds, 2, static_cast<int>(wait.count())) <= 0) return true;
  std::string* sinks[2] = {&result_.out, &result_.err};
  int* fdsOwned[2] = {&out_, &err_};
  for (int i = 0; i < 2; ++i) {
    // A hang-up sets revents too; the read then returns 0 and the stream is closed.
    if (fds[i].fd < 0 || fds[i].revents == 0) continue;
    char buffer[4096];
    const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
    if (n > 0) {
      sinks[i]->append(buffer, static_cast<std::size_t>(n));
    } else {
      ::close(*fdsOwned[i]);
      *fdsOwned[i] = -1;
    }
  }
  return true;
}

bool CliProcess::WaitForOutput(const std::string& text, std::chrono::milliseconds patience) {
  return WaitFor(result_.out, text, patience);
}

bool CliProcess::WaitForError(const std::string& text, std::chrono::milliseconds patience) {
  return WaitFor(result_.err, text, patience);
}

// The stream is a reference into result_, so it grows with each Pump. Text printed before the call
// counts as well.
bool CliProcess::WaitFor(const std::string& stream, const std::string& text, std::chrono::milliseconds patience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (stream.find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline || !Pump(std::chrono::milliseconds(20))) return false;
  }
  return true;
}

void CliProcess::Interrupt() { ::kill(pid_, SIGINT); }

void CliProcess::Hold() { ::kill(pid_, SIGSTOP); }

void CliProcess::Release() { ::kill(pid_, SIGCONT); }

CliResult CliProcess::Finish() {
  if (done_) return result_;
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (Pump(std::chrono::milliseconds(50)) && std::chrono::steady_clock::now() < deadline) {
  }
  // A stream still open here means the deadline passed. The kill then gives exit 137, 128 plus
  // signal 9.
  if (out_ >= 0 || err_ >= 0) ::kill(pid_, SIGKILL);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  result_.exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  done_ = true;
  return result_;
}

CliResult RunCli(std::vector<std::string> args, std::vector<std::string> env) {
  CliProcess process(std::move(args), std::move(env));
  return process.Finish();
}

}  // namespace tqm::test
