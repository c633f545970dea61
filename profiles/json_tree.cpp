#include "profiles/json_tree.h"
#include "texts/catalogue.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <unordered_set>

namespace tqm {
namespace {

using Json = nlohmann::json;
using Kind = JsonNode::Kind;

constexpr std::size_t kQuoteChars = 40;
constexpr std::size_t kPathChars = 120;  // a path of 32 long keys is quoted as its start
constexpr std::size_t kQuoteBytes = 4 * kQuoteChars;  // past this the dump stops: always cut

// Receives the library's parse events and grows the tree. Only the innermost open array or
// object takes new items, so the pointers to the open ones stay valid.
class TreeBuilder {
 public:
  TreeBuilder(const JsonLimits& limits, std::size_t textSize) : limits_(limits), textSize_(textSize) {}

  bool null() { return Add(JsonNode{}); }
  bool boolean(bool value) {
    JsonNode node;
    node.kind = Kind::Boolean;
    node.boolean = value;
    return Add(std::move(node));
  }
  // The library gives a number without its sign only to number_unsigned: a zero here was "-0",
  // and is quoted as written.
  bool number_integer(std::int64_t value) { return Integer(value, value == 0 ? "-0" : std::to_string(value)); }
  bool number_unsigned(std::uint64_t value) {
    if (value <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return Integer(static_cast<std::int64_t>(value), std::to_string(value));
    }
    return Number(static_cast<double>(value), std::to_string(value));
  }
  bool number_float(double value, const std::string& written) { return Number(value, written); }
  bool string(std::string& value) {
    JsonNode node;
    node.kind = Kind::String;
    node.text = std::move(value);
    return Add(std::move(node));
  }
  bool binary(Json::binary_t&) { return Fail(Say(txt::kJsonNotJson)); }
  bool start_object(std::size_t) { return Open(Kind::Object); }
  bool start_array(std::size_t) { return Open(Kind::Array); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool key(std::string& key) {
    Frame& frame = open_.back();
    if (!frame.seen.insert(key).second) {
      frame.node->keys.push_back(std::move(key));
      return Fail(Say(txt::kJsonDuplicateKey, {Path(true)}));
    }
    frame.node->keys.push_back(std::move(key));
    return true;
  }
  bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) {
    if (e.id == 406) {  // out_of_range: a number beyond what a double holds
      const std::string where = Path(false);
      return Fail(where.empty() ? Say(txt::kJsonNumberRange, {Excerpt(token)})
                                : Say(txt::kJsonNumberRangeAt, {where, Excerpt(token)}));
    }
    return Invalid(position);
  }
  // A fault at the byte `position` (from 1); the library counts the end of the text as one byte
  // more, which a message must not name.
  bool Invalid(std::size_t position) {
    if (textSize_ == 0) return Fail(Say(txt::kJsonEmpty));
    return Fail(Say(txt::kJsonInvalidAt, {std::to_string(std::min(position, textSize_))}));
  }

  JsonNode TakeRoot() { return std::move(root_); }
  const std::string& Fault() const { return fault_; }

 private:
  struct Frame {
    JsonNode* node;
    std::unordered_set<std::string> seen;  // its keys so far: linear time overall
  };

  bool Integer(std::int64_t value, std::string written) {
    JsonNode node;
    node.kind = Kind::Integer;
    node.integer = value;
    node.number = static_cast<double>(value);
    node.text = std::move(written);
    return Add(std::move(node));
  }
  bool Number(double value, std::string written) {
    JsonNode node;
    node.kind = Kind::Number;
    node.number = value;
    node.text = std::move(written);
    return Add(std::move(node));
  }

  JsonNode* Place(JsonNode&& node) {
    if (open_.empty()) {
      root_ = std::move(node);
      return &root_;
    }
    std::vector<JsonNode>& items = open_.back().node->items;
    items.push_back(std::move(node));
    return &items.back();
  }
  bool Add(JsonNode&& node) {
    Place(std::move(node));
    return true;
  }
  bool Open(Kind kind) {
    if (open_.size() >= limits_.maxDepth) {
      return Fail(Say(txt::kJsonTooDeep, {std::to_string(limits_.maxDepth), Path(false)}));
    }
    JsonNode node;
    node.kind = kind;
    open_.push_back(Frame{Place(std::move(node)), {}});
    return true;
  }
  bool Close() {
    open_.pop_back();
    return true;
  }
  bool Fail(std::string message) {
    if (fault_.empty()) fault_ = std::move(message);
    return false;
  }

  // Where the parser stands: "settings.channels[2].offset". `atKey`: the newest key's own value
  // has not begun (the key itself is the place).
  std::string Path(bool atKey) const {
    std::string path;
    for (std::size_t i = 0; i < open_.size(); ++i) {
      const JsonNode& node = *open_[i].node;
      const bool innermost = i + 1 == open_.size();
      if (node.kind == Kind::Object) {
        if (node.keys.empty()) continue;
        path += (path.empty() ? "" : ".") + Excerpt(node.keys.back());
      } else {
        // An inner frame's child is its last item; the innermost one's next value is not placed yet.
        const std::size_t index = innermost && !atKey ? node.items.size() : node.items.size() - 1;
        path += "[" + std::to_string(index) + "]";
      }
    }
    return Excerpt(path, kPathChars);
  }

  const JsonLimits& limits_;
  std::size_t textSize_;
  JsonNode root_;
  std::vector<Frame> open_;
  std::string fault_;
};

void Dump(const JsonNode& node, std::string& out) {
  if (out.size() > kQuoteBytes) return;
  switch (node.kind) {
    case Kind::Null: out += "null"; break;
    case Kind::Boolean: out += node.boolean ? "true" : "false"; break;
    case Kind::Integer:
    case Kind::Number: out += node.text; break;
    case Kind::String: out += Json(Excerpt(node.text, kQuoteChars)).dump(); break;
    case Kind::Array:
    case Kind::Object: {
      const bool object = node.kind == Kind::Object;
      out += object ? '{' : '[';
      for (std::size_t i = 0; i < node.items.size() && out.size() <= kQuoteBytes; ++i) {
        if (i > 0) out += ',';
        if (object) out += Json(Excerpt(node.keys[i], kQuoteChars)).dump() + ':';
        Dump(node.items[i], out);
      }
      out += object ? '}' : ']';
      break;
    }
  }
}

}  // namespace

const JsonNode* JsonNode::Find(std::string_view key) const {
  if (kind != Kind::Object) return nullptr;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == key) return &items[i];
  }
  return nullptr;
}

std::variant<JsonNode, JsonFault> ReadJsonTree(std::string_view text, const JsonLimits& limits) {
  TreeBuilder builder(limits, text.size());
  // The library takes a NUL byte for the end of the text: a valid profile followed by a NUL and
  // anything at all would be read as that profile. No JSON text holds a NUL, so the text is
  // parsed up to it and the NUL itself is the fault.
  const std::size_t nul = text.find('\0');
  const bool parsed = Json::sax_parse(text.substr(0, nul), &builder);
  if (parsed && nul != std::string_view::npos) builder.Invalid(nul + 1);
  if (!parsed || nul != std::string_view::npos) {
    return JsonFault{builder.Fault().empty() ? Say(txt::kJsonNotJson) : builder.Fault()};
  }
  return builder.TakeRoot();
}

std::string Excerpt(std::string_view text, std::size_t maxChars) {
  std::size_t end = 0;
  for (std::size_t chars = 0; end < text.size() && chars < maxChars; ++chars) {
    ++end;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  }
  if (end >= text.size()) return std::string(text);
  return std::string(text.substr(0, end)) + "…";
}

std::string Quoted(const JsonNode& node) {
  std::string out;
  Dump(node, out);
  return Excerpt(out, kQuoteChars);
}

}  // namespace tqm
