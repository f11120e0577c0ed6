/*
 * Turns a seed into a repeatable stream of numbers. Seed fills the four state words, NextBits
 * advances them, and both ranges and Value draw from it, so an added or reordered draw changes the
 * results that follow.
 */
#include "engine/core/random.hpp"

namespace hailstone {

namespace {

std::uint64_t SplitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// `bits` must stay within 1 to 63, since shifting a 64-bit value by 64 is undefined.
std::uint64_t RotateLeft(std::uint64_t value, int bits) {
    return (value << bits) | (value >> (64 - bits));
}

} // namespace

void Random::Seed(std::uint64_t seed) {
    for (auto& word : state_) {
        // SplitMix advances the local `seed`, so the four words differ and cannot all be zero, a
        // state NextBits would never leave.
        word = SplitMix(seed);
    }
}

std::uint64_t Random::NextBits() {
    const std::uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
    const std::uint64_t shifted = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= shifted;
    state_[3] = RotateLeft(state_[3], 45);
    return result;
}

int Random::Range(int min, int max) {
    if (max <= min) {
        return min;
    }
    // Widened first because max - min can overflow int. Range(-2, 3) has span 5, so a remainder of
    // 4 gives 2.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t bits = NextBits();
    while (bits >= limit) {
        bits = NextBits();
    }
    return static_cast<int>(static_cast<std::int64_t>(min) +
                            static_cast<std::int64_t>(bits % span));
}

float Random::Value() {
    // 24 bits over 2^24 - 1 steps, so 0 and 1 are both reachable.
    constexpr std::uint64_t kSteps = (1u << 24) - 1;
    return static_cast<float>(NextBits() >> 40) / static_cast<float>(kSteps);
}

float Random::Range(float min, float max) {
    const float value = min + (max - min) * Value();
    // Rounding may step past the end by one ulp; the range is closed, never wider.
    if (min <= max) {
        return value < min ? min : (value > max ? max : value);
    }
    // Reversed bounds also work: Range(5, 2) is clamped to 2 through 5.
    return value > min ? min : (value < max ? max : value);
}

} // namespace hailstone
