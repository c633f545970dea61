// The languages the tool speaks and their codes, without Qt: the window's stored choice and the
// command line's --lang use the same codes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tqm {

enum class Language { Chinese, English };

// "zh" or "en".
std::string LanguageCode(Language language);
// The language of "zh" or "en"; nullopt for anything else.
std::optional<Language> LanguageFromCode(std::string_view code);

}  // namespace tqm
