// A fingerprint of a scene's whole state, to tell whether two runs ended the same.
#pragma once

#include <cstdint>
#include <string>

namespace hailstone {

class Scene;

// A 64-bit FNV-1a hash over what a difference in play would change: the clock, the next number
// of the random source (without drawing it), every object in creation order (name, tag, whether it
// is active, its local position, rotation and scale, bit for bit), the texts it shows, and every
// entry of the preferences store. Equal scenes give equal hashes on the same build.
uint64_t StateHash(const Scene& scene);

// The hash as 16 lower-case hexadecimal digits.
std::string StateHashText(uint64_t hash);

} // namespace hailstone
