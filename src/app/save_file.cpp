// Writing and checking the JSON form of the saved progress.
#include "app/save_file.hpp"

#include "economy/upgrade_tracks.hpp"
#include "foundation/decimal.hpp"
#include "foundation/saved_keys.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <stdexcept>
#include <variant>

namespace hailstone {
namespace {

using Json = nlohmann::json;

// A key or a value as it would appear in the file, quoted and escaped.
std::string Shown(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool IsPlainDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A quest id as the game writes it into a key: the plain decimal digits of a non-negative int.
bool IsQuestId(std::string_view text) {
    constexpr std::size_t kMaxDigits = 10; // 2147483647
    if (!IsPlainDigits(text) || (text.size() > 1 && text.front() == '0') ||
        text.size() > kMaxDigits) {
        return false;
    }
    return std::stoll(std::string(text)) <= std::numeric_limits<std::int32_t>::max();
}

std::optional<SavedKey::Kind> KindOfKey(std::string_view key) {
    for (const SavedKey& saved : kSavedKeys) {
        const bool isPrefix = saved.name == saved_keys::kQuestProgressionPrefix ||
                              saved.name == saved_keys::kQuestCollectedPrefix;
        const bool matches =
            isPrefix ? key.starts_with(saved.name) && IsQuestId(key.substr(saved.name.size()))
                     : key == saved.name;
        if (matches) {
            return saved.kind;
        }
    }
    return std::nullopt;
}

std::string Described(const Json& value) {
    if (value.is_number() || value.is_boolean()) {
        return Shown(value);
    }
    if (value.is_string()) {
        return "the string " + Shown(value);
    }
    return std::string(value.is_object() || value.is_array() ? "an " : "a ") + value.type_name();
}

struct IntegerRange {
    std::int64_t lowest;
    std::int64_t highest;
};

// The level and the six upgrade levels feed the price and wave formulas, whose 32-bit arithmetic
// overflows far beyond anything play reaches; a file that sets them outside that is refused.
// Every other integer may hold any 32-bit value the game could have written.
IntegerRange RangeOf(std::string_view key) {
    constexpr std::int64_t kHighestLevel = 1'000'000;
    const bool isTrackLevel =
        std::any_of(kUpgradeTracks.begin(), kUpgradeTracks.end(),
                    [&](const UpgradeTrack& track) { return key == track.key; });
    if (key == saved_keys::kCurrentLevel || isTrackLevel) {
        return {0, kHighestLevel};
    }
    return {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};
}

// Adds the integer in `value` under `key`, or the problem with it.
void ReadInteger(const std::string& key, const Json& value, SaveFileContents& into) {
    const std::string expected = Shown(Json(key)) + ": expected ";
    if (!value.is_number()) {
        into.problems.push_back(expected + "a whole number, found " + Described(value));
        return;
    }
    if (value.is_number_float()) {
        into.problems.push_back(expected + "a whole number without a fraction or exponent, found " +
                                Shown(value));
        return;
    }
    const auto [lowest, highest] = RangeOf(key);
    const bool fits =
        value.is_number_unsigned()
            ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(highest)
            : value.get<std::int64_t>() >= lowest && value.get<std::int64_t>() <= highest;
    if (!fits) {
        into.problems.push_back(expected + "a whole number from " + std::to_string(lowest) +
                                " to " + std::to_string(highest) + ", found " + Shown(value));
        return;
    }
    into.entries.push_back({key, static_cast<std::int32_t>(value.get<std::int64_t>())});
}

// Adds the string in `value` under `key`, or the problem with it. Money must be what the game
// itself writes: the digits of a whole non-negative amount.
void ReadString(const std::string& key, const Json& value, SaveFileContents& into) {
    const std::string expected = Shown(Json(key)) + ": expected ";
    if (!value.is_string()) {
        into.problems.push_back(expected + "a string, found " + Described(value));
        return;
    }
    const auto& text = value.get_ref<const std::string&>();
    if (key == saved_keys::kMoney && !IsPlainDigits(text)) {
        into.problems.push_back(expected +
                                "a whole non-negative amount in digits such as \"1250\", found " +
                                Shown(value));
        return;
    }
    if (key == saved_keys::kMoney && !Decimal::TryParse(text)) {
        into.problems.push_back(expected + "an amount of at most " + Decimal::MaxValue.ToString() +
                                ", found " + Shown(value));
        return;
    }
    into.entries.push_back({key, text});
}

} // namespace

std::string WriteSaveFile(const std::vector<PreferenceEntry>& entries) {
    Json object = Json::object();
    for (const PreferenceEntry& entry : entries) {
        Json value = std::visit([](const auto& held) { return Json(held); }, entry.value);
        try {
            (void)Json(entry.key).dump();
            (void)value.dump();
        } catch (const Json::type_error&) {
            throw std::runtime_error(Shown(Json(entry.key)) +
                                     " holds text that is not valid UTF-8 and cannot be written "
                                     "as JSON");
        }
        object[entry.key] = std::move(value);
    }
    return object.dump(2) + "\n";
}

SaveFileContents ReadSaveFile(std::string_view text) {
    SaveFileContents contents;

    // The parser keeps the last of repeated keys silently; a file that says two things about one
    // key is refused instead.
    std::set<std::string> seenKeys;
    std::set<std::string> repeatedKeys;
    const Json::parser_callback_t noteRepeats = [&](int depth, Json::parse_event_t event,
                                                    Json& parsed) {
        if (event == Json::parse_event_t::key && depth == 1) {
            const auto& key = parsed.get_ref<const std::string&>();
            if (!seenKeys.insert(key).second) {
                repeatedKeys.insert(key);
            }
        }
        return true;
    };

    Json document;
    try {
        document = Json::parse(text.begin(), text.end(), noteRepeats);
    } catch (const Json::parse_error& error) {
        // what() starts with the library's own tag, "[json.exception.parse_error.101] ".
        std::string_view detail = error.what();
        if (const auto tagEnd = detail.find("] ");
            detail.starts_with('[') && tagEnd != detail.npos) {
            detail.remove_prefix(tagEnd + 2);
        }
        contents.problems.push_back("not valid JSON: " + std::string(detail));
        return contents;
    }
    if (!document.is_object()) {
        contents.problems.push_back("expected one JSON object of key: value pairs, found " +
                                    Described(document));
        return contents;
    }
    for (const std::string& key : repeatedKeys) {
        contents.problems.push_back(Shown(Json(key)) + ": appears more than once");
    }

    for (const auto& [key, value] : document.items()) {
        const std::optional<SavedKey::Kind> kind = KindOfKey(key);
        if (!kind) {
            contents.problems.push_back(Shown(Json(key)) + ": not a key the game saves");
            continue;
        }
        if (*kind == SavedKey::Kind::Integer) {
            ReadInteger(key, value, contents);
        } else {
            ReadString(key, value, contents);
        }
    }
    return contents;
}

} // namespace hailstone
