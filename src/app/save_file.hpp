// The saved progress as one JSON object of key: value pairs, as the save commands write and read
// it.
#pragma once

#include "engine/preferences.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace hailstone {

// Every entry as one JSON object, keys in order: strings as JSON strings, integers as JSON
// numbers. Throws std::runtime_error naming the key whose text is not valid UTF-8 (only an outside
// tool can have stored such text).
std::string WriteSaveFile(const std::vector<PreferenceEntry>& entries);

struct SaveFileContents {
    std::vector<PreferenceEntry> entries; // only meaningful when `problems` is empty
    std::vector<std::string> problems;    // one sentence each, naming the key and what it needs
};

// Reads and checks `text`: one JSON object, each key written once, only keys the game saves, each
// value of the type its key holds (32-bit integers; strings), and "MONEY" a whole non-negative
// amount in digits that the decimal type can hold. Every problem found is listed.
SaveFileContents ReadSaveFile(std::string_view text);

} // namespace hailstone
