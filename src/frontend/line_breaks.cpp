#include "frontend/line_breaks.hpp"

#include "frontend/line_breaks_japanese.hpp"

#include <linebreak.h>
#include <mutex>
#include <string>

namespace hailstone {

namespace {

bool IsHangul(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) ||
           (c >= 0xA960 && c <= 0xA97F) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xD7B0 && c <= 0xD7FF);
}

// The small kana and the prolonged sound mark, which the standard classes let start a line.
bool IsSmallKanaOrProlonged(char32_t c) {
    switch (c) {
    case U'ぁ':
    case U'ぃ':
    case U'ぅ':
    case U'ぇ':
    case U'ぉ':
    case U'っ':
    case U'ゃ':
    case U'ゅ':
    case U'ょ':
    case U'ゎ':
    case U'ゕ':
    case U'ゖ':
    case U'ァ':
    case U'ィ':
    case U'ゥ':
    case U'ェ':
    case U'ォ':
    case U'ッ':
    case U'ャ':
    case U'ュ':
    case U'ョ':
    case U'ヮ':
    case U'ヵ':
    case U'ヶ':
    case U'ー':
    case U'ｧ':
    case U'ｨ':
    case U'ｩ':
    case U'ｪ':
    case U'ｫ':
    case U'ｬ':
    case U'ｭ':
    case U'ｮ':
    case U'ｯ':
    case U'ｰ':
        return true;
    default:
        return c >= 0x31F0 && c <= 0x31FF; // katakana phonetic extensions, all small
    }
}

} // namespace

std::vector<bool> LineStarts(std::u32string_view text) {
    static std::once_flag started;
    std::call_once(started, [] { init_linebreak(); });
    // The standard classes break Korean between any two syllables, katakana words between any
    // two letters, and let ッ, ょ and ー start a line. Hangul and katakana read as a Latin letter
    // break between words only; small hiragana read as the iteration mark U+30FD never start a
    // line.
    std::u32string classes(text);
    for (std::size_t i = 0; i < classes.size(); ++i) {
        const char32_t c = text[i];
        // A small letter or ー goes with the katakana word it ends; after anything else it still
        // never starts a line.
        const bool inKatakanaWord =
            IsKatakana(c) && (!IsSmallKanaOrProlonged(c) || (i > 0 && IsKatakana(text[i - 1])));
        if (IsHangul(c) || inKatakanaWord) {
            classes[i] = U'a';
        } else if (IsSmallKanaOrProlonged(c)) {
            classes[i] = U'\u30FD';
        }
    }
    std::vector<char> after(classes.size());
    if (!classes.empty()) {
        static_assert(sizeof(utf32_t) == sizeof(char32_t));
        set_linebreaks_utf32(reinterpret_cast<const utf32_t*>(classes.data()), classes.size(),
                             nullptr, after.data());
    }
    std::vector<bool> starts(text.size(), false);
    for (std::size_t i = 1; i < text.size(); ++i) {
        const bool allowed =
            after[i - 1] == LINEBREAK_ALLOWBREAK && !japanese_phrases::KeepsTogether(text, i);
        starts[i] = allowed || after[i - 1] == LINEBREAK_MUSTBREAK;
    }
    return starts;
}

} // namespace hailstone
