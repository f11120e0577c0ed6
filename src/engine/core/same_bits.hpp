// Whether two plain values hold the same bits: 0 and -0 differ, a NaN equals its copy. A cache
// keyed on such a value is then exactly as fresh as working it out again.
#pragma once

#include <cstring>
#include <type_traits>

namespace hailstone {

template <class T>
bool SameBits(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T>, "SameBits compares plain values");
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): the bits are what is compared
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

} // namespace hailstone
