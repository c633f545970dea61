// What a network peer sends, as hostile bytes: the Telnet decoder, the MBAP reader and the URL
// parser. The first byte picks the codec and how the rest is cut into segments. Properties: the
// decoder's data survives escaping and decoding again unchanged, the reader loses or invents no
// byte and hands out only frames whose length field fits, and a parsed URL reads back the same.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "netport/mbap_codec.h"
#include "netport/net_url.h"
#include "netport/telnet_codec.h"

namespace {

using tqm::Bytes;
using tqm::fuzz::Require;

// Feeds `in` to `feed` in segments of 1..16 bytes, sized by `cut`.
template <typename Feed>
void InSegments(std::span<const std::uint8_t> in, std::uint8_t cut, Feed feed) {
  std::size_t at = 0;
  while (at < in.size()) {
    const std::size_t n = std::min<std::size_t>(1 + (cut + at) % 16, in.size() - at);
    feed(in.subspan(at, n));
    at += n;
  }
}

void Telnet(std::span<const std::uint8_t> in, std::uint8_t cut) {
  tqm::telnet::Decoder decoder;
  decoder.Opening();
  tqm::telnet::Decoder::Output out;
  InSegments(in, cut, [&](std::span<const std::uint8_t> s) { decoder.Feed(s, out); });
  decoder.TakeComPortAnswers();
  Require(out.data.size() <= in.size(), "telnet: more data than bytes");
  tqm::telnet::Decoder again;
  tqm::telnet::Decoder::Output back;
  again.Feed(tqm::telnet::EscapeData(out.data), back);
  Require(back.data == out.data, "telnet: escaped data decodes unchanged");
  Require(back.reply.empty(), "telnet: escaped data holds no negotiation");
}

void Mbap(std::span<const std::uint8_t> in, std::uint8_t cut) {
  tqm::mbap::Reader reader;
  std::size_t handed = 0;
  InSegments(in, cut, [&](std::span<const std::uint8_t> s) {
    reader.Feed(s);
    while (const auto adu = reader.Next()) {
      Require(adu->size() >= tqm::mbap::kHeaderBytes, "mbap: frame shorter than its header");
      Require(adu->size() == 6u + ((*adu)[4] << 8 | (*adu)[5]), "mbap: frame length matches its field");
      Require(tqm::mbap::ToLineFrame(*adu).size() == adu->size() - 6 + 2, "mbap: line frame is unit, PDU, check");
      handed += adu->size();
    }
    if (reader.HoldsGarbage()) handed += reader.TakeHeld().size();
  });
  handed += reader.TakeHeld().size();
  Require(handed == in.size(), "mbap: every byte handed out once");
}

void Url(std::span<const std::uint8_t> in) {
  const std::string_view text(reinterpret_cast<const char*>(in.data()), in.size());
  const auto url = tqm::ParseNetPortUrl(text);
  if (!url) return;
  const auto again = tqm::ParseNetPortUrl(tqm::FormatNetPortUrl(*url));
  Require(again.has_value() && *again == *url, "url: the written form parses to the same port");
  Require(url->port != 0, "url: a port from 1");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::span<const std::uint8_t> rest(data + 1, size - 1);
  switch (data[0] % 3) {
    case 0: Telnet(rest, data[0]); break;
    case 1: Mbap(rest, data[0]); break;
    default: Url(rest); break;
  }
  return 0;
}
