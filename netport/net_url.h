// Network ports named by URL: "tcp://HOST:PORT" (the serial line's bytes through a TCP
// connection), "rfc2217://HOST:PORT" (Telnet with the COM-PORT-OPTION, line settings set from
// the port panel) and "modbus-tcp://HOST[:PORT]" (a Modbus TCP gateway, 502 by default).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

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

// What is wrong with a malformed URL, for a message that says how.
enum class NetUrlFault {
  NotUrlForm,     // a kind and ':' without "//" ("tcp:/host:4001")
  UnknownKind,    // "udp://host:4001"
  UserInfo,       // "tcp://user@host:4001"
  NoHost,         // "tcp://:4001"
  BadHost,        // a character no host name holds, or an IPv6 address badly bracketed
  Ipv6Brackets,   // "tcp://::1:4001"
  NoPort,         // "tcp://host"
  BadPort,        // not a whole number from 1 to 65535 ("tcp://host:70000", "tcp://host:40a1")
  Trailing,       // a path, a trailing '/' or a query after the address
};

// ParseNetPortUrl, with the fault of a malformed URL instead of nullopt.
std::variant<NetPortUrl, NetUrlFault> ParseNetPortUrlOrFault(std::string_view text);

// True when the text is meant as a URL: it holds "://", or starts with a known kind and ':'. A
// device path never does, so a text that does and fails ParseNetPortUrl is a malformed network
// port, not a device.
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
