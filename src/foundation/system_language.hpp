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

// The language the device's value picks, read anew at each call without copying the value.
Language SystemLanguage();

// The language tag is what comes before the first '_', '-', '.' or '@': "ko" is Korean ("ko",
// "ko_KR", "ko-KR", "ko.UTF-8", "ko@euro"), "ja" Japanese, anything else English, also a longer
// tag that merely begins with the letters ("kok_IN" is Konkani), "", "C" and "POSIX".
Language LanguageOfLocale(std::string_view localeValue);

// The short codes of the command line and the stored setting: "ko", "ja", "en"; anything else is
// no language.
std::optional<Language> ParseLanguageCode(std::string_view code);
std::string_view LanguageCode(Language language);

} // namespace hailstone
