// The command line's runner on the virtual clock and a scripted module: what no virtual module
// process can be made to do (a value read back other than the one written), and Ctrl-C in the
// middle of a list.
#include <gtest/gtest.h>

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

TEST(CliRunner, CtrlCInTheMiddleOfAListStopsAtOnceAndSaysWhichRequest) {
  RunnerRig rig;
  rig.Start({"read"});
  rig.runtime.AdvanceBy(60);  // a few of the 28 requests are done
  const std::size_t sent = rig.sio.Find(1)->writes.size();
  ASSERT_GT(sent, 1u);
  rig.runner->Interrupt();
  ASSERT_EQ(rig.code, cli::kInterrupted);
  EXPECT_NE(rig.err.find("已中断: 读取, 第 " + std::to_string(sent) + "/28 个请求"), std::string::npos) << rig.err;
  rig.runtime.AdvanceBy(2000);
  EXPECT_EQ(rig.sio.Find(1)->writes.size(), sent) << "nothing is sent after Ctrl-C";
  EXPECT_TRUE(rig.out.empty()) << rig.out;
}

}  // namespace
}  // namespace tqm::test
