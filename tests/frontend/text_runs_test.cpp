#include "frontend/text_runs.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace hailstone {
namespace {

TEST(DecodeUtf8, MalformedBytesBecomeReplacementCharacters) {
    struct Case {
        std::string input;
        std::u32string expected;
    };
    const std::vector<Case> cases = {
        {"A\xEB\xA0\x88", U"A\uB808"},           // ASCII then a Hangul syllable
        {"\xF0\x9F\x98\x80", U"\U0001F600"},     // four bytes
        {"\xC0\xAF", U"\uFFFD\uFFFD"},           // overlong slash
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"}, // a surrogate
        {"\xE3\x81", U"\uFFFD\uFFFD"},           // cut short at the end
        {"\x80z", U"\uFFFDz"},                   // a stray continuation byte
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeUtf8(c.input), c.expected) << "input of " << c.input.size() << " bytes";
    }
    EXPECT_EQ(EncodeUtf8(DecodeUtf8("가 Level 5 レベル")), "가 Level 5 レベル");
}

// Font 0 covers ASCII, font 1 covers everything but ASCII letters and digits (like the real
// CJK face, which has a space but no digits).
bool FakeCoverage(std::size_t font, char32_t c) {
    const bool ascii = c < 0x80;
    const bool letterOrDigit =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    return font == 0 ? ascii : !letterOrDigit;
}

TEST(SplitIntoRuns, CutsWhereTheFontChangesAndKeepsSharedCharactersInTheRun) {
    struct Case {
        std::string text;
        std::vector<std::pair<std::size_t, std::string>> runs;
    };
    const std::vector<Case> cases = {
        {"", {}},
        {"Level 12", {{0, "Level 12"}}},
        {"레벨 업", {{1, "레벨 업"}}},          // the space stays with the Hangul
        {"레벨 12", {{1, "레벨 "}, {0, "12"}}}, // digits need the Latin face
        {"Lv 레벨", {{0, "Lv "}, {1, "레벨"}}},
        {"보상 1.2K 획득", {{1, "보상 "}, {0, "1.2K "}, {1, "획득"}}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<std::size_t, std::string>> got;
        for (const TextRun& run : SplitIntoRuns(c.text, 2, FakeCoverage)) {
            got.emplace_back(run.font, run.text);
        }
        EXPECT_EQ(got, c.runs) << c.text;
    }
}

TEST(SplitIntoRuns, ACharacterNoFontHasGoesToTheFirstFont) {
    const auto none = [](std::size_t, char32_t c) { return c == 'a'; };
    const auto runs = SplitIntoRuns("a\u2603", 2, none);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].font, 0u);
    EXPECT_EQ(runs[0].text, "a\u2603");
}

} // namespace
} // namespace hailstone
