/*
 * Turns the first non-empty locale variable of the environment into one of the game's languages,
 * and converts languages to and from their short codes.
 */
#include "foundation/system_language.hpp"

#include <cstdlib>

namespace hailstone {

namespace {

const char* SystemLanguageText() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return "";
}

} // namespace

std::string SystemLanguageValue() {
    return SystemLanguageText();
}

Language SystemLanguage() {
    return LanguageOfLocale(SystemLanguageText());
}

Language LanguageOfLocale(std::string_view localeValue) {
    // Without a separator find_first_of gives npos, so substr keeps the whole value: "ja" stays
    // "ja", as "ja_JP.UTF-8" becomes "ja". Case counts: "KO" ends as English.
    const std::string_view tag = localeValue.substr(0, localeValue.find_first_of("_-.@"));
    if (tag == "ko") {
        return Language::Korean;
    }
    if (tag == "ja") {
        return Language::Japanese;
    }
    return Language::English;
}

std::optional<Language> ParseLanguageCode(std::string_view code) {
    // Comparing with LanguageCode's own results keeps both directions in step; only an exact code
    // matches, so "ko_KR" gives nullopt.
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
