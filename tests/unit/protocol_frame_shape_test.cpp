// The shape of requests and replies from their function codes, and the texts of the codes.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "codec/frame.h"
#include "protocol/frame_shape.h"
#include "protocol/function_codes.h"

namespace tqm {
namespace {

// Frames written as hex text are turned into bytes and passed to the functions that tell a frame's
// length from its first bytes. Three tables follow the course of an exchange: the length of a
// request from its head, the two possible lengths of its reply, and whether the bytes received so
// far make up that reply. A nullopt stands for a length that cannot be told, either because bytes
// are still lacking or because the function code or the answer does not fit. The last test checks
// the texts and the exception bit of the function codes.
Bytes Hex(std::string_view text) {
  // Cases with no bytes yet are settled here, so they do not depend on how the parser treats an
  // empty text.
  if (text.empty()) return {};
  const auto bytes = GetByteArrForHexString(text, " ");
  // A typing error in a table is reported with its text, and the test then goes on with no bytes.
  EXPECT_TRUE(bytes.has_value()) << text;
  return bytes.value_or(Bytes{});
}

// The first bytes of a request and the full length, check included, that they foretell.
struct RequestCase {
  const char* head;
  std::optional<std::size_t> length;
  friend void PrintTo(const RequestCase& c, std::ostream* os) { *os << c.head; }
};

class RequestLength : public ::testing::TestWithParam<RequestCase> {};

TEST_P(RequestLength, FollowsTheFunctionCode) {
  EXPECT_EQ(ExpectedRequestLength(Hex(GetParam().head)), GetParam().length);
}

// Functions 03 and 06 have a fixed length of 8, known from two bytes on. Function 10 needs its
// seventh byte, the byte count: 7 bytes of head, 0C = 12 of data and 2 of check make 21, and a
// count of 0 leaves 9. The codes 04 and 83 give no length even with more bytes present.
INSTANTIATE_TEST_SUITE_P(
    Requests, RequestLength,
    ::testing::Values(RequestCase{"", std::nullopt}, RequestCase{"01", std::nullopt},
                      RequestCase{"01 03", 8}, RequestCase{"01 06 00 1E", 8},
                      RequestCase{"01 10 02 58 00 06", std::nullopt},  // no byte count yet
                      RequestCase{"01 10 02 58 00 06 0C", 21}, RequestCase{"01 10 00 00 00 00 00", 9},
                      RequestCase{"01 04 00 00 00 01", std::nullopt},
                      RequestCase{"01 83 02", std::nullopt}));

// The lengths are those of the normal reply and of an exception reply, in that order.
struct ReplyCase {
  const char* request;  // with or without its check
  std::optional<ReplyLengths> lengths;
  friend void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.request; }
};

class ReplyShape : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(ReplyShape, FollowsFunctionAndRegisterCount) {
  EXPECT_EQ(ExpectedReplyLengths(Hex(GetParam().request)), GetParam().lengths);
}

// A read reply is 5 bytes plus 2 per register: 1 gives 7, 6 gives 17, and 7D = 125 gives 255. Both
// writes are answered with 8 bytes however many registers were sent. An exception is 5: station,
// function, code and two check bytes. A request cut off within its register count gives nullopt.
INSTANTIATE_TEST_SUITE_P(
    Requests, ReplyShape,
    ::testing::Values(ReplyCase{"01 03 00 28 00 01", ReplyLengths{7, 5}},
                      ReplyCase{"01 03 00 28 00 06 45 C0", ReplyLengths{17, 5}},
                      ReplyCase{"00 03 00 00 00 05", ReplyLengths{15, 5}},
                      ReplyCase{"01 03 00 00 00 7D", ReplyLengths{255, 5}},
                      ReplyCase{"01 06 00 1E 00 02", ReplyLengths{8, 5}},
                      ReplyCase{"01 10 02 58 00 06 0C 00 01 00 01 00 01 00 01 00 01 00 01", ReplyLengths{8, 5}},
                      ReplyCase{"01 04 00 00 00 01", std::nullopt},
                      ReplyCase{"01 03 00 28 00", std::nullopt}));

// Length and completeness are separate expectations, since the length is known from the second
// byte on, well before the reply is whole.
struct WholeCase {
  const char* request;
  const char* received;
  std::optional<std::size_t> length;  // ExpectedReplyLength
  bool whole;
  friend void PrintTo(const WholeCase& c, std::ostream* os) { *os << c.request << " <- " << c.received; }
};

class WholeReply : public ::testing::TestWithParam<WholeCase> {};

TEST_P(WholeReply, IsToldFromItsFirstBytes) {
  const Bytes request = Hex(GetParam().request);
  const Bytes received = Hex(GetParam().received);
  EXPECT_EQ(ExpectedReplyLength(request, received), GetParam().length);
  // Whole means at least the expected length: with 7 expected, 6 bytes are too few, while 8 still
  // count. Without an expected length it is false, as for an answer to another function. The
  // exception to 04 is whole at 5 bytes although the normal reply of 04 has no known length.
  EXPECT_EQ(IsWholeReply(request, received), GetParam().whole);
}

// A read of one register, a write's echo, refusals, and bytes that are not this request's answer.
// Only lengths are told here: the check bytes are not looked at.
INSTANTIATE_TEST_SUITE_P(
    Replies, WholeReply,
    ::testing::Values(
        WholeCase{"01 03 00 28 00 01", "", std::nullopt, false},
        WholeCase{"01 03 00 28 00 01", "01", std::nullopt, false},
        WholeCase{"01 03 00 28 00 01", "01 03", 7, false},
        WholeCase{"01 03 00 28 00 01", "01 03 02 00 D7 F9", 7, false},
        WholeCase{"01 03 00 28 00 01", "01 03 02 00 D7 F9 C6", 7, true},
        WholeCase{"01 03 00 28 00 01", "01 03 02 00 D7 F9 C6 00", 7, true},
        WholeCase{"00 03 00 1E 00 01", "05 03 02 00 05 C8 47", 7, true},  // station 00: any station answers
        WholeCase{"01 03 00 28 00 01", "01 83 02 C0", 5, false},
        WholeCase{"01 03 00 28 00 01", "01 83 02 C0 F1", 5, true},
        WholeCase{"01 06 00 1E 00 02", "01 06 00 1E 00 02 E8", 8, false},
        WholeCase{"01 06 00 1E 00 02", "01 06 00 1E 00 02 E8 0D", 8, true},
        WholeCase{"01 06 00 1E 00 02", "01 86 03 02 61", 5, true},
        WholeCase{"01 10 02 58 00 06 0C 00 01 00 01 00 01 00 01 00 01 00 01",
                  "01 10 02 58 00 06 C1 A1", 8, true},
        WholeCase{"01 03 00 28 00 01", "01 06 00 1E 00 02 E8 0D", std::nullopt, false},
        WholeCase{"01 03 00 28 00 01", "01 86 03 02 61", std::nullopt, false},
        WholeCase{"01 04 00 00 00 01", "01 04 02 00 00 B9 30", std::nullopt, false},
        WholeCase{"01 04 00 00 00 01", "01 84 01 82 C0", 5, true}));

// Codes outside the known ones get a general text, not an empty one. An exception carries the
// function code with its top bit set: 03 becomes 83, 86 leads back to 06, and 10 becomes 90.
TEST(FunctionCodes, NameTheFunctionAndTheRefusal) {
  EXPECT_EQ(fn::FunctionName(fn::kReadRegisters), "读寄存器");
  EXPECT_EQ(fn::FunctionName(fn::kWriteRegister), "写单个寄存器");
  EXPECT_EQ(fn::FunctionName(fn::kWriteRegisters), "写多个寄存器");
  EXPECT_EQ(fn::FunctionName(0x04), "未知功能");
  EXPECT_EQ(fn::ExceptionMeaning(fn::kIllegalFunction), "非法功能");
  EXPECT_EQ(fn::ExceptionMeaning(fn::kIllegalAddress), "非法数据地址");
  EXPECT_EQ(fn::ExceptionMeaning(fn::kIllegalValue), "非法数据值");
  EXPECT_EQ(fn::ExceptionMeaning(fn::kDeviceFailure), "从站设备故障");
  EXPECT_EQ(fn::ExceptionMeaning(0x0B), "未知异常");
  EXPECT_TRUE(fn::IsException(0x83));
  EXPECT_FALSE(fn::IsException(0x03));
  EXPECT_EQ(fn::AnsweredFunction(0x86), fn::kWriteRegister);
  EXPECT_EQ(fn::ExceptionFunction(fn::kWriteRegisters), 0x90);
}

}  // namespace
}  // namespace tqm
