// JSON text read into a plain tree, with limits a hand-edited or damaged file cannot get past:
// nesting depth, no duplicate keys, numbers kept as written, and work that grows with the text's
// length only (objects keep their members in file order in a list; lookups scan it). The
// library's events build the tree, so no library value is ever copied or looked up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tqm {

struct JsonNode {
  enum class Kind : std::uint8_t { Null, Boolean, Integer, Number, String, Array, Object };
  Kind kind = Kind::Null;
  bool boolean = false;
  std::int64_t integer = 0;  // Integer: a whole number that fits 64 signed bits
  double number = 0;         // Integer and Number: the value (Number: any other number)
  std::string text;          // String: the string; Integer and Number: the number as written
  std::vector<JsonNode> items;     // Array and Object: the values in file order
  std::vector<std::string> keys;   // Object: the key of each item

  bool IsNumber() const { return kind == Kind::Integer || kind == Kind::Number; }
  // The member of an object with that key; null when there is none or this is no object.
  const JsonNode* Find(std::string_view key) const;
};

struct JsonLimits {
  std::size_t maxDepth = 32;  // arrays and objects inside each other
};

struct JsonFault {
  std::string message;  // Chinese; names where in the file (e.g. "settings.rate")
};

std::variant<JsonNode, JsonFault> ReadJsonTree(std::string_view text, const JsonLimits& limits = {});

// At most `maxChars` characters of UTF-8 `text`, cut at a character's boundary, "…" when cut.
std::string Excerpt(std::string_view text, std::size_t maxChars = 32);

// A value as a message quotes it: compact JSON, numbers as written, at most about 40 characters.
std::string Quoted(const JsonNode& node);

}  // namespace tqm
