/*
 * Paints the break from back to front: cover, glow, faint full ring, bright remaining part,
 * number, close control. It keeps no state and takes its positions from SponsorBreakLayout::For,
 * which the click test uses too, so the output size has to be in the same pixels as the event
 * positions.
 */
#include "frontend/sponsor_break_painter.hpp"

#include <cmath>
#include <string>

namespace hailstone {

namespace {

constexpr Color kGlow{0.35f, 0.55f, 1.0f, 0.35f};
constexpr Color kRingTrack{1.0f, 1.0f, 1.0f, 0.14f};
constexpr Color kRing{1.0f, 0.78f, 0.2f, 1.0f}; // the gold of the shop's buy buttons
constexpr Color kCloseDisc{1.0f, 1.0f, 1.0f, 0.2f};

// Output y runs down, so the origin is the bottom-left corner and the up edge is negative: centre
// (100, 100) with diameter 40 starts at (80, 120).
ScreenQuad SquareAround(Vec2 centre, float diameter) {
    const float half = diameter / 2;
    return {{centre.x - half, centre.y + half}, {diameter, 0}, {0, -diameter}};
}

} // namespace

void DrawSponsorBreak(const SponsorBreak& sponsor, QuadPainter& quads, PictureBook& pictures,
                      TextCache& texts, Vec2 output) {
    if (!sponsor.Visible()) {
        return;
    }
    const SponsorBreakLayout layout = SponsorBreakLayout::For(output);
    quads.Draw(pictures.Get("square"), {{0, output.y}, {output.x, 0}, {0, -output.y}},
               kSponsorBreakCover);

    quads.Draw(pictures.Get("glow"), SquareAround(layout.centre, layout.ringDiameter * 1.7f),
               kGlow);
    const ScreenQuad ring = SquareAround(layout.centre, layout.ringDiameter);
    quads.Draw(pictures.Get("ring"), ring, kRingTrack);
    quads.DrawRadial(pictures.Get("ring"), ring, kRing, sponsor.ShareLeft());

    // Rounding up shows 5 at 4.2 seconds left and keeps 1 on screen until the time is out.
    const std::string seconds = std::to_string(static_cast<int>(std::ceil(sponsor.SecondsLeft())));
    const float em = SponsorBreakNumberEm(layout);
    const TextImage& number = texts.Get(seconds, em, LineAlignment::Center, 0);
    if (number.texture != nullptr) {
        // The cached image has a ladder size, so it is scaled back to the wanted em.
        const float shrink = em / static_cast<float>(number.pixelSize);
        const Vec2 size{number.width * shrink, number.height * shrink};
        quads.DrawTexture(
            number.texture,
            {layout.centre + Vec2{-size.x / 2, size.y / 2}, {size.x, 0}, {0, -size.y}},
            Color::White());
    }

    quads.Draw(pictures.Get("circle"), SquareAround(layout.closeCentre, layout.closeDiameter),
               kCloseDisc);
    // Each stroke reaches about 0.31 diameters from the centre, inside the disc's radius of 0.5.
    const float arm = layout.closeDiameter * 0.22f;
    const float width = std::max(2.0f, layout.closeDiameter * 0.08f);
    quads.DrawLine(layout.closeCentre + Vec2{-arm, -arm}, layout.closeCentre + Vec2{arm, arm},
                   width, Color::White());
    quads.DrawLine(layout.closeCentre + Vec2{-arm, arm}, layout.closeCentre + Vec2{arm, -arm},
                   width, Color::White());
}

} // namespace hailstone
