// Draws the sponsor break over everything else in the window.
#pragma once

#include "engine/core/color.hpp"
#include "engine/core/vec2.hpp"
#include "frontend/picture_book.hpp"
#include "frontend/quad_painter.hpp"
#include "frontend/sponsor_break.hpp"
#include "frontend/text_cache.hpp"

namespace hailstone {

// The cover hides the frozen game whole.
inline constexpr Color kSponsorBreakCover{0.04f, 0.06f, 0.14f, 1.0f};

// The em size of the seconds in the ring, in pixels.
inline float SponsorBreakNumberEm(const SponsorBreakLayout& layout) {
    return layout.ringDiameter * 0.4f;
}

// A dark cover over the whole output, the seconds left inside a ring that empties as they run
// out, and the close control in the top-right corner. Language-free, so it reads the same in
// every language. Nothing is drawn while the break is not visible.
void DrawSponsorBreak(const SponsorBreak& sponsor, QuadPainter& quads, PictureBook& pictures,
                      TextCache& texts, Vec2 output);

} // namespace hailstone
