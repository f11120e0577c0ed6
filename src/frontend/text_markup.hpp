// The one piece of rich-text markup labels use: <b> ... </b> draws a part of a label bold.
#pragma once

#include <string_view>
#include <vector>

namespace hailstone {

// One character of a label and whether it is drawn bold.
struct StyledChar {
    char32_t c = 0;
    bool bold = false;

    bool operator==(const StyledChar&) const = default;
};

using StyledText = std::vector<StyledChar>;

// The label's characters with their weight: `bold` outside tags, bold between <b> and </b>.
// Spaces inside a tag are allowed ("</ b >" closes the bold like "</b>"), as a hand-written label
// may carry them; the tags themselves are not shown. Any other "<" is an ordinary character, and a
// tag left open runs to the end of the label.
StyledText ParseBoldMarkup(std::string_view text, bool bold);

} // namespace hailstone
