// Writing and checking the JSON form of the saved progress.
#include "app/save_file.hpp"

#include "foundation/decimal.hpp"
#include "foundation/saved_keys.hpp"
#include "foundation/saved_values.hpp"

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

std::string Described(const Json& value) {
    if (value.is_number() || value.is_boolean()) {
        return Shown(value);
    }
    if (value.is_string()) {
        return "the string " + Shown(value);
    }
    return std::string(value.is_object() || value.is_array() ? "an " : "a ") + value.type_name();
}

// Adds the integer in `value` under `key`, or the problem with it.
void ReadInteger(const std::string& key, const SavedKey& saved, const Json& value,
                 SaveFileContents& into) {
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
    // An unsigned number above the largest signed one is above every range.
    const std::int64_t number =
        value.is_number_unsigned() && value.get<std::uint64_t>() > std::uint64_t{INT64_MAX}
            ? INT64_MAX
            : value.get<std::int64_t>();
    if (const std::string problem = IntegerProblem(saved, number); !problem.empty()) {
        into.problems.push_back(Shown(Json(key)) + ": " +
                                (number == INT64_MAX ? Shown(value) + " is too large" : problem));
        return;
    }
    into.entries.push_back({key, static_cast<std::int32_t>(number)});
}

// Adds the string in `value` under `key`, or the problem with it. Money must be what the game
// itself writes: the digits of a whole non-negative amount.
void ReadString(const std::string& key, const SavedKey& saved, const Json& value,
                SaveFileContents& into) {
    if (!value.is_string()) {
        into.problems.push_back(Shown(Json(key)) + ": expected a string, found " +
                                Described(value));
        return;
    }
    const auto& text = value.get_ref<const std::string&>();
    if (const std::string problem = TextProblem(saved, text); !problem.empty()) {
        into.problems.push_back(Shown(Json(key)) + ": " + problem);
        return;
    }
    into.entries.push_back({key, text});
}

// How deeply arrays and objects nest in `text`, counted outside strings; stops counting past
// `limit`. Checked before parsing, so deep nesting costs the parser nothing.
bool NestsDeeperThan(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) {
                return true;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

// The start of the first string (key or value) anywhere in `value` longer than the limit, if any.
std::optional<std::string> OverlongString(const Json& value) {
    const auto overlong = [](const std::string& text) -> std::optional<std::string> {
        if (text.size() > kLongestSaveFileString) {
            return text.substr(0, 40);
        }
        return std::nullopt;
    };
    if (value.is_string()) {
        return overlong(value.get_ref<const std::string&>());
    }
    if (value.is_object()) {
        for (const auto& [key, member] : value.items()) {
            if (auto found = overlong(key)) {
                return found;
            }
            if (auto found = OverlongString(member)) {
                return found;
            }
        }
    } else if (value.is_array()) {
        for (const Json& member : value) {
            if (auto found = OverlongString(member)) {
                return found;
            }
        }
    }
    return std::nullopt;
}

// The library's message without its own tag, "[json.exception.parse_error.101] ".
std::string WithoutTag(std::string_view detail) {
    if (const auto tagEnd = detail.find("] "); detail.starts_with('[') && tagEnd != detail.npos) {
        detail.remove_prefix(tagEnd + 2);
    }
    return std::string(detail);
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
    const auto refuse = [&contents](std::string problem) {
        contents.problems.push_back(std::move(problem));
        return contents;
    };
    if (text.size() > kLargestSaveFile) {
        return refuse("the file is larger than " + std::to_string(kLargestSaveFile) +
                      " bytes; a save file is a few hundred");
    }
    // The parser would take a NUL as the end of the input and ignore whatever follows it.
    if (const auto nul = text.find('\0'); nul != text.npos) {
        return refuse("the file holds a NUL byte (at byte " + std::to_string(nul) +
                      "); a save file is text");
    }
    if (NestsDeeperThan(text, kDeepestSaveFileNesting)) {
        return refuse("arrays or objects nest more than " +
                      std::to_string(kDeepestSaveFileNesting) + " deep");
    }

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
        return refuse("not valid JSON: " + WithoutTag(error.what()));
    } catch (const Json::out_of_range& error) {
        // A number beyond what a double holds, such as 1e400.
        return refuse("not a number the game can read: " + WithoutTag(error.what()));
    }
    if (const auto overlong = OverlongString(document)) {
        return refuse("a string is longer than " + std::to_string(kLongestSaveFileString) +
                      " bytes: " + Shown(Json(*overlong)) + "...");
    }
    if (!document.is_object()) {
        return refuse("expected one JSON object of key: value pairs, found " + Described(document));
    }
    for (const std::string& key : repeatedKeys) {
        contents.problems.push_back(Shown(Json(key)) + ": appears more than once");
    }

    bool anyKnownKey = false;
    for (const auto& [key, value] : document.items()) {
        const SavedKey* saved = FindSavedKey(key);
        if (saved == nullptr) {
            contents.problems.push_back(Shown(Json(key)) + ": not a key the game saves");
            continue;
        }
        anyKnownKey = true;
        if (saved->kind == SavedKey::Kind::Integer) {
            ReadInteger(key, *saved, value, contents);
        } else {
            ReadString(key, *saved, value, contents);
        }
    }
    // An empty object would erase all progress; nobody means that by an import.
    if (!anyKnownKey) {
        contents.problems.push_back("the object holds none of the keys the game saves, such as "
                                    "\"MONEY\" or \"CURRENT_LEVEL\"");
    }
    return contents;
}

} // namespace hailstone
