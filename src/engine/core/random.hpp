// The one source of randomness of a scene; seeded, so the same seed gives the same game.
#pragma once

#include <cstdint>

namespace hailstone {

// xoshiro256** seeded through splitmix64; the range mappings below are our own and independent of
// the standard library, so a seed gives the same numbers on every platform.
class Random {
public:
    static constexpr std::uint64_t kDefaultSeed = 0x5eed;

    explicit Random(std::uint64_t seed = kDefaultSeed) { Seed(seed); }

    void Seed(std::uint64_t seed);

    // An integer from the half-open range [min, max); `min` when the range is empty.
    int Range(int min, int max);
    // A float from the closed range [min, max]; both ends can come up.
    float Range(float min, float max);
    // A float from [0, 1].
    float Value();
    // 64 uniform bits.
    std::uint64_t NextBits();

private:
    std::uint64_t state_[4] = {};
};

} // namespace hailstone
