// Sets the device's language for one test and puts the environment back afterwards.
#pragma once

#include "foundation/language_mgr.hpp"

#include <array>
#include <cstdlib>
#include <optional>
#include <string>

namespace hailstone::testing_support {

class LanguageEnvironment {
public:
    // Starts with none of the three variables set and no language from the command line.
    LanguageEnvironment() {
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            if (const char* value = std::getenv(kNames[i])) {
                saved_[i] = value;
            }
            unsetenv(kNames[i]);
        }
        LanguageMgr::commandLineLanguage.reset();
    }
    LanguageEnvironment(const LanguageEnvironment&) = delete;
    LanguageEnvironment& operator=(const LanguageEnvironment&) = delete;
    ~LanguageEnvironment() {
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            Put(kNames[i], saved_[i]);
        }
        LanguageMgr::commandLineLanguage.reset();
    }

    // An empty optional leaves the variable unset; "" sets it empty.
    void Set(const std::optional<std::string>& lcAll, const std::optional<std::string>& lcMessages,
             const std::optional<std::string>& lang) {
        Put("LC_ALL", lcAll);
        Put("LC_MESSAGES", lcMessages);
        Put("LANG", lang);
    }
    void SetLang(const std::string& lang) { Set(std::nullopt, std::nullopt, lang); }

private:
    static constexpr std::array<const char*, 3> kNames{"LC_ALL", "LC_MESSAGES", "LANG"};

    static void Put(const char* name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

    std::array<std::optional<std::string>, 3> saved_;
};

} // namespace hailstone::testing_support
