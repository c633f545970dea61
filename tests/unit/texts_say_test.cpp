// Say() and its arguments: %1 … %9 filled in one pass, in the chosen language's text.
#include <gtest/gtest.h>

#include "texts/text.h"

namespace tqm {
namespace {

TEST(FillArguments, FillsEachNumberedArgumentOnce) {
  const struct {
    const char* pattern;
    std::initializer_list<std::string_view> args;
    const char* expected;
  } cases[] = {
      {"打开失败: %1: %2", {"COM3", "本软件不支持波特率 43000"}, "打开失败: COM3: 本软件不支持波特率 43000"},
      {"%2 before %1", {"a", "b"}, "b before a"},
      {"%1 and %1", {"x"}, "x and x"},
      {"kept: %1 %2", {"%2"}, "kept: %2 %2"},  // an argument is not filled again
      {"100% sure, %", {}, "100% sure, %"},
      {"no args", {"unused"}, "no args"},
  };
  for (const auto& c : cases) EXPECT_EQ(FillArguments(c.pattern, c.args), c.expected) << c.pattern;
}

std::string Upper(const Text& text) { return std::string("EN:") + text.id + " %1"; }

TEST(Say, ChineseUnlessALookupIsSet) {
  constexpr Text kLine = TQM_TEXT("Line", "发送失败: 串口已断开 (COM%1)");
  EXPECT_EQ(Say(kLine, {"3"}), "发送失败: 串口已断开 (COM3)");
  SetTextLookup(&Upper);
  EXPECT_EQ(Say(kLine, {"3"}), "EN:Line 3");
  SetTextLookup(nullptr);
  EXPECT_EQ(Say(kLine, {"3"}), "发送失败: 串口已断开 (COM3)");
}

}  // namespace
}  // namespace tqm
