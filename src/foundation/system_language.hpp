// The three languages the game speaks, and how the device's language picks one of them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hailstone {

enum class Language { Korean, Japanese, English };

// The device's language as the environment names it: the first of LC_ALL, LC_MESSAGES and LANG
// that is set and not empty (the order the C library gives them), else "". Read anew at each call,
// so a change shows in the next lookup.
std::string SystemLanguageValue();

// "ko..." is Korean, "ja..." Japanese, anything else (also "", "C" and "POSIX") English.
Language LanguageOfLocale(std::string_view localeValue);

// The short codes of the command line and the stored setting: "ko", "ja", "en"; anything else is
// no language.
std::optional<Language> ParseLanguageCode(std::string_view code);
std::string_view LanguageCode(Language language);

} // namespace hailstone
