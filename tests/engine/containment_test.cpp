/*
 * Makes one component throw from a chosen place and checks that the scene logs the error and keeps
 * running its neighbours. The test parameter does two jobs: it tells the faulty component where to
 * throw, and it is the name expected in the log line. The same faulty object sits between two
 * healthy ones, so a frame cut short by the exception would show in their counts. A separate test
 * does the same for click handlers, with a handle whose object is gone.
 */
#include "engine/scene.hpp"
#include "engine/ui/button.hpp"
#include "log_capture.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>

namespace hailstone {
namespace {

constexpr float kStep = 0.02f;

// Throws from the callback named in `failIn`, every time it is called.
class Faulty : public Component {
public:
    explicit Faulty(std::string callback) : failIn(std::move(callback)) {}
    // Either the name of a callback or one of "routine" and "delayed call", which are not
    // callbacks but choose what OnStart sets going.
    std::string failIn;
    int frames = 0;

    void OnCreate() override { FailIf("OnCreate"); }
    void OnEnable() override { FailIf("OnEnable"); }
    void OnStart() override {
        FailIf("OnStart");
        if (failIn == "routine") {
            StartRoutine(Fails());
        }
        if (failIn == "delayed call") {
            Invoke([] { throw std::runtime_error("boom"); }, 0.0f);
        }
    }
    void OnFixedStep() override { FailIf("OnFixedStep"); }
    void OnFrame() override {
        // Counted before the throw, so the count shows how often the callback was entered, not how
        // often it succeeded.
        ++frames;
        FailIf("OnFrame");
    }
    // The wait moves the throw to a later resume, so the exception comes out of the running
    // routine and not out of OnStart.
    Routine Fails() {
        co_await WaitNextFrame{};
        throw std::runtime_error("boom");
    }

private:
    void FailIf(const std::string& callback) const {
        if (failIn == callback) {
            throw std::runtime_error("boom");
        }
    }
};

class Healthy : public Component {
public:
    int frames = 0;
    void OnFrame() override { ++frames; }
};

class Containment : public ::testing::TestWithParam<std::string> {};

TEST_P(Containment, ExceptionIsLoggedAndTheGameGoesOn) {
    const testing_support::LogCapture log;
    Scene scene;
    // Objects on both sides of the faulty one show that neither earlier nor later ones lose a
    // frame.
    auto& before = scene.CreateObject("before").AddComponent<Healthy>();
    GameObject& faulty = scene.CreateObject("faulty");
    faulty.AddComponent<Faulty>(GetParam());
    auto& after = scene.CreateObject("after").AddComponent<Healthy>();
    // The cases need more than one frame: the routine throws only after its wait, and a fixed step
    // has to come round within these 0.06 seconds.
    for (int i = 0; i < 3; ++i) {
        scene.Frame(kStep);
    }
    EXPECT_NE(log.Text().find("ERROR " + GetParam() + " of Faulty on \"faulty\" failed: boom"),
              std::string::npos)
        << log.Text();
    EXPECT_EQ(before.frames, 3);
    EXPECT_EQ(after.frames, 3);
    // A callback that failed once is called again next time.
    if (GetParam() == "OnFrame") {
        EXPECT_EQ(faulty.GetComponent<Faulty>()->frames, 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Callbacks, Containment,
                         ::testing::Values("OnCreate", "OnEnable", "OnStart", "OnFixedStep",
                                           "OnFrame", "routine", "delayed call"),
                         [](const auto& testCase) {
                             std::string name = testCase.param;
                             // GoogleTest allows no spaces in test names, so "delayed call"
                             // becomes "delayedcall".
                             std::erase(name, ' ');
                             return name;
                         });

TEST(Containment, AStaleHandleInAClickHandlerIsContainedAndOtherHandlersStillRun) {
    const testing_support::LogCapture log;
    Scene scene;
    const Ref<GameObject> gone = scene.CreateObject("gone").SelfRef();
    scene.Remove(*gone);
    scene.Frame(kStep);
    auto& button = scene.CreateObject("button").AddComponent<Button>();
    int clicks = 0;
    // Using the handle of a removed object throws; the handler added after this one must still get
    // its click.
    button.AddClickHandler([&gone] { gone->SetActive(true); });
    button.AddClickHandler([&clicks] { ++clicks; });
    button.Click();
    EXPECT_EQ(clicks, 1);
    EXPECT_NE(log.Text().find("click handler of Button on \"button\" failed"), std::string::npos);
}

} // namespace
} // namespace hailstone
