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
  const bool ipv6 = url.host.find(':') != std::string::npos;
  return std::string(SchemeOf(url.kind)) + "://" + (ipv6 ? "[" + url.host + "]" : url.host) + ":" +
         std::to_string(url.port);
}

bool LooksLikeNetPortUrl(std::string_view text) { return text.find("://") != std::string_view::npos; }

std::optional<NetPortUrl> ParseNetPortUrl(std::string_view text) {
  text = Trim(text);
  const std::size_t sep = text.find("://");
  if (sep == std::string_view::npos) return std::nullopt;
  NetPortUrl url;
  const std::string scheme = Lower(text.substr(0, sep));
  const auto known = std::find_if(kSchemes.begin(), kSchemes.end(),
                                  [&](const auto& entry) { return entry.second == scheme; });
  if (known == kSchemes.end()) return std::nullopt;
  url.kind = known->first;

  std::string_view rest = text.substr(sep + 3);
  std::string_view host;
  if (rest.starts_with('[')) {
    const std::size_t close = rest.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    host = rest.substr(1, close - 1);
    if (host.find(':') == std::string_view::npos || !std::all_of(host.begin(), host.end(), IsIpv6Char)) {
      return std::nullopt;
    }
    rest.remove_prefix(close + 1);
  } else {
    host = rest.substr(0, std::min(rest.find(':'), rest.size()));
    if (!std::all_of(host.begin(), host.end(), IsNameChar)) return std::nullopt;
    rest.remove_prefix(host.size());
  }
  if (host.empty()) return std::nullopt;
  url.host = Lower(host);

  if (rest.empty()) {
    if (url.kind != NetPortKind::ModbusTcp) return std::nullopt;
    url.port = kModbusTcpDefaultPort;
    return url;
  }
  if (!rest.starts_with(':')) return std::nullopt;
  const std::optional<std::uint16_t> port = ParsePort(rest.substr(1));
  if (!port) return std::nullopt;
  url.port = *port;
  return url;
}

}  // namespace tqm
