// Where Japanese may not break although the Unicode classes allow it: the standard classes let a
// line start before any kanji or kana, so "壊/そう", "目指そ/う" and "10/分" come apart. Short
// interface texts break between phrases instead, and a phrase is read off the kinds of letters:
// it begins with a kanji word, a katakana word or the polite prefix お/ご before a kanji, and runs
// on through the hiragana after it (the word's ending and its particles): "ブロックを/壊そう",
// "大量の/お金が/もらえる". For both builds of LineStarts.
#pragma once

#include "frontend/line_breaks.hpp"

#include <cstddef>
#include <string_view>

namespace hailstone::japanese_phrases {

enum class Kind { Other, Han, Hiragana, Katakana };

inline bool IsHan(char32_t c) {
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x3005 && c <= 0x3007); // 々 〆 〇
}

inline bool IsHiragana(char32_t c) {
    return (c >= 0x3041 && c <= 0x3096) || (c >= 0x309D && c <= 0x309F);
}

inline bool IsDigit(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= U'０' && c <= U'９');
}

// The kind of the letter at `i`; the prolonged sound mark ー takes the kind of the letter it
// lengthens ("すごーい" is all hiragana).
inline Kind KindAt(std::u32string_view text, std::size_t i) {
    while (text[i] == U'ー' && i > 0) {
        --i;
    }
    const char32_t c = text[i];
    if (IsHan(c)) {
        return Kind::Han;
    }
    if (IsHiragana(c)) {
        return Kind::Hiragana;
    }
    return IsKatakana(c) || c == U'ヽ' || c == U'ヾ' ? Kind::Katakana : Kind::Other;
}

// お or ご before a kanji begins the phrase of that word ("お金", "ご注意").
inline bool IsPolitePrefix(std::u32string_view text, std::size_t i) {
    return (text[i] == U'お' || text[i] == U'ご') && i + 1 < text.size() && IsHan(text[i + 1]);
}

// Whether a line must not start at `i` (1 <= i < size) inside a Japanese phrase: before hiragana
// that is not a polite prefix, inside a compound of kanji or of a kanji and the katakana after it,
// after a polite prefix, and after a number before its counter or particle ("500個", "2倍",
// "100から"). Where it says nothing, the other rules decide.
inline bool KeepsTogether(std::u32string_view text, std::size_t i) {
    const Kind before = KindAt(text, i - 1);
    const Kind here = KindAt(text, i);
    const bool afterANumber = IsDigit(text[i - 1]);
    if (here == Kind::Han) {
        return before == Kind::Han || afterANumber || IsPolitePrefix(text, i - 1);
    }
    if (here == Kind::Katakana) {
        return before == Kind::Han; // "満タン", "最大ボール"
    }
    return here == Kind::Hiragana && (before != Kind::Other || afterANumber) &&
           !IsPolitePrefix(text, i);
}

} // namespace hailstone::japanese_phrases
