// The rules for the texts the game keeps under its string keys, each the very check the game
// applies when it reads the key, so that an import takes exactly what the game would use.
#pragma once

#include <string>
#include <string_view>

namespace hailstone {

// Each gives why `text` is not a value the game uses under its key, as the end of a sentence that
// begins with the quoted text ("is not ..."), or empty when it is.

// "HS_LANGUAGE": a language code the game speaks ("ko", "ja", "en"), or "" to follow the device.
std::string LanguageTextProblem(std::string_view text);
// "TIME_SERVER": a URL the HTTP client asks (engine/services/http_client.hpp, UrlRefusal).
std::string TimeServerTextProblem(std::string_view text);
// "OLD_LOGIN_TIME": a time in the form the offline earnings write, e.g. 2026-12-23T16:11:22Z.
std::string LoginTimeTextProblem(std::string_view text);

} // namespace hailstone
