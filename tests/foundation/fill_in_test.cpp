/*
 * Checks that FillIn puts each value at its numbered place, as often as the place occurs, and
 * leaves other braces and places without a value untouched.
 */
#include "foundation/fill_in.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace hailstone {
namespace {

TEST(FillInTest, PlacesTakeTheirValuesAndEverythingElseStays) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const std::vector<Case> cases{
        {"Away for {0}", "Away for 3 h 12 min"},
        {"{1} / {0}", "12 / 3 h 12 min"},
        {"{0}{0}", "3 h 12 min3 h 12 min"},
        {"{2} stays", "{2} stays"}, // no third value
        {"{} {x} {", "{} {x} {"},   // not places
        {"<b>{0}</ b >", "<b>3 h 12 min</ b >"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FillIn(c.text, {"3 h 12 min", "12"}), c.expected) << c.text;
    }
    // Inserted text is not searched again, so a value containing {1} stays as it is.
    EXPECT_EQ(FillIn("{0}", {"{1}", "no"}), "{1}");
}

} // namespace
} // namespace hailstone
