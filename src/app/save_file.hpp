// The saved progress as one JSON object of key: value pairs, as the save commands write and read
// it.
#pragma once

#include "engine/store/preferences.hpp"
#include "foundation/saved_keys.hpp"

#include <cstddef>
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

// Limits on what a save file may be; the game's own exports stay far inside them.
inline constexpr std::size_t kLargestSaveFile = 1024 * 1024; // bytes
inline constexpr int kDeepestSaveFileNesting = 4;            // arrays and objects
// Bytes of any key or string: the longest text a key accepts, so every export imports again.
inline constexpr std::size_t kLongestSaveFileString = LongestSavedText();

// Reads and checks `text`: at most kLargestSaveFile bytes without a NUL, nested at most
// kDeepestSaveFileNesting deep, no string longer than kLongestSaveFileString, and one JSON object
// followed only by white space; each key written once, only keys the game saves and at least one
// of them, each value of the type its key holds and in the range it allows (saved_keys.hpp).
// Every problem found with the keys is listed; a file that is not such an object gets one line.
SaveFileContents ReadSaveFile(std::string_view text);

} // namespace hailstone
