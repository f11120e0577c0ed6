#include "engine/core/utc_time.hpp"
#include "engine/services/http_date.hpp"

#include <gtest/gtest.h>

namespace hailstone {
namespace {

constexpr int64_t k1994Example = 784111777; // 1994-11-06T08:49:37Z

struct DateCase {
    const char* text;
    std::optional<int64_t> seconds;
};

TEST(HttpDateTest, ReadsTheThreeFormsAndRefusesEverythingElse) {
    const DateCase cases[] = {
        {"Sun, 06 Nov 1994 08:49:37 GMT", k1994Example},
        {"Sunday, 06-Nov-94 08:49:37 GMT", k1994Example},
        {"Sun Nov  6 08:49:37 1994", k1994Example},
        {"Sun Nov 16 08:49:37 1994", k1994Example + 10 * 86400},
        {"Wed, 23 Dec 2026 16:11:22 GMT", 1798042282},
        {"Thursday, 01-Jan-70 00:00:00 GMT", 0},
        {"Monday, 01-Jan-69 00:00:00 GMT", 3124224000}, // 2069: two-digit years below 70
        {"Thu, 29 Feb 2024 23:59:59 GMT", 1709251199},
        {"Fri, 31 Dec 9999 23:59:59 GMT", 253402300799},
        // The day name is not held against the date.
        {"Mon, 06 Nov 1994 08:49:37 GMT", k1994Example},
        // Not dates of the three forms.
        {"", std::nullopt},
        {"garbage", std::nullopt},
        {"1798042282", std::nullopt},
        {"2026-12-23T16:11:22Z", std::nullopt},
        {" Sun, 06 Nov 1994 08:49:37 GMT", std::nullopt},
        {"Sun, 06 Nov 1994 08:49:37 GMT ", std::nullopt},
        {"Sun, 06 Nov 1994 08:49:37 UTC", std::nullopt},
        {"Sun, 06 Nov 1994 08:49:37", std::nullopt},
        {"sun, 06 Nov 1994 08:49:37 GMT", std::nullopt},
        {"Sun, 06 nov 1994 08:49:37 GMT", std::nullopt},
        {"Sun, 6 Nov 1994 08:49:37 GMT", std::nullopt},
        {"Sun,  06 Nov 1994 08:49:37 GMT", std::nullopt},
        {"Sun, 06 Nov 94 08:49:37 GMT", std::nullopt},
        {"Sunday, 06-Nov-1994 08:49:37 GMT", std::nullopt},
        {"Sun, 06-Nov-94 08:49:37 GMT", std::nullopt},
        {"Sun Nov 6 08:49:37 1994", std::nullopt},
        {"Sun Nov  6 08:49:37 1994 GMT", std::nullopt},
        {"Sun, 06 Nov 1994 8:49:37 GMT", std::nullopt},
        {"Sun, 06 Nov 1994 08:49 GMT", std::nullopt},
        // Dates and times that do not exist.
        {"Sat, 29 Feb 2025 12:00:00 GMT", std::nullopt},
        {"Sun, 31 Apr 1994 12:00:00 GMT", std::nullopt},
        {"Sun, 00 Nov 1994 12:00:00 GMT", std::nullopt},
        {"Sun, 06 Nov 1994 24:00:00 GMT", std::nullopt},
        {"Sun, 06 Nov 1994 08:60:00 GMT", std::nullopt},
        {"Sun, 06 Nov 1994 08:49:61 GMT", std::nullopt},
        {"Sun, 06 Nov 0000 08:49:37 GMT", std::nullopt},
    };
    for (const DateCase& c : cases) {
        EXPECT_EQ(ParseHttpDate(c.text), c.seconds) << '"' << c.text << '"';
    }
}

TEST(HttpDateTest, ALeapSecondCountsAsTheFirstSecondOfTheNextMinute) {
    EXPECT_EQ(ParseHttpDate("Sat, 31 Dec 2016 23:59:60 GMT"),
              ParseHttpDate("Sun, 01 Jan 2017 00:00:00 GMT"));
}

TEST(HttpDateTest, ANulByteInsideTheTextIsRefused) {
    const std::string text("Sun, 06 Nov 1994 08:49:37 GMT\0junk", 34);
    EXPECT_EQ(ParseHttpDate(text), std::nullopt);
    EXPECT_EQ(ParseHttpDate(std::string_view("Sun, 06 Nov\0 1994 08:49:37 GMT", 30)), std::nullopt);
}

TEST(UtcTimeTest, TheStoredFormReadsBackToTheSameSecond) {
    for (int64_t seconds : {int64_t{0}, int64_t{951782400} /* 2000-02-29 */, int64_t{1798042282},
                            int64_t{253402300799}, int64_t{-62135596800} /* year 1 */}) {
        const std::string text = FormatIso8601Utc(seconds);
        EXPECT_EQ(ParseIso8601Utc(text), seconds) << text;
    }
    EXPECT_EQ(FormatIso8601Utc(1798042282), "2026-12-23T16:11:22Z");
    EXPECT_EQ(FormatIso8601Utc(0), "1970-01-01T00:00:00Z");
}

TEST(UtcTimeTest, OnlyTheExactStoredFormIsRead) {
    for (const char* text :
         {"", "2026-12-23 16:11:22Z", "2026-12-23T16:11:22", "2026-12-23T16:11:22+00:00",
          "2026-12-23T16:11:22.5Z", "2026-02-30T00:00:00Z", "2026-12-23T16:11:60Z",
          "2026-13-01T00:00:00Z", "+026-12-23T16:11:22Z", "2026-12-23t16:11:22z",
          "12/23/2026 4:11:22 PM", "2026-12-23T16:11:2xZ"}) {
        EXPECT_EQ(ParseIso8601Utc(text), std::nullopt) << text;
    }
}

} // namespace
} // namespace hailstone
