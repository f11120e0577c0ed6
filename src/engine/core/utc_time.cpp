/*
 * Converts between second counts and UTC calendar fields with integer arithmetic. Reading checks
 * the text's shape, collects its digit groups and hands the fields to UnixSeconds, which checks
 * them against the calendar before counting days. Writing splits the seconds with CivilFromSeconds
 * and prints the parts. Both directions rest on the same March-based years and the same day
 * offset, so a change to one needs its mirror in the other.
 */
#include "engine/core/utc_time.hpp"

#include <cstdio>

namespace hailstone {

namespace {

constexpr int64_t kSecondsPerDay = 86400;

bool IsLeapYear(int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// `month` must be 1 .. 12, as it indexes the table; UnixSeconds tests the month before it calls
// this.
int DaysInMonth(int64_t year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date, counted in 400-year eras of 146,097 days
// with each year starting in March, so the leap day is the last day of its year.
int64_t DaysFromCivil(int64_t year, int month, int day) {
    year -= month <= 2 ? 1 : 0;
    // Division truncates toward zero, so negative years are shifted first to round down: year -1
    // gives era -1, and yearOfEra stays in 0 .. 399.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    // March counts as month 0 and February as 11; (153 * m + 2) / 5 is the number of days before
    // month m, such as 31 for April and 61 for May.
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // Moves day 0 from 0000-03-01 to the epoch: 1970-01-01 gives era 4 and dayOfEra 135080, and
    // 584388 + 135080 - 719468 = 0.
    return era * 146097 + dayOfEra - 719468;
}

UtcDateTime CivilFromSeconds(int64_t seconds) {
    int64_t days = seconds / kSecondsPerDay;
    int64_t secondOfDay = seconds % kSecondsPerDay;
    // The remainder takes the sign of `seconds`: -1 becomes second 86399 of day -1, which is
    // 1969-12-31T23:59:59.
    if (secondOfDay < 0) {
        secondOfDay += kSecondsPerDay;
        days -= 1;
    }
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    // Takes out the leap days before dividing by 365. On the era's last day, 146096, this is
    // 145999 / 365 = 399; without the final term it would be 400.
    const int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Inverts the month formula of DaysFromCivil: day 30 gives 0 (March 31) and day 31 gives 1
    // (April 1).
    const int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    UtcDateTime when;
    when.day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    when.month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    when.year = yearOfEra + era * 400 + (when.month <= 2 ? 1 : 0);
    when.hour = static_cast<int>(secondOfDay / 3600);
    when.minute = static_cast<int>(secondOfDay / 60 % 60);
    when.second = static_cast<int>(secondOfDay % 60);
    return when;
}

// Exactly `count` ASCII digits at `text[at]`.
std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t count) {
    if (at + count > text.size()) {
        return std::nullopt;
    }
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

} // namespace

std::optional<int64_t> UnixSeconds(const UtcDateTime& when) {
    if (when.year < kEarliestYear || when.year > kLatestYear || when.month < 1 || when.month > 12 ||
        when.day < 1 || when.day > DaysInMonth(when.year, when.month) || when.hour < 0 ||
        when.hour > 23 || when.minute < 0 || when.minute > 59 || when.second < 0 ||
        when.second > 60) {
        return std::nullopt;
    }
    const int64_t seconds = DaysFromCivil(when.year, when.month, when.day) * kSecondsPerDay +
                            when.hour * 3600 + when.minute * 60 + when.second;
    // A leap second at the very end of the last year falls in the year after it, which the text
    // form cannot hold.
    const int64_t lastSecond = DaysFromCivil(kLatestYear, 12, 31) * kSecondsPerDay + 86399;
    return seconds <= lastSecond ? std::optional<int64_t>(seconds) : std::nullopt;
}

std::string FormatIso8601Utc(int64_t seconds) {
    const UtcDateTime when = CivilFromSeconds(seconds);
    char text[40];
    // Zero padding keeps the year at four digits, so the text has the fixed length ParseIso8601Utc
    // demands.
    std::snprintf(text, sizeof text, "%04lld-%02d-%02dT%02d:%02d:%02dZ",
                  static_cast<long long>(when.year), when.month, when.day, when.hour, when.minute,
                  when.second);
    return text;
}

std::optional<int64_t> ParseIso8601Utc(std::string_view text) {
    // YYYY-MM-DDTHH:MM:SSZ
    constexpr std::string_view kShape = "0000-00-00T00:00:00Z";
    if (text.size() != kShape.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < kShape.size(); ++i) {
        // A '0' in the shape marks a digit's place and is left for Digits to check; other
        // characters must match exactly.
        if (kShape[i] != '0' && text[i] != kShape[i]) {
            return std::nullopt;
        }
    }
    const auto year = Digits(text, 0, 4);
    const auto month = Digits(text, 5, 2);
    const auto day = Digits(text, 8, 2);
    const auto hour = Digits(text, 11, 2);
    const auto minute = Digits(text, 14, 2);
    const auto second = Digits(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second || *second > 59) {
        return std::nullopt; // the writer never writes a leap second
    }
    return UnixSeconds({*year, *month, *day, *hour, *minute, *second});
}

} // namespace hailstone
