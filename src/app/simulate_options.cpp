#include "app/simulate_options.hpp"

namespace hailstone {

SeedRange SeedsToPlay(const SimulateOptions& options) {
    const SeedRange all{options.firstSeed, options.lastSeed};
    if (!options.shard) {
        return all;
    }
    // Both products stay below 2^64: at most 10'000 seeds times at most 10'000 parts.
    const uint64_t seeds = all.Count();
    const auto parts = static_cast<uint64_t>(options.shard->count);
    const auto index = static_cast<uint64_t>(options.shard->index);
    return {all.first + (index - 1) * seeds / parts, all.first + index * seeds / parts - 1};
}

} // namespace hailstone
