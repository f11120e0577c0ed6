/*
 * Judges each text by handing it to the parser or check for its form, drops the parsed result, and
 * words a refusal as the end of a sentence.
 */
#include "foundation/saved_texts.hpp"

#include "engine/core/utc_time.hpp"
#include "engine/services/http_client.hpp"
#include "foundation/system_language.hpp"

namespace hailstone {

std::string LanguageTextProblem(std::string_view text) {
    // Empty is accepted before parsing, because it stands for following the device.
    if (text.empty() || ParseLanguageCode(text)) {
        return {};
    }
    return "is not ko, ja or en, nor empty for the device's language";
}

std::string TimeServerTextProblem(std::string_view text) {
    if (const std::optional<std::string> refusal = UrlRefusal(text)) {
        return "is not a time server the game asks: " + *refusal;
    }
    return {};
}

std::string LoginTimeTextProblem(std::string_view text) {
    if (ParseIso8601Utc(text)) {
        return {};
    }
    return "is not a time such as 2026-12-23T16:11:22Z";
}

} // namespace hailstone
