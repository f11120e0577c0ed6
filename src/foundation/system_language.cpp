#include "foundation/system_language.hpp"

#include <array>
#include <cstddef>
#include <cstring>
#include <unistd.h>

namespace hailstone {

namespace {

// The value of `entry` ("NAME=value") when it names `name`, else null.
const char* ValueIfNamed(const char* entry, std::string_view name) {
    if (std::strncmp(entry, name.data(), name.size()) != 0 || entry[name.size()] != '=') {
        return nullptr;
    }
    return entry + name.size() + 1;
}

// One walk of the environment finds all three names (the first entry of each, as getenv takes):
// the quests' screen looks the language up at every frame, and three getenv calls walked it
// three times.
const char* SystemLanguageText() {
    static constexpr std::array<std::string_view, 3> kNames{"LC_ALL", "LC_MESSAGES", "LANG"};
    std::array<const char*, kNames.size()> values{};
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        if ((*entry)[0] != 'L') {
            continue; // every name looked for begins so
        }
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            if (values[i] == nullptr) {
                values[i] = ValueIfNamed(*entry, kNames[i]);
            }
        }
    }
    for (const char* value : values) {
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
