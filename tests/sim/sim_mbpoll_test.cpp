// The program itself, checked by an independent Modbus master: mbpoll reads the six channel
// temperatures in RTU mode from the path the virtual module prints, so our codec and the module
// cannot agree on a shared mistake. Also: the program ends cleanly on SIGTERM.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/sim_process.h"

namespace {

bool MbpollInstalled() { return std::system("command -v mbpoll >/dev/null 2>&1") == 0; }

using tqm::test::SimProcess;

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
  SimProcess sim({"--station", "17", "--temps", "25,-0.5,100.1,0,-40,12.3", "--faulty", "5",
                  "--offsets", "0,0,0,1.5,0,0"});
  ASSERT_EQ(sim.PtyPath().rfind("/dev/", 0), 0u) << sim.PtyPath();
  // Holding registers 40..45 (PDU addressing), 9600 8N1, once.
  const std::string output = RunCapture("mbpoll -m rtu -b 9600 -P none -a 17 -0 -r 40 -c 6 -t 4 -1 -o 2 " +
                                        sim.PtyPath() + " 2>&1");
  std::vector<std::string> values;
  const std::regex row(R"(\[(4[0-5])\]:\s+(\S+))");
  for (auto it = std::sregex_iterator(output.begin(), output.end(), row); it != std::sregex_iterator(); ++it) {
    values.push_back((*it)[2]);
  }
  // mbpoll shows unsigned words: -5 is 65531, the fault value -2048 is 63488.
  EXPECT_EQ(values, (std::vector<std::string>{"250", "65531", "1001", "15", "63488", "123"})) << output;
  EXPECT_EQ(sim.Stop(), 0);
}

TEST(SimMbpoll, EndsCleanlyOnSigterm) {
  SimProcess sim({});
  ASSERT_TRUE(sim.ok());
  const int status = sim.Stop();
  EXPECT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
