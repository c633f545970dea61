// The tool's texts outside the windows come from one catalogue (texts/catalogue.h): each entry
// has a name and its Chinese text, the tool's default language, with numbered arguments %1 … %9.
// Say() fills in the arguments of the entry in the chosen language; the windows' layer, which
// knows the languages, tells it how to find an entry's text in another language. So no text is
// written twice and this layer needs no Qt.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tqm {

struct Text {
  const char* id;  // the entry's name: "OpenFailed"
  const char* zh;  // its Chinese text: "打开失败: %1: %2"
};

// A catalogue entry. Qt Linguist's lupdate reads it as QT_TRANSLATE_NOOP(id, zh) (the build runs
// lupdate with that alias), so every entry reaches the English catalogue tqm4820_en.ts.
#define TQM_TEXT(id, zh) ::tqm::Text{id, zh}

// A text in a table of plain strings (the command buttons' captions): lupdate reads it as
// QT_TRANSLATE_NOOP(context, zh) too, and the windows translate it under that context.
#define TQM_TABLE_TEXT(context, zh) zh
// Such a table text as an entry for Say(): the context is its name.
inline Text TableText(const char* context, const char* zh) { return Text{context, zh}; }

// Finds an entry's text (with its %n) in the chosen language; nullptr for Chinese.
using TextLookup = std::string (*)(const Text& text);
void SetTextLookup(TextLookup lookup);
TextLookup CurrentTextLookup();

// The entry in the chosen language with %1 … %9 replaced by `args` in one pass (an argument that
// itself holds "%2" stays as it is). A %n without an argument stays too.
std::string Say(const Text& text, std::initializer_list<std::string_view> args = {});

// The entry in the chosen language up to its first argument: what every text made from it starts
// with ("写入失败: " of "写入失败: %1").
std::string Lead(const Text& text);

// Fills %1 … %9 of `pattern`, as Say() does.
std::string FillArguments(std::string_view pattern, std::initializer_list<std::string_view> args);

}  // namespace tqm
