/*
 * Turns a label into characters with a weight in one pass over its code points: TagAt recognises a
 * tag at a position, and ParseBoldMarkup either skips it and switches the weight or keeps the
 * character.
 */
#include "frontend/text_markup.hpp"

#include "frontend/text_runs.hpp"

#include <cstddef>
#include <optional>

namespace hailstone {

namespace {

// How many characters the bold tag at `at` takes and whether it opens or closes; nothing when
// there is no tag there.
struct Tag {
    std::size_t length = 0;
    bool opens = false;
};

std::optional<Tag> TagAt(const std::u32string& chars, std::size_t at) {
    // The caller guarantees that `at` lies inside the text.
    if (chars[at] != U'<') {
        return std::nullopt;
    }
    std::size_t i = at + 1;
    auto skipSpaces = [&] {
        while (i < chars.size() && chars[i] == U' ') {
            ++i;
        }
    };
    skipSpaces();
    const bool closes = i < chars.size() && chars[i] == U'/';
    if (closes) {
        ++i;
        skipSpaces();
    }
    if (i >= chars.size() || (chars[i] != U'b' && chars[i] != U'B')) {
        return std::nullopt;
    }
    ++i;
    skipSpaces();
    if (i >= chars.size() || chars[i] != U'>') {
        return std::nullopt;
    }
    // The length counts from "<" through ">", inner spaces included: "</ b >" gives 6 and closes.
    return Tag{i + 1 - at, !closes};
}

} // namespace

StyledText ParseBoldMarkup(std::string_view text, bool bold) {
    const std::u32string chars = DecodeUtf8(text);
    StyledText styled;
    styled.reserve(chars.size());
    bool inBold = false;
    for (std::size_t i = 0; i < chars.size();) {
        if (std::optional<Tag> tag = TagAt(chars, i)) {
            // A switch, not a depth count: in "<b><b>x</b>y" the first closing tag already ends
            // the bold, so y takes the outer weight.
            inBold = tag->opens;
            i += tag->length;
            continue;
        }
        styled.push_back({chars[i], bold || inBold});
        ++i;
    }
    return styled;
}

} // namespace hailstone
