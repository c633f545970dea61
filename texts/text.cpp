/*
 * Turns a catalogue entry into the string shown: Say() takes the Chinese pattern or the lookup's,
 * and FillArguments() puts the arguments in. Lead() calls Say() without arguments, so its
 * placeholders survive and mark where to cut.
 */
#include "texts/text.h"

#include <atomic>

#include "texts/language.h"

namespace tqm {
namespace {

// Chosen once at start, before any window exists; read from any thread.
std::atomic<TextLookup> g_lookup{nullptr};

}  // namespace

std::string LanguageCode(Language language) { return language == Language::English ? "en" : "zh"; }

std::optional<Language> LanguageFromCode(std::string_view code) {
  if (code == "zh") return Language::Chinese;
  if (code == "en") return Language::English;
  return std::nullopt;
}

void SetTextLookup(TextLookup lookup) { g_lookup.store(lookup); }

TextLookup CurrentTextLookup() { return g_lookup.load(); }

std::string FillArguments(std::string_view pattern, std::initializer_list<std::string_view> args) {
  std::string out;
  out.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
      const auto n = static_cast<std::size_t>(pattern[i + 1] - '1');
      // With two arguments, "%3" gives n = 2 and fails this test, so the '%' is copied here and
      // the '3' on the next turn.
      if (n < args.size()) {
        out += *(args.begin() + n);
        ++i;
        continue;
      }
    }
    out += c;
  }
  return out;
}

std::string Lead(const Text& text) {
  const std::string pattern = Say(text);
  for (std::size_t i = 0; i + 1 < pattern.size(); ++i) {
    if (pattern[i] == '%' && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') return pattern.substr(0, i);
  }
  return pattern;
}

std::string Say(const Text& text, std::initializer_list<std::string_view> args) {
  // Loaded once, so the pointer tested is the one called even if SetTextLookup() runs in between.
  const TextLookup lookup = g_lookup.load();
  if (lookup == nullptr) return FillArguments(text.zh, args);
  return FillArguments(lookup(text), args);
}

}  // namespace tqm
