// One frame of a full field: 55 balls in flight among 300 blocks in three wave groups that move
// down every physics step, against bare Box2D stepping the same bodies. The layouts compared:
// one kinematic body per wave group carrying its blocks' fixtures (what the scene uses) and one
// kinematic body per block.
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/scene.hpp"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace hailstone {
namespace {

constexpr float kStep = 0.02f;
constexpr int kBalls = 55;
constexpr int kGroups = 3; // also the height of the stack groups wrap around in
constexpr int kColumns = 10;
constexpr int kRows = 10; // 100 blocks per group
constexpr float kPitch = 0.55f;
constexpr float kBlockSize = 0.5f;
constexpr float kBallRadius = 0.2f; // 0.5 at the ball's 0.4 scale
constexpr float kBallSpeed = 9.5f;  // the fastest ball the upgrades allow
constexpr float kGroupSpeed = 0.25f;
// As in the game, balls pass through one another.
constexpr std::uint16_t kBallCategory = 0x0002;
constexpr std::uint16_t kBallMask = static_cast<std::uint16_t>(~kBallCategory);
constexpr float kFieldHalfWidth = 2.8125f;
constexpr float kGroupSpan = 5.0f; // groups are stacked this far apart
// A group that passes this comes back on top of the stack, so the field stays full for ever.
constexpr float kLowestGroupY = -2.5f;
constexpr int kWarmUpFrames = 100;

struct WallPlacement {
    Vec2 center;
    Vec2 size;
};
// Closed all round, so balls stay in flight; the bottom zone is a trigger above the floor.
const WallPlacement kWalls[] = {{{-kFieldHalfWidth - 0.5f, 5.0f}, {1.0f, 22.0f}},
                                {{kFieldHalfWidth + 0.5f, 5.0f}, {1.0f, 22.0f}},
                                {{0.0f, 15.5f}, {7.625f, 1.0f}},
                                {{0.0f, -5.5f}, {7.625f, 1.0f}}};
const WallPlacement kBottomZone{{0.0f, -4.0f}, {5.625f, 2.0f}};

Vec2 GroupStart(int group) {
    return {0.0f, -2.0f + kGroupSpan * static_cast<float>(group)};
}

Vec2 BlockInGroup(int index) {
    const int column = index % kColumns;
    const int row = index / kColumns;
    return {(static_cast<float>(column) - (kColumns - 1) / 2.0f) * kPitch,
            static_cast<float>(row) * kPitch * 0.85f};
}

// Spread over the free band above the floor, each in its own direction.
Vec2 BallStart(int ball) {
    return {-2.4f + 0.45f * static_cast<float>(ball % 11),
            // NOLINTNEXTLINE(bugprone-integer-division): rows of 11
            -4.2f + 0.4f * static_cast<float>(ball / 11)};
}
Vec2 BallVelocity(int ball) {
    const float angle = 0.3f + 2.39996f * static_cast<float>(ball); // golden-angle spread
    return {kBallSpeed * std::cos(angle), kBallSpeed * std::sin(angle)};
}

// Where a group is after it moved one step from `y`.
float NextGroupY(float y) {
    const float moved = y - kGroupSpeed * kStep;
    return moved < kLowestGroupY ? moved + kGroupSpan * kGroups : moved;
}

// --- bare Box2D --------------------------------------------------------------------------------

// How full the field is: wave groups of 100 blocks, and balls in flight.
struct FieldSize {
    int groups = kGroups;
    int balls = kBalls;
};

struct BareField {
    BareField(bool bodyPerBlock, bool continuous, FieldSize size = {}) : world(b2Vec2(0.0f, 0.0f)) {
        world.SetContinuousPhysics(continuous);
        for (const WallPlacement& wall : kWalls) {
            AddStaticBox(wall, false);
        }
        AddStaticBox(kBottomZone, true);
        for (int group = 0; group < size.groups; ++group) {
            const Vec2 origin = GroupStart(group);
            b2Body* groupBody = bodyPerBlock ? nullptr : AddKinematic(origin);
            for (int i = 0; i < kRows * kColumns; ++i) {
                const Vec2 local = BlockInGroup(i);
                b2PolygonShape box;
                if (bodyPerBlock) {
                    box.SetAsBox(kBlockSize / 2, kBlockSize / 2);
                    AddKinematic(origin + local)->CreateFixture(&box, 0.0f);
                } else {
                    box.SetAsBox(kBlockSize / 2, kBlockSize / 2, b2Vec2(local.x, local.y), 0.0f);
                    groupBody->CreateFixture(&box, 0.0f);
                }
            }
            groups.push_back({groupBody, origin.y});
        }
        for (int i = 0; i < size.balls; ++i) {
            b2BodyDef definition;
            definition.type = b2_dynamicBody;
            definition.gravityScale = 0.0f;
            definition.position.Set(BallStart(i).x, BallStart(i).y);
            definition.linearVelocity.Set(BallVelocity(i).x, BallVelocity(i).y);
            b2CircleShape circle;
            circle.m_radius = kBallRadius;
            b2FixtureDef fixture;
            fixture.shape = &circle;
            fixture.density = 1.0f;
            fixture.friction = 0.0f;
            fixture.restitution = 1.0f;
            fixture.restitutionThreshold = 0.0f;
            fixture.filter.categoryBits = kBallCategory;
            fixture.filter.maskBits = kBallMask;
            world.CreateBody(&definition)->CreateFixture(&fixture);
        }
    }

    void AddStaticBox(const WallPlacement& wallPlacement, bool sensor) {
        b2BodyDef definition;
        definition.position.Set(wallPlacement.center.x, wallPlacement.center.y);
        b2PolygonShape box;
        box.SetAsBox(wallPlacement.size.x / 2, wallPlacement.size.y / 2);
        b2FixtureDef fixture;
        fixture.shape = &box;
        fixture.isSensor = sensor;
        world.CreateBody(&definition)->CreateFixture(&fixture);
    }

    b2Body* AddKinematic(Vec2 position) {
        b2BodyDef definition;
        definition.type = b2_kinematicBody;
        definition.position.Set(position.x, position.y);
        b2Body* body = world.CreateBody(&definition);
        kinematic.push_back(body);
        return body;
    }

    // The same motion the scene's groups make: down at the group speed, back on top at the end.
    // A group's body is driven as the scene drives it (the velocity that reaches the group's new
    // place within the step), so both worlds play the very same game.
    void Step() {
        for (Group& group : groups) {
            const float next = NextGroupY(group.y);
            const bool wrapped = next > group.y;
            group.y = next;
            if (group.body != nullptr) {
                const b2Vec2 from = group.body->GetPosition();
                const b2Vec2 to(0.0f, next);
                if ((to - from).Length() > PhysicsWorld::kMaxDrivenStep) {
                    group.body->SetTransform(to, 0.0f);
                    group.body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
                } else {
                    group.body->SetLinearVelocity(
                        b2Vec2((to.x - from.x) / kStep, (to.y - from.y) / kStep));
                }
                continue;
            }
            for (b2Body* body : GroupBodies(group)) {
                if (wrapped) {
                    body->SetTransform(body->GetPosition() + b2Vec2(0.0f, kGroupSpan * kGroups),
                                       0.0f);
                }
                body->SetLinearVelocity(b2Vec2(0.0f, -kGroupSpeed));
            }
        }
        world.Step(kStep, 8, 3);
    }

    struct Group {
        b2Body* body; // null when each block has its own
        float y;
    };

    std::vector<b2Body*> GroupBodies(const Group& group) {
        if (group.body != nullptr) {
            return {group.body};
        }
        const auto index = static_cast<std::size_t>(&group - groups.data());
        const auto first =
            kinematic.begin() + static_cast<std::ptrdiff_t>(index * kRows * kColumns);
        return {first, first + kRows * kColumns};
    }

    struct SolidOnly final : b2ContactFilter {
        bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
            return !a->IsSensor() && !b->IsSensor() && b2ContactFilter::ShouldCollide(a, b);
        }
    } solidOnly;
    b2World world;
    std::vector<b2Body*> kinematic;
    std::vector<Group> groups;
};

void RunBare(benchmark::State& state, bool bodyPerBlock, bool continuous, FieldSize size = {}) {
    BareField field(bodyPerBlock, continuous, size);
    for (int i = 0; i < kWarmUpFrames; ++i) {
        field.Step();
    }
    for (auto _ : state) {
        field.Step();
    }
    state.counters["bodies"] = static_cast<double>(field.world.GetBodyCount());
    state.counters["box2d_contacts"] = static_cast<double>(field.world.GetContactCount());
}

void BM_BareBox2D_GroupBodies(benchmark::State& state) {
    RunBare(state, false, false);
}
void BM_BareBox2D_BodyPerBlock(benchmark::State& state) {
    RunBare(state, true, false);
}
void BM_BareBox2D_GroupBodiesContinuous(benchmark::State& state) {
    RunBare(state, false, true);
}

// --- the engine --------------------------------------------------------------------------------

// The wave group's own logic: move down in every physics step.
class GroupMover : public Component {
public:
    void OnFixedStep() override {
        const Vec2 position = Object().LocalPosition();
        Object().SetLocalPosition({position.x, NextGroupY(position.y)});
    }
};

void AddWall(Scene& scene, const WallPlacement& wallPlacement, bool trigger) {
    GameObject& wall = scene.CreateObject(trigger ? "BottomZone" : "Wall");
    wall.SetPosition(wallPlacement.center);
    wall.AddComponent<RigidBody>().type = BodyType::Static;
    auto& collider = wall.AddComponent<BoxCollider>();
    collider.SetSize(wallPlacement.size);
    collider.SetTrigger(trigger);
}

enum class Layout { GroupBodies, BodyPerBlock, NoPhysics };

std::unique_ptr<Scene> EngineField(Layout layout, FieldSize size = {}) {
    auto scene = std::make_unique<Scene>();
    if (layout == Layout::NoPhysics) {
        // The same objects and wave group logic without a single body or collider: the scene's
        // own share of the frame.
        for (int g = 0; g < kGroups; ++g) {
            GameObject& group = scene->CreateObject("Group");
            group.SetPosition(GroupStart(g));
            group.AddComponent<GroupMover>();
            for (int i = 0; i < kRows * kColumns; ++i) {
                scene->CreateObject("Block", group.SelfRef()).SetLocalPosition(BlockInGroup(i));
            }
        }
        for (int i = 0; i < kBalls; ++i) {
            scene->CreateObject("Ball").SetPosition(BallStart(i));
        }
        return scene;
    }
    const bool bodyPerBlock = layout == Layout::BodyPerBlock;
    for (const WallPlacement& wall : kWalls) {
        AddWall(*scene, wall, false);
    }
    AddWall(*scene, kBottomZone, true);
    for (int g = 0; g < size.groups; ++g) {
        GameObject& group = scene->CreateObject("Group");
        group.SetPosition(GroupStart(g));
        group.AddComponent<GroupMover>();
        if (!bodyPerBlock) {
            group.AddComponent<RigidBody>().type = BodyType::Kinematic;
        }
        for (int i = 0; i < kRows * kColumns; ++i) {
            GameObject& block = scene->CreateObject("Block", group.SelfRef());
            block.SetLocalPosition(BlockInGroup(i));
            block.SetLocalScale({kBlockSize, kBlockSize}); // the collider's unit size scaled
            if (bodyPerBlock) {
                block.AddComponent<RigidBody>().type = BodyType::Kinematic;
            }
            block.AddComponent<BoxCollider>();
        }
    }
    for (int i = 0; i < size.balls; ++i) {
        GameObject& ball = scene->CreateObject("Ball");
        ball.SetPosition(BallStart(i));
        ball.SetLocalScale({0.4f, 0.4f});
        auto& body = ball.AddComponent<RigidBody>();
        body.gravityScale = 0.0f;
        body.SetVelocity(BallVelocity(i));
        auto& collider = ball.AddComponent<CircleCollider>();
        collider.SetRadius(0.5f);
        collider.friction = 0.0f;
        collider.restitution = 1.0f;
        collider.SetFilter(kBallCategory, kBallMask);
    }
    return scene;
}

void RunEngine(benchmark::State& state, Layout layout, FieldSize size = {}) {
    const std::unique_ptr<Scene> scene = EngineField(layout, size);
    for (int i = 0; i < kWarmUpFrames; ++i) {
        scene->Frame(kStep);
    }
    FrameProfile profile;
    scene->profile = &profile;
    for (auto _ : state) {
        scene->Frame(kStep); // exactly one fixed step
    }
    const double frames = static_cast<double>(state.iterations());
    for (std::size_t i = 0; i < kFramePhaseCount; ++i) {
        const auto phase = static_cast<FramePhase>(i);
        if (profile[phase] > 0.0) {
            state.counters[std::string(FramePhaseName(phase))] = profile[phase] * 1e6 / frames;
        }
    }
    state.counters["bodies"] = static_cast<double>(scene->physics.BodyCount());
    state.counters["fixtures"] = static_cast<double>(scene->physics.FixtureCount());
    state.counters["box2d_contacts"] = static_cast<double>(scene->physics.ContactCount());
}

void BM_EngineFrame_GroupBodies(benchmark::State& state) {
    RunEngine(state, Layout::GroupBodies);
}
void BM_EngineFrame_BodyPerBlock(benchmark::State& state) {
    RunEngine(state, Layout::BodyPerBlock);
}
// The field at 100, 200 and 300 blocks (range 0: wave groups) and 10, 30 and 55 balls (range 1).
FieldSize SizeOf(const benchmark::State& state) {
    return {static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
}
void BM_BareBox2D_Field(benchmark::State& state) {
    RunBare(state, false, false, SizeOf(state));
}
void BM_EngineFrame_Field(benchmark::State& state) {
    RunEngine(state, Layout::GroupBodies, SizeOf(state));
}

void BM_EngineFrame_NoPhysics(benchmark::State& state) {
    RunEngine(state, Layout::NoPhysics);
}

// A fixed number of frames from the same start: the field changes as it runs (balls bunch up,
// contacts come and go), so each pair is compared over the very same stretch of play.
constexpr int kFrames = 2000;

BENCHMARK(BM_BareBox2D_GroupBodies)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);
BENCHMARK(BM_EngineFrame_GroupBodies)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);
BENCHMARK(BM_BareBox2D_BodyPerBlock)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);
BENCHMARK(BM_EngineFrame_BodyPerBlock)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);
BENCHMARK(BM_BareBox2D_GroupBodiesContinuous)->Unit(benchmark::kMicrosecond)->Iterations(500);
BENCHMARK(BM_EngineFrame_NoPhysics)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareBox2D_Field)
    ->ArgsProduct({{1, 2, 3}, {10, 30, 55}})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kFrames);
BENCHMARK(BM_EngineFrame_Field)
    ->ArgsProduct({{1, 2, 3}, {10, 30, 55}})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kFrames);

} // namespace
} // namespace hailstone

BENCHMARK_MAIN();
