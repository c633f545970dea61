/*
 * Turns the text of a records target into a RecordsTarget or a message, and a target back into
 * text for display or into connect options. ParseRecordsTarget picks the kind by the text's
 * beginning and leaves server URLs to ParsePostgres, which cuts them into query, database, user,
 * port and host. The cutting comes before the percent decoding, so an escaped separator stays
 * inside its piece instead of splitting it. No state is kept between calls.
 */
#include "records/records_target.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

#include "texts/catalogue.h"

namespace tqm::records {
namespace {

constexpr std::string_view kPostgresSchemes[] = {"postgresql://", "postgres://"};
// Compared exactly, so "Require" is refused.
constexpr std::array<std::string_view, 6> kSslModes = {"disable", "allow", "prefer", "require", "verify-ca",
                                                       "verify-full"};

// Gives 0 to 15, or -1 for a character that is no hex digit; PercentDecoded relies on the negative
// value.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%2Ftmp%2Fpg" -> "/tmp/pg"; nullopt for a broken escape or an escaped NUL.
std::optional<std::string> PercentDecoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Both digits must exist: "%2" at the end of the text has i + 2 equal to the size and is
    // refused before text[i + 2] is read.
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = HexDigit(text[i + 1]);
    const int low = HexDigit(text[i + 2]);
    if (high < 0 || low < 0 || (high == 0 && low == 0)) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    // Skips the two digits, and the loop's own step skips the '%'. Decoded output is not scanned
    // again: "%2541" becomes "%41", not "A".
    i += 2;
  }
  return out;
}

// Meant for decoded text, so an escape cannot bring in a character that is refused when written
// plainly. An empty name fails. The cast matters because isalnum is undefined for a negative char.
bool PlainName(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
  });
}

// `rest` is a view into `text` behind the scheme and shrinks as pieces are taken off; `text`
// itself serves the messages.
std::variant<RecordsTarget, std::string> ParsePostgres(const std::string& text, std::string_view rest) {
  // A password is refused before anything else, so that no message ever repeats it.
  const std::string_view head = rest.substr(0, rest.find_first_of("/?"));
  // Only a colon before the last '@' counts: "u:x@db/log" is refused, while the port in
  // "u@db:5433/log" passes.
  if (const std::size_t at = head.rfind('@'); at != std::string_view::npos && head.substr(0, at).find(':') != std::string_view::npos) {
    return Say(txt::kRecordsNoPasswordInUrl);
  }
  if (rest.find("password=") != std::string_view::npos) return Say(txt::kRecordsNoPasswordInUrl);
  const auto bad = [&text] { return Say(txt::kRecordsBadUrl, {text}); };
  RecordsTarget t;
  t.kind = RecordsTarget::Kind::Postgres;
  std::string_view query;
  // The query goes first, so that the slashes of "?host=/tmp" are not taken for the one before the
  // database name.
  if (const std::size_t q = rest.find('?'); q != std::string_view::npos) {
    query = rest.substr(q + 1);
    rest = rest.substr(0, q);
  }
  const std::size_t slash = rest.find('/');
  // The slash is required, so a URL without a database name is refused.
  if (slash == std::string_view::npos) return bad();
  std::string_view authority = rest.substr(0, slash);
  const auto database = PercentDecoded(rest.substr(slash + 1));
  if (!database || !PlainName(*database)) return bad();
  t.database = *database;
  if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
    const std::string_view user = authority.substr(0, at);
    const auto decoded = PercentDecoded(user);
    if (!decoded || !PlainName(*decoded)) return bad();
    t.user = *decoded;
    authority = authority.substr(at + 1);
  }
  if (const std::size_t colon = authority.rfind(':'); colon != std::string_view::npos && authority.find(']') == std::string_view::npos) {
    const std::string port(authority.substr(colon + 1));
    // At most five digits reach stoi, which therefore cannot overflow; 99999 still gets through
    // here and falls to the range check.
    if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      return bad();
    }
    t.port = std::stoi(port);
    if (t.port < 1 || t.port > 65535) return bad();
    authority = authority.substr(0, colon);
  }
  const auto host = PercentDecoded(authority);
  if (!host) return bad();
  t.host = *host;
  // Query parameters: sslmode, and host (a socket folder, as libpq also allows).
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    // The last pair leaves an empty query, which ends the loop. A trailing '&' is harmless for the
    // same reason, but "&&" yields an empty pair without '=' and is refused.
    query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
    const std::size_t eq = pair.find('=');
    if (eq == std::string_view::npos) return bad();
    const std::string_view key = pair.substr(0, eq);
    const auto value = PercentDecoded(pair.substr(eq + 1));
    if (!value) return bad();
    if (key == "sslmode") {
      if (std::find(kSslModes.begin(), kSslModes.end(), *value) == kSslModes.end()) {
        return Say(txt::kRecordsBadSslMode, {*value});
      }
      t.sslmode = *value;
    } else if (key == "host") {
      // Replaces a host given before the slash; among repeated parameters the last one wins.
      t.host = *value;
    } else {
      return bad();
    }
  }
  if (t.host.empty()) return bad();
  return t;
}

}  // namespace

std::variant<RecordsTarget, std::string> ParseRecordsTarget(const std::string& text) {
  if (text == "off") return RecordsTarget::Of(RecordsTarget::Kind::Off);
  if (text.starts_with("sqlite:")) {
    RecordsTarget t = RecordsTarget::Of(RecordsTarget::Kind::Sqlite);
    // Drops the 7 characters of "sqlite:"; the remainder is the path as typed, without percent
    // decoding.
    t.path = text.substr(7);
    if (t.path.empty() || t.path.find('\0') != std::string::npos) return Say(txt::kRecordsBadUrl, {text});
    return t;
  }
  for (std::string_view scheme : kPostgresSchemes) {
    if (text.starts_with(scheme)) return ParsePostgres(text, std::string_view(text).substr(scheme.size()));
  }
  return Say(txt::kRecordsBadUrl, {text});
}

std::string RecordsTarget::Shown() const {
  switch (kind) {
    case Kind::Off: return "off";
    case Kind::Default:
    case Kind::Sqlite: return "sqlite:" + path;
    case Kind::Postgres: {
      // A socket folder is shown as a query parameter, because its slashes would end the host part
      // of the URL.
      const bool socket = host.starts_with("/");
      std::string shown = "postgresql://" + (user.empty() ? "" : user + "@") + (socket ? "" : host) +
                          (socket || port == 5432 ? "" : ":" + std::to_string(port)) + "/" + database;
      if (socket) shown += "?host=" + host;
      // The separator depends on whether host already opened the query:
      // "?host=/tmp&sslmode=require", but "/log?sslmode=require".
      if (!sslmode.empty()) shown += (socket ? "&" : "?") + std::string("sslmode=") + sslmode;
      return shown;
    }
  }
  return {};
}

std::string RecordsTarget::ConnectOptions() const {
  // The timeout is in seconds, and Qt separates the options with ';'. An empty sslmode is left out
  // so that libpq's own default applies.
  std::string options = "connect_timeout=3";
  if (!sslmode.empty()) options += ";sslmode=" + sslmode;
  return options;
}

}  // namespace tqm::records
