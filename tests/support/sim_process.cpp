/*
 * Starts the simulator program as a child process with its standard output on a pipe, and takes
 * the first line from that pipe as the path to open. An empty path is the sign that some step of
 * the start failed. Stopping asks politely first, forces the end after the patience runs out, and
 * reaps the child so that no zombie remains.
 */
#include "tests/support/sim_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace tqm::test {
namespace {

// Generous: only a hung program should ever reach it.
constexpr auto kPatience = std::chrono::seconds(5);

// The first line `fd` delivers within the patience, without its line end.
std::string FirstLine(int fd) {
  std::string line;
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (true) {
    // Recomputed for each byte, so a slow trickle cannot stretch the wait beyond the one deadline.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd readable{fd, POLLIN, 0};
    if (left.count() <= 0 || ::poll(&readable, 1, static_cast<int>(left.count())) <= 0) return {};
    char c = 0;
    // End of file also lands here: a child that exits without a full line yields an empty result.
    if (::read(fd, &c, 1) != 1) return {};
    if (c == '\n') return line;
    line += c;
  }
}

}  // namespace

SimProcess::SimProcess(std::vector<std::string> options) {
  std::vector<std::string> args{TQM_SIM_PATH};
  args.insert(args.end(), options.begin(), options.end());
  args.emplace_back("--quiet");
  std::vector<char*> argv;
  // These pointers lead into the strings of args, which must not change again before execv.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  int out[2];
  // Close-on-exec: a module started later must not hold this one's output open.
  if (::pipe2(out, O_CLOEXEC) != 0) return;
  pid_ = ::fork();
  if (pid_ == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  output_ = out[0];
  if (pid_ > 0) path_ = FirstLine(output_);
}

SimProcess::~SimProcess() {
  Stop();
  if (output_ >= 0) ::close(output_);
}

int SimProcess::Stop() {
  // Covers a failed start and a repeated call; kill with pid -1 would signal every process we may
  // signal.
  if (pid_ <= 0) return status_;
  ::kill(pid_, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  // WNOHANG gives 0 while the child still runs; once it has ended, this call reaps it and fills
  // status_.
  while (::waitpid(pid_, &status_, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status_, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  pid_ = -1;
  return status_;
}

}  // namespace tqm::test
