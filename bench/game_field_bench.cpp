// The densest field the rules allow, played by the real game scene, beside bare Box2D stepping a
// copy of the very same bodies.
//
// The field: one ordinary wave holding every cell of its 8 x 13 grid (104 members, the most a wave
// can hold), unbreakable at a high level, descending at the slowest block speed with its lowest row
// between 1.7 and 0.7 units above the fire point; laser blocks in the lowest free cells, where the
// balls reach them, so beams sweep all the time; both boosts running; 55 balls (the top ball
// count) in flight. A ball that drops into the bottom zone is fired again at once, so the count
// stays at 55 through the timed stretch (the cannon's own 12.5 shots a second keep only three or
// four in flight against a field this close).
//
// The comparison: when the timed stretch begins, every body of the scene's Box2D world is copied
// into a fresh world with the same gravity and settings. The game's frames are timed first, each
// recording how many fixed steps it ran; the copy then (after ten untimed steps that let it find
// its contacts) takes exactly those steps frame by frame, with the same step and solver
// iterations, and a ball of it that reaches the bottom zone is sent back from the fire point as
// the cannon does. Both sides start from the same bodies and take the same steps, so the ratio
// says what the game and the engine add to Box2D.
#include "bench_game.hpp"
#include "economy/statistics.hpp"
#include "engine/core/component.hpp"
#include "engine/core/frame_profile.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/scene.hpp"
#include "engine/store/preferences.hpp"
#include "foundation/saved_keys.hpp"
#include "playfield/game_manager.hpp"
#include "playfield/laser.hpp"
#include "scene/layout.hpp"
#include "shell/first_session_guide.hpp"
#include "shooter/player.hpp"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace hailstone {
namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f; // the headless runner's rate
constexpr std::uint64_t kSeed = 13;
// Blocks at this level have millions of hit points, so no ball or beam breaks one.
constexpr std::int32_t kLevel = 1'000'000;
// The rewards' own durations, started as the warm-up begins: both outlast the run.
constexpr float kIncomeBoostSeconds = 120.0f;
constexpr float kTapBoostSeconds = 60.0f;
constexpr float kSlowestBlockSpeed = 0.2f; // the block-speed slider's lowest setting

// The wave's grid of 8 x 13 cells, as the spawner draws them.
constexpr int kFirstColumn = -3;
constexpr int kColumnEnd = 5;
constexpr int kFirstRow = -3;
constexpr int kRowEnd = 10;

// The warm-up begins when the wave group has come down to this height and timing 60 frames later,
// at 1.2; at the slowest block speed the 300 timed frames take the group one unit further down,
// where its lowest row (2.01 below the group) still leaves the fire point and a ball's width clear.
constexpr float kWarmUpGroupY = 1.4f;
constexpr int kWarmUpFrames = 60;
constexpr int kTimedFrames = 300;
constexpr int kBareWarmUpSteps = 10; // lets the copy find its contacts before it is timed

// Directions of the shots that keep the field full: a golden-angle spread over the upper half
// plane, so balls leave in every direction the cannon can aim.
Vec2 ShotDirection(int shot) {
    constexpr float kLowest = 0.35f;
    constexpr float kArc = 2.44f;
    const float turn = std::fmod(0.618034f * static_cast<float>(shot), 1.0f);
    const float angle = kLowest + kArc * turn;
    return {std::cos(angle), std::sin(angle)};
}

// Counts the fixed steps of the frames it sees, so the bare world takes the same ones.
class StepCounter final : public Component {
public:
    int steps = 0;
    void OnFixedStep() override { ++steps; }
};

// The grid cell of a member at `local` in its wave group.
Vec2 CellOf(Vec2 local) {
    return {std::round((local.x + 0.3f) / 0.67f), std::round(local.y / 0.67f)};
}

// The cells of the grid `wave` leaves free, the lowest first.
std::vector<Vec2> FreeCells(const GameObject& wave) {
    std::vector<Vec2> taken;
    for (std::size_t i = 0; i < wave.ChildCount(); ++i) {
        taken.push_back(CellOf(wave.Child(i).LocalPosition()));
    }
    std::vector<Vec2> free;
    for (int y = kFirstRow; y < kRowEnd; ++y) {
        for (int x = kFirstColumn; x < kColumnEnd; ++x) {
            const Vec2 cell{static_cast<float>(x), static_cast<float>(y)};
            if (std::find(taken.begin(), taken.end(), cell) == taken.end()) {
                free.push_back(cell);
            }
        }
    }
    return free;
}

// Fills every free cell of `wave`, which the wave director has just spawned, with members of
// further waves the director spawns for it: their laser blocks take the lowest free cells, where
// the balls reach them, their other members the highest. What is left of a further wave goes.
void FillGrid(GameManager& director, GameObject& wave) {
    std::vector<Vec2> free = FreeCells(wave);
    while (!free.empty()) {
        director.Spawn();
        GameObject& further = *director.prevWaveCenter.Get();
        for (const Ref<GameObject>& member : further.Children()) {
            if (free.empty()) {
                std::erase_if(director.blocks,
                              [&member](const Ref<GameObject>& block) { return block == member; });
                continue;
            }
            const bool laser = member->GetComponent<Laser>() != nullptr;
            const Vec2 cell = laser ? free.front() : free.back();
            free.erase(laser ? free.begin() : free.end() - 1);
            member->SetParent(wave.SelfRef(), true);
            member->SetLocalPosition(GameManager::CellPosition(cell));
        }
        // Inactive first, so the emptied wave never runs and pays no perfect-wave bonus.
        further.SetActive(false);
        director.GetScene().Remove(further);
    }
    director.prevWaveCenter = wave.SelfRef();
}

// The real game on a folder of its own, played up to the start of the timed stretch.
struct DensestField : BenchGame {
    StepCounter* steps = nullptr;
    int shots = 0;

    // With `lessonsLearned` false, the first session's guide shows its lessons over the field.
    explicit DensestField(bool lessonsLearned = true)
        : BenchGame(kSeed, [lessonsLearned](const std::filesystem::path& gameFolder) {
              StoreTopPlayer(gameFolder, lessonsLearned);
          }) {
        steps = &scene->CreateObject("StepCounter").AddComponent<StepCounter>();

        // The game wakes after its loading screen; the wave director spawns the first wave in
        // its first frame, and the grid is filled before the wave's own start counts its lasers.
        PlayUntil([] {
            return GameManager::_instance.Get() != nullptr && GameManager::_instance->waveNum > 0;
        });
        GameManager& director = *GameManager::_instance;
        GameObject& group = *director.prevWaveCenter.Get();
        FillGrid(director, group);
        Statistics::_instance->blockSpeed = kSlowestBlockSpeed;

        // The wave slides in and descends as in play, the cannon firing at its own rate.
        PlayUntil([&group] { return group.Position().y <= kWarmUpGroupY; });
        director.boostTime = kIncomeBoostSeconds;
        director.tapBoostTime = kTapBoostSeconds;
        for (int i = 0; i < kWarmUpFrames; ++i) {
            Frame();
        }
    }
    // A player who bought the top ball count, fire rate and ball speed, past the tutorial and, if
    // `lessonsLearned`, the first session's lessons.
    static void StoreTopPlayer(const std::filesystem::path& folder, bool lessonsLearned) {
        Preferences store = Preferences::OpenFile(PreferencesFilePath(folder));
        store.SetInt(saved_keys::kMaxBallNum, saved_ranges::kMaxBallNumTopLevel);
        store.SetInt(saved_keys::kFireRate, saved_ranges::kFireRateTopLevel);
        store.SetInt(saved_keys::kBallSpeed, saved_ranges::kBallSpeedTopLevel);
        store.SetInt(saved_keys::kCurrentLevel, kLevel);
        store.SetInt(saved_keys::kFirstLaunch, 1);
        store.SetInt(saved_keys::kGuideLearned,
                     lessonsLearned ? saved_ranges::kAllLessonsLearned : 0);
    }

    // Plays frames until `reached` holds; a game that never gets there fails the benchmark.
    template <typename Condition>
    void PlayUntil(Condition reached) {
        constexpr int kMostFrames = 60 * 60 * 5;
        for (int frame = 0; !reached(); ++frame) {
            if (frame == kMostFrames) {
                throw std::runtime_error("the densest field was never reached");
            }
            scene->Frame(kFrameSeconds);
            scene->audio.DropPlayRequests();
        }
    }

    // One frame at 60 frames a second, then the shots that keep the field full.
    void Frame() {
        scene->Frame(kFrameSeconds);
        AfterFrame();
    }

    // What the runner does between frames: lets the sounds asked for go (as the headless runner
    // does; kept, they would fill the queue and each new one would shift it) and fires again.
    void AfterFrame() {
        scene->audio.DropPlayRequests();
        RefillBalls();
    }

    // Fires every ball that dropped out again, as the runner of the frame.
    void RefillBalls() {
        const PhaseTimer timer(scene->profile, FramePhase::Runner);
        Player& cannon = *Player::_instance;
        while (cannon.ballsInGame < Statistics::_instance->maxBallNum) {
            cannon.difference = ShotDirection(shots++);
            cannon.shooterTimer = 1.0f; // past any interval
            cannon.Shoot();
        }
    }
};

// --- the bare copy -----------------------------------------------------------------------------

template <typename T>
std::vector<T*> InCreationOrder(T* first) {
    // Box2D puts every new body and fixture at the head of its list.
    std::vector<T*> items;
    for (T* item = first; item != nullptr; item = item->GetNext()) {
        items.push_back(item);
    }
    std::reverse(items.begin(), items.end());
    return items;
}

// Box2D copies the shape as it makes the fixture.
void CopyFixture(const b2Fixture& from, b2Body& onto) {
    b2FixtureDef definition;
    definition.shape = from.GetShape();
    definition.friction = from.GetFriction();
    definition.restitution = from.GetRestitution();
    definition.restitutionThreshold = from.GetRestitutionThreshold();
    definition.density = from.GetDensity();
    definition.isSensor = from.IsSensor();
    definition.filter = from.GetFilterData();
    onto.CreateFixture(&definition);
}

void CopyMass(const b2Body& from, b2Body& onto) {
    b2MassData mass;
    from.GetMassData(&mass);
    onto.SetMassData(&mass);
}

// A fresh world holding a copy of every body of `from`, created in the same order.
std::unique_ptr<b2World> CopyWorld(const b2World& from) {
    auto world = std::make_unique<b2World>(from.GetGravity());
    world->SetAllowSleeping(from.GetAllowSleeping());
    world->SetWarmStarting(from.GetWarmStarting());
    world->SetContinuousPhysics(from.GetContinuousPhysics());
    world->SetSubStepping(from.GetSubStepping());
    auto& source = const_cast<b2World&>(from); // Box2D has no const body list
    for (b2Body* body : InCreationOrder(source.GetBodyList())) {
        b2BodyDef definition;
        definition.type = body->GetType();
        definition.position = body->GetPosition();
        definition.angle = body->GetAngle();
        definition.linearVelocity = body->GetLinearVelocity();
        definition.angularVelocity = body->GetAngularVelocity();
        definition.linearDamping = body->GetLinearDamping();
        definition.angularDamping = body->GetAngularDamping();
        definition.allowSleep = body->IsSleepingAllowed();
        definition.awake = body->IsAwake();
        definition.fixedRotation = body->IsFixedRotation();
        definition.bullet = body->IsBullet();
        definition.enabled = body->IsEnabled();
        definition.gravityScale = body->GetGravityScale();
        b2Body* copy = world->CreateBody(&definition);
        for (const b2Fixture* fixture : InCreationOrder(body->GetFixtureList())) {
            CopyFixture(*fixture, *copy);
        }
        if (body->GetType() == b2_dynamicBody) {
            CopyMass(*body, *copy);
        }
    }
    return world;
}

// The game's world leaves every pair with a sensor to its own overlap pass; a copy can do the same,
// so that Box2D's work is the game's to the pair, or pair sensors as Box2D itself does.
class SolidPairsOnly final : public b2ContactFilter {
public:
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return !a->IsSensor() && !b->IsSensor() && b2ContactFilter::ShouldCollide(a, b);
    }
};

// The copy's balls: its dynamic bodies, with their circle's radius.
struct BareBall {
    b2Body* body;
    float radius;
};

// A ball fired after the game's last step gets its collider in the next one; the copy's get it at
// once, copied from a ball that has one (all balls are alike).
std::vector<BareBall> CompleteBalls(b2World& world) {
    std::vector<b2Body*> bodies;
    const b2Fixture* model = nullptr;
    for (b2Body* body = world.GetBodyList(); body != nullptr; body = body->GetNext()) {
        if (body->GetType() == b2_dynamicBody) {
            bodies.push_back(body);
            model = body->GetFixtureList() != nullptr ? body->GetFixtureList() : model;
        }
    }
    std::vector<BareBall> balls;
    if (model == nullptr) {
        return balls;
    }
    for (b2Body* body : bodies) {
        if (body->GetFixtureList() == nullptr) {
            CopyFixture(*model, *body);
            CopyMass(*model->GetBody(), *body);
        }
        balls.push_back({body, body->GetFixtureList()->GetShape()->m_radius});
    }
    return balls;
}

b2Vec2 ToBox2D(Vec2 v) {
    return {v.x, v.y};
}

// Steps the copy as the scene steps its world, and sends back the balls the bottom zone took.
struct BareField {
    SolidPairsOnly solidPairsOnly;
    std::unique_ptr<b2World> world;
    std::vector<BareBall> balls;
    float stepSeconds;
    b2Vec2 firePoint;
    float ballSpeed;
    int shots = 0;

    // A copy of the world of `scene`, a game scene, as it is now.
    BareField(const Scene& scene, bool pairSensors)
        : world(CopyWorld(scene.physics.Box2DWorld())), balls(CompleteBalls(*world)),
          stepSeconds(scene.time.fixedDeltaTime),
          firePoint(ToBox2D(Player::_instance->fireTransform->Position())),
          ballSpeed(Statistics::_instance->ballSpeed) {
        if (!pairSensors) {
            world->SetContactFilter(&solidPairsOnly);
        }
    }
    BareField(const BareField&) = delete;
    BareField& operator=(const BareField&) = delete;

    void Step() {
        world->Step(stepSeconds, PhysicsWorld::kVelocityIterations,
                    PhysicsWorld::kPositionIterations);
    }

    // Sends the balls the bottom zone took back from the fire point, as the cannon fires them.
    void SendBackBalls() {
        for (const BareBall& ball : balls) {
            if (ball.body->IsEnabled() &&
                ball.body->GetPosition().y - ball.radius <= layout::kBottomZoneY) {
                const Vec2 direction = ShotDirection(shots++);
                ball.body->SetTransform(firePoint, 0.0f);
                ball.body->SetLinearVelocity({direction.x * ballSpeed, direction.y * ballSpeed});
            }
        }
    }

    int BallsInFlight() const {
        return static_cast<int>(std::count_if(
            balls.begin(), balls.end(), [](const BareBall& b) { return b.body->IsEnabled(); }));
    }
};

// --- counting ----------------------------------------------------------------------------------

int FixturesOf(const b2World& world) {
    int count = 0;
    for (const b2Body* body = world.GetBodyList(); body != nullptr; body = body->GetNext()) {
        for (const b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
            ++count;
        }
    }
    return count;
}

double Median(std::vector<double> values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

double Sum(const std::vector<double>& values) {
    double sum = 0.0;
    for (const double value : values) {
        sum += value;
    }
    return sum;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// What one side took over the timed frames.
struct Run {
    std::vector<double> frameSeconds;
    double contacts = 0.0; // Box2D's contacts, summed over the frames
};

// The bare copy through the game's frames: in each, the steps the scene took in it. Only the
// steps are timed, as only the scene's frames are on the game's side.
Run TimeBare(BareField& bare, const std::vector<int>& stepsOfFrame) {
    for (int i = 0; i < kBareWarmUpSteps; ++i) {
        bare.Step();
        bare.SendBackBalls();
    }
    Run run;
    for (const int steps : stepsOfFrame) {
        double seconds = 0.0;
        for (int i = 0; i < steps; ++i) {
            const auto start = std::chrono::steady_clock::now();
            bare.Step();
            seconds += SecondsSince(start);
            bare.SendBackBalls();
        }
        run.frameSeconds.push_back(seconds);
        run.contacts += bare.world->GetContactCount();
    }
    return run;
}

// One iteration is one game frame at 60 frames a second (a fixed step in five frames of six).
// After the game's frames, two copies taken when they began step the same steps: one leaving
// sensor pairs to nobody, as the game's world does (the reference of the ratios), one pairing them
// as Box2D does by itself. Their times and the ratios are counters of the same row.
void BM_DensestField(benchmark::State& state) {
    DensestField field;
    Scene& scene = *field.scene;
    const Player& cannon = *Player::_instance;
    BareField bare(scene, false);
    BareField bareWithSensors(scene, true);

    const std::vector<Ref<Laser>> lasers = scene.FindAll<Laser>();
    std::vector<bool> sweeping(lasers.size(), false);
    std::vector<int> stepsOfFrame;
    Run game;
    double ballsInFlight = 0.0;
    int sweeps = 0;
    const int shotsBefore = field.shots;
    for (auto _ : state) {
        const int stepsBefore = field.steps->steps;
        const auto start = std::chrono::steady_clock::now();
        scene.Frame(kFrameSeconds);
        const double elapsed = SecondsSince(start);
        state.SetIterationTime(elapsed);
        game.frameSeconds.push_back(elapsed);
        stepsOfFrame.push_back(field.steps->steps - stepsBefore);
        game.contacts += static_cast<double>(scene.physics.ContactCount());
        ballsInFlight += cannon.ballsInGame;
        for (std::size_t i = 0; i < lasers.size(); ++i) {
            sweeps += lasers[i]->inUsage && !sweeping[i];
            sweeping[i] = lasers[i]->inUsage;
        }
        field.AfterFrame();
    }
    const Run reference = TimeBare(bare, stepsOfFrame);
    const Run sensors = TimeBare(bareWithSensors, stepsOfFrame);

    const double frames = static_cast<double>(stepsOfFrame.size());
    const double gameMedian = Median(game.frameSeconds);
    const double bareMedian = Median(reference.frameSeconds);
    state.counters["bare_us"] = Sum(reference.frameSeconds) / frames * 1e6;
    state.counters["ratio"] = Sum(game.frameSeconds) / Sum(reference.frameSeconds);
    state.counters["game_p50_us"] = gameMedian * 1e6;
    state.counters["bare_p50_us"] = bareMedian * 1e6;
    state.counters["ratio_p50"] = gameMedian / bareMedian;
    state.counters["sensors_us"] = Sum(sensors.frameSeconds) / frames * 1e6;
    state.counters["balls"] = ballsInFlight / frames;
    state.counters["refired_per_s"] = (field.shots - shotsBefore) / (frames * kFrameSeconds);
    state.counters["bare_balls"] = bare.BallsInFlight();
    state.counters["blocks"] = static_cast<double>(GameManager::_instance->blocks.size());
    state.counters["lasers"] = static_cast<double>(lasers.size());
    state.counters["sweeps"] = sweeps;
    state.counters["bodies"] = static_cast<double>(scene.physics.BodyCount());
    state.counters["fixtures"] = static_cast<double>(scene.physics.FixtureCount());
    state.counters["bare_fixtures"] = FixturesOf(*bare.world);
    state.counters["contacts"] = game.contacts / frames;
    state.counters["bare_contacts"] = reference.contacts / frames;
    state.counters["sensors_contacts"] = sensors.contacts / frames;
}

// The same frames with the scene's profile attached: where a game frame's time goes, per frame.
// The clock reads of the profile add a little to every phase.
void TimePhases(benchmark::State& state, bool lessonsLearned) {
    DensestField field(lessonsLearned);
    const FirstSessionGuide& guide = *field.scene->FindSingle<FirstSessionGuide>();
    FrameProfile profile;
    field.scene->profile = &profile;
    int framesWithALesson = 0;
    for (auto _ : state) {
        field.Frame();
        framesWithALesson += guide.Showing().has_value() ? 1 : 0;
    }
    field.scene->profile = nullptr;
    const double frames = static_cast<double>(state.iterations());
    state.counters["lesson_shown"] = framesWithALesson / frames;
    for (std::size_t i = 0; i < kFramePhaseCount; ++i) {
        const auto phase = static_cast<FramePhase>(i);
        state.counters[std::string(FramePhaseName(phase))] = profile[phase] / frames * 1e6;
    }
}

void BM_DensestField_Phases(benchmark::State& state) {
    TimePhases(state, true);
}

// The same with the guide's lessons on the field: its card looks for a place among the blocks in
// every frame it shows.
void BM_DensestField_Phases_LessonsShown(benchmark::State& state) {
    TimePhases(state, false);
}

BENCHMARK(BM_DensestField)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(kTimedFrames)
    ->Repetitions(5);
BENCHMARK(BM_DensestField_Phases)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kTimedFrames)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_DensestField_Phases_LessonsShown)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kTimedFrames)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
} // namespace hailstone

BENCHMARK_MAIN();
