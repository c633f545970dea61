// tqm4820-cli on lines that answer late or with junk through a request's retry: every run ends,
// with exit 3 or 7, within the bound a request has (six of its timeouts), and a late answer to
// one request is never taken for the next one's.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/cli/cli_process.h"
#include "tests/support/net_servers.h"
#include "tests/support/pty_pair.h"
#include "tests/support/sim_process.h"

namespace tqm::test {
namespace {

using Args = std::vector<std::string>;
using Clock = std::chrono::steady_clock;

// A one-register read's timeout at 9600 bit/s is 116 ms, six registers' 127 ms; a request ends
// within six timeouts. The program's own start and end, on a loaded machine, come on top.
constexpr auto kRequestBound = std::chrono::milliseconds(6 * 127);
constexpr auto kStartAndEnd = std::chrono::seconds(4);

struct Timed {
  CliResult result;
  Clock::duration took;
};

Timed RunTimed(Args args) {
  const auto start = Clock::now();
  CliResult result = RunCli(std::move(args));
  return {result, Clock::now() - start};
}

void ExpectEndsWithThreeOrSeven(const Timed& run, int requests) {
  EXPECT_TRUE(run.result.exit == 3 || run.result.exit == 7) << run.result.exit << ": " << run.result.err;
  EXPECT_LT(run.took, requests * kRequestBound + kStartAndEnd)
      << std::chrono::duration_cast<std::chrono::milliseconds>(run.took).count() << " ms";
}

std::uint16_t PortOf(const std::string& url) { return static_cast<std::uint16_t>(std::stoi(url.substr(url.rfind(':') + 1))); }

// A Modbus TCP gateway behind a link that delays every segment 100 ms: each answer comes after
// the retry has left, so at the defaults every request ends as a damaged reply.
TEST(CliHostileLines, AGatewayBehindASlowLinkEndsEveryRequest) {
  SimProcess gateway({"--modbus-tcp", "127.0.0.1:0"});
  ASSERT_TRUE(gateway.ok());
  DelayingProxy link(PortOf(gateway.PtyPath()), 100);
  const std::string url = "modbus-tcp://127.0.0.1:" + std::to_string(link.Port());
  ExpectEndsWithThreeOrSeven(RunTimed({"--port", url, "--json", "read", "station", "rate", "parity"}), 3);
  const CliResult given = RunCli({"--port", url, "--extra-ms", "300", "--json", "read", "station", "rate"});
  EXPECT_EQ(given.exit, 0) << given.err;
  EXPECT_EQ(given.out, "{\"station\":1,\"rate\":9600}\n");
}

// A raw TCP port through the slow link: the first frame's answer comes during the retry, the
// retry's after it. The next request waits for that second answer instead of taking it.
TEST(CliHostileLines, ALateAnswerIsNeverTakenForTheNextRequest) {
  SimProcess module({"--hw-id", "7"});
  ASSERT_TRUE(module.ok());
  Ser2NetProcess server(module.PtyPath());
  ASSERT_TRUE(server.ok());
  DelayingProxy link(server.RawPort(), 100);
  const CliResult r = RunCli({"--port", "tcp://127.0.0.1:" + std::to_string(link.Port()), "--json", "read",
                              "station", "rate", "hardware_id", "backlight"});
  if (r.exit == 0) {
    EXPECT_EQ(r.out, "{\"station\":1,\"rate\":9600,\"hardware_id\":7,\"backlight\":true}\n");
  } else {
    EXPECT_TRUE(r.exit == 3 || r.exit == 7) << r.exit << ": " << r.err;
  }
}

TEST(CliHostileLines, ALostConnectionIsNamedByItsUrl) {
  SimProcess module({});
  ASSERT_TRUE(module.ok());
  Ser2NetProcess server(module.PtyPath());
  ASSERT_TRUE(server.ok());
  const std::string url = "tcp://127.0.0.1:" + std::to_string(server.RawPort());
  CliProcess live({"--port", url, "live", "--interval", "0.1"});
  ASSERT_TRUE(live.WaitForOutput(",21.5,"));
  server.Stop();
  const CliResult result = live.Finish();
  EXPECT_EQ(result.exit, 2) << result.err;
  EXPECT_TRUE(result.err.find("串口已断开 (" + url + ")") != std::string::npos) << result.err;
}

// A malformed URL, given or in the port map, says how it is malformed, never "找不到该串口".
TEST(CliHostileLines, AMalformedUrlSaysHow) {
  const CliResult given = RunCli({"--port", "tcp:/127.0.0.1:41001", "--json", "read"});
  EXPECT_EQ(given.exit, 2);
  EXPECT_EQ(given.out, "{\"error\":\"端口地址有误: tcp:/127.0.0.1:41001 (类型后须为 ://)\",\"exit\":2}\n");
  const CliResult mapped = RunCli({"--port", "COM4", "read"}, {"TQM4820_PORTS=4=tcp://10.0.0.7:70000"});
  EXPECT_EQ(mapped.exit, 2);
  EXPECT_EQ(mapped.err, "tqm4820-cli: 端口地址有误: tcp://10.0.0.7:70000 (端口号须为 1~65535 之间的整数)\n");
}

TEST(CliHostileLines, JunkThroughTheRetryThenSilenceEnds) {
  JunkServer noise(64, 10, 300);
  const std::string url = "tcp://127.0.0.1:" + std::to_string(noise.Port());
  ExpectEndsWithThreeOrSeven(RunTimed({"--port", url, "temps"}), 1);
  ExpectEndsWithThreeOrSeven(RunTimed({"--port", url, "--json", "read", "rate", "parity"}), 2);

  // A second of random bytes into a local line, then nothing.
  PtyPair line;
  ASSERT_TRUE(line.ok());
  std::atomic<bool> stop{false};
  std::thread module([&] {
    std::mt19937 random(5);
    for (const auto until = Clock::now() + std::chrono::seconds(1); Clock::now() < until && !stop;) {
      Bytes junk(64);
      for (auto& b : junk) b = static_cast<std::uint8_t>(random());
      line.WriteMaster(junk);
      line.ReadMaster(4096, 0);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
  ExpectEndsWithThreeOrSeven(RunTimed({"--port", line.SlavePath(), "read", "rate", "parity"}), 2);
  stop = true;
  module.join();
}

}  // namespace
}  // namespace tqm::test
