/*
 * Converts between UTF-8 and code points, and uses both directions to cut a text by font:
 * SplitIntoRuns decodes the text, picks a font for each code point and encodes each finished run
 * again. Malformed input turns into replacement characters on the way in, so the runs hold
 * well-formed UTF-8.
 */
#include "frontend/text_runs.hpp"

namespace hailstone {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Length of the sequence a lead byte announces, or 0 for a byte that cannot start one.
int SequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

} // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = SequenceLength(lead);
        // A sequence cut off by the end of the text counts as malformed, which also keeps the
        // reads below inside the text.
        if (length == 0 || i + length > text.size()) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        if (length == 1) {
            out.push_back(lead);
            ++i;
            continue;
        }
        // Drops the length marker from the lead byte: the mask is 0x1F for two bytes, 0x0F for
        // three and 0x07 for four.
        char32_t codePoint = lead & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (!valid || codePoint < kSmallest[length] || codePoint > 0x10FFFF ||
            (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
            out.push_back(kReplacement);
            // Only one byte is skipped, so a valid character right after a broken lead byte is
            // still found. The overlong E0 80 80 therefore gives three replacements, one per byte.
            ++i;
            continue;
        }
        out.push_back(codePoint);
        i += length;
    }
    return out;
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        // Each branch puts the top bits in the lead byte and six bits in each byte after it:
        // U+20AC becomes E2 82 AC.
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::vector<TextRun> SplitIntoRuns(std::string_view text, std::size_t fontCount,
                                   const GlyphTest& hasGlyph) {
    std::vector<TextRun> runs;
    std::u32string current;
    std::size_t currentFont = 0;
    for (char32_t c : DecodeUtf8(text)) {
        // The current font is asked before the search in order. With Latin in font 0, Korean in
        // font 1 and a space in both, a space after a Korean word stays with font 1.
        if (!current.empty() && hasGlyph(currentFont, c)) {
            current.push_back(c);
            continue;
        }
        std::size_t font = 0;
        for (std::size_t candidate = 0; candidate < fontCount; ++candidate) {
            if (hasGlyph(candidate, c)) {
                font = candidate;
                break;
            }
        }
        // A character no font has falls to font 0, so it joins the current run if that is font 0
        // and starts a new one otherwise.
        if (!current.empty() && font != currentFont) {
            runs.push_back({currentFont, EncodeUtf8(current)});
            current.clear();
        }
        currentFont = font;
        current.push_back(c);
    }
    if (!current.empty()) {
        runs.push_back({currentFont, EncodeUtf8(current)});
    }
    return runs;
}

} // namespace hailstone
