/*
 * Reads a network port URL from left to right, each step consuming its part of one shrinking view:
 * scheme, host, then port, with the first fault found ending the parse. ParseNetPortUrlOrFault
 * does this work, and ParseNetPortUrl merely drops the reason. One table of kinds and schemes
 * serves both parsing and formatting, so a formatted URL reads back as the same kind. Views point
 * into the caller's text until the host is copied in lower case.
 */
#include "netport/net_url.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "codec/numbers.h"

namespace tqm {
namespace {

constexpr std::array<std::pair<NetPortKind, std::string_view>, 3> kSchemes = {{
    {NetPortKind::Tcp, "tcp"},
    {NetPortKind::Rfc2217, "rfc2217"},
    {NetPortKind::ModbusTcp, "modbus-tcp"},
}};

std::string Lower(std::string_view text) {
  std::string lower(text);
  // The cast matters where char is signed: std::tolower is undefined for negative values, which
  // bytes above 127 would become.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())) != 0) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())) != 0) s.remove_suffix(1);
  return s;
}

// Letters, digits, '-', '.' and '_' make a host name or an IPv4 address; an IPv6 address (in
// brackets) also ':' and hex digits. Anything else ('/', '@', '?', '%', blanks) is malformed.
bool IsNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '.' || c == '_';
}

bool IsIpv6Char(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0 || c == ':' || c == '.'; }

std::optional<std::uint16_t> ParsePort(std::string_view text) {
  // Only digits pass, so a sign or a blank, as in "+80", is refused whatever ParseWholeNumber
  // accepts.
  if (text.empty() || !std::all_of(text.begin(), text.end(),
                                   [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; })) {
    return std::nullopt;
  }
  const std::optional<std::int32_t> value = ParseWholeNumber(text);
  if (!value || *value < 1 || *value > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(*value);
}

}  // namespace

std::string_view SchemeOf(NetPortKind kind) {
  for (const auto& [k, scheme] : kSchemes) {
    if (k == kind) return scheme;
  }
  return {};
}

std::string_view KindCaption(NetPortKind kind) {
  switch (kind) {
    case NetPortKind::Tcp: return "TCP";
    case NetPortKind::Rfc2217: return "RFC 2217";
    case NetPortKind::ModbusTcp: return "Modbus TCP";
  }
  return {};
}

std::string FormatNetPortUrl(const NetPortUrl& url) {
  // Of the hosts the parser yields, only an IPv6 address holds a colon; brackets keep its colons
  // apart from the port's.
  const bool ipv6 = url.host.find(':') != std::string::npos;
  return std::string(SchemeOf(url.kind)) + "://" + (ipv6 ? "[" + url.host + "]" : url.host) + ":" +
         std::to_string(url.port);
}

bool LooksLikeNetPortUrl(std::string_view text) {
  if (text.find("://") != std::string_view::npos) return true;
  const std::string lower = Lower(Trim(text));
  // The colon is part of the match, so "tcp:host" counts while "tcphost" does not.
  return std::any_of(kSchemes.begin(), kSchemes.end(),
                     [&](const auto& entry) { return lower.starts_with(std::string(entry.second) + ":"); });
}

std::optional<NetPortUrl> ParseNetPortUrl(std::string_view text) {
  const auto parsed = ParseNetPortUrlOrFault(text);
  if (const auto* url = std::get_if<NetPortUrl>(&parsed)) return *url;
  return std::nullopt;
}

namespace {

// The host and what follows it: an IPv6 address in brackets, or a name up to ':' or a path.
std::variant<std::string_view, NetUrlFault> TakeHost(std::string_view& rest) {
  if (rest.starts_with('[')) {
    const std::size_t close = rest.find(']');
    // Length 0 covers a missing ']', which the next test refuses; that test also demands a colon,
    // so "[gateway]" is no host either.
    const std::string_view host = rest.substr(1, close == std::string_view::npos ? 0 : close - 1);
    if (close == std::string_view::npos || host.find(':') == std::string_view::npos ||
        !std::all_of(host.begin(), host.end(), IsIpv6Char)) {
      return NetUrlFault::BadHost;
    }
    rest.remove_prefix(close + 1);
    return host;
  }
  const std::string_view host = rest.substr(0, std::min(rest.find_first_of(":/?#"), rest.size()));
  if (!std::all_of(host.begin(), host.end(), IsNameChar)) return NetUrlFault::BadHost;
  // An empty name is not yet a fault here: ":4001" returns empty and becomes NoHost in the caller,
  // whereas a second colon points to a bare IPv6 address.
  rest.remove_prefix(host.size());
  // "::1:4001": an IPv6 address needs its brackets.
  if (host.empty() && rest.starts_with(':') && rest.find(':', 1) != std::string_view::npos) {
    return NetUrlFault::Ipv6Brackets;
  }
  return host;
}

bool StartsPath(std::string_view rest) { return !rest.empty() && std::string_view("/?#").find(rest[0]) != std::string_view::npos; }

}  // namespace

std::variant<NetPortUrl, NetUrlFault> ParseNetPortUrlOrFault(std::string_view text) {
  text = Trim(text);
  const std::size_t sep = text.find("://");
  // "tcp:/host" names a known kind and is NotUrlForm; "COM1" is UnknownKind.
  if (sep == std::string_view::npos) return LooksLikeNetPortUrl(text) ? NetUrlFault::NotUrlForm : NetUrlFault::UnknownKind;
  NetPortUrl url;
  const std::string scheme = Lower(text.substr(0, sep));
  const auto known = std::find_if(kSchemes.begin(), kSchemes.end(),
                                  [&](const auto& entry) { return entry.second == scheme; });
  if (known == kSchemes.end()) return NetUrlFault::UnknownKind;
  url.kind = known->first;

  std::string_view rest = text.substr(sep + 3);
  if (rest.substr(0, std::min(rest.find_first_of("/?#"), rest.size())).find('@') != std::string_view::npos) {
    return NetUrlFault::UserInfo;
  }
  const auto host = TakeHost(rest);
  if (const auto* fault = std::get_if<NetUrlFault>(&host)) return *fault;
  if (std::get<std::string_view>(host).empty()) return NetUrlFault::NoHost;
  url.host = Lower(std::get<std::string_view>(host));

  if (rest.empty()) {
    if (url.kind != NetPortKind::ModbusTcp) return NetUrlFault::NoPort;
    url.port = kModbusTcpDefaultPort;
    return url;
  }
  if (StartsPath(rest)) return NetUrlFault::Trailing;
  // A name always stops at a delimiter, so only text straight after ']' fails here, as in
  // "[::1]4001".
  if (!rest.starts_with(':')) return NetUrlFault::BadHost;
  rest.remove_prefix(1);
  const std::string_view portText = rest.substr(0, std::min(rest.find_first_of("/?#"), rest.size()));
  // The port is judged before what follows it: "host:/x" is NoPort, "host:70000/x" is BadPort, and
  // "host:4001/x" gets as far as Trailing.
  if (portText.empty()) return NetUrlFault::NoPort;
  const std::optional<std::uint16_t> port = ParsePort(portText);
  if (!port) return NetUrlFault::BadPort;
  if (portText.size() < rest.size()) return NetUrlFault::Trailing;
  url.port = *port;
  return url;
}

}  // namespace tqm
