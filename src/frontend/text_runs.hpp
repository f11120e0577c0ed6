// Splits a UTF-8 text into runs that one font each can draw, since SDL2_ttf has no font fallback.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hailstone {

// Decodes UTF-8 into code points. A malformed byte becomes U+FFFD, so a bad label still draws
// something instead of stopping the frame.
std::u32string DecodeUtf8(std::string_view text);

std::string EncodeUtf8(std::u32string_view text);

// A stretch of text drawn with the font at `font`, an index into the caller's font list.
struct TextRun {
    std::size_t font = 0;
    std::string text; // UTF-8
};

// Answers whether font `font` has a glyph for `codePoint`.
using GlyphTest = std::function<bool(std::size_t font, char32_t codePoint)>;

// Cuts `text` into runs. A character stays in the current run while that run's font has it (so the
// spaces between Korean words do not split the run); otherwise it goes to the first font in order
// that has it, or to font 0 when none does.
std::vector<TextRun> SplitIntoRuns(std::string_view text, std::size_t fontCount,
                                   const GlyphTest& hasGlyph);

} // namespace hailstone
