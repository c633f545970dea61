// Network ports' own codecs, as byte tables: the URL forms, Telnet with the COM-PORT-OPTION, and
// Modbus TCP's framing against the serial line's frames.
#include <gtest/gtest.h>

#include "codec/frame.h"
#include "netport/mbap_codec.h"
#include "netport/net_url.h"
#include "netport/telnet_codec.h"

namespace tqm {
namespace {

// Text that is not valid hex becomes empty Bytes instead of failing here, so a slip in a table
// shows only in the comparison that uses it.
Bytes Hex(const char* text) { return GetByteArrForHexString(text).value_or(Bytes{}); }

TEST(NetPortUrl, WellFormedUrlsAndTheirWrittenForm) {
  // host is the bare name or address, without IPv6 brackets; written is the normal form that
  // formatting the parsed URL must give back.
  struct Case {
    const char* text;
    NetPortKind kind;
    const char* host;
    std::uint16_t port;
    const char* written;
  };
  const Case cases[] = {
      {"tcp://192.168.1.50:4001", NetPortKind::Tcp, "192.168.1.50", 4001, "tcp://192.168.1.50:4001"},
      {"rfc2217://ser2net.local:2217", NetPortKind::Rfc2217, "ser2net.local", 2217, "rfc2217://ser2net.local:2217"},
      {"modbus-tcp://gw", NetPortKind::ModbusTcp, "gw", 502, "modbus-tcp://gw:502"},
      {"modbus-tcp://gw:1502", NetPortKind::ModbusTcp, "gw", 1502, "modbus-tcp://gw:1502"},
      {"TCP://Cabinet-7:4001", NetPortKind::Tcp, "cabinet-7", 4001, "tcp://cabinet-7:4001"},
      {"  Modbus-TCP://[::1]  ", NetPortKind::ModbusTcp, "::1", 502, "modbus-tcp://[::1]:502"},
      {"rfc2217://[FE80::1]:7000", NetPortKind::Rfc2217, "fe80::1", 7000, "rfc2217://[fe80::1]:7000"},
      {"tcp://127.0.0.1:65535", NetPortKind::Tcp, "127.0.0.1", 65535, "tcp://127.0.0.1:65535"},
      {"tcp://host:0001", NetPortKind::Tcp, "host", 1, "tcp://host:1"},
  };
  for (const Case& c : cases) {
    const auto url = ParseNetPortUrl(c.text);
    // Must stop the test on failure, as the lines below dereference url.
    ASSERT_TRUE(url) << c.text;
    EXPECT_EQ(url->kind, c.kind) << c.text;
    EXPECT_EQ(url->host, c.host) << c.text;
    EXPECT_EQ(url->port, c.port) << c.text;
    EXPECT_EQ(FormatNetPortUrl(*url), c.written) << c.text;
    EXPECT_TRUE(LooksLikeNetPortUrl(c.text)) << c.text;
  }
}

TEST(NetPortUrl, MalformedUrlsAreRefused) {
  // The port has to be plain digits from 1 to 65535, so 0, 65536, a sign and a number too long for
  // 32 bits are all refused. Nothing may follow it, not even a single slash.
  for (const char* text :
       {"tcp://host", "rfc2217://host", "tcp://:4001", "tcp://host:", "tcp://host:0", "tcp://host:65536",
        "tcp://host:99999999999", "tcp://host:40a1", "tcp://host:+4001", "tcp://host:4001/",
        "tcp://host:4001/path", "tcp://host/", "modbus-tcp://gw/", "udp://host:4001", "telnet://host:23",
        "tcp:/host:4001", "tcp://user@host:4001", "tcp://host:4001?x", "tcp://ho st:4001", "tcp://::1:4001",
        "tcp://[::1:4001", "tcp://[]:4001", "tcp://[host]:4001", "tcp://[::1]x", "tcp://[::1]:", "://host:1",
        "tcp://host:4001:5", "", "/dev/ttyUSB0"}) {
    EXPECT_FALSE(ParseNetPortUrl(text)) << text;
  }
  EXPECT_FALSE(LooksLikeNetPortUrl("/dev/ttyUSB0"));
  EXPECT_FALSE(LooksLikeNetPortUrl("COM3"));
}

// A malformed URL says what is wrong with it; one slash is a URL meant, never a device path.
TEST(NetPortUrl, AMalformedUrlNamesItsFault) {
  const std::pair<const char*, NetUrlFault> cases[] = {
      {"tcp:/127.0.0.1:41001", NetUrlFault::NotUrlForm}, {"Modbus-TCP:gw", NetUrlFault::NotUrlForm},
      {"udp://host:4001", NetUrlFault::UnknownKind},     {"tcp://user@host:4001", NetUrlFault::UserInfo},
      {"tcp://:4001", NetUrlFault::NoHost},              {"tcp://ho st:4001", NetUrlFault::BadHost},
      {"tcp://[::1:4001", NetUrlFault::BadHost},         {"tcp://::1:4001", NetUrlFault::Ipv6Brackets},
      {"tcp://10.0.0.7", NetUrlFault::NoPort},           {"tcp://host:", NetUrlFault::NoPort},
      {"tcp://host:70000", NetUrlFault::BadPort},        {"tcp://host:40a1", NetUrlFault::BadPort},
      {"tcp://host:4001/", NetUrlFault::Trailing},       {"modbus-tcp://gw/", NetUrlFault::Trailing},
      {"tcp://host:4001?x", NetUrlFault::Trailing},
  };
  for (const auto& [text, fault] : cases) {
    // The result holds either the URL or the fault, so the alternative is checked before std::get,
    // which would throw on the wrong one.
    const auto parsed = ParseNetPortUrlOrFault(text);
    ASSERT_TRUE(std::holds_alternative<NetUrlFault>(parsed)) << text;
    EXPECT_EQ(std::get<NetUrlFault>(parsed), fault) << text;
    // The test for looking like a URL is wider than the parser: these texts fail to parse and
    // still count as URLs.
    EXPECT_TRUE(LooksLikeNetPortUrl(text)) << text;
  }
  // A scheme name inside a path does not count; it has to stand at the beginning.
  EXPECT_FALSE(LooksLikeNetPortUrl("/dev/tcp:1"));
}

TEST(TelnetCodec, DataAndRequestsAsTheyGoOnTheConnection) {
  // FF introduces a Telnet command, so each FF in the data is sent twice: five bytes with three
  // FFs become eight.
  EXPECT_EQ(telnet::EscapeData(Hex("01 FF 02 FF FF")), Hex("01 FF FF 02 FF FF FF FF"));
  // The baud rate goes as four bytes, high byte first: 9600 is 00 00 25 80. FF FA opens the
  // subnegotiation for option 2C and FF F0 closes it.
  EXPECT_EQ(telnet::ComPortRequest(telnet::ComPortCommand::SetBaudRate, 9600), Hex("FF FA 2C 01 00 00 25 80 FF F0"));
  // The value is escaped as well: 00 FF 00 FF becomes 00 FF FF 00 FF FF. The closing FF F0 is a
  // command and stays single.
  EXPECT_EQ(telnet::ComPortRequest(telnet::ComPortCommand::SetBaudRate, 0xFF00FF),
            Hex("FF FA 2C 01 00 FF FF 00 FF FF FF F0"));
  EXPECT_EQ(telnet::ComPortRequest(telnet::ComPortCommand::SetDataSize, 8), Hex("FF FA 2C 02 08 FF F0"));
  EXPECT_EQ(telnet::ComPortRequest(telnet::ComPortCommand::SetParity, telnet::kParityEven), Hex("FF FA 2C 03 03 FF F0"));
  EXPECT_EQ(telnet::ComPortRequest(telnet::ComPortCommand::SetStopSize, telnet::kStopTwo), Hex("FF FA 2C 04 02 FF F0"));
  telnet::Decoder decoder;
  // The client offers 2C and binary (FB), and asks the server for binary and suppress-go-ahead
  // (FD).
  EXPECT_EQ(decoder.Opening(), Hex("FF FB 2C FF FB 00 FF FD 00 FF FD 03"));
}

TEST(TelnetCodec, WhatTheServerSendsIsSplitIntoDataAnswersAndComPortAnswers) {
  struct Case {
    const char* name;
    const char* in;
    const char* data;
    const char* reply;
  };
  // A reply is due only when an option's state changes or a request is refused. The opening asked
  // the server for option 03 but did not offer it, so FF FD 03 still gets FF FB 03. Echo is
  // refused in both directions, FE to an offer and FC to a request.
  const Case cases[] = {
      {"plain data", "01 03 02", "01 03 02", ""},
      {"a doubled FF is one data byte", "01 FF FF 02", "01 FF 02", ""},
      {"agreement to what the opening asked needs no word", "FF FD 2C FF FB 00 FF FB 03 FF FD 00", "", ""},
      {"suppress-go-ahead asked of us is taken", "FF FD 03", "", "FF FB 03"},
      {"echo offered and asked is refused", "FF FB 01 FF FD 01", "", "FF FE 01 FF FC 01"},
      {"a second offer of the same is not answered again", "FF FB 01 FF FB 01", "", "FF FE 01 FF FE 01"},
      {"binary withdrawn", "FF FC 00", "", "FF FE 00"},
      {"NOP and go-ahead are dropped", "05 FF F1 06 FF F9", "05 06", ""},
      {"another option's subnegotiation is dropped", "FF FA 18 01 FF F0 07", "07", ""},
  };
  for (const Case& c : cases) {
    telnet::Decoder decoder;
    // Called for its effect on the decoder, which remembers what it asked for; the agreement case
    // expects no reply because of that.
    decoder.Opening();
    telnet::Decoder::Output out;
    decoder.Feed(Hex(c.in), out);
    EXPECT_EQ(out.data, Hex(c.data)) << c.name;
    EXPECT_EQ(out.reply, Hex(c.reply)) << c.name;
  }
}

TEST(TelnetCodec, ComPortAnswersAreCollectedAcrossSplitSegments) {
  telnet::Decoder decoder;
  decoder.Opening();
  // Data bytes 01 and 02 stand between the answers, so the decoder has to return to plain data
  // after each subnegotiation.
  const Bytes stream = Hex("FF FD 2C 01 FF FA 2C 65 00 00 25 80 FF F0 02 FF FA 2C 68 01 FF F0 FF FA 2C 65 00 FF FF 00 00 FF F0");
  telnet::Decoder::Output out;
  // Each command is cut at every possible place, so the decoder must carry its state from one Feed
  // to the next.
  for (const std::uint8_t b : stream) decoder.Feed(std::span(&b, 1), out);  // one byte per segment
  EXPECT_EQ(out.data, Hex("01 02"));
  EXPECT_EQ(out.reply, Bytes{});
  EXPECT_EQ(decoder.ComPortAccepted(), true);
  // Server answers use the command's number plus 100: 0x65 is 101, for the baud rate. In the last
  // one the doubled FF is undone before the value is read, so 00 FF FF 00 00 gives 0x00FF0000.
  const std::vector<telnet::ComPortAnswer> expected = {{101, 9600}, {104, 1}, {101, 0x00FF0000}};
  EXPECT_EQ(decoder.TakeComPortAnswers(), expected);
  // Taking the answers empties the list, so none is seen twice.
  EXPECT_TRUE(decoder.TakeComPortAnswers().empty());
}

TEST(TelnetCodec, RefusedComPortOption) {
  telnet::Decoder decoder;
  decoder.Opening();
  telnet::Decoder::Output out;
  // Three states: no value until the server has spoken, then true or false.
  EXPECT_FALSE(decoder.ComPortAccepted().has_value());
  decoder.Feed(Hex("FF FE 2C"), out);
  EXPECT_EQ(decoder.ComPortAccepted(), false);
  // The opening had offered 2C, so the refusal changes that option's state and is acknowledged
  // with FC.
  EXPECT_EQ(out.reply, Hex("FF FC 2C"));
}

TEST(MbapCodec, LineFramesBecomeMbapFramesAndBack) {
  // Read register 0x0028 of station 1; the check (E4 02 or any) is dropped on the way out.
  EXPECT_EQ(mbap::FromLineFrame(Hex("01 03 00 28 00 01 04 02"), 0x1234), Hex("12 34 00 00 00 06 01 03 00 28 00 01"));
  // The last two bytes are cut off without being checked. The six that remain, station included,
  // give the length field 00 06, and the transaction number goes in front, high byte first.
  EXPECT_EQ(mbap::FromLineFrame(Hex("FE 06 00 01 00 05 AA BB"), 0xFFFF), Hex("FF FF 00 00 00 06 FE 06 00 01 00 05"));
  // Too short to hold a station, a function and the check.
  EXPECT_FALSE(mbap::FromLineFrame(Hex("01 03 00"), 1));
  EXPECT_EQ(mbap::TransactionOf(Hex("12 34 00 00 00 05 01 03 02 00 07")), 0x1234);
  // On the way back the six header bytes go and a fresh check is added, so the caller sees an
  // ordinary line frame. Exception replies, as in the next line, take the same way.
  EXPECT_EQ(mbap::ToLineFrame(Hex("12 34 00 00 00 05 01 03 02 00 07")), *BuildFrame("01 03 02 00 07"));
  EXPECT_EQ(mbap::ToLineFrame(Hex("00 01 00 00 00 03 01 83 02")), *BuildFrame("01 83 02"));
}

TEST(MbapCodec, ReaderCutsFramesOutOfAnySegmenting) {
  // Two frames of 11 and 9 bytes: six header bytes plus the length, 5 and 3.
  const Bytes two = Hex("00 01 00 00 00 05 01 03 02 00 07 00 02 00 00 00 03 01 83 02");
  // Includes both ends, where one of the two feeds is empty and the other brings both frames at
  // once.
  for (std::size_t split = 0; split <= two.size(); ++split) {
    mbap::Reader reader;
    // Frames are taken out after each part, so an incomplete one must survive a Next that returns
    // nothing.
    reader.Feed(std::span(two).first(split));
    std::vector<Bytes> frames;
    while (auto f = reader.Next()) frames.push_back(*f);
    reader.Feed(std::span(two).subspan(split));
    while (auto f = reader.Next()) frames.push_back(*f);
    ASSERT_EQ(frames.size(), 2u) << split;
    EXPECT_EQ(frames[0], Hex("00 01 00 00 00 05 01 03 02 00 07"));
    EXPECT_EQ(frames[1], Hex("00 02 00 00 00 03 01 83 02"));
    EXPECT_TRUE(reader.Empty());
  }
}

TEST(MbapCodec, GarbageIsRecognisedAndHandedBackWhole) {
  // The header alone gives garbage away: a protocol field other than 0, or a length that is too
  // small (1) or too large (0x0100 = 256, where Modbus TCP allows 254).
  for (const char* garbage : {"00 01 00 07 00 05 01 03 02", "00 01 00 00 00 01 01", "00 01 00 00 01 00 01",
                              "48 45 4C 4C 4F 0D 0A"}) {
    mbap::Reader reader;
    reader.Feed(Hex(garbage));
    EXPECT_TRUE(reader.HoldsGarbage()) << garbage;
    EXPECT_FALSE(reader.Next()) << garbage;
    // The bytes come back complete and unchanged, header included.
    EXPECT_EQ(reader.TakeHeld(), Hex(garbage));
  }
  mbap::Reader partial;
  // A valid header with one of its five bytes so far is only incomplete: the reader waits and does
  // not call it garbage.
  partial.Feed(Hex("00 01 00 00 00 05 01"));
  EXPECT_FALSE(partial.HoldsGarbage());
  EXPECT_FALSE(partial.Next());
}

}  // namespace
}  // namespace tqm
