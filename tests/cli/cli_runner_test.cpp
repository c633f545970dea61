// The command line's runner on the virtual clock and a scripted module: what no virtual module
// process can be made to do (a value read back other than the one written), and Ctrl-C in the
// middle of a list.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/cli/runner_rig.h"

namespace tqm::test {
namespace {

TEST(CliRunner, AValueReadBackOtherThanWrittenExitsWithFive) {
  RunnerRig rig;
  // The module echoes the write but keeps its offset a tenth lower.
  rig.sio.Find(1)->responder = [&rig](const Bytes& request, std::int32_t) {
    std::vector<FakeSerialLib::Piece> answer = rig.module.Answer(request);
    if (request[1] == 0x06 && request[3] == 0xF8) rig.module.regs[0x02F8] = static_cast<std::uint16_t>(rig.module.regs[0x02F8] - 1);
    return answer;
  };
  EXPECT_EQ(rig.Run({"--json", "write", "ch1.offset=-12.5", "backlight=false"}), cli::kDiffers);
  EXPECT_NE(rig.out.find("{\"name\":\"ch1.offset\",\"written\":-12.5,\"read_back\":-12.6,\"verified\":false,"
                         "\"result\":\"differs\"}"),
            std::string::npos)
      << rig.out;
  EXPECT_NE(rig.out.find("\"result\":5"), std::string::npos) << rig.out;
  EXPECT_NE(rig.err.find("读回的值与写入的不同"), std::string::npos) << rig.err;
}

// Ctrl-C in the middle of a list takes the reply to the frame in flight first (here it is already
// arriving), so that the program ends and the port closes on a quiet line; nothing is sent after
// it, and the message says which request it stopped at.
TEST(CliRunner, CtrlCTakesTheReplyInFlightThenStopsAndSaysWhichRequest) {
  RunnerRig rig;
  rig.sio.Find(1)->responder = [&rig](const Bytes& request, std::int32_t) {
    const Bytes reply = rig.module.Answer(request).front().bytes;
    return std::vector<FakeSerialLib::Piece>{{5, Bytes(reply.begin(), reply.begin() + 2)},
                                             {25, Bytes(reply.begin() + 2, reply.end())}};
  };
  rig.Start({"read"});
  rig.runtime.AdvanceBy(70);  // two requests done, the third's reply has begun
  const std::size_t sent = rig.sio.Find(1)->writes.size();
  ASSERT_EQ(sent, 3u);
  rig.runner->Interrupt();
  EXPECT_FALSE(rig.code.has_value()) << "ended before the reply on its way was taken";
  rig.runtime.AdvanceBy(20);
  ASSERT_EQ(rig.code, cli::kInterrupted);
  EXPECT_NE(rig.err.find("已中断: 读取, 第 3/28 个请求"), std::string::npos) << rig.err;
  EXPECT_TRUE(rig.sio.Find(1)->rx.empty()) << "the whole reply was taken off the line";
  rig.runtime.AdvanceBy(2000);
  EXPECT_EQ(rig.sio.Find(1)->writes.size(), sent) << "nothing is sent after Ctrl-C";
  EXPECT_TRUE(rig.out.empty()) << rig.out;
}

// A module that never answers holds the first Ctrl-C for at most the request's timeout; a second
// Ctrl-C does not wait.
TEST(CliRunner, ASecondCtrlCEndsWithoutWaitingForTheReply) {
  RunnerRig rig;
  rig.sio.Find(1)->responder = [](const Bytes&, std::int32_t) { return std::vector<FakeSerialLib::Piece>{}; };
  rig.Start({"read"});
  rig.runtime.AdvanceBy(20);
  rig.runner->Interrupt();
  EXPECT_FALSE(rig.code.has_value());
  rig.runner->Interrupt();
  EXPECT_EQ(rig.code, cli::kInterrupted);
  EXPECT_NE(rig.err.find("已中断: 读取, 第 1/28 个请求"), std::string::npos) << rig.err;
  rig.runtime.AdvanceBy(2000);
  EXPECT_EQ(rig.sio.Find(1)->writes.size(), 1u) << "no retry after Ctrl-C";
}

// Ctrl-C while a slow module (1 s to answer) has the frame: the run waits for that reply, takes
// it off the line and ends with 130 once it is in, not at the timeout; nothing is sent after it.
// A second Ctrl-C does not wait for the reply.
TEST(CliRunner, CtrlCWaitsForTheSlowReplyInFlightAndASecondOneDoesNot) {
  const std::vector<std::vector<std::string>> commands{
      {"read"}, {"read", "station"}, {"write", "backlight=false"}, {"temps"}};
  for (const bool twice : {false, true}) {
    for (const std::vector<std::string>& command : commands) {
      SCOPED_TRACE(command.front() + (command.size() > 1 ? " " + command[1] : "") + (twice ? ", twice" : ""));
      RunnerRig rig;
      rig.module.delayMs = 1000;
      std::vector<std::string> args{"--timeout-ms", "3000"};
      args.insert(args.end(), command.begin(), command.end());
      rig.Start(args);
      rig.runtime.AdvanceBy(20);
      ASSERT_EQ(rig.sio.Find(1)->writes.size(), 1u);
      rig.runner->Interrupt();
      if (twice) rig.runner->Interrupt();
      if (!twice) {
        rig.runtime.AdvanceBy(900);
        EXPECT_FALSE(rig.code.has_value()) << "ended before the reply on its way was taken";
      }
      rig.runtime.AdvanceBy(twice ? 0 : 200);
      ASSERT_EQ(rig.code, cli::kInterrupted) << rig.err;
      if (!twice) {
        EXPECT_TRUE(rig.sio.Find(1)->rx.empty()) << "the whole reply was taken off the line";
      }
      rig.runtime.AdvanceBy(5000);
      EXPECT_EQ(rig.sio.Find(1)->writes.size(), 1u) << "nothing is sent after Ctrl-C";
      EXPECT_EQ(rig.Writes(), command.front() == "write" ? 1 : 0);
    }
  }
}

// Only ports and scan list the ports, which opens each: any other command touches the named
// port alone, so another program's line is left as it is.
TEST(CliRunner, OnlyPortsAndScanTryTheOtherPorts) {
  for (const bool listing : {false, true}) {
    RunnerRig rig;
    rig.sio.AddPort(2);
    EXPECT_EQ(rig.Run(listing ? std::vector<std::string>{"ports"} : std::vector<std::string>{"read", "backlight"}),
              cli::kOk);
    const auto& calls = rig.sio.calls;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "sio_open(2)"), listing ? 1 : 0) << (listing ? "ports" : "read");
  }
}

// After a retry the line is given time for a late answer; Ctrl-C then names the request whose
// answers it waits for, not one past the end of the list.
TEST(CliRunner, CtrlCWhileTheLineSettlesAfterARetryNamesThatRequest) {
  RunnerRig rig;
  int writes = 0;
  rig.sio.Find(1)->responder = [&rig, &writes](const Bytes& request, std::int32_t) {
    return ++writes == 1 ? std::vector<FakeSerialLib::Piece>{} : rig.module.Answer(request);
  };
  rig.Start({"temps"});
  rig.runtime.AdvanceBy(250);  // the retry left at 127 ms and was answered: the line settles
  ASSERT_EQ(rig.sio.Find(1)->writes.size(), 2u);
  rig.runner->Interrupt();
  ASSERT_EQ(rig.code, cli::kInterrupted);
  EXPECT_NE(rig.err.find("已中断: 读取温度, 第 1/1 个请求"), std::string::npos) << rig.err;
}

// A script must never take a cut-off output for a result: the first failed write to standard
// output ends the run with exit 6 and the reason on standard error, whatever the command.
TEST(CliRunner, AStandardOutputThatFailsEndsTheRunWithSix) {
  for (const std::vector<std::string>& command : {std::vector<std::string>{"temps"},
                                                  std::vector<std::string>{"--json", "read", "ch1.offset"},
                                                  std::vector<std::string>{"live", "--count", "3"}}) {
    RunnerRig rig;
    rig.outFailure = "磁盘已满 (No space left on device)";
    EXPECT_EQ(rig.Run(command), cli::kBadValue) << command.back();
    EXPECT_NE(rig.err.find("无法写入标准输出: 磁盘已满 (No space left on device)"), std::string::npos) << rig.err;
  }
}

TEST(CliRunner, SaveIntoAFolderThatDoesNotExistFailsBeforeAnythingIsSent) {
  RunnerRig rig;
  EXPECT_EQ(rig.Run({"save", ::testing::TempDir() + "tqm4820-no-such-folder/golden.json"}), cli::kBadValue);
  EXPECT_NE(rig.err.find("文件夹不存在 ("), std::string::npos) << rig.err;
  EXPECT_TRUE(rig.sio.Find(1)->writes.empty()) << "nothing sent";
}

}  // namespace
}  // namespace tqm::test
