// Draws what the scene shows in the world, through its camera: sprites, lines, particles and world
// texts, in sorting order (ties in creation order), with trails behind moving bodies.
#pragma once

#include "engine/graphics/line_renderer.hpp"
#include "engine/graphics/particle_effect.hpp"
#include "engine/graphics/sprite_renderer.hpp"
#include "engine/graphics/text_alignment.hpp"
#include "engine/graphics/world_text.hpp"
#include "engine/scene.hpp"
#include "frontend/motion_trails.hpp"
#include "frontend/picture_book.hpp"
#include "frontend/quad_painter.hpp"
#include "frontend/text_cache.hpp"

namespace hailstone {

// The camera's view mapped onto the drawing surface (pixels, y down).
struct WorldView {
    Vec2 cameraPosition;
    float pixelsPerUnit = 1;
    Vec2 output;

    static WorldView Of(const Camera& camera, Vec2 outputPixels);
    Vec2 ToScreen(Vec2 world) const;
};

class WorldPainter {
public:
    // Particle effects have no sorting order of their own: they take the one of a sprite or text
    // on the same object, else this one, above the usual field objects.
    static constexpr int kEffectSortingOrder = 100;

    WorldPainter(QuadPainter& quads, PictureBook& pictures, TextCache& texts)
        : quads_(&quads), pictures_(&pictures), texts_(&texts) {}

    void Draw(Scene& scene, Vec2 outputPixels);

private:
    void DrawSprite(const SpriteRenderer& sprite, const WorldView& view);
    void DrawTrail(GameObject& object, const SpriteRenderer& sprite, const WorldView& view,
                   double now);
    void DrawLine(const LineRenderer& line, const WorldView& view);
    // Draws particles 0, n, 2n, ... of the effect.
    void DrawParticles(const ParticleEffect& effect, const WorldView& view, std::size_t everyNth);
    void DrawText(const WorldText& text, const WorldView& view);

    QuadPainter* quads_;
    PictureBook* pictures_;
    TextCache* texts_;
    MotionTrails trails_;
};

// Places a text image of `size` pixels so that its alignment point sits at `anchor` (screen
// pixels), turned by `degrees` counter-clockwise; shared by world and interface texts.
ScreenQuad AlignedTextQuad(Vec2 anchor, Vec2 size, TextAlignment alignment, float degrees);

// Draws a text image in `quad` in `color`, with a soft shadow under light texts so they stay
// readable on bright tiles; `linePixels` (the height of one line) sets the shadow's offset.
void DrawTextImage(QuadPainter& quads, const TextImage& image, const ScreenQuad& quad, Color color,
                   float linePixels);

} // namespace hailstone
