// Where a line of text may break, by the Unicode line-breaking rules (libunibreak), the one entry
// point every target's text layout uses.
#pragma once

#include <string_view>
#include <vector>

namespace hailstone {

// One answer per character: whether a line may start at that character (index 0 is always
// false). Korean breaks only between words, as its players read it ("keep-all"); Japanese breaks
// between phrases ("ブロックを/壊そう"), a katakana word staying whole; no line starts with
// closing punctuation, 。、！ or a small kana or ー.
std::vector<bool> LineStarts(std::u32string_view text);

// Katakana, with its prolonged sound mark and small letters: a run of it is one word
// ("ブースター", "レベル"), broken only where it meets other characters. For both builds of
// LineStarts.
inline bool IsKatakana(char32_t c) {
    return (c >= 0x30A1 && c <= 0x30FA) || c == 0x30FC || (c >= 0x31F0 && c <= 0x31FF) ||
           (c >= 0xFF66 && c <= 0xFF9D);
}

} // namespace hailstone
