#include "engine/services/http_date.hpp"

#include "engine/core/utc_time.hpp"

#include <array>

namespace hailstone {

namespace {

constexpr std::array<std::string_view, 7> kShortDays{"Mon", "Tue", "Wed", "Thu",
                                                     "Fri", "Sat", "Sun"};
constexpr std::array<std::string_view, 7> kLongDays{"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                    "Friday", "Saturday", "Sunday"};
constexpr std::array<std::string_view, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Reads a text from left to right; after the first mismatch every further read fails.
class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}

    bool Literal(std::string_view expected) {
        if (!ok_ || text_.substr(at_, expected.size()) != expected) {
            return ok_ = false;
        }
        at_ += expected.size();
        return true;
    }

    // Exactly `count` digits.
    int Number(std::size_t count) {
        int value = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (!ok_ || at_ >= text_.size() || text_[at_] < '0' || text_[at_] > '9') {
                ok_ = false;
                return 0;
            }
            value = value * 10 + (text_[at_++] - '0');
        }
        return value;
    }

    // The index of the name found here, matched in full.
    template <std::size_t N>
    int OneOf(const std::array<std::string_view, N>& names) {
        for (std::size_t i = 0; ok_ && i < N; ++i) {
            if (text_.substr(at_, names[i].size()) == names[i]) {
                at_ += names[i].size();
                return static_cast<int>(i);
            }
        }
        ok_ = false;
        return 0;
    }

    char Peek() const { return ok_ && at_ < text_.size() ? text_[at_] : '\0'; }
    bool Ok() const { return ok_; }
    bool AtEnd() const { return ok_ && at_ == text_.size(); }

private:
    std::string_view text_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

// "08:49:37"
void ReadTimeOfDay(Cursor& cursor, UtcDateTime& when) {
    when.hour = cursor.Number(2);
    cursor.Literal(":");
    when.minute = cursor.Number(2);
    cursor.Literal(":");
    when.second = cursor.Number(2);
}

std::optional<int64_t> Finish(const Cursor& cursor, const UtcDateTime& when) {
    if (!cursor.AtEnd()) {
        return std::nullopt;
    }
    return UnixSeconds(when);
}

// ", 06 Nov 1994 08:49:37 GMT" after a short day name (`separator` " ", four-digit year), or
// ", 06-Nov-94 08:49:37 GMT" after a long one ("-", two digits: 70 .. 99 are 19xx, the rest 20xx).
std::optional<int64_t> ReadGmtForm(Cursor& cursor, std::string_view separator, int yearDigits) {
    UtcDateTime when;
    cursor.Literal(", ");
    when.day = cursor.Number(2);
    cursor.Literal(separator);
    when.month = cursor.OneOf(kMonths) + 1;
    cursor.Literal(separator);
    when.year = cursor.Number(yearDigits);
    if (yearDigits == 2) {
        when.year += when.year >= 70 ? 1900 : 2000;
    }
    cursor.Literal(" ");
    ReadTimeOfDay(cursor, when);
    cursor.Literal(" GMT");
    return Finish(cursor, when);
}

// " Nov  6 08:49:37 1994", after a short day name; a one-digit day is led by a space.
std::optional<int64_t> ReadAsctime(Cursor& cursor) {
    UtcDateTime when;
    cursor.Literal(" ");
    when.month = cursor.OneOf(kMonths) + 1;
    cursor.Literal(" ");
    if (cursor.Peek() == ' ') {
        cursor.Literal(" ");
        when.day = cursor.Number(1);
    } else {
        when.day = cursor.Number(2);
    }
    cursor.Literal(" ");
    ReadTimeOfDay(cursor, when);
    cursor.Literal(" ");
    when.year = cursor.Number(4);
    return Finish(cursor, when);
}

} // namespace

std::optional<int64_t> ParseHttpDate(std::string_view text) {
    // The long day names begin with the short ones, so the long form is tried first.
    Cursor longForm(text);
    longForm.OneOf(kLongDays);
    if (longForm.Ok()) {
        return ReadGmtForm(longForm, "-", 2);
    }
    Cursor cursor(text);
    cursor.OneOf(kShortDays);
    if (!cursor.Ok()) {
        return std::nullopt;
    }
    return cursor.Peek() == ',' ? ReadGmtForm(cursor, " ", 4) : ReadAsctime(cursor);
}

} // namespace hailstone
