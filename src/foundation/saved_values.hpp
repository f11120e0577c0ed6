// Reading the saved progress as the game may use it: every value checked against the range its
// key allows (saved_keys.hpp). Loading holds what lies outside at the nearest value allowed and
// says so in the log; checking (for an import) names what is wrong instead.
#pragma once

#include "engine/store/preferences.hpp"
#include "foundation/decimal.hpp"
#include "foundation/saved_keys.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace hailstone {

// The entry of kSavedKeys that `key` is stored under (a quest key by its prefix and an id in plain
// decimal digits), or null for a key the game does not save.
const SavedKey* FindSavedKey(std::string_view key);

// Why an integer or a text is not a value the game accepts under `key`, or empty when it is. The
// sentences start with the value, as in "2147483647 is above the highest, 100000000".
std::string IntegerProblem(const SavedKey& key, std::int64_t value);
std::string TextProblem(const SavedKey& key, std::string_view text);

// The integer under `key`, the key's fallback (0 for most) when absent. A value out of range is
// held at the nearest end; a text that reads as a whole number is taken as that number, held in
// range; any other text gives the fallback. Each of these is logged as an error naming the key,
// the value and what is used.
std::int32_t LoadSavedInt(const Preferences& store, std::string_view key);

// The money under "MONEY", 0 when absent. A text that is not the plain digits of a whole amount is
// read as far as it goes: a negative amount gives 0, a fraction is cut off, an amount beyond the
// largest Decimal gives the largest; an integer is taken as that amount, unreadable text gives 0.
// Each of these is logged as an error naming the value and what is used.
Decimal LoadSavedMoney(const Preferences& store);
// The same for any other amount kept as money is (a key whose entry has wholeAmount).
Decimal LoadSavedAmount(const Preferences& store, std::string_view key);

// The text under `key`, `defaultValue` when absent. Too long a text, one the key's rule refuses
// (saved_texts.hpp) or an integer is logged as an error and reads as `defaultValue`.
std::string LoadSavedText(const Preferences& store, std::string_view key,
                          std::string_view defaultValue = {});

} // namespace hailstone
