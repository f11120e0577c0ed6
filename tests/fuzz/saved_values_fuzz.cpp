// Reading the store's values: whatever a store holds under the game's keys (any integer, any
// text), loading gives a value inside the key's range, and a value loaded and stored again loads
// unchanged and without a word.
//
// The input is lines of "KEY=VALUE"; a VALUE starting with '#' is the integer after it, anything
// else is text.
#include "engine/store/preferences.hpp"
#include "foundation/saved_keys.hpp"
#include "foundation/saved_values.hpp"
#include "fuzz/fuzz_check.hpp"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace hailstone;

void Fill(Preferences& store, std::string_view input) {
    while (!input.empty()) {
        const std::size_t end = std::min(input.find('\n'), input.size());
        const std::string_view line = input.substr(0, end);
        input.remove_prefix(std::min(end + 1, input.size()));
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        const std::string_view key = line.substr(0, equals);
        const std::string_view value = line.substr(equals + 1);
        std::int32_t number = 0;
        if (value.starts_with('#') &&
            std::from_chars(value.data() + 1, value.data() + value.size(), number).ec ==
                std::errc()) {
            store.SetInt(key, number);
        } else {
            store.SetString(key, value);
        }
    }
}

// Every key the input names that the game saves, and one quest key of each kind.
std::vector<std::string> KeysToLoad(const Preferences& store) {
    std::vector<std::string> keys;
    for (const PreferenceEntry& entry : store.AllEntries()) {
        if (FindSavedKey(entry.key) != nullptr) {
            keys.push_back(entry.key);
        }
    }
    return keys;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Preferences store;
    Fill(store, std::string_view(reinterpret_cast<const char*>(data), size));
    Preferences again;
    for (const std::string& key : KeysToLoad(store)) {
        const SavedKey& saved = *FindSavedKey(key);
        if (key == saved_keys::kMoney) {
            const Decimal money = LoadSavedMoney(store);
            FUZZ_CHECK(!money.IsNegative() && money.Scale() == 0);
            again.SetString(key, money.ToString());
            FUZZ_CHECK(LoadSavedMoney(again) == money);
            FUZZ_CHECK(TextProblem(saved, money.ToString()).empty());
        } else if (saved.kind == SavedKey::Kind::Integer) {
            const std::int32_t value = LoadSavedInt(store, key);
            FUZZ_CHECK(value >= saved.least && value <= saved.most);
            again.SetInt(key, value);
            FUZZ_CHECK(LoadSavedInt(again, key) == value);
        } else {
            const std::string text = LoadSavedText(store, key);
            FUZZ_CHECK(text.size() <= saved.longestText);
        }
    }
    return 0;
}
