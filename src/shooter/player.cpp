#include "shooter/player.hpp"

#include "economy/statistics.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/scene.hpp"
#include "foundation/shared/game_manager.hpp"
#include "shooter/ball.hpp"

#include <algorithm>
#include <cmath>

namespace hailstone {

Ref<Player> Player::_instance;

namespace {

constexpr float kMinAimHoldSeconds = 0.1f;
constexpr float kRadiansToDegrees = 57.29578f;
constexpr float kMaxShownAngle = 75.0f;
constexpr float kBallScale = 0.4f;
constexpr float kRecallSpeed = 7.0f;
constexpr float kRecallSpacingSeconds = 1.0f;

} // namespace

void Player::OnCreate() {
    _instance = RefTo<Player>();
}

void Player::OnStart() {
    ballPool.clear();
    difference = Vec2{0.0f, 1.0f};
}

void Player::OnFrame() {
    ballReturnTimer += GetScene().time.deltaTime;
    Rotate();
    Shoot();
}

void Player::Rotate() {
    Scene& scene = GetScene();
    const Input& input = scene.input;
    // The threshold truncates before it doubles, as the screen height is counted in whole pixels.
    const int32_t screenHeight = static_cast<int32_t>(input.ScreenSize().y);
    const int32_t threshold = kInterfaceBandTenths * (screenHeight / 10);
    const bool counts = input.PointerHeld() && !scene.ui.IsPointerOverInterface() &&
                        input.PointerPosition().y > static_cast<float>(threshold);
    if (!counts) {
        if (auto* guide = trajectories.Get()) {
            guide->SetActive(false);
        }
        trajectoryTimer = 0.0f;
        return;
    }

    const auto& touches = input.Touches();
    if (!touches.empty() && touches[0].phase == TouchPhase::Began) {
        // A touch that begins on the interface leaves the aim as it stands.
        if (scene.ui.IsPointerOverInterface(touches[0].fingerId)) {
            return;
        }
    } else {
        trajectoryTimer += scene.time.deltaTime;
    }

    if (!(trajectoryTimer > kMinAimHoldSeconds) || isBlockTapped) {
        return;
    }

    if (auto* guide = trajectories.Get()) {
        guide->SetActive(true);
    }
    const Vec2 pointer = scene.camera.ScreenToWorld(input.PointerPosition());
    const Vec2 cannon = Object().Position();
    difference = (pointer - cannon).Normalized();

    // Only the shown rotation is clamped; balls leave along the unclamped direction.
    // The arc tangent is taken in double precision and rounded once to float: the library's float
    // arc tangent is often one unit in the last place off.
    const float radians = static_cast<float>(
        std::atan2(static_cast<double>(difference.y), static_cast<double>(difference.x)));
    const float degrees = radians * kRadiansToDegrees;
    const float fromUp = degrees - 90.0f;
    Object().SetRotation(std::clamp(fromUp, -kMaxShownAngle, kMaxShownAngle));
}

void Player::Shoot() {
    if (shared::GameManager::_instance->isPaused) {
        return;
    }
    Scene& scene = GetScene();
    shooterTimer += scene.time.deltaTime;
    Statistics& statistics = *Statistics::_instance;
    // A fire rate of 0 gives an infinite interval: the cannon never fires.
    const float interval = 1.0f / statistics.fireRate;
    if (shooterTimer < interval) {
        return;
    }
    // The timer keeps running, so a returning ball is replaced at the very next check.
    if (ballsInGame >= statistics.maxBallNum) {
        return;
    }
    shooterTimer = 0.0f;

    GameObject& ball = *GetBallFromPool();
    ball.SetActive(true);
    ball.SetPosition(fireTransform->Position());
    ball.SetRotation(Object().Rotation());
    ball.SetLocalScale(Vec2{kBallScale, kBallScale});
    // A copy: an upgrade bought later does not change balls already in flight.
    ball.GetComponentRef<Ball>()->damage = statistics.ballDamage;
    const float ballSpeed = statistics.ballSpeed;
    ball.GetComponentRef<RigidBody>()->SetVelocity(
        Vec2{difference.x * ballSpeed, difference.y * ballSpeed});
    ballsInGame += 1;
}

Ref<GameObject> Player::GetBallFromPool() {
    for (const Ref<GameObject>& pooled : ballPool) {
        GameObject* ball = pooled.Get();
        if (ball != nullptr && !ball->ActiveSelf()) {
            return pooled;
        }
    }
    GameObject& clone = GetScene().Instantiate(ballPrefab);
    ballPool.push_back(clone.SelfRef());
    return ballPool.back();
}

void Player::BallsReturn() {
    if (ballReturnTimer < kRecallSpacingSeconds) {
        return;
    }
    ballReturnTimer = 0.0f;

    const Vec2 target = fireTransform->Position();
    // Pooled balls that are not in play stay as they are.
    for (const Ref<Ball>& found : GetScene().FindAll<Ball>()) {
        Ball& ball = *found;
        GameObject& object = ball.Object();
        object.GetComponentRef<CircleCollider>()->SetTrigger(true);
        RigidBody& body = *object.GetComponentRef<RigidBody>();
        body.gravityScale = 1.0f;
        const Vec2 from = object.Position();
        const Vec2 towards = (target - from).Normalized();
        body.SetVelocity(Vec2{towards.x * kRecallSpeed, towards.y * kRecallSpeed});
        if (auto* trail = ball.trail.Get()) {
            trail->SetActive(true);
        }
    }
}

} // namespace hailstone
