/*
 * Converts game records to lines of text and back. The first field is a one-letter tag that picks
 * the record type, and the remaining fields are separated by commas without quoting. FormatRecord
 * and ParseRecord are counterparts, so a change to the fields or their order in one must be made
 * in the other. SampleFields is shared with the CSV output, so changing it changes that file too.
 */
#include "app/simulation_records.hpp"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <vector>

namespace hailstone {

namespace {

// The tags must stay one character long and distinct, because ParseRecord switches on a single
// character.
constexpr char kSampleTag = 's';
constexpr char kLevelTag = 'l';
constexpr char kEndTag = 'e';

// Gives at least one field, even for an empty line, which ParseRecord relies on when it looks at
// the first. Empty fields are kept: "a,,b" gives three. The views point into `line` and must not
// outlive it.
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (size_t comma = line.find(','); comma != std::string_view::npos;
         comma = line.find(',', start)) {
        fields.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
    fields.push_back(line.substr(start));
    return fields;
}

// Accepts a field only if the number fills it entirely: "12" is read, while "12x", " 12", "+12"
// and an empty field are refused. from_chars also ignores the locale, so the decimal sign is a
// point everywhere.
template <class Number>
bool Read(std::string_view text, Number& value) {
    const char* end = text.data() + text.size();
    auto [last, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && last == end;
}

// Looks at the characters alone. The amount stays text, so no digits are lost by going through a
// floating-point number.
bool IsMoneyText(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789.-") == std::string_view::npos;
}

std::optional<GameRecord> ParseSample(const std::vector<std::string_view>& fields) {
    // Five fields up to the game overs, one per track, and the videos. With six tracks that makes
    // 12, and 13 with the tag.
    constexpr size_t kFieldCount = 5 + kUpgradeTracks.size() + 1; // from the minute on
    if (fields.size() != 1 + kFieldCount) {
        return std::nullopt;
    }
    GameSample sample;
    size_t at = 1;
    // The fields are taken in the order SampleFields writes them. After a failed read the later
    // reads are skipped and `at` stops advancing for them, which does no harm because the sample
    // is then dropped.
    bool sound = Read(fields[at++], sample.minute) && Read(fields[at++], sample.level);
    sample.money = std::string(fields[at++]);
    sound = sound && IsMoneyText(sample.money) && Read(fields[at++], sample.blocksDestroyed) &&
            Read(fields[at++], sample.gameOvers);
    for (int32_t& trackLevel : sample.trackLevels) {
        sound = sound && Read(fields[at++], trackLevel);
    }
    sound = sound && Read(fields[at++], sample.videosWatched);
    return sound ? std::optional<GameRecord>(sample) : std::nullopt;
}

} // namespace

// Puts an underscore before each capital except at the very start, so capitals in a row are split
// one by one: "ABTest" would give "a_b_test_level".
std::string TrackColumn(const UpgradeTrack& track) {
    std::string column;
    for (char letter : track.name) {
        if (std::isupper(static_cast<unsigned char>(letter)) && !column.empty()) {
            column += '_';
        }
        column += static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    }
    return column + "_level";
}

std::string Hundredths(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

std::string SampleFields(const GameSample& sample) {
    std::string text = std::to_string(sample.minute) + "," + std::to_string(sample.level) + "," +
                       sample.money + "," + std::to_string(sample.blocksDestroyed) + "," +
                       std::to_string(sample.gameOvers);
    for (int32_t trackLevel : sample.trackLevels) {
        text += "," + std::to_string(trackLevel);
    }
    return text + "," + std::to_string(sample.videosWatched);
}

// Returns the line without its line break. The times are rounded to two decimals, so parsing the
// text gives back the rounded value, not the original double.
std::string FormatRecord(const GameRecord& record) {
    if (const auto* sample = std::get_if<GameSample>(&record)) {
        return std::string(1, kSampleTag) + "," + SampleFields(*sample);
    }
    if (const auto* reached = std::get_if<LevelReached>(&record)) {
        return std::string(1, kLevelTag) + "," + std::to_string(reached->level) + "," +
               Hundredths(reached->minute);
    }
    const auto& end = std::get<GameEnd>(record);
    return std::string(1, kEndTag) + "," + std::to_string(end.frames) + "," +
           Hundredths(end.wallSeconds);
}

std::optional<GameRecord> ParseRecord(std::string_view line) {
    const std::vector<std::string_view> fields = SplitFields(line);
    // Checked before the switch, since the first field may be empty and have no character to read.
    if (fields[0].size() != 1) {
        return std::nullopt;
    }
    switch (fields[0][0]) {
    case kSampleTag:
        return ParseSample(fields);
    case kLevelTag: {
        // "l,5,12.34" gives level 5 at minute 12.34. The exact field count refuses lines with
        // missing or extra fields.
        LevelReached reached;
        if (fields.size() == 3 && Read(fields[1], reached.level) &&
            Read(fields[2], reached.minute)) {
            return reached;
        }
        return std::nullopt;
    }
    case kEndTag: {
        GameEnd end;
        if (fields.size() == 3 && Read(fields[1], end.frames) && Read(fields[2], end.wallSeconds)) {
            return end;
        }
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

} // namespace hailstone
