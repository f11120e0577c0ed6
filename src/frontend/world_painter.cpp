/*
 * Paints the world part of a frame in two passes: Draw first gathers the enabled drawables of the
 * active objects into a flat list, then sorts it by order and paints it from back to front. One
 * WorldView, built from the camera at the start, turns world units into pixels for the whole
 * frame. Quads are given as a bottom-left origin plus an across and an up vector; since screen y
 * grows downwards, up vectors carry a negative y. Trails are the one state kept between frames:
 * they are recorded while bodies are painted and swept once at the end.
 */
#include "frontend/world_painter.hpp"

#include "engine/graphics/shape_names.hpp"
#include "engine/physics/rigid_body.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <variant>
#include <vector>

namespace hailstone {

namespace {

// A ball sent back to its pool jumps; anything moving further than this in one frame did not fly.
constexpr float kTrailMaxJump = 1.5f;
// In seconds of scene time, the same clock that stamps the recorded points.
constexpr double kTrailSeconds = 0.09;
// With reduced effects one particle in this many is drawn; the effect still plays as long.
constexpr std::size_t kReducedParticleShare = 3;

using Drawable = std::variant<const SpriteRenderer*, const LineRenderer*, const ParticleEffect*,
                              const WorldText*>;

// Holds plain pointers into the scene, so an entry is good only within the Draw call that made it.
struct Entry {
    int order;
    std::size_t sequence;
    GameObject* object;
    Drawable drawable;
};

// Speed is not looked at: a dynamic body at rest counts as moving too.
bool IsMovingBody(const GameObject& object) {
    const auto* body = object.GetComponent<RigidBody>();
    return body != nullptr && body->enabled && body->type == BodyType::Dynamic;
}

// Counter-clockwise where y points up: (1, 0) turned by 90 degrees gives (0, 1). On screen, where
// y points down, the same turn looks clockwise, so screen callers pass the negated angle.
Vec2 Rotate(Vec2 v, float degrees) {
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

} // namespace

WorldView WorldView::Of(const Camera& camera, Vec2 outputPixels) {
    WorldView view;
    view.cameraPosition = camera.position;
    view.output = outputPixels;
    // The camera's size is half the visible height: 1080 pixels at size 5 give 108 pixels per
    // unit. A size of zero or less falls back to 1 instead of dividing by it.
    view.pixelsPerUnit = camera.size > 0 ? outputPixels.y / (2.0f * camera.size) : 1.0f;
    return view;
}

// The camera's position lands in the middle of the output. At 1920 x 1080 and 108 pixels per unit,
// a point one unit right of and one above the camera lands at (1068, 432).
Vec2 WorldView::ToScreen(Vec2 world) const {
    const Vec2 offset = (world - cameraPosition) * pixelsPerUnit;
    return {output.x / 2.0f + offset.x, output.y / 2.0f - offset.y};
}

ScreenQuad AlignedTextQuad(Vec2 anchor, Vec2 size, TextAlignment alignment, float degrees) {
    // The alignment names the point of the text that sits on the anchor: its column (left, centre,
    // right) and its row (top, middle, bottom).
    const int index = static_cast<int>(alignment);
    // Relies on the enum running row by row from the top left: index 5 gives column 1 (right) and
    // row 0.5 (middle).
    const float column = static_cast<float>(index % 3) / 2.0f;
    // NOLINTNEXTLINE(bugprone-integer-division): the whole row of the 3 x 3 grid
    const float row = 1.0f - static_cast<float>(index / 3) / 2.0f;
    // Screen y grows downwards, so "up" on screen is -y and a counter-clockwise turn is negative.
    const Vec2 across = Rotate({size.x, 0}, -degrees);
    const Vec2 up = Rotate({0, -size.y}, -degrees);
    // Steps back from the anchor to the bottom-left corner. An unturned 100 x 20 text centred on
    // (200, 200) starts at (150, 210).
    return {anchor - across * column - up * row, across, up};
}

void DrawTextImage(QuadPainter& quads, const TextImage& image, const ScreenQuad& quad, Color color,
                   float linePixels) {
    if (image.texture == nullptr) {
        return;
    }
    // Weighted by how bright the eye sees each channel: white gives 1 and gets a shadow, pure red
    // gives 0.3 and gets none.
    const float luma = 0.3f * color.r + 0.59f * color.g + 0.11f * color.b;
    if (luma > 0.6f) {
        // A twentieth of the line height, held between 1 and 3 pixels: a 40 pixel line moves its
        // shadow 2 down and 1 right.
        const float offset = std::clamp(linePixels * 0.05f, 1.0f, 3.0f);
        ScreenQuad shadow = quad;
        shadow.origin += Vec2{offset * 0.5f, offset};
        // Drawn before the text so that the text covers it; its alpha follows the text's, so both
        // fade together.
        quads.DrawTexture(image.texture, shadow, {0.1f, 0.1f, 0.25f, 0.35f * color.a});
    }
    quads.DrawTexture(image.texture, quad, color);
}

void WorldPainter::Draw(Scene& scene, Vec2 outputPixels) {
    const WorldView view = WorldView::Of(scene.camera, outputPixels);
    std::vector<Entry> entries;
    std::size_t sequence = 0;
    scene.ForEachObject([&](GameObject& object) {
        if (!object.ActiveInHierarchy()) {
            return;
        }
        // Order of the first enabled sprite or text on the object; lines do not set it.
        std::optional<int> ownOrder;
        for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
            Component& component = object.ComponentAt(i);
            if (!component.enabled) {
                continue;
            }
            if (const auto* sprite = component.As<SpriteRenderer>()) {
                entries.push_back({sprite->sortingOrder, sequence++, &object, sprite});
                ownOrder = ownOrder.value_or(sprite->sortingOrder);
            } else if (const auto* line = component.As<LineRenderer>()) {
                entries.push_back({line->sortingOrder, sequence++, &object, line});
            } else if (const auto* text = component.As<WorldText>()) {
                entries.push_back({text->sortingOrder, sequence++, &object, text});
                ownOrder = ownOrder.value_or(text->sortingOrder);
            }
        }
        // Effects wait for a second pass because ownOrder is final only after all components were
        // seen. It also lists them behind their own sprite, so at equal order they are painted
        // over it.
        for (const ParticleEffect* effect : object.GetComponents<ParticleEffect>()) {
            if (effect->enabled && effect->IsPlaying()) {
                entries.push_back(
                    {ownOrder.value_or(kEffectSortingOrder), sequence++, &object, effect});
            }
        }
    });
    // Lower orders are painted first and end up underneath. The sort must stay stable: only the
    // order is compared, and ties keep the sequence in which they were gathered.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.order < b.order; });

    const double now = scene.time.time;
    const bool reduced = scene.display.reducedEffects;
    for (const Entry& entry : entries) {
        if (const auto* sprite = std::get_if<const SpriteRenderer*>(&entry.drawable)) {
            // The trail goes first so that it lies under its body.
            if (!reduced && IsMovingBody(*entry.object)) {
                DrawTrail(*entry.object, **sprite, view, now);
            }
            DrawSprite(**sprite, view);
        } else if (const auto* line = std::get_if<const LineRenderer*>(&entry.drawable)) {
            DrawLine(**line, view);
        } else if (const auto* effect = std::get_if<const ParticleEffect*>(&entry.drawable)) {
            DrawParticles(**effect, view, reduced ? kReducedParticleShare : 1);
        } else if (const auto* text = std::get_if<const WorldText*>(&entry.drawable)) {
            DrawText(**text, view);
        }
    }
    // Comes after the loop, when this frame's positions are recorded, and also runs while reduced
    // effects leave the trails out.
    trails_.Sweep(now, kTrailSeconds);
}

void WorldPainter::DrawSprite(const SpriteRenderer& sprite, const WorldView& view) {
    const GameObject& object = sprite.Object();
    Vec2 half = sprite.size / 2.0f;
    // A negative half extent swaps the corners, which mirrors the picture: for a width of 2,
    // "bottomLeft" starts at local x = 1 and the across vector points left.
    if (sprite.flipX) {
        half.x = -half.x;
    }
    if (sprite.flipY) {
        half.y = -half.y;
    }
    // Three transformed corners are enough, as the quad is spanned by two edges from the first.
    const Vec2 bottomLeft = view.ToScreen(object.TransformPoint({-half.x, -half.y}));
    const Vec2 bottomRight = view.ToScreen(object.TransformPoint({half.x, -half.y}));
    const Vec2 topLeft = view.ToScreen(object.TransformPoint({-half.x, half.y}));
    quads_->Draw(pictures_->Get(sprite.sprite),
                 {bottomLeft, bottomRight - bottomLeft, topLeft - bottomLeft}, sprite.color);
}

void WorldPainter::DrawTrail(GameObject& object, const SpriteRenderer& sprite,
                             const WorldView& view, double now) {
    // Records the current position and returns the points to draw; a single point makes no segment
    // yet.
    const auto& points = trails_.Record(object, now, kTrailMaxJump);
    if (points.size() < 2) {
        return;
    }
    // A tapering, fading ribbon: widest and strongest at the body.
    const Vec2 scale = object.WorldScale();
    // The absolute value keeps the width positive for an object mirrored by a negative scale.
    const float width = std::abs(sprite.size.x * scale.x) * view.pixelsPerUnit * 0.8f;
    const Picture& glow = pictures_->Get(shapes::kGlow);
    const std::size_t count = points.size();
    for (std::size_t i = 0; i + 1 < count; ++i) {
        // Grows along the points but stays below 1: four points make three segments of strength
        // 0.25, 0.5 and 0.75.
        const float strength = static_cast<float>(i + 1) / static_cast<float>(count);
        Color color = sprite.color;
        color.a *= 0.45f * strength;
        const Vec2 from = view.ToScreen(points[i].position);
        const Vec2 to = view.ToScreen(points[i + 1].position);
        quads_->DrawLine(from, to, width * strength, color);
        // A glow slightly wider than the ribbon sits at the start of each segment and covers the
        // joint. The last point gets none.
        const float dot = width * strength * 1.2f;
        quads_->Draw(glow, {from + Vec2{-dot / 2, dot / 2}, {dot, 0}, {0, -dot}}, color);
    }
}

void WorldPainter::DrawLine(const LineRenderer& line, const WorldView& view) {
    Vec2 from = line.points[0];
    Vec2 to = line.points[1];
    if (!line.useWorldSpace) {
        from = line.Object().TransformPoint(from);
        to = line.Object().TransformPoint(to);
    }
    // At least one pixel wide, so a thin line does not vanish when the camera shows a large area.
    quads_->DrawLine(view.ToScreen(from), view.ToScreen(to),
                     std::max(1.0f, line.width * view.pixelsPerUnit), line.color);
}

void WorldPainter::DrawParticles(const ParticleEffect& effect, const WorldView& view,
                                 std::size_t everyNth) {
    const Picture& picture = pictures_->Get(effect.sprite);
    const auto& particles = effect.Particles();
    // everyNth must be at least 1, since a step of 0 would never end. With 3, ten particles leave
    // 0, 3, 6 and 9.
    for (std::size_t i = 0; i < particles.size(); i += everyNth) {
        const Particle& particle = particles[i];
        const float size = std::max(1.0f, particle.size * view.pixelsPerUnit);
        const Vec2 centre = view.ToScreen(particle.position);
        // Positions are taken as world positions, without the object's transform, and the squares
        // stay upright however the object is turned.
        quads_->Draw(picture, {centre + Vec2{-size / 2, size / 2}, {size, 0}, {0, -size}},
                     particle.color);
    }
}

void WorldPainter::DrawText(const WorldText& text, const WorldView& view) {
    // Leaves before the text cache is asked, so invisible texts cost no image.
    if (text.text.empty() || text.color.a <= 0) {
        return;
    }
    const GameObject& object = text.Object();
    const float lineHeight = text.fontSize * std::abs(object.WorldScale().y) * view.pixelsPerUnit;
    // Under two pixels a line could not be read.
    if (lineHeight < 2.0f) {
        return;
    }
    const float emPixels = lineHeight / kLineHeightPerEm;
    const TextImage& image = texts_->Get(text.text, emPixels, LineAlignment::Center, 0, text.bold);
    if (image.texture == nullptr) {
        return;
    }
    // The image may have been made at another pixel size than the one asked for. If 30 is wanted
    // and the image has 40, the factor is 0.75 and a width of 200 becomes 150.
    const float shrink = emPixels / static_cast<float>(image.pixelSize);
    const Vec2 size{static_cast<float>(image.width) * shrink,
                    static_cast<float>(image.height) * shrink};
    DrawTextImage(
        *quads_, image,
        AlignedTextQuad(view.ToScreen(object.Position()), size, text.alignment, object.Rotation()),
        text.color, lineHeight);
}

} // namespace hailstone
