// Draws pictures on any parallelogram of the screen (so sprites may turn and stretch), with
// nine-slice corners, a tint and a horizontal fill.
#pragma once

#include "engine/core/color.hpp"
#include "engine/core/vec2.hpp"
#include "frontend/picture_book.hpp"

#include <SDL.h>
#include <vector>

namespace hailstone {

// A parallelogram in screen pixels (y down): the point at (s, t) in [0, 1]^2 is
// origin + across * s + up * t, with t = 0 at the picture's bottom edge.
struct ScreenQuad {
    Vec2 origin; // the bottom-left corner
    Vec2 across; // bottom-left to bottom-right
    Vec2 up;     // bottom-left to top-left
};

SDL_Color ToSdlColor(Color color);

class QuadPainter {
public:
    explicit QuadPainter(SDL_Renderer* renderer) : renderer_(renderer) {}

    // Draws `picture` tinted by `color`. A picture with corners keeps corners of
    // `picture.corner` times the quad's shorter side. `fill` in [0, 1] draws only the part from
    // the left (FillAxis::Across) or from the bottom (FillAxis::Up), for bars; the cut goes
    // straight through the picture, corners included.
    enum class FillAxis { Across, Up };
    void Draw(const Picture& picture, const ScreenQuad& quad, Color color, float fill = 1.0f,
              FillAxis axis = FillAxis::Across);

    // Draws the share `fill` of the picture swept clockwise from the top around the centre
    // (round timers). The picture is stretched whole, without nine-slice corners.
    void DrawRadial(const Picture& picture, const ScreenQuad& quad, Color color, float fill);

    // A straight line `width` pixels thick with square ends.
    void DrawLine(Vec2 from, Vec2 to, float width, Color color);
    // Lines are drawn with the middle of `solid` (white and opaque there) when it lies in a
    // shared texture, so that they join the runs of pictures drawn in one call; otherwise
    // untextured. Kept by reference.
    void DrawLinesWith(const Picture& solid) { solid_ = &solid; }

    // A texture (text) whose own pixels make a quad; `color` tints it.
    void DrawTexture(SDL_Texture* texture, const ScreenQuad& quad, Color color);

    SDL_Renderer* Renderer() const { return renderer_; }

private:
    void Submit(SDL_Texture* texture);

    SDL_Renderer* renderer_;
    const Picture* solid_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

} // namespace hailstone
