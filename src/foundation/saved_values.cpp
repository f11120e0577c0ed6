/*
 * Turns whatever the store holds under a key into a value the game can use. FindSavedKey supplies
 * the rule for a key, IntegerProblem and TextProblem put into words how a value breaks it, and the
 * loaders choose a replacement and log it with those words. A stored value of the wrong type, out
 * of range or malformed is thus replaced rather than reported to the caller. The store is only
 * read here, so a rejected value stays in it until something writes that key again.
 */
#include "foundation/saved_values.hpp"

#include "engine/core/log.hpp"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <variant>

namespace hailstone {
namespace {

bool IsPlainDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A quest id as the game writes it into a key: the plain decimal digits of a non-negative int,
// without leading zeros.
bool IsQuestId(std::string_view text) {
    // from_chars alone would take "-5" and stop early in "7x", so the digits and the end are
    // checked as well. "07" fails on its leading zero, 2147483648 on the range of 32 bits.
    std::int32_t id = 0;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, id);
    return IsPlainDigits(text) && (text.size() == 1 || text.front() != '0') &&
           error == std::errc() && last == end;
}

// An unknown key is a mistake in the calling code, not in the stored data, hence an exception
// instead of a fallback.
const SavedKey& KeyOrThrow(std::string_view key) {
    const SavedKey* found = FindSavedKey(key);
    if (found == nullptr) {
        throw std::logic_error("\"" + std::string(key) + "\" is not a key the game saves");
    }
    return *found;
}

void LogUsed(std::string_view key, const std::string& what, const std::string& used) {
    Log::Error("saved progress: \"" + std::string(key) + "\" " + what + "; using " + used);
}

// The whole part of a value that Decimal read, at least 0 and at most the largest Decimal.
Decimal WholeAndNotNegative(const Decimal& value) {
    if (value.IsNegative()) {
        return Decimal(0);
    }
    // Cutting the text at the point truncates: 12.9 becomes 12, never 13.
    std::string text = value.ToString();
    if (const auto point = text.find('.'); point != std::string::npos) {
        text.resize(point);
    }
    return Decimal::Parse(text);
}

} // namespace

const SavedKey* FindSavedKey(std::string_view key) {
    for (const SavedKey& saved : kSavedKeys) {
        // A prefix entry needs an id behind it: "QUEST_PROGRESSION_7" matches, the bare
        // "QUEST_PROGRESSION_" does not.
        const bool matches =
            saved.isPrefix ? key.starts_with(saved.name) && IsQuestId(key.substr(saved.name.size()))
                           : key == saved.name;
        if (matches) {
            return &saved;
        }
    }
    return nullptr;
}

// Both ends of the range are accepted; an empty result means the value fits.
std::string IntegerProblem(const SavedKey& key, std::int64_t value) {
    if (key.kind != SavedKey::Kind::Integer) {
        return std::to_string(value) + " is a number where a string belongs";
    }
    if (value < key.least) {
        return std::to_string(value) + " is below the lowest, " + std::to_string(key.least);
    }
    if (value > key.most) {
        return std::to_string(value) + " is above the highest, " + std::to_string(key.most);
    }
    return {};
}

std::string TextProblem(const SavedKey& key, std::string_view text) {
    // At most 40 bytes of the text are quoted, which keeps the message short however long the text
    // is.
    const std::string quoted =
        "the text \"" + Log::Escaped(text.substr(0, 40)) + (text.size() > 40 ? "...\"" : "\"");
    if (key.kind != SavedKey::Kind::String) {
        return quoted + " is a string where a whole number belongs";
    }
    if (text.size() > key.longestText) {
        return quoted + " is longer than " + std::to_string(key.longestText) + " bytes";
    }
    if (key.wholeAmount) {
        if (!IsPlainDigits(text)) {
            return quoted + " is not a whole non-negative amount in digits such as \"1250\"";
        }
        // The length limit alone is not enough: 29 nines pass it and are all digits, yet exceed
        // the largest Decimal.
        if (!Decimal::TryParse(text)) {
            return quoted + " is above the highest amount, " + Decimal::MaxValue.ToString();
        }
    }
    if (key.textProblem != nullptr) {
        if (const std::string problem = key.textProblem(text); !problem.empty()) {
            return quoted + " " + problem;
        }
    }
    return {};
}

std::int32_t LoadSavedInt(const Preferences& store, std::string_view key) {
    const SavedKey& saved = KeyOrThrow(key);
    const PreferenceValue* value = store.Find(key);
    if (value == nullptr) {
        return saved.fallback;
    }
    if (const auto* number = std::get_if<std::int32_t>(value)) {
        // A stored 60 under "MAXBALLNUM" is held at 45 and logged; a value in range passes
        // silently.
        const std::int32_t held = std::clamp(*number, saved.least, saved.most);
        if (held != *number) {
            LogUsed(key, "holds " + IntegerProblem(saved, *number), std::to_string(held));
        }
        return held;
    }
    const std::string& text = std::get<std::string>(*value);
    std::int64_t read = 0;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, read);
    // The whole text must be a number, so "12x" gives the fallback. Clamping happens in 64 bits,
    // before narrowing: "4294967297" under "MAXBALLNUM" becomes 45, where a plain cast would wrap
    // it to 1.
    const std::int32_t used =
        error == std::errc() && last == end && !text.empty()
            ? static_cast<std::int32_t>(std::clamp<std::int64_t>(read, saved.least, saved.most))
            : saved.fallback;
    // Logged even when the number was in range, since a string is the wrong type for this key.
    LogUsed(key, "holds " + TextProblem(saved, text), std::to_string(used));
    return used;
}

Decimal LoadSavedMoney(const Preferences& store) {
    return LoadSavedAmount(store, saved_keys::kMoney);
}

Decimal LoadSavedAmount(const Preferences& store, std::string_view key) {
    const PreferenceValue* value = store.Find(key);
    if (value == nullptr) {
        return Decimal(0);
    }
    if (const auto* number = std::get_if<std::int32_t>(value)) {
        const Decimal used(std::max(*number, 0));
        LogUsed(key,
                "holds the number " + std::to_string(*number) +
                    " where the digits of an amount belong",
                used.ToString());
        return used;
    }
    const std::string& text = std::get<std::string>(*value);
    Decimal used;
    try {
        used = WholeAndNotNegative(Decimal::Parse(text));
    } catch (const std::overflow_error&) {
        // Too large in size for a Decimal: a minus sign means far below zero, so 0 is the nearest
        // end, otherwise the largest value is.
        used = text.find('-') == std::string::npos ? Decimal::MaxValue : Decimal(0);
    } catch (const std::invalid_argument&) {
        used = Decimal(0);
    }
    // Comparing the texts also catches what TextProblem lets through: "007" is all digits but is
    // read as 7, so the change is logged.
    if (const std::string problem = TextProblem(KeyOrThrow(key), text);
        !problem.empty() || used.ToString() != text) {
        LogUsed(key, "holds " + (problem.empty() ? "the text \"" + text + "\"" : problem),
                used.ToString());
    }
    return used;
}

std::string LoadSavedText(const Preferences& store, std::string_view key,
                          std::string_view defaultValue) {
    const SavedKey& saved = KeyOrThrow(key);
    const PreferenceValue* value = store.Find(key);
    if (value == nullptr) {
        return std::string(defaultValue);
    }
    if (const auto* number = std::get_if<std::int32_t>(value)) {
        LogUsed(key, "holds " + IntegerProblem(saved, *number),
                "\"" + std::string(defaultValue) + "\"");
        return std::string(defaultValue);
    }
    const std::string& text = std::get<std::string>(*value);
    // Unlike a number, a text has no nearest accepted value, so a refused one is replaced whole by
    // the caller's default.
    if (const std::string problem = TextProblem(saved, text); !problem.empty()) {
        LogUsed(key, "holds " + problem, "\"" + std::string(defaultValue) + "\"");
        return std::string(defaultValue);
    }
    return text;
}

} // namespace hailstone
