#include "engine/scene.hpp"
#include "event_recorder.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace hailstone {
namespace {

using testing_support::EventList;
using testing_support::EventRecorder;

constexpr float kStep = 0.02f;

struct LifecycleCase {
    std::string name;
    // Builds the situation, runs frames and returns nothing; events land in `events`.
    std::function<void(Scene&, const std::shared_ptr<EventList>&)> run;
    EventList expected;
};

void PrintTo(const LifecycleCase& c, std::ostream* out) {
    *out << c.name;
}

class LifecycleOrder : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(LifecycleOrder, CallbacksArriveInOrder) {
    Scene scene;
    auto events = std::make_shared<EventList>();
    GetParam().run(scene, events);
    EXPECT_EQ(*events, GetParam().expected);
}

EventRecorder& Add(GameObject& object, const std::shared_ptr<EventList>& events,
                   const std::string& label) {
    return object.AddComponent<EventRecorder>(events, label);
}

void Mark(const std::shared_ptr<EventList>& events, const std::string& mark) {
    events->push_back("--" + mark);
}

const LifecycleCase kLifecycleCases[] = {
    {"AddedToActiveObject",
     [](Scene& scene, const auto& events) {
         GameObject& object = scene.CreateObject("a");
         Add(object, events, "A");
         Mark(events, "frame 1");
         scene.Frame(kStep);
         Mark(events, "frame 2");
         scene.Frame(kStep);
     },
     {"A.create", "A.enable", "--frame 1", "A.start", "A.fixed", "A.frame", "--frame 2", "A.fixed",
      "A.frame"}},
    {"InactiveObjectGetsNothingUntilActivated",
     [](Scene& scene, const auto& events) {
         GameObject& object = scene.CreateObject("a");
         object.SetActive(false);
         Add(object, events, "A");
         scene.Frame(kStep);
         Mark(events, "activate");
         object.SetActive(true);
         scene.Frame(kStep);
     },
     {"--activate", "A.create", "A.enable", "A.start", "A.fixed", "A.frame"}},
    {"ChildOfInactiveParent",
     [](Scene& scene, const auto& events) {
         GameObject& parent = scene.CreateObject("parent");
         parent.SetActive(false);
         GameObject& child = scene.CreateObject("child", parent.SelfRef());
         Add(child, events, "C");
         scene.Frame(kStep);
         Mark(events, "activate parent");
         parent.SetActive(true);
     },
     {"--activate parent", "C.create", "C.enable"}},
    {"CloneCreatesAllBeforeEnablingAny",
     [](Scene& scene, const auto& events) {
         scene.Instantiate([events](GameObject& object) {
             Add(object, events, "A");
             GameObject& child = object.GetScene().CreateObject("child", object.SelfRef());
             Add(child, events, "C");
             Add(object, events, "B");
         });
         Mark(events, "frame");
         scene.Frame(0.01f); // no fixed step yet
     },
     {"A.create", "B.create", "C.create", "A.enable", "B.enable", "C.enable", "--frame", "A.start",
      "B.start", "C.start", "A.frame", "B.frame", "C.frame"}},
    {"DeactivateAndReactivate",
     [](Scene& scene, const auto& events) {
         GameObject& object = scene.CreateObject("a");
         Add(object, events, "A");
         scene.Frame(0.01f);
         Mark(events, "off");
         object.SetActive(false);
         scene.Frame(0.01f);
         Mark(events, "on");
         object.SetActive(true);
         scene.Frame(0.01f);
     },
     {"A.create", "A.enable", "A.start", "A.frame", "--off", "A.disable", "--on", "A.enable",
      "A.frame"}},
    // Pooled objects go live again during the frame's walk: one later in the walk is called in
    // that frame, one the walk has passed in the next.
    {"ReactivatedDuringTheFrameWalk",
     [](Scene& scene, const auto& events) {
         scene.time.fixedDeltaTime = 0.0f; // frames only
         GameObject& a = scene.CreateObject("a");
         GameObject& b = scene.CreateObject("b");
         EventRecorder& first = Add(a, events, "A");
         EventRecorder& second = Add(b, events, "B");
         scene.Frame(0.01f);
         b.SetActive(false);
         first.onFrame = [&b](EventRecorder&) { b.SetActive(true); };
         Mark(events, "A wakes B");
         scene.Frame(0.01f);
         first.onFrame = nullptr;
         a.SetActive(false);
         second.onFrame = [&a](EventRecorder&) { a.SetActive(true); };
         Mark(events, "B wakes A");
         scene.Frame(0.01f);
         Mark(events, "next");
         scene.Frame(0.01f);
     },
     {"A.create",    "A.enable",  "B.create",    "B.enable", "A.start",  "B.start", "A.frame",
      "B.frame",     "B.disable", "--A wakes B", "A.frame",  "B.enable", "B.frame", "A.disable",
      "--B wakes A", "B.frame",   "A.enable",    "--next",   "A.frame",  "B.frame"}},
    // An OnStart that wakes an object ahead of it in the walk starts it in the same round; one
    // woken behind the walk starts in the next round, still before the frame's calls.
    {"OnStartWakesObjectsAheadAndBehind",
     [](Scene& scene, const auto& events) {
         scene.time.fixedDeltaTime = 0.0f; // frames only
         GameObject& a = scene.CreateObject("a");
         GameObject& b = scene.CreateObject("b");
         GameObject& c = scene.CreateObject("c");
         b.SetActive(false);
         c.SetActive(false);
         Add(a, events, "A").onStart = [&c](EventRecorder&) { c.SetActive(true); };
         Add(b, events, "B");
         Add(c, events, "C").onStart = [&b](EventRecorder&) { b.SetActive(true); };
         Mark(events, "frame");
         scene.Frame(0.01f);
     },
     {"A.create", "A.enable", "--frame", "A.start", "C.create", "C.enable", "C.start", "B.create",
      "B.enable", "B.start", "A.frame", "B.frame", "C.frame"}},
    {"DisabledComponentIsCreatedButNotEnabled",
     [](Scene& scene, const auto& events) {
         GameObject& object = scene.CreateObject("a");
         object.SetActive(false);
         Add(object, events, "A").enabled = false;
         object.SetActive(true);
         scene.Frame(0.01f);
         Mark(events, "enable");
         object.GetComponent<EventRecorder>()->SetEnabled(true);
         scene.Frame(0.01f);
     },
     {"A.create", "--enable", "A.enable", "A.start", "A.fixed", "A.frame"}},
    {"FieldDisabledComponentGetsNoStepsButNoDisableEither",
     [](Scene& scene, const auto& events) {
         GameObject& object = scene.CreateObject("a");
         EventRecorder& recorder = Add(object, events, "A");
         scene.Frame(kStep);
         Mark(events, "field off");
         recorder.enabled = false;
         scene.Frame(kStep);
         scene.SendApplicationQuit();
         Mark(events, "field on");
         recorder.enabled = true;
         scene.Frame(kStep);
     },
     {"A.create", "A.enable", "A.start", "A.fixed", "A.frame", "--field off", "--field on",
      "A.fixed", "A.frame"}},
    {"CloneMadeInFrameStepStartsNextFrame",
     [](Scene& scene, const auto& events) {
         GameObject& spawner = scene.CreateObject("spawner");
         Add(spawner, events, "S").onFrame = [events](EventRecorder& self) {
             if (self.GetScene().time.frameCount == 1) {
                 self.GetScene().Instantiate(
                     [events](GameObject& object) { Add(object, events, "N"); });
                 Mark(events, "cloned");
             }
         };
         scene.Frame(kStep);
         Mark(events, "frame 2");
         scene.Frame(kStep);
     },
     {"S.create", "S.enable", "S.start", "S.fixed", "S.frame", "N.create", "N.enable", "--cloned",
      "--frame 2", "N.start", "S.fixed", "N.fixed", "S.frame", "N.frame"}},
    {"CloneMadeInStartStartsAfterThatStartReturned",
     [](Scene& scene, const auto& events) {
         GameObject& spawner = scene.CreateObject("spawner");
         Add(spawner, events, "S").onStart = [events](EventRecorder& self) {
             self.GetScene().Instantiate(
                 [events](GameObject& object) { Add(object, events, "N"); });
             Mark(events, "start returns");
         };
         scene.Frame(0.01f);
     },
     {"S.create", "S.enable", "S.start", "N.create", "N.enable", "--start returns", "N.start",
      "S.frame", "N.frame"}},
    // An OnEnable that switches on another subtree refreshes it there and then, all of it; the
    // refresh it ran in goes on with the rest of its own subtree.
    {"RefreshInsideARefresh",
     [](Scene& scene, const auto& events) {
         GameObject& ball = scene.CreateObject("ball");
         GameObject& halo = scene.CreateObject("halo", ball.SelfRef());
         GameObject& other = scene.CreateObject("other");
         GameObject& first = scene.CreateObject("first", other.SelfRef());
         GameObject& second = scene.CreateObject("second", first.SelfRef());
         ball.SetActive(false);
         other.SetActive(false);
         Add(ball, events, "B").onEnable = [&other](EventRecorder&) { other.SetActive(true); };
         Add(halo, events, "H");
         Add(other, events, "O");
         Add(first, events, "F");
         Add(second, events, "S");
         ball.SetActive(true);
     },
     {"B.create", "H.create", "B.enable", "O.create", "F.create", "S.create", "O.enable",
      "F.enable", "S.enable", "H.enable"}},
    {"RemovalAtEndOfFrame",
     [](Scene& scene, const auto& events) {
         GameObject& parent = scene.CreateObject("parent");
         GameObject& child = scene.CreateObject("child", parent.SelfRef());
         Add(parent, events, "P").onFrame = [](EventRecorder& self) {
             self.GetScene().Remove(self.Object());
         };
         Add(child, events, "C");
         scene.Frame(0.01f);
         Mark(events, "next frame");
         scene.Frame(0.01f);
     },
     {"P.create", "P.enable", "C.create", "C.enable", "P.start", "C.start", "P.frame", "C.frame",
      "P.disable", "C.disable", "P.removed", "C.removed", "--next frame"}},
    {"NeverActiveObjectIsRemovedSilently",
     [](Scene& scene, const auto& events) {
         GameObject& object = scene.CreateObject("pooled");
         object.SetActive(false);
         Add(object, events, "A");
         scene.Remove(object);
         scene.Frame(0.01f);
     },
     {}},
    {"ApplicationEventsReachOnlyActiveComponents",
     [](Scene& scene, const auto& events) {
         Add(scene.CreateObject("a"), events, "A");
         GameObject& hidden = scene.CreateObject("b");
         Add(hidden, events, "B");
         hidden.SetActive(false);
         events->clear();
         scene.SendApplicationPause(true);
         scene.SendApplicationPause(false);
         scene.SendApplicationQuit();
     },
     {"A.pause", "A.resume", "A.quit"}},
};

INSTANTIATE_TEST_SUITE_P(Scene, LifecycleOrder, ::testing::ValuesIn(kLifecycleCases),
                         [](const auto& testCase) { return testCase.param.name; });

// A single instance registers in OnCreate; the other components of its clone already see it when
// they are enabled.
class Registry : public Component {
public:
    static inline Registry* instance = nullptr;
    void OnCreate() override { instance = this; }
};

class RegistryUser : public Component {
public:
    bool sawRegistry = false;
    void OnEnable() override { sawRegistry = Registry::instance != nullptr; }
};

// Components that take only the fixed step or only the frame call, woken by each other in the
// middle of a walk, ahead of its place: each is called in that same walk, and again after a sleep.
class OneCallRecorder : public Component {
public:
    explicit OneCallRecorder(std::shared_ptr<EventList> events) : events_(std::move(events)) {}
    std::function<void()> then;

protected:
    void Record(const char* event) {
        events_->push_back(event);
        if (then) {
            then();
        }
    }

private:
    std::shared_ptr<EventList> events_;
};

class StepOnly : public OneCallRecorder {
public:
    using OneCallRecorder::OneCallRecorder;
    void OnFixedStep() override { Record("S.fixed"); }
};

class FrameOnly : public OneCallRecorder {
public:
    using OneCallRecorder::OneCallRecorder;
    void OnFrame() override { Record("F.frame"); }
};

TEST(SceneLifecycle, ComponentsTakingOneOfTheCallsGetItInTheWalkThatWokeThem) {
    Scene scene;
    auto events = std::make_shared<EventList>();
    GameObject& waker = scene.CreateObject("waker");
    GameObject& stepper = scene.CreateObject("stepper");
    GameObject& framer = scene.CreateObject("framer");
    auto& wakerSteps = waker.AddComponent<StepOnly>(events);
    auto& wakerFrames = waker.AddComponent<FrameOnly>(events);
    stepper.AddComponent<StepOnly>(events);
    framer.AddComponent<FrameOnly>(events);
    scene.Frame(kStep);
    stepper.SetActive(false);
    framer.SetActive(false);
    scene.Frame(kStep); // both asleep: the lists let them go
    events->push_back("--wake");
    wakerSteps.then = [&stepper] { stepper.SetActive(true); };
    wakerFrames.then = [&framer] { framer.SetActive(true); };
    scene.Frame(kStep);
    EXPECT_EQ(*events, (EventList{"S.fixed", "S.fixed", "F.frame", "F.frame", "S.fixed", "F.frame",
                                  "--wake", "S.fixed", "S.fixed", "F.frame", "F.frame"}));
}

// A component whose frame call has nothing to do pauses it until something wakes it.
class Dozer : public Component {
public:
    explicit Dozer(std::shared_ptr<EventList> events) : events_(std::move(events)) {}
    void OnFrame() override {
        events_->push_back("dozer");
        PauseFrameCalls();
    }
    void Wake() { ResumeFrameCalls(); }

private:
    std::shared_ptr<EventList> events_;
};

// Woken by a component called before it, a paused component is called in that same walk; woken by
// one after it, in the next; woken in the walk that paused it, it stays; woken while inactive, it
// comes back with its object. Never twice in one frame.
TEST(SceneLifecycle, PausedFrameCallsComeBackAtTheirPlace) {
    Scene scene;
    auto events = std::make_shared<EventList>();
    GameObject& before = scene.CreateObject("before");
    GameObject& dozing = scene.CreateObject("dozing");
    GameObject& after = scene.CreateObject("after");
    auto& wakesFirst = before.AddComponent<FrameOnly>(events);
    auto& dozer = dozing.AddComponent<Dozer>(events);
    auto& wakesLast = after.AddComponent<FrameOnly>(events);
    const auto frame = [&](const char* label) {
        events->push_back(label);
        scene.Frame(kStep);
        wakesFirst.then = nullptr;
        wakesLast.then = nullptr;
    };
    const auto wake = [&dozer] { dozer.Wake(); };

    frame("1");
    frame("2 asleep");
    wakesFirst.then = wake;
    frame("3 woken ahead");
    wakesLast.then = wake;
    frame("4 woken behind");
    wakesLast.then = [&] {
        dozer.Wake();
        dozer.Wake();
    };
    frame("5 woken where it paused");
    frame("6");
    frame("7 asleep");
    dozing.SetActive(false);
    dozer.Wake();
    frame("8 inactive");
    dozing.SetActive(true);
    frame("9 back");

    // One frame to a line.
    // clang-format off
    EXPECT_EQ(*events, (EventList{
        "1", "F.frame", "dozer", "F.frame",
        "2 asleep", "F.frame", "F.frame",
        "3 woken ahead", "F.frame", "dozer", "F.frame",
        "4 woken behind", "F.frame", "F.frame",
        "5 woken where it paused", "F.frame", "dozer", "F.frame",
        "6", "F.frame", "dozer", "F.frame",
        "7 asleep", "F.frame", "F.frame",
        "8 inactive", "F.frame", "F.frame",
        "9 back", "F.frame", "dozer", "F.frame"}));
    // clang-format on
}

TEST(SceneLifecycle, SingleInstanceRegisteredBeforeAnyComponentIsEnabled) {
    Scene scene;
    Registry::instance = nullptr;
    GameObject& clone = scene.Instantiate([](GameObject& object) {
        object.AddComponent<RegistryUser>();
        object.AddComponent<Registry>();
    });
    EXPECT_TRUE(clone.GetComponent<RegistryUser>()->sawRegistry);
    Registry::instance = nullptr;
}

// The code that clones a block sets its hit points right after the clone; the block copies them
// into its maximum before its first frame.
class HitPoints : public Component {
public:
    int hp = 1;
    int maxHp = 0;
    void OnStart() override { maxHp = hp; }
};

TEST(SceneLifecycle, FieldsSetRightAfterCloningAreSeenByStart) {
    Scene scene;
    GameObject& spawner = scene.CreateObject("spawner");
    auto events = std::make_shared<EventList>();
    Ref<HitPoints> block;
    spawner.AddComponent<EventRecorder>(events, "S").onFrame = [&block](EventRecorder& self) {
        if (block) {
            return;
        }
        GameObject& clone = self.GetScene().Instantiate(
            [](GameObject& object) { object.AddComponent<HitPoints>(); });
        clone.GetComponent<HitPoints>()->hp = 42;
        block = clone.GetComponentRef<HitPoints>();
    };
    scene.Frame(kStep);
    EXPECT_EQ(block->maxHp, 0);
    scene.Frame(kStep);
    EXPECT_EQ(block->maxHp, 42);
}

struct FixedStepCase {
    std::string name;
    float timeScale;
    std::vector<float> frameDeltas;
    std::vector<int> fixedStepsPerFrame;
};

class FixedSteps : public ::testing::TestWithParam<FixedStepCase> {};

class FixedStepCounter : public Component {
public:
    int steps = 0;
    float deltaSeen = 0.0f;
    void OnFixedStep() override {
        ++steps;
        deltaSeen = GetScene().time.deltaTime;
    }
};

TEST_P(FixedSteps, AccumulateScaledGameTime) {
    Scene scene;
    scene.time.timeScale = GetParam().timeScale;
    auto& counter = scene.CreateObject("counter").AddComponent<FixedStepCounter>();
    std::vector<int> perFrame;
    for (const float delta : GetParam().frameDeltas) {
        const int before = counter.steps;
        scene.Frame(delta);
        perFrame.push_back(counter.steps - before);
    }
    EXPECT_EQ(perFrame, GetParam().fixedStepsPerFrame);
    if (counter.steps > 0) {
        EXPECT_FLOAT_EQ(counter.deltaSeen, 0.02f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scene, FixedSteps,
    ::testing::Values(
        FixedStepCase{"OnePerStepLengthFrame", 1.0f, {0.02f, 0.02f, 0.02f}, {1, 1, 1}},
        FixedStepCase{"ShortFramesAccumulate", 1.0f, {0.01f, 0.01f, 0.01f, 0.01f}, {0, 1, 0, 1}},
        FixedStepCase{"LongFrameRunsSeveral", 1.0f, {0.05f, 0.05f}, {2, 3}},
        FixedStepCase{"SixtyHertz",
                      1.0f,
                      {1 / 60.f, 1 / 60.f, 1 / 60.f, 1 / 60.f, 1 / 60.f, 1 / 60.f},
                      {0, 1, 1, 1, 1, 1}},
        FixedStepCase{"TimeScaleZeroRunsNone", 0.0f, {0.02f, 0.5f}, {0, 0}},
        FixedStepCase{"DoubleSpeed", 2.0f, {0.02f, 0.01f}, {2, 1}},
        FixedStepCase{"StallIsCapped", 1.0f, {5.0f, 0.02f}, {50, 1}}),
    [](const auto& testCase) { return testCase.param.name; });

TEST(SceneTime, ClockIsDrivenFromOutside) {
    Scene scene;
    scene.Frame(0.1f);
    scene.time.timeScale = 0.5f;
    scene.Frame(0.1f);
    EXPECT_EQ(scene.time.frameCount, 2);
    EXPECT_FLOAT_EQ(scene.time.deltaTime, 0.05f);
    EXPECT_FLOAT_EQ(scene.time.unscaledDeltaTime, 0.1f);
    EXPECT_NEAR(scene.time.time, 0.15, 1e-6);
    EXPECT_NEAR(scene.time.unscaledTime, 0.2, 1e-6);
    scene.Frame(-1.0f); // a clock running backwards counts as no time
    EXPECT_NEAR(scene.time.time, 0.15, 1e-6);
}

TEST(SceneTime, FrameInsideFrameIsRefused) {
    Scene scene;
    auto events = std::make_shared<EventList>();
    bool refused = false;
    scene.CreateObject("a").AddComponent<EventRecorder>(events, "A").onFrame =
        [&refused](EventRecorder& self) {
            try {
                self.GetScene().Frame(0.02f);
            } catch (const std::logic_error&) {
                refused = true;
            }
        };
    scene.Frame(0.02f);
    EXPECT_TRUE(refused);
}

} // namespace
} // namespace hailstone
