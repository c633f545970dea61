// Frame text, the check, the rate list reader and whole numbers, checked against known frames and
// against the bit-by-bit reference check, not against the table code under test.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "codec/frame.h"
#include "codec/numbers.h"
#include "tests/support/reference_crc.h"

namespace tqm {
namespace {

using test::ReferenceCrc;

Bytes Hex(std::string_view text) {
  const auto bytes = GetByteArrForHexString(text, " ");
  EXPECT_TRUE(bytes.has_value()) << text;
  return bytes.value_or(Bytes{});
}

struct FrameCase {
  const char* request;
  const char* frame;
  friend void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.frame; }
};

// This tool's own requests and well-known frames of the line protocol (station 1 and 17 reads,
// a single register write, an input register read).
constexpr FrameCase kFrames[] = {
    {"01 03 00 28 00 01", "01 03 00 28 00 01 04 02"},
    {"00 03 00 00 00 05", "00 03 00 00 00 05 84 18"},
    {"01 03 00 00 00 0A", "01 03 00 00 00 0A C5 CD"},
    {"01 03 00 00 00 01", "01 03 00 00 00 01 84 0A"},
    {"11 03 00 6B 00 03", "11 03 00 6B 00 03 76 87"},
    {"01 06 00 01 00 03", "01 06 00 01 00 03 98 0B"},
    {"01 04 00 00 00 01", "01 04 00 00 00 01 31 CA"},
};

class KnownFrame : public testing::TestWithParam<FrameCase> {};

TEST_P(KnownFrame, BuildsTheFrameAndItVerifies) {
  const Bytes request = Hex(GetParam().request);
  const Bytes frame = Hex(GetParam().frame);

  std::uint8_t crcL = 0;
  std::uint8_t crcH = 0;
  GetCRC(request, static_cast<std::int16_t>(request.size()), crcL, crcH);
  EXPECT_EQ(crcL, frame[6]);
  EXPECT_EQ(crcH, frame[7]);

  const auto built = BuildFrame(GetParam().request);
  ASSERT_TRUE(built.has_value());
  EXPECT_EQ(GetHEXString(*built), GetParam().frame);
  EXPECT_TRUE(CheckCRC(frame, static_cast<std::int16_t>(frame.size())));
}

INSTANTIATE_TEST_SUITE_P(Codec, KnownFrame, testing::ValuesIn(kFrames));

TEST(Check, OverNothingIsAllOnes) {
  std::uint8_t crcL = 0;
  std::uint8_t crcH = 0;
  GetCRC({}, 0, crcL, crcH);
  EXPECT_EQ(crcL, 0xFF);
  EXPECT_EQ(crcH, 0xFF);
  EXPECT_EQ(AppendCheck({}), (Bytes{0xFF, 0xFF}));
}

TEST(Check, CoversOnlyTheLeadingBytesAsked) {
  const Bytes data = Hex("01 03 00 28 00 01 99 99");
  std::uint8_t crcL = 0;
  std::uint8_t crcH = 0;
  GetCRC(data, 6, crcL, crcH);
  EXPECT_EQ(crcL, 0x04);
  EXPECT_EQ(crcH, 0x02);
  // A negative count covers nothing; a count beyond the data covers the data.
  GetCRC(data, -1, crcL, crcH);
  EXPECT_EQ((crcH << 8) | crcL, 0xFFFF);
  GetCRC(data, 100, crcL, crcH);
  EXPECT_EQ((crcH << 8) | crcL, ReferenceCrc(data));
}

TEST(Check, EqualsTheBitwiseAlgorithmOnEveryLength) {
  // Lengths around the 8-byte steps of the fast path, and a long buffer.
  Bytes data;
  std::uint32_t seed = 12345;
  for (std::size_t length = 0; length <= 4100; length += (length < 40 ? 1 : 1009)) {
    while (data.size() < length) {
      seed = seed * 1103515245U + 12345U;
      data.push_back(static_cast<std::uint8_t>(seed >> 16));
    }
    EXPECT_EQ(Crc16(data), ReferenceCrc(data)) << "length " << length;
  }
  const std::string_view digits = "123456789";
  const Bytes ascii(digits.begin(), digits.end());
  EXPECT_EQ(Crc16(ascii), 0x4B37);  // the catalogued check value of this CRC
}

TEST(CheckCRC, AnswersFalseBelowThreeBytes) {
  // FF FF is the check of no bytes at all, yet two bytes never make a frame.
  const Bytes ffff{0xFF, 0xFF};
  EXPECT_FALSE(CheckCRC({}, 0));
  EXPECT_FALSE(CheckCRC(ffff, 2));
  EXPECT_FALSE(CheckCRC(ffff, -5));
  // One byte plus its check is the shortest frame that can verify.
  EXPECT_TRUE(CheckCRC(AppendCheck({0x00}), 3));
}

TEST(CheckCRC, RejectsAnyChangedByteAndCountsPastTheData) {
  const Bytes frame = Hex("01 03 00 28 00 01 04 02");
  for (std::size_t i = 0; i < frame.size(); ++i) {
    Bytes damaged = frame;
    damaged[i] ^= 0x01;
    EXPECT_FALSE(CheckCRC(damaged, 8)) << "byte " << i;
  }
  EXPECT_FALSE(CheckCRC(frame, 9));
  // The count, not the array's end, says where the frame ends.
  Bytes padded = frame;
  padded.push_back(0x55);
  EXPECT_TRUE(CheckCRC(padded, 8));
  EXPECT_FALSE(CheckCRC(padded, 9));
}

TEST(HexString, TwoUpperCaseDigitsPerByte) {
  EXPECT_EQ(GetHEXString(Bytes{0x0A, 0xFF, 0x00}), "0A FF 00");
  EXPECT_EQ(GetHEXString(Bytes{0xAE}), "AE");
  EXPECT_EQ(GetHEXString(Bytes{}), "");
}

TEST(FrameText, ReadsEitherCaseOneOrTwoDigitsAndIgnoresOuterBlanks) {
  struct Case {
    const char* text;
    Bytes bytes;
  };
  const Case cases[] = {
      {"ae", {0xAE}},
      {"AE", {0xAE}},
      {"aE 2A 0c", {0xAE, 0x2A, 0x0C}},
      {"a 0 F", {0x0A, 0x00, 0x0F}},
      {"   01 03 00 28 00 01  ", {0x01, 0x03, 0x00, 0x28, 0x00, 0x01}},
  };
  for (const auto& c : cases) EXPECT_EQ(GetByteArrForHexString(c.text, " "), c.bytes) << c.text;
}

TEST(FrameText, MalformedTextGivesNoFrame) {
  const char* const malformed[] = {
      "",       "   ",     "01  03",  " 01 03  00",   "0G",     "01 xx",  "100",
      "1FF",    "-1",      "+1",      "0x1",          "01,03",  "01\t03", "01 03\n",
  };
  for (const char* text : malformed) {
    EXPECT_EQ(GetByteArrForHexString(text, " "), std::nullopt) << '"' << text << '"';
    EXPECT_EQ(BuildFrame(text), std::nullopt) << '"' << text << '"';
  }
}

TEST(FrameText, OtherSeparators) {
  EXPECT_EQ(GetByteArrForHexString("01,ff,0A", ","), (Bytes{0x01, 0xFF, 0x0A}));
  EXPECT_EQ(GetByteArrForHexString("01 02", ""), std::nullopt);
}

TEST(RateList, ReadsEveryItemInOrder) {
  const auto rates = initArr_Long("300,600,1200,2400,4800,9600,19200,38400,56000,57600,115200");
  EXPECT_EQ(rates, (std::vector<std::int32_t>{300, 600, 1200, 2400, 4800, 9600, 19200, 38400,
                                              56000, 57600, 115200}));
  ASSERT_EQ(rates.size(), 11U);
  EXPECT_EQ(rates[8], 56000);
}

TEST(RateList, SignedItemsAndItemsThatAreNoNumber) {
  EXPECT_EQ(initArr_Long("-5,0,2147483647"), (std::vector<std::int32_t>{-5, 0, 2147483647}));
  // Whatever is not a whole decimal number in range reads as 0, one value per item.
  EXPECT_EQ(initArr_Long("12a,,x,2147483648"), (std::vector<std::int32_t>{0, 0, 0, 0}));
}

TEST(Numbers, HalvesRoundToTheEvenNeighbour) {
  const std::pair<double, double> cases[] = {{2.5, 2},   {3.5, 4},     {-2.5, -2}, {-3.5, -4},
                                             {0.5, 0},   {2.4999, 2},  {2.5001, 3}, {-0.4, 0},
                                             {1707.5, 1708}, {853.33, 853}};
  for (const auto& [x, rounded] : cases) EXPECT_EQ(RoundHalfEven(x), rounded) << x;
}

TEST(Numbers, OnlyTextThatIsWhollyAWholeNumberParses) {
  const std::pair<const char*, std::optional<std::int32_t>> cases[] = {
      {"12", 12},  {"-3", -3},          {"0", 0},          {"2147483647", 2147483647},
      {"", {}},    {" 5", {}},          {"5 ", {}},        {"+5", {}},
      {"-", {}},   {"1.5", {}},         {"12a", {}},       {"2147483648", {}},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(ParseWholeNumber(text), value) << text;
}

}  // namespace
}  // namespace tqm
