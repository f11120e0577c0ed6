/*
 * Maps environment text and short codes to one of the game's languages. ParseLanguageCode compares
 * against what LanguageCode returns, so the two directions cannot disagree.
 */
#include "foundation/system_language.hpp"

#include <cstdlib>

namespace hailstone {

std::string SystemLanguageValue() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return {};
}

Language LanguageOfLocale(std::string_view localeValue) {
    // Only the start is compared, so "ko_KR.UTF-8" is Korean; case matters, and "KO" falls through
    // to English.
    if (localeValue.starts_with("ko")) {
        return Language::Korean;
    }
    if (localeValue.starts_with("ja")) {
        return Language::Japanese;
    }
    return Language::English;
}

std::optional<Language> ParseLanguageCode(std::string_view code) {
    // A language left out of this list could not be parsed from its code.
    for (Language language : {Language::Korean, Language::Japanese, Language::English}) {
        if (code == LanguageCode(language)) {
            return language;
        }
    }
    return std::nullopt;
}

std::string_view LanguageCode(Language language) {
    switch (language) {
    case Language::Korean:
        return "ko";
    case Language::Japanese:
        return "ja";
    case Language::English:
        break;
    }
    return "en";
}

} // namespace hailstone
