// Network ports named by URL: "tcp://HOST:PORT" (the serial line's bytes through a TCP
// connection), "rfc2217://HOST:PORT" (Telnet with the COM-PORT-OPTION, line settings set from
// the port panel) and "modbus-tcp://HOST[:PORT]" (a Modbus TCP gateway, 502 by default).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tqm {

enum class NetPortKind { Tcp, Rfc2217, ModbusTcp };

inline constexpr std::uint16_t kModbusTcpDefaultPort = 502;

struct NetPortUrl {
  NetPortKind kind = NetPortKind::Tcp;
  std::string host;  // lower case; an IPv6 address without its brackets
  std::uint16_t port = 0;
  bool operator==(const NetPortUrl&) const = default;
};

// "tcp", "rfc2217", "modbus-tcp".
std::string_view SchemeOf(NetPortKind kind);
// "TCP", "RFC 2217", "Modbus TCP": how the windows name a kind.
std::string_view KindCaption(NetPortKind kind);

// The URL in its one written form: scheme and host in lower case, an IPv6 host in brackets, the
// port always written ("modbus-tcp://gw:502").
std::string FormatNetPortUrl(const NetPortUrl& url);

// Kind and host compared without case, blanks around the text allowed. Anything else is
// malformed (nullopt): an unknown kind, an empty host, a port missing (except for modbus-tcp),
// not a whole number or outside 1..65535, a path or a trailing '/', user info, a query, an IPv6
// address without brackets.
std::optional<NetPortUrl> ParseNetPortUrl(std::string_view text);

// True when the text is meant as a URL ("...://..."): a device path never holds "://", so a
// text that does and fails ParseNetPortUrl is a malformed network port, not a device.
bool LooksLikeNetPortUrl(std::string_view text);

}  // namespace tqm

namespace tqm {

// A network port as the settings keep it: its URL as the user wrote it and the time its answers
// may take beyond a local port's, in ms.
struct NetPortSetting {
  std::string url;
  std::uint32_t extraAnswerMs = 0;
  bool operator==(const NetPortSetting&) const = default;
};

// The first port number the network ports of the settings take, in their order: above every
// number the channel's listing tries, so they never take a COM number.
inline constexpr int kFirstNetPortNumber = 101;

}  // namespace tqm
