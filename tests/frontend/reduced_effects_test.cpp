// Reduced effects in the drawing: a moving ball leaves no trail, and a burst shows a third of its
// particles; with the setting off both are drawn whole.
#include "engine/graphics/particle_effect.hpp"
#include "engine/graphics/sprite_renderer.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/scene.hpp"
#include "frontend/font_set.hpp"
#include "frontend/picture_book.hpp"
#include "frontend/quad_painter.hpp"
#include "frontend/sdl_handles.hpp"
#include "frontend/text_cache.hpp"
#include "frontend/world_painter.hpp"

#include <gtest/gtest.h>

namespace hailstone {
namespace {

constexpr int kSize = 200;

// Lit pixels on the black ground after drawing `scene` twice, with the ball moved between.
int LitPixels(Scene& scene, GameObject& ball) {
    SurfacePtr surface = MakeRgbaSurface(kSize, kSize);
    RendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
    SDL_SetRenderDrawBlendMode(renderer.get(), SDL_BLENDMODE_BLEND);
    FontSet fonts;
    PictureBook pictures(renderer.get());
    TextCache texts(renderer.get(), fonts);
    QuadPainter quads(renderer.get());
    WorldPainter world(quads, pictures, texts);
    const Vec2 output{kSize, kSize};
    for (int step = 0; step < 3; ++step) {
        SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
        SDL_RenderClear(renderer.get());
        ball.SetPosition({-2.0f + static_cast<float>(step), 0.0f});
        scene.time.time += 0.02;
        world.Draw(scene, output);
    }
    SDL_RenderFlush(renderer.get());
    int lit = 0;
    for (int y = 0; y < kSize; ++y) {
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < kSize; ++x) {
            lit += row[x * 4] > 20 ? 1 : 0;
        }
    }
    return lit;
}

struct Field {
    Scene scene;
    GameObject* ball = nullptr;

    // `withParticles`: a burst above the ball, and the ball a still sprite (no trail either way).
    Field(bool reduced, bool withParticles) {
        scene.camera.size = 5.0f;
        scene.display.reducedEffects = reduced;
        GameObject& object = scene.CreateObject("Ball");
        auto& sprite = object.AddComponent<SpriteRenderer>();
        sprite.sprite = "circle";
        sprite.color = Color::White();
        sprite.size = {0.4f, 0.4f};
        if (!withParticles) {
            object.AddComponent<RigidBody>().type = BodyType::Dynamic;
        }
        ball = &object;
        if (withParticles) {
            GameObject& burst = scene.CreateObject("Burst");
            burst.SetPosition({0.0f, 2.5f});
            auto& effect = burst.AddComponent<ParticleEffect>();
            effect.color = Color::White();
            effect.count = 30;
            effect.Play();
            // Spread out from where they start, all on one spot.
            scene.Frame(0.1f);
            scene.Frame(0.1f);
        }
    }
};

TEST(ReducedEffects, NoTrailBehindAMovingBall) {
    Field full(false, false);
    Field reduced(true, false);
    const int withTrail = LitPixels(full.scene, *full.ball);
    const int without = LitPixels(reduced.scene, *reduced.ball);
    EXPECT_GT(withTrail, without + 100) << "the trail adds lit pixels behind the ball";
}

TEST(ReducedEffects, FewerParticlesAreDrawn) {
    Field full(false, true);
    Field reduced(true, true);
    const int all = LitPixels(full.scene, *full.ball);
    const int third = LitPixels(reduced.scene, *reduced.ball);
    // Without the burst the still ball lights the same in both; the rest is particles.
    full.scene.FindObject("Burst")->SetActive(false);
    const int ball = LitPixels(full.scene, *full.ball);
    EXPECT_LT(third - ball, (all - ball) / 2);
    EXPECT_GT(third, ball);
}

} // namespace
} // namespace hailstone
