/*
 * Runs progress writes through the store's atomic write, where a std::runtime_error ends as a log
 * line; other exceptions still reach the caller.
 */
#include "foundation/saved_progress.hpp"

#include "engine/core/log.hpp"
#include "foundation/lifetime_stats.hpp"
#include "foundation/saved_keys.hpp"

#include <stdexcept>
#include <string>

namespace hailstone {

void WriteTogether(Preferences& store, const std::function<void()>& writes) {
    try {
        store.WriteAtomically(writes);
    } catch (const std::runtime_error& error) {
        Log::Error(std::string("progress not saved: ") + error.what());
    }
}

void StoreMoney(Preferences& store, const Decimal& money) {
    store.SetString(saved_keys::kMoney, money.ToString());
    // Goes to the same store, so it joins whatever transaction the caller has open.
    LifetimeStats::SaveNow(store);
}

} // namespace hailstone
