// Line breaking for a build without libunibreak (a page whose archive did not serve its source):
// the rules the game's texts need, by character kind. A line may start after blanks, and before
// or after a Han character or kana; Korean breaks only between words, as with the full rules; no
// line starts with closing punctuation, 。、！ or a small kana or ー, a katakana word and a
// Japanese phrase stay whole, and one always starts after a line feed.
#include "frontend/line_breaks.hpp"
#include "frontend/line_breaks_japanese.hpp"

#include <string_view>

namespace hailstone {

namespace {

bool IsBlank(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\u3000';
}

// Han characters, kana and the wide punctuation that goes with them: a line may break between any
// two of them.
bool IsIdeographic(char32_t c) {
    return (c >= 0x3001 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0xFF01 && c <= 0xFF60) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF66 && c <= 0xFF9F) ||
           (c >= 0x31F0 && c <= 0x31FF);
}

// What may not start a line: closing punctuation, small kana, ー and the marks that end a clause.
bool NeverStartsALine(char32_t c) {
    constexpr std::u32string_view kClosing = U")]}>,.!?:;%'"
                                             U"\"。、！？」』）］｝〉》】〕，．：；・ーぁぃぅぇぉっ"
                                             U"ゃゅょゎゕゖァィゥェォッャュョヮヵヶｧｨｩｪｫｬｭｮｯｰ…％";
    return kClosing.find(c) != std::u32string_view::npos || (c >= 0x31F0 && c <= 0x31FF);
}

// What a line may not end with: opening punctuation.
bool NeverEndsALine(char32_t c) {
    constexpr std::u32string_view kOpening = U"([{<「『（［｛〈《【〔";
    return kOpening.find(c) != std::u32string_view::npos;
}

} // namespace

std::vector<bool> LineStarts(std::u32string_view text) {
    std::vector<bool> starts(text.size(), false);
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char32_t before = text[i - 1];
        const char32_t here = text[i];
        if (before == U'\n') {
            starts[i] = true;
            continue;
        }
        // A katakana word ("ブースター") and a Japanese phrase stay whole, as with the full rules.
        if (IsBlank(here) || NeverStartsALine(here) || NeverEndsALine(before) ||
            (IsKatakana(before) && IsKatakana(here)) || japanese_phrases::KeepsTogether(text, i)) {
            continue;
        }
        starts[i] = IsBlank(before) || IsIdeographic(before) || IsIdeographic(here);
    }
    return starts;
}

} // namespace hailstone
