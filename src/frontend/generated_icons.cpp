/*
 * Draws white 128 by 128 icons from geometry alone. Each shape is a yes/no test on a point
 * measured from the centre, and one rasteriser turns such a test into alpha by counting sample
 * hits. A table built on first use joins names, tests and nine-slice corners; both public
 * functions read it, so a new row is listed and drawable at once. Pictures are not kept: each
 * successful lookup draws a new surface.
 */
#include "frontend/generated_icons.hpp"

#include "scene/art_names.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>

namespace hailstone {

namespace {

constexpr int kIconSize = 128;
constexpr float kHalf = kIconSize / 2.0f;
constexpr int kSubsamples = 4; // per axis, for smooth edges of shapes given as inside tests

using Inside = std::function<bool(float x, float y)>; // x right, y down, from the centre

// A white picture covering what `inside` holds, edges smoothed by supersampling.
SurfacePtr WhiteIcon(const Inside& inside) {
    SurfacePtr surface = MakeRgbaSurface(kIconSize, kIconSize);
    auto* pixels = static_cast<uint8_t*>(surface->pixels);
    for (int y = 0; y < kIconSize; ++y) {
        uint8_t* row = pixels + y * surface->pitch;
        for (int x = 0; x < kIconSize; ++x) {
            int covered = 0;
            for (int sy = 0; sy < kSubsamples; ++sy) {
                for (int sx = 0; sx < kSubsamples; ++sx) {
                    // Samples sit in the middle of their quarter-pixel cells, from -63.875 to
                    // 63.875, so a symmetric test gives a symmetric picture.
                    const float px = static_cast<float>(x) + (sx + 0.5f) / kSubsamples - kHalf;
                    const float py = static_cast<float>(y) + (sy + 0.5f) / kSubsamples - kHalf;
                    covered += inside(px, py) ? 1 : 0;
                }
            }
            row[x * 4 + 0] = row[x * 4 + 1] = row[x * 4 + 2] = 255;
            // Sixteen hits give 255 and eight give 127, as the division cuts 127.5 down.
            row[x * 4 + 3] = static_cast<uint8_t>(covered * 255 / (kSubsamples * kSubsamples));
        }
    }
    return surface;
}

// Measures from the centre of the nearest corner circle. With halfSize 64 and radius 6.4 that
// centre is at 57.6: (63, 0) gives 5.4 and is inside, while (63, 63) gives about 7.6 and falls
// outside the rounding.
bool InRoundedBox(float x, float y, float halfSize, float radius) {
    const float qx = std::abs(x) - (halfSize - radius);
    const float qy = std::abs(y) - (halfSize - radius);
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) <=
           radius;
}

// The sum limit slices each corner at 45 degrees. For halfSize 64 and cut 35.2 it is 92.8, so the
// right edge stays straight up to |y| = 28.8.
bool InCutBox(float x, float y, float halfSize, float cut) {
    return std::abs(x) <= halfSize && std::abs(y) <= halfSize &&
           std::abs(x) + std::abs(y) <= 2.0f * halfSize - cut;
}

// A star of `points` points between radii `inner` and `outer`, one point straight up: a polygon
// of straight edges, tested by the even-odd rule.
bool InStar(float x, float y, int points, float inner, float outer) {
    const int corners = 2 * points;
    bool inside = false;
    auto corner = [&](int i) {
        // Corners are half a point's spacing apart, even ones on the outer radius. Corner 0 is (0,
        // -outer), which is up because y grows downwards.
        const float angle = std::numbers::pi_v<float> * static_cast<float>(i) / points;
        const float radius = i % 2 == 0 ? outer : inner;
        return std::pair{radius * std::sin(angle), -radius * std::cos(angle)};
    };
    for (int i = 0, j = corners - 1; i < corners; j = i++) {
        const auto [xi, yi] = corner(i);
        const auto [xj, yj] = corner(j);
        // Flips once for each edge crossed by a ray going right from the point. The first
        // condition also rules out horizontal edges, so yj - yi is not zero when it divides.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) {
            inside = !inside;
        }
    }
    return inside;
}

bool InSpeaker(float x, float y) {
    const bool box = x >= -44 && x <= -22 && std::abs(y) <= 16;
    // The cone's half-height grows from 16 at x = -24 to 49 at x = 6; it overlaps the box by two
    // units so no gap shows between them.
    const bool cone = x >= -24 && x <= 6 && std::abs(y) <= 16 + (x + 24) * 1.1f;
    return box || cone;
}

bool InSoundWaves(float x, float y) {
    const float r = std::hypot(x - 2, y);
    // Keeps only the part of the rings around (2, 0) that lies within about 50 degrees of straight
    // right, leaving two arcs.
    const bool ahead = x > 10 && std::abs(y) < (x - 2) * 1.2f;
    return ahead && ((r >= 20 && r <= 28) || (r >= 36 && r <= 44));
}

bool InCross(float x, float y) {
    // Turns the axes by 45 degrees around (30, 0), so the two diagonal bars become plain upright
    // boxes in u and v, each 12 by 44.
    const float u = (x - 30) * 0.7071f + y * 0.7071f;
    const float v = (x - 30) * 0.7071f - y * 0.7071f;
    const bool bar =
        (std::abs(u) <= 6 && std::abs(v) <= 22) || (std::abs(v) <= 6 && std::abs(u) <= 22);
    return bar;
}

bool InGear(float x, float y) {
    const float r = std::hypot(x, y);
    if (r < 18) {
        return false; // the hole
    }
    const float angle = std::atan2(y, x);
    // The cosine peaks eight times in a full turn. The limit of -0.1 rather than 0 makes each
    // tooth slightly wider than the gap beside it.
    const float tooth = std::cos(angle * 8.0f); // eight teeth
    const float outer = tooth > -0.1f ? 58.0f : 44.0f;
    return r <= outer;
}

bool InCrown(float x, float y) {
    const bool band = std::abs(x) <= 50 && y >= 14 && y <= 40;
    // Three points rising from the band, the middle one highest.
    auto point = [&](float cx, float top) {
        // The width is 0 at the tip and grows downwards. Points run to y = 16, two units into the
        // band, so they join it.
        const float halfWidth = (y - top) * 0.7f;
        return y >= top && y <= 16 && std::abs(x - cx) <= halfWidth;
    };
    const bool points = point(-38, -34) || point(0, -50) || point(38, -34);
    const bool pearls = std::hypot(x + 38, y + 38) <= 8 || std::hypot(x, y + 52) <= 8 ||
                        std::hypot(x - 38, y + 38) <= 8;
    return band || points || pearls;
}

bool InGem(float x, float y) {
    // A cut gem: a flat-topped crown over a pointed pavilion.
    const bool crown = y >= -40 && y <= -14 && std::abs(x) <= 34 + (y + 40) * 0.8f;
    // Narrows from 55 at y = -14, where the crown is 54.8 wide to each side, to nothing at y = 50.
    const bool pavilion = y > -14 && y <= 50 && std::abs(x) <= 55 * (50 - y) / 64.0f;
    return crown || pavilion;
}

struct Entry {
    std::string_view name;
    Inside inside;
    float corner; // nine-slice corners for faces; 0 for pictures drawn whole
};

// The corner is a fraction of the whole 128, while the radii are multiples of half of it: a radius
// of kHalf * 0.5 is 32 pixels, hence 0.25. The corner must cover the whole rounding or cut, or
// stretching would distort it. Keep the array size equal to the number of rows: a spare entry
// would have an empty name and an empty function, which throws when called.
const std::array<Entry, 13>& Entries() {
    static const std::array<Entry, 13> entries{{
        // Corners of a twentieth of the panel's shorter side: 48 units on a 960-wide dialog.
        {art::kPanel, [](float x, float y) { return InRoundedBox(x, y, kHalf, kHalf * 0.1f); },
         0.05f},
        {art::kBlockFaces[0],
         [](float x, float y) { return InRoundedBox(x, y, kHalf, kHalf * 0.5f); }, 0.25f},
        {art::kBlockFaces[1],
         [](float x, float y) { return InRoundedBox(x, y, kHalf, kHalf * 0.9f); }, 0.45f},
        {art::kBlockFaces[2], [](float x, float y) { return InCutBox(x, y, kHalf, kHalf * 0.55f); },
         0.3f},
        {art::kBlockFaces[3],
         [](float x, float y) { return InRoundedBox(x, y, kHalf, kHalf * 0.14f); }, 0.1f},
        {art::kSpark, [](float x, float y) { return InStar(x, y, 4, 14, kHalf); }, 0},
        {art::kShard, [](float x, float y) { return std::abs(x) * 1.6f + std::abs(y) <= kHalf; },
         0},
        {art::kSoundOnIcon, [](float x, float y) { return InSpeaker(x, y) || InSoundWaves(x, y); },
         0},
        {art::kSoundOffIcon, [](float x, float y) { return InSpeaker(x, y) || InCross(x, y); }, 0},
        {art::kSettingsIcon, InGear, 0},
        {art::kBadges[0], [](float x, float y) { return InStar(x, y + 4, 5, 24, kHalf - 2); }, 0},
        {art::kBadges[1], InCrown, 0},
        {art::kBadges[2], InGem, 0},
    }};
    return entries;
}

} // namespace

std::vector<std::string> GeneratedIconNames() {
    std::vector<std::string> names;
    for (const Entry& entry : Entries()) {
        names.emplace_back(entry.name);
    }
    return names;
}

// Names must match exactly. A match costs 16 tests for each of 16,384 pixels, and the returned
// picture owns its surface.
std::optional<GeneratedPicture> GenerateIcon(std::string_view name) {
    for (const Entry& entry : Entries()) {
        if (entry.name == name) {
            return GeneratedPicture{WhiteIcon(entry.inside), entry.corner};
        }
    }
    return std::nullopt;
}

} // namespace hailstone
