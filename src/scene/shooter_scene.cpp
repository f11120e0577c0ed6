#include "scene/shooter_scene.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/color.hpp"
#include "engine/graphics/shape_names.hpp"
#include "engine/graphics/sprite_renderer.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "foundation/tags.hpp"
#include "scene/art_names.hpp"
#include "scene/layout.hpp"
#include "scene/sprite_builders.hpp"
#include "scene/widget_builders.hpp"
#include "shooter/ball.hpp"
#include "shooter/player.hpp"

#include <cstdint>
#include <string>

namespace hailstone {

namespace {

// The ball is drawn and collides as a circle of 0.2 world units: the cannon scales every shot to
// 0.4, and a unit circle of radius 0.5 at that scale is small beside blocks of 0.4 to 0.7.
constexpr float kBallScale = 0.4f;
constexpr float kBallRadius = 0.5f;
// The ball speeds of the upgrade track run from 6.5 to 9.5 units per second, at most 0.19 units
// per 0.02 s physics step; a recalled ball falling from the top of the field reaches about 15
// (0.3 per step). Both stay far below Box2D's cap of 2 units per step and below the radius, so
// no ball tunnels through a block.
constexpr float kBallSceneSpeed = 6.5f; // the lowest track value; the rules read the wallet's
constexpr std::uint16_t kBallCategory = 0x0002;

// The cannon's pivot sits a quarter unit below the fire point, so the fire point, a child at the
// barrel's tip, swings with the aim and a ball never starts inside the bottom zone below it.
constexpr float kBarrelLength = 0.25f;
constexpr float kCannonY = layout::kFirePointY - kBarrelLength;

// The guide: dots along the barrel's axis, fading out, reaching the top half of the field.
constexpr int kGuideDots = 14;
constexpr float kGuideFirstDot = 0.6f; // just past the barrel
constexpr float kGuideSpacing = 0.4f;
constexpr float kGuideDotSize = 0.12f;

constexpr Color kBallColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kTrailColor{0.55f, 0.8f, 1.0f, 0.45f};    // a cool halo while recalled
constexpr Color kBoostTrailColor{1.0f, 0.8f, 0.2f, 0.6f}; // gold while the income boost runs
constexpr Color kCannonColor{0.9f, 0.92f, 0.95f, 1.0f};
constexpr Color kBarrelColor{0.6f, 0.65f, 0.75f, 1.0f};
constexpr int kBallSortingOrder = 20; // above blocks
constexpr int kCannonSortingOrder = 25;

// A hidden halo that follows the ball as its child.
Ref<GameObject> MakeTrail(GameObject& ball, const std::string& name, Color color, float size) {
    GameObject& trail = MakeSprite(ball.GetScene(), name, ball.SelfRef(), shapes::kCircle,
                                   Vec2{size, size}, color, kBallSortingOrder - 1);
    trail.SetActive(false);
    return trail.SelfRef();
}

} // namespace

Scene::Template BallTemplate() {
    return [](GameObject& ball) {
        ball.name = "Ball";
        ball.tag = tags::kBall;
        ball.SetLocalScale(Vec2{kBallScale, kBallScale});

        AddSprite(ball, shapes::kCircle, kBallColor, kBallSortingOrder);

        auto& body = ball.AddComponent<RigidBody>();
        body.type = BodyType::Dynamic;
        body.gravityScale = 0.0f; // straight lines between bounces; a recall turns gravity on
        auto& collider = ball.AddComponent<CircleCollider>();
        collider.SetRadius(kBallRadius);
        // A perfectly elastic, frictionless surface: the ball keeps its speed off anything, so
        // only the flat-bounce and stall rules change how fast it travels.
        collider.restitution = 1.0f;
        collider.friction = 0.0f;
        // Balls pass through one another: each keeps the speed it was fired with (elastic
        // collisions between balls would trade speed and send some far faster than the track
        // allows), and the physics step stays cheap with a full field of balls.
        collider.SetFilter(kBallCategory, static_cast<std::uint16_t>(~kBallCategory));

        auto& sound = ball.AddComponent<AudioSource>();
        sound.clip = art::kBallHitClip;
        sound.volume = 0.5f; // many balls hit at once; keep each hit soft

        auto& component = ball.AddComponent<Ball>();
        component.speed = kBallSceneSpeed;
        component.trail = MakeTrail(ball, "Trail", kTrailColor, 1.6f);
        component.trailBooster = MakeTrail(ball, "BoostTrail", kBoostTrailColor, 1.9f);
        component.music = ball.GetComponentRef<AudioSource>();
        // A pooled ball is shown again at each shot: the shot sounds then. After the hit sound,
        // which the ball plays by the first source it finds.
        PlayWhenShown(ball, art::kShotClip, 0.35f);
    };
}

Player& BuildShooterScene(Scene& scene, GameObject& gameRoot, GameObject& /*canvas*/) {
    GameObject& cannon = MakeSprite(scene, "Cannon", gameRoot.SelfRef(), shapes::kCircle,
                                    Vec2{0.6f, 0.6f}, kCannonColor, kCannonSortingOrder);
    cannon.SetLocalPosition(Vec2{0.0f, kCannonY});
    MakeSprite(scene, "Barrel", cannon.SelfRef(), shapes::kRounded, Vec2{0.22f, 0.5f}, kBarrelColor,
               kCannonSortingOrder - 1)
        .SetLocalPosition(Vec2{0.0f, kBarrelLength / 2});

    GameObject& firePoint = scene.CreateObject("FirePoint", cannon.SelfRef());
    firePoint.SetLocalPosition(Vec2{0.0f, kBarrelLength});

    GameObject& guide = scene.CreateObject("Trajectories", cannon.SelfRef());
    auto& player = cannon.AddComponent<Player>();
    for (int i = 0; i < kGuideDots; ++i) {
        // Fades from nearly opaque at the barrel towards the far end, never so far that the last
        // dot is lost on a background.
        const float alpha = 0.95f - 0.3f * static_cast<float>(i) / (kGuideDots - 1);
        GameObject& dot = MakeSprite(scene, "Dot" + std::to_string(i), guide.SelfRef(),
                                     shapes::kCircle, Vec2{kGuideDotSize, kGuideDotSize},
                                     Color{1.0f, 1.0f, 1.0f, alpha}, kCannonSortingOrder);
        dot.SetLocalPosition(Vec2{0.0f, kGuideFirstDot + kGuideSpacing * static_cast<float>(i)});
        player.trajectoryDots.push_back(dot.SelfRef());
    }
    guide.SetActive(false); // shown only while a press aims

    player.ballPrefab = BallTemplate();
    player.fireTransform = firePoint.SelfRef();
    player.trajectories = guide.SelfRef();
    return player;
}

} // namespace hailstone
