/*
 * Checks the timer that brings panel b forward when it has gone unseen for too long. Each frame
 * adds game time while b is hidden, and seeing b starts the wait afresh. When the limit is reached
 * b is shown, a and c are hidden and the `switched` callback runs, which the fixture counts.
 */
#include "engine/scene.hpp"
#include "shell/resolve_bug.hpp"

#include <gtest/gtest.h>

namespace hailstone {
namespace {

struct Panels {
    // Declared first because the object references below are initialised from it in order of
    // declaration.
    Scene scene;
    GameObject& a = scene.CreateObject("Upgrades");
    GameObject& b = scene.CreateObject("Quests");
    GameObject& c = scene.CreateObject("Boosters");
    GameObject& content = scene.CreateObject("Content");
    ResolveBug* bug = nullptr;
    int switches = 0;

    Panels() {
        c.SetActive(false);
        bug = &scene.CreateObject("ResolveBug").AddComponent<ResolveBug>();
        bug->a = a.SelfRef();
        bug->b = b.SelfRef();
        bug->c = c.SelfRef();
        bug->content = content.SelfRef();
        bug->switched = [this] { ++switches; };
    }

    // Runs until the game clock has advanced, so it would not return at time scale zero. The small
    // tolerance avoids an extra frame from rounding.
    void Play(double seconds) {
        const double until = scene.time.time + seconds;
        while (scene.time.time < until - 1e-6) {
            scene.Frame(0.1f);
        }
    }
};

TEST(ResolveBugTest, APanelUnseenForTwoMinutesAfterStartIsShown) {
    Panels panels;
    // One frame is enough to hide b, which was created active, and to move the content.
    panels.Play(0.1);
    EXPECT_TRUE(panels.a.ActiveSelf());
    EXPECT_FALSE(panels.b.ActiveSelf());
    EXPECT_EQ(panels.content.LocalPosition(), (Vec2{350, 0}));

    // 119.9 s in total, just short of the 120 s limit; the next call passes it.
    panels.Play(119.7);
    EXPECT_FALSE(panels.b.ActiveSelf());
    panels.Play(0.5);
    EXPECT_TRUE(panels.b.ActiveSelf());
    EXPECT_FALSE(panels.a.ActiveSelf());
    EXPECT_FALSE(panels.c.ActiveSelf());
    EXPECT_EQ(panels.switches, 1);

    // Left shown, nothing further happens.
    panels.Play(600);
    EXPECT_EQ(panels.switches, 1);
    EXPECT_LT(panels.bug->timer, 0.2f);
}

TEST(ResolveBugTest, LaterSwitchesCome180SecondsAfterThePanelWasLastShownAndTimeScaleZeroStops) {
    Panels panels;
    panels.Play(10);
    panels.b.SetActive(true); // the player looks at it
    panels.Play(5);
    panels.b.SetActive(false);
    panels.a.SetActive(true);
    panels.scene.time.timeScale = 0.0f;
    // 300 s of frames at time scale zero, well over the 180 s limit, must add nothing to the wait.
    for (int i = 0; i < 3000; ++i) {
        panels.scene.Frame(0.1f);
    }
    panels.scene.time.timeScale = 1.0f;
    panels.Play(179.5);
    EXPECT_EQ(panels.switches, 0);
    panels.Play(1.0);
    EXPECT_EQ(panels.switches, 1);
    EXPECT_TRUE(panels.b.ActiveSelf());
}

} // namespace
} // namespace hailstone
