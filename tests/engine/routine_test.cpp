/*
 * Checks when coroutine routines and delayed calls run, and what ends them. StartRoutine runs a
 * routine up to its first wait; after that Scene::Frame resumes it, with frame steps first, then
 * the routine phase for next-frame and timed waits, then end-of-frame waits, and due removals
 * after those. Waits in seconds count scaled game time. Components append to a list of steps or
 * frame numbers, and the tests compare that record with the order and frame they expect. Stopping,
 * deactivating or removing ends a routine, while a delayed call goes on when its object is
 * inactive.
 */
#include "engine/scene.hpp"
#include "event_recorder.hpp"
#include "log_capture.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace hailstone {
namespace {

using testing_support::EventList;
using testing_support::EventRecorder;

constexpr float kStep = 0.02f;

// Sets a flag when the routine's frame is destroyed, to show a stopped routine is really gone.
struct FrameGuard {
    // Shared with the test, so the flag can still be read after the routine's frame and the
    // component are gone.
    std::shared_ptr<bool> destroyed;
    ~FrameGuard() { *destroyed = true; }
};

// A component whose routines log into steps what ran and in which frame. OnFrame logs there too,
// which makes the order of frame steps and routine resumptions visible in one list.
class Waiter : public Component {
public:
    std::vector<std::string> steps;
    // Stays -1 until a Seconds wait has ended, then holds the number of the frame that ended it.
    std::int64_t resumedInFrame = -1;

    Routine Seconds(float seconds) {
        steps.push_back("before");
        co_await WaitSeconds{seconds};
        steps.push_back("after");
        resumedInFrame = GetScene().time.frameCount;
    }
    Routine NextFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            steps.push_back("frame " + std::to_string(GetScene().time.frameCount));
            co_await WaitNextFrame{};
        }
        steps.push_back("done " + std::to_string(GetScene().time.frameCount));
    }
    Routine EndOfFrame() {
        co_await WaitEndOfFrame{};
        steps.push_back("end of frame " + std::to_string(GetScene().time.frameCount));
        co_await WaitEndOfFrame{};
        steps.push_back("end of frame " + std::to_string(GetScene().time.frameCount));
    }
    Routine Forever(std::shared_ptr<bool> destroyed) {
        // The guard lives in the coroutine frame and the loop has no exit, so its destructor runs
        // only when the suspended frame itself is destroyed. It is built in place, so no temporary
        // sets the flag early.
        const FrameGuard guard{std::move(destroyed)};
        while (true) {
            steps.push_back("tick");
            co_await WaitNextFrame{};
        }
    }
    Routine StopsItself() {
        steps.push_back("stopping");
        // The stop is asked for by the very routine that is executing, so its frame is still in
        // use here. Being resumed after the wait below would log "never".
        StopAllRoutines();
        co_await WaitNextFrame{};
        steps.push_back("never");
    }
    Routine StartsAnother(float seconds) {
        co_await WaitSeconds{seconds};
        steps.push_back("starting in frame " + std::to_string(GetScene().time.frameCount));
        // Called from inside a resumed routine, so the new routine is added while the scene is
        // working through its waits.
        StartRoutine(NextFrames(1));
    }
    Routine Throws() {
        steps.push_back("throwing");
        // The wait moves the exception out of StartRoutine and into a later resumption by the
        // scene.
        co_await WaitNextFrame{};
        throw std::runtime_error("routine failure");
    }
    void OnFrame() override { steps.push_back("OnFrame"); }
};

// Members are initialized in the order of declaration, and object needs scene just as waiter needs
// object, so this order must stay.
class RoutineTest : public ::testing::Test {
protected:
    Scene scene;
    GameObject& object = scene.CreateObject("waiter");
    Waiter& waiter = object.AddComponent<Waiter>();
};

TEST_F(RoutineTest, FirstStepRunsInsideStartRoutine) {
    waiter.StartRoutine(waiter.Seconds(1.0f));
    EXPECT_EQ(waiter.steps, (std::vector<std::string>{"before"}));
}

TEST_F(RoutineTest, NextFrameResumesInTheFollowingFrameOnly) {
    scene.Frame(kStep);
    // Frame 1 has logged an OnFrame of its own, which would otherwise lead the expected list.
    waiter.steps.clear();
    waiter.StartRoutine(waiter.NextFrames(2)); // asked in frame 1, outside the frame
    scene.Frame(kStep);
    scene.Frame(kStep);
    scene.Frame(kStep);
    EXPECT_EQ(waiter.steps, (std::vector<std::string>{"frame 1", "OnFrame", "frame 2", "OnFrame",
                                                      "done 3", "OnFrame"}));
}

// The routine starts in frame 1 after the waiter's own frame step but before that frame's routine
// phase. The phase must pass over it, so "done" is logged in frame 2, not in frame 1.
TEST_F(RoutineTest, NextFrameAskedDuringFrameStepWaitsForTheNextFrame) {
    auto events = std::make_shared<EventList>();
    object.AddComponent<EventRecorder>(events, "R").onFrame = [this](EventRecorder&) {
        if (scene.time.frameCount == 1) {
            waiter.StartRoutine(waiter.NextFrames(1));
        }
    };
    scene.Frame(kStep);
    scene.Frame(kStep);
    EXPECT_EQ(waiter.steps, (std::vector<std::string>{"OnFrame", "frame 1", "OnFrame", "done 2"}));
}

// The wait is 2.0 / 0.02 = 100 frames. Adding 0.02f repeatedly carries rounding error, which could
// shift the end by a frame; frame 99 must still be waiting and frame 100 must resume.
TEST_F(RoutineTest, TwoSecondWaitEndsAfterExactlyTwoSecondsOfGameTime) {
    waiter.StartRoutine(waiter.Seconds(2.0f));
    for (int i = 0; i < 99; ++i) {
        scene.Frame(kStep);
    }
    EXPECT_EQ(waiter.resumedInFrame, -1);
    scene.Frame(kStep);
    EXPECT_EQ(waiter.resumedInFrame, 100);
}

// While only a long wait stands, frames pass without resuming anything; waits asked meanwhile,
// from a frame step or from a routine in the routine phase, still end in their own frames.
TEST_F(RoutineTest, WaitsAskedWhileALongWaitStandsEndInTheirOwnFrames) {
    auto events = std::make_shared<EventList>();
    object.AddComponent<EventRecorder>(events, "R").onFrame = [this](EventRecorder&) {
        // The short wait begins in frame 10 and takes 0.1 / 0.02 = 5 frames, so it ends in frame
        // 15. NextFrames(1), started there, logs "frame 15" at once and "done 16" one frame later.
        // The long wait ends in frame 50.
        if (scene.time.frameCount == 10) {
            waiter.StartRoutine(waiter.StartsAnother(0.1f));
        }
    };
    waiter.StartRoutine(waiter.Seconds(1.0f));
    for (int i = 0; i < 60; ++i) {
        scene.Frame(kStep);
    }
    // The 60 frame steps are of no interest here and would bury the routine entries.
    std::erase(waiter.steps, "OnFrame");
    EXPECT_EQ(waiter.steps, (std::vector<std::string>{"before", "starting in frame 15", "frame 15",
                                                      "done 16", "after"}));
    EXPECT_EQ(waiter.resumedInFrame, 50);
}

TEST_F(RoutineTest, WaitStandsStillAtTimeScaleZeroAndResumesWhereItStood) {
    waiter.StartRoutine(waiter.Seconds(2.0f));
    for (int i = 0; i < 50; ++i) { // one second passes
        scene.Frame(kStep);
    }
    scene.time.timeScale = 0.0f;
    for (int i = 0; i < 1000; ++i) { // twenty real seconds, no game time
        scene.Frame(kStep);
    }
    EXPECT_EQ(waiter.resumedInFrame, -1);
    scene.time.timeScale = 1.0f;
    // 50 + 1000 + 49 = 1099 frames have run after this loop, but only 99 of them moved game time.
    // Frame 1100 supplies the hundredth step.
    for (int i = 0; i < 49; ++i) {
        scene.Frame(kStep);
    }
    EXPECT_EQ(waiter.resumedInFrame, -1);
    scene.Frame(kStep);
    EXPECT_EQ(waiter.resumedInFrame, 1100);
}

// The wait is due as soon as it is asked for, after frame 1, yet it must neither go on inside
// StartRoutine nor be skipped; it ends in frame 2.
TEST_F(RoutineTest, ZeroSecondWaitStillWaitsForTheNextFrame) {
    scene.Frame(kStep);
    waiter.StartRoutine(waiter.Seconds(0.0f));
    EXPECT_EQ(waiter.resumedInFrame, -1);
    scene.Frame(kStep);
    EXPECT_EQ(waiter.resumedInFrame, 2);
}

// The second wait is asked for during the end-of-frame phase of frame 1. It must hold until frame
// 2, or both entries would appear in the same frame.
TEST_F(RoutineTest, EndOfFrameResumesAfterFrameStepsOncePerFrame) {
    waiter.StartRoutine(waiter.EndOfFrame());
    scene.Frame(kStep);
    scene.Frame(kStep);
    EXPECT_EQ(waiter.steps,
              (std::vector<std::string>{"OnFrame", "end of frame 1", "OnFrame", "end of frame 2"}));
}

TEST_F(RoutineTest, EndOfFrameStillFindsAnObjectRemovedThisFrame) {
    GameObject& doomed = scene.CreateObject("doomed");
    const Ref<GameObject> handle = doomed.SelfRef();
    bool foundAtEndOfFrame = false;
    struct Watcher : Component {
        Routine Watch(Ref<GameObject> target, bool& found) {
            // Runs inside StartRoutine, before the frame. The target is therefore already marked
            // when the end-of-frame wait resumes, and must still be found then because removals
            // are flushed later. After Frame returns the handle is false.
            GetScene().Remove(*target);
            co_await WaitEndOfFrame{};
            // The coroutine keeps only a reference to the test's variable, which must outlive the
            // frame that resumes it.
            found = static_cast<bool>(target);
        }
    };
    auto& watcher = object.AddComponent<Watcher>();
    watcher.StartRoutine(watcher.Watch(handle, foundAtEndOfFrame));
    scene.Frame(kStep);
    EXPECT_TRUE(foundAtEndOfFrame);
    EXPECT_FALSE(handle);
}

// One way of ending a routine. The name becomes part of the test's name, so it has to consist of
// letters, digits or underscores.
struct StopCase {
    std::string name;
    std::function<void(Scene&, GameObject&, Waiter&)> stop;
};

class RoutineStop : public ::testing::TestWithParam<StopCase> {};

TEST_P(RoutineStop, EndsTheRoutineAndDestroysItsFrame) {
    Scene scene;
    GameObject& object = scene.CreateObject("waiter");
    auto& waiter = object.AddComponent<Waiter>();
    auto destroyed = std::make_shared<bool>(false);
    // One of the cases removes the object, after which the waiter reference is dead; the handle
    // tells whether it may still be read.
    const Ref<Waiter> handle = waiter.RefTo<Waiter>();
    waiter.StartRoutine(waiter.Forever(destroyed));
    scene.Frame(kStep);
    GetParam().stop(scene, object, waiter);
    scene.Frame(kStep);
    scene.Frame(kStep);
    EXPECT_TRUE(*destroyed);
    if (const Waiter* alive = handle.Get()) { // not for the removed one
        // One tick comes from StartRoutine and one from the frame before the stop. The two frames
        // after the stop must add none.
        EXPECT_EQ(std::count(alive->steps.begin(), alive->steps.end(), "tick"), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Routines, RoutineStop,
    ::testing::Values(
        StopCase{"StopAllRoutines", [](Scene&, GameObject&, Waiter& w) { w.StopAllRoutines(); }},
        StopCase{"DeactivatingTheObject",
                 [](Scene&, GameObject& o, Waiter&) { o.SetActive(false); }},
        StopCase{"DeactivatingAnAncestor",
                 [](Scene& s, GameObject& o, Waiter&) {
                     // The parent is attached only after the routine has started, so deactivation
                     // must reach the waiter through the hierarchy as it stands now.
                     GameObject& parent = s.CreateObject("parent");
                     o.SetParent(parent.SelfRef());
                     parent.SetActive(false);
                 }},
        StopCase{"RemovingTheObject", [](Scene& s, GameObject& o, Waiter&) { s.Remove(o); }}),
    [](const auto& testCase) { return testCase.param.name; });

// The one tick comes from StartRoutine. Deactivating ends the routine for good, so the frame after
// reactivation adds nothing.
TEST_F(RoutineTest, ReactivatingDoesNotRestartStoppedRoutines) {
    auto destroyed = std::make_shared<bool>(false);
    waiter.StartRoutine(waiter.Forever(destroyed));
    object.SetActive(false);
    object.SetActive(true);
    scene.Frame(kStep);
    EXPECT_EQ(std::count(waiter.steps.begin(), waiter.steps.end(), "tick"), 1);
}

// An earlier stop must not hide later routines from the next one. The first routine ticks once at
// its start, the second at its start and in the one frame before StopAllRoutines, which makes
// three.
TEST_F(RoutineTest, ARoutineStartedAfterAStopIsStoppedByTheNextOne) {
    auto first = std::make_shared<bool>(false);
    auto second = std::make_shared<bool>(false);
    waiter.StartRoutine(waiter.Forever(first));
    object.SetActive(false);
    object.SetActive(true);
    waiter.StartRoutine(waiter.Forever(second));
    scene.Frame(kStep);
    waiter.StopAllRoutines();
    scene.Frame(kStep);
    EXPECT_TRUE(*first);
    EXPECT_TRUE(*second);
    EXPECT_EQ(std::count(waiter.steps.begin(), waiter.steps.end(), "tick"), 3);
}

// Run starts after frame 1 and resumes in the routine phase of frame 2. The end-of-frame phase of
// that frame is still to come, so the second wait ends there and not in frame 3.
TEST_F(RoutineTest, EndOfFrameAskedInTheRoutinePhaseIsResumedInTheSameFrame) {
    struct Chain : Component {
        std::vector<std::string> steps;
        Routine Run() {
            co_await WaitNextFrame{};
            steps.push_back("next frame " + std::to_string(GetScene().time.frameCount));
            co_await WaitEndOfFrame{};
            steps.push_back("end of frame " + std::to_string(GetScene().time.frameCount));
        }
    };
    auto& chain = object.AddComponent<Chain>();
    scene.Frame(kStep);
    chain.StartRoutine(chain.Run());
    scene.Frame(kStep);
    scene.Frame(kStep);
    EXPECT_EQ(chain.steps, (std::vector<std::string>{"next frame 2", "end of frame 2"}));
}

TEST_F(RoutineTest, RoutineMayStopItself) {
    waiter.StartRoutine(waiter.StopsItself());
    scene.Frame(kStep);
    scene.Frame(kStep);
    EXPECT_EQ(std::count(waiter.steps.begin(), waiter.steps.end(), "never"), 0);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefusedWithAnError) {
    const testing_support::LogCapture log;
    object.SetActive(false);
    waiter.StartRoutine(waiter.Seconds(1.0f));
    // Even "before" is missing: calling Seconds only creates the routine, and StartRoutine, which
    // would run its first step, refuses.
    EXPECT_TRUE(waiter.steps.empty());
    EXPECT_NE(log.Text().find("inactive"), std::string::npos);
}

TEST_F(RoutineTest, ThrowingRoutineIsLoggedAndEndsWhileOthersGoOn) {
    const testing_support::LogCapture log;
    auto& other = scene.CreateObject("other").AddComponent<Waiter>();
    waiter.StartRoutine(waiter.Throws());
    // Started after the failing routine, so it shows that the exception does not keep the scene
    // from resuming the rest. Its three waits end in frames 1, 2 and 3.
    other.StartRoutine(other.NextFrames(3));
    for (int i = 0; i < 4; ++i) {
        scene.Frame(kStep);
    }
    EXPECT_NE(log.Text().find("routine of Waiter on \"waiter\" failed: routine failure"),
              std::string::npos);
    EXPECT_EQ(std::count(other.steps.begin(), other.steps.end(), "done 3"), 1);
}

class Caller : public Component {
public:
    std::vector<std::int64_t> calledInFrames;
    void CallLater(float seconds) {
        // The callback holds a bare pointer to this component, so the call must be dropped when
        // the component is destroyed.
        Invoke([this] { calledInFrames.push_back(GetScene().time.frameCount); }, seconds);
    }
};

// The call is due after 0.1 / 0.02 = 5 frames. Deactivating the object would end a routine but
// leaves the call standing, and the five further frames show that it runs once.
TEST(DelayedCall, RunsAfterGameSecondsEvenWhileInactive) {
    Scene scene;
    GameObject& object = scene.CreateObject("caller");
    auto& caller = object.AddComponent<Caller>();
    caller.CallLater(0.1f);
    object.SetActive(false);
    for (int i = 0; i < 10; ++i) {
        scene.Frame(kStep);
    }
    EXPECT_EQ(caller.calledInFrames, (std::vector<std::int64_t>{5}));
}

// Both calls are asked for after frame 1. The one with no delay runs in frame 2 although time
// stands still, as it needs no game time. The other needs two moving frames; frames 2 and 3 are
// paused, so frames 4 and 5 count and it runs in frame 5.
TEST(DelayedCall, StandsStillAtTimeScaleZeroAndNeverRunsInTheFrameThatAsked) {
    Scene scene;
    auto& caller = scene.CreateObject("caller").AddComponent<Caller>();
    scene.Frame(kStep);
    caller.CallLater(0.0f);
    scene.time.timeScale = 0.0f;
    caller.CallLater(0.04f);
    scene.Frame(kStep);
    scene.Frame(kStep);
    scene.time.timeScale = 1.0f;
    scene.Frame(kStep);
    scene.Frame(kStep);
    EXPECT_EQ(caller.calledInFrames, (std::vector<std::int64_t>{2, 5}));
}

TEST(DelayedCall, DroppedWithItsComponentOrWhenCancelled) {
    Scene scene;
    GameObject& removed = scene.CreateObject("removed");
    removed.AddComponent<Caller>().CallLater(0.05f);
    auto& cancelled = scene.CreateObject("cancelled").AddComponent<Caller>();
    cancelled.CallLater(0.05f);
    cancelled.CancelInvokes();
    scene.Frame(kStep);
    cancelled.CallLater(0.05f); // asked again after a cancel: dropped by the next cancel too
    cancelled.CancelInvokes();
    // The call would be due in frame 3, since 0.05 needs three steps of 0.02, and the object goes
    // in frame 2. The loop then runs well past every due time.
    scene.Remove(removed);
    for (int i = 0; i < 10; ++i) {
        scene.Frame(kStep);
    }
    EXPECT_TRUE(cancelled.calledInFrames.empty());
}

} // namespace
} // namespace hailstone
