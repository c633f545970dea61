// The program itself, checked by an independent Modbus master: mbpoll reads the six channel
// temperatures in RTU mode from the path the virtual module prints, so our codec and the module
// cannot agree on a shared mistake. Also: the program ends cleanly on SIGTERM.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

namespace {

bool MbpollInstalled() { return std::system("command -v mbpoll >/dev/null 2>&1") == 0; }

class RunningSim {
 public:
  explicit RunningSim(std::vector<std::string> args) {
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
      std::vector<char*> argv{const_cast<char*>(TQM_SIM_EXE)};
      for (auto& arg : args) argv.push_back(arg.data());
      argv.push_back(nullptr);
      execv(TQM_SIM_EXE, argv.data());
      _exit(127);
    }
    close(out[1]);
    stdout_ = fdopen(out[0], "r");
    char line[256] = {};
    if (stdout_ && std::fgets(line, sizeof line, stdout_)) path_ = std::string(line, std::strcspn(line, "\n"));
  }
  ~RunningSim() {
    if (pid_ > 0 && !ended_) End();
    if (stdout_) std::fclose(stdout_);
  }
  const std::string& Path() const { return path_; }
  // SIGTERM, then the exit status.
  int End() {
    ended_ = true;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    return status;
  }

 private:
  pid_t pid_ = -1;
  FILE* stdout_ = nullptr;
  std::string path_;
  bool ended_ = false;
};

std::string RunCapture(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return output;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  pclose(pipe);
  return output;
}

TEST(SimMbpoll, ReadsTheSixTemperaturesInRtuMode) {
  if (!MbpollInstalled()) GTEST_SKIP() << "mbpoll is not installed (tools/setup.sh installs it)";
  RunningSim sim({"--quiet", "--station", "17", "--temps", "25,-0.5,100.1,0,-40,12.3", "--faulty", "5",
                  "--offsets", "0,0,0,1.5,0,0"});
  ASSERT_EQ(sim.Path().rfind("/dev/", 0), 0u) << sim.Path();
  // Holding registers 40..45 (PDU addressing), 9600 8N1, once.
  const std::string output = RunCapture("mbpoll -m rtu -b 9600 -P none -a 17 -0 -r 40 -c 6 -t 4 -1 -o 2 " +
                                        sim.Path() + " 2>&1");
  std::vector<std::string> values;
  const std::regex row(R"(\[(4[0-5])\]:\s+(\S+))");
  for (auto it = std::sregex_iterator(output.begin(), output.end(), row); it != std::sregex_iterator(); ++it) {
    values.push_back((*it)[2]);
  }
  // mbpoll shows unsigned words: -5 is 65531, the fault value -2048 is 63488.
  EXPECT_EQ(values, (std::vector<std::string>{"250", "65531", "1001", "15", "63488", "123"})) << output;
  EXPECT_EQ(sim.End(), 0);
}

TEST(SimMbpoll, EndsCleanlyOnSigterm) {
  RunningSim sim({"--quiet"});
  ASSERT_FALSE(sim.Path().empty());
  const int status = sim.End();
  EXPECT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
