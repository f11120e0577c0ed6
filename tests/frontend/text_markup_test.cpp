#include "frontend/text_markup.hpp"
#include "frontend/text_runs.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace hailstone {
namespace {

// The text without its tags, with the bold characters in capitals-free brackets: "use[ BOOSTERS]".
std::string Shown(const StyledText& styled) {
    std::u32string shown;
    bool inBold = false;
    for (const StyledChar& c : styled) {
        if (c.bold != inBold) {
            shown.push_back(c.bold ? U'[' : U']');
            inBold = c.bold;
        }
        shown.push_back(c.c);
    }
    if (inBold) {
        shown.push_back(U']');
    }
    return EncodeUtf8(shown);
}

TEST(TextMarkupTest, BoldTagsAreDrawnBoldAndNotShown) {
    struct Case {
        const char* text;
        const char* shown;
    };
    const std::vector<Case> cases{
        // A closing tag with spaces inside closes the bold all the same.
        {"use<b> BOOSTERS</ b > to reach", "use[ BOOSTERS] to reach"},
        {"사용해 <b>부스터</b>를", "사용해 [부스터]를"},
        {"<B>x</B>y", "[x]y"},
        {"< b >open to the end", "[open to the end]"},
        // Anything else with "<" is text.
        {"a < b and <br> and <b", "a < b and <br> and <b"},
        {"no markup", "no markup"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Shown(ParseBoldMarkup(c.text, false)), c.shown) << c.text;
    }
    EXPECT_EQ(Shown(ParseBoldMarkup("all <b>bold</b> here", true)), "[all bold here]");
}

} // namespace
} // namespace hailstone
