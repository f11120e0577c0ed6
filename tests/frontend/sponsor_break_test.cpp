// The sponsor break: its countdown in real time and its close control, on its own and over the
// whole game in a real window on a private X server.
#include "engine/core/color.hpp"
#include "engine/scene.hpp"
#include "frontend/sponsor_break.hpp"
#include "frontend/window_test_support.hpp"
#include "frontend/windowed_game.hpp"
#include "offers/ads.hpp"
#include "playfield/game_manager.hpp"
#include "scene/game_scene.hpp"

#include <SDL.h>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace hailstone {
namespace {

constexpr Vec2 kWindow{540, 960};

SDL_Event MouseButton(Uint32 type, Vec2 at) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = static_cast<Sint32>(at.x);
    event.button.y = static_cast<Sint32>(at.y);
    return event;
}

struct Break {
    SponsorBreak sponsor;
    std::optional<AdOutcome> outcome;
    Scene scene; // hands the outcome over

    Break() {
        sponsor.Show("rewardedVideo", [this](AdOutcome seen) { outcome = seen; });
    }
    void Click(Vec2 at) {
        sponsor.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, at), kWindow);
        sponsor.Handle(MouseButton(SDL_MOUSEBUTTONUP, at), kWindow);
    }
    std::optional<AdOutcome> Delivered() {
        sponsor.DeliverResult();
        return outcome;
    }
};

TEST(SponsorBreak, RunningToTheEndOfFiveRealSecondsFinishes) {
    Break run;
    EXPECT_TRUE(run.sponsor.Visible());
    EXPECT_FLOAT_EQ(run.sponsor.ShareLeft(), 1.0f);
    run.sponsor.Update(4.9);
    EXPECT_TRUE(run.sponsor.Visible());
    EXPECT_NEAR(run.sponsor.SecondsLeft(), 0.1, 1e-9);
    EXPECT_EQ(run.Delivered(), std::nullopt);
    run.sponsor.Update(0.2);
    EXPECT_FALSE(run.sponsor.Visible());
    EXPECT_EQ(run.Delivered(), AdOutcome::Finished);
}

TEST(SponsorBreak, TheCloseControlOrTheBackKeySkips) {
    const SponsorBreakLayout layout = SponsorBreakLayout::For(kWindow);
    {
        Break run;
        run.sponsor.Update(2.0);
        run.Click(layout.closeCentre);
        EXPECT_FALSE(run.sponsor.Visible());
        EXPECT_EQ(run.Delivered(), AdOutcome::Skipped);
    }
    {
        Break run;
        SDL_Event back{};
        back.type = SDL_KEYDOWN;
        back.key.keysym.sym = SDLK_ESCAPE;
        EXPECT_TRUE(run.sponsor.Handle(back, kWindow));
        EXPECT_EQ(run.Delivered(), AdOutcome::Skipped);
    }
}

TEST(SponsorBreak, OnlyAWholeClickOnTheCloseControlCloses) {
    const SponsorBreakLayout layout = SponsorBreakLayout::For(kWindow);
    Break run;
    run.Click(layout.centre); // on the countdown
    run.Click({20, 900});
    // Pressed elsewhere, released on the close control: no click.
    run.sponsor.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, layout.centre), kWindow);
    run.sponsor.Handle(MouseButton(SDL_MOUSEBUTTONUP, layout.closeCentre), kWindow);
    EXPECT_TRUE(run.sponsor.Visible());
    // The pointer's events are the break's; the window's are not.
    SDL_Event moved{};
    moved.type = SDL_MOUSEMOTION;
    EXPECT_TRUE(run.sponsor.Handle(moved, kWindow));
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    EXPECT_FALSE(run.sponsor.Handle(focus, kWindow));
    run.sponsor.Update(5.0);
    EXPECT_EQ(run.Delivered(), AdOutcome::Finished);
}

TEST(SponsorBreak, TheCloseControlSitsInTheTopRightCorner) {
    for (const Vec2 window : {kWindow, Vec2{1080, 1920}, Vec2{960, 540}}) {
        const SponsorBreakLayout layout = SponsorBreakLayout::For(window);
        EXPECT_GT(layout.closeCentre.x, window.x * 0.8f);
        EXPECT_LT(layout.closeCentre.y, window.y * 0.2f);
        EXPECT_GE(layout.closeDiameter, 40.0f);
        EXPECT_FALSE(layout.OnClose(layout.centre));
    }
}

// Asks for the boost video once the game is awake; closes the break at once when told to, by
// queueing a click on the close control that the window reads while the break shows.
class BoostRequester : public Component {
public:
    bool closeEarly = false;
    float atSeconds = 2.7f;
    bool requested = false;

    void OnFrame() override {
        if (requested || GetScene().time.time < atSeconds || !ADs::_instance) {
            return;
        }
        requested = true;
        ADs::_instance->ShowRewardedBoost();
        if (closeEarly) {
            const Vec2 close = SponsorBreakLayout::For(GetScene().input.ScreenSize()).closeCentre;
            SDL_Event down = MouseButton(SDL_MOUSEBUTTONDOWN, close);
            SDL_Event up = MouseButton(SDL_MOUSEBUTTONUP, close);
            SDL_PushEvent(&down);
            SDL_PushEvent(&up);
        }
    }
};

class SponsorBreakWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (testing_support::XvfbDisplay::FindBinary().empty()) {
            GTEST_SKIP() << "Xvfb is not installed (./dev installs it)";
        }
        ASSERT_TRUE(game.StartDisplay()) << "Xvfb did not start";
        game.Build(3);
        requester = &scene.CreateObject("BoostRequester").AddComponent<BoostRequester>();
    }

    std::optional<testing_support::Image> Play(float seconds, double breakSeconds) {
        return game.Play(seconds, breakSeconds,
                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    testing_support::WindowedGame game;
    Scene& scene = game.scene;
    BoostRequester* requester = nullptr;
};

TEST_F(SponsorBreakWindow, TheBreakCoversTheFrozenGame) {
    // The screenshot falls inside the break: dark over the whole window, with its gold ring.
    const auto during = Play(3.7f, 5.0);
    ASSERT_TRUE(during);
    const testing_support::PixelBox whole{0, 0, during->width, during->height};
    const int dark = testing_support::CountIn(
        *during, whole, [](const uint8_t* p) { return p[0] < 40 && p[1] < 45 && p[2] < 70; });
    EXPECT_GT(dark, whole.Area() * 8 / 10);
    EXPECT_GT(testing_support::CountNear(*during, whole, {1.0f, 0.78f, 0.2f, 1.0f}, 20), 500);
    ASSERT_TRUE(requester->requested);
    EXPECT_LT(scene.time.time, 2.8) << "the game got no frames behind the break";
    EXPECT_LE(GameManager::_instance->boostTime, 0.0f) << "not paid while it shows";
    EXPECT_FALSE(scene.ads->Showing()) << "closing the window ended the break";
}

TEST_F(SponsorBreakWindow, WatchingTheBreakToTheEndPays) {
    // The break runs from 2.7 s to 3.7 s of real time; the game goes on from 2.7 s after it.
    ASSERT_TRUE(Play(3.8f, 1.0));
    ASSERT_TRUE(requester->requested);
    EXPECT_GT(GameManager::_instance->boostTime, 115.0f);
    EXPECT_EQ(scene.analytics.EventsRecorded(), 1);
}

TEST_F(SponsorBreakWindow, ClosingTheBreakEarlyGivesNothing) {
    requester->closeEarly = true;
    ASSERT_TRUE(Play(3.5f, 5.0));
    ASSERT_TRUE(requester->requested);
    EXPECT_LE(GameManager::_instance->boostTime, 0.0f);
    EXPECT_FALSE(scene.ads->Showing());
    EXPECT_EQ(scene.analytics.EventsRecorded(), 1);
}

} // namespace
} // namespace hailstone
