// The boosters screen in a real window on a private X server: a player opens it, watches a break
// to the end and sees the boost running, with its toast; in each of the three languages.
#include "engine/core/color.hpp"
#include "engine/scene.hpp"
#include "foundation/language_mgr.hpp"
#include "frontend/sponsor_break.hpp"
#include "frontend/window_test_support.hpp"
#include "frontend/windowed_game.hpp"
#include "playfield/game_manager.hpp"
#include "scene/game_scene.hpp"
#include "scene/shell_scene.hpp"
#include "scene/widget_names.hpp"
#include "shell/toast.hpp"

#include <SDL.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace hailstone {
namespace {

// Clicks the named widgets as a mouse would, each once the game time has come: the presses go
// through the window's own event queue, so a click on a widget under the break goes to the break.
class Clicker : public Component {
public:
    struct Click {
        float atSeconds;
        std::string widget;
    };
    std::vector<Click> clicks;

    void OnFrame() override {
        Scene& scene = GetScene();
        while (!clicks.empty() && scene.time.time >= clicks.front().atSeconds) {
            const Ref<GameObject> widget = scene.FindObject(clicks.front().widget);
            clicks.erase(clicks.begin());
            if (!widget) {
                continue;
            }
            const Vec2 centre = scene.ui.CanvasToScreen(
                widget->GetComponent<RectTransform>()->CanvasRect().Center());
            // SDL counts y from the top of the window.
            const Vec2 at{centre.x, scene.input.ScreenSize().y - centre.y};
            for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
                SDL_Event event{};
                event.type = type;
                event.button.button = SDL_BUTTON_LEFT;
                event.button.x = static_cast<Sint32>(at.x);
                event.button.y = static_cast<Sint32>(at.y);
                SDL_PushEvent(&event);
            }
        }
    }
};

std::string LanguageName(const ::testing::TestParamInfo<Language>& info);

class BoostersWindow : public ::testing::TestWithParam<Language> {
protected:
    void SetUp() override {
        if (testing_support::XvfbDisplay::FindBinary().empty()) {
            GTEST_SKIP() << "Xvfb is not installed (./dev installs it)";
        }
        ASSERT_TRUE(game.StartDisplay()) << "Xvfb did not start";
        LanguageMgr::commandLineLanguage = GetParam();
        game.Build(5);
        clicker = &scene.CreateObject("Clicker").AddComponent<Clicker>();
    }
    void TearDown() override { LanguageMgr::commandLineLanguage.reset(); }

    std::optional<testing_support::Image> Play(float seconds) {
        return game.Play(seconds, 1.0, "boosters-" + LanguageName({GetParam(), 0}));
    }

    std::string TextOf(std::string_view name) {
        const Ref<GameObject> object = scene.FindObject(name);
        return object ? object->GetComponent<UiText>()->text : "(not shown)";
    }

    testing_support::WindowedGame game;
    Scene& scene = game.scene;
    Clicker* clicker = nullptr;
};

TEST_P(BoostersWindow, AWatchedBreakStartsTheBoostAndTheScreenShowsItsSecondsLeft) {
    const std::string boostButton = widget_names::WatchButton(widget_names::kBoostOffer);
    clicker->clicks = {{3.2f, widget_names::TabButton(widget_names::kBoostersTab)},
                       {3.4f, boostButton}};
    // The loading screen covers everything until 3.0 s; the break runs for a second of real time
    // from 3.4 s (the screenshot waits for its end), and the game goes on after it.
    const auto shot = Play(4.6f);
    ASSERT_TRUE(shot);

    const float left = GameManager::_instance->boostTime;
    EXPECT_GT(left, 115.0f);
    const LanguageMgr& catalogue = *LanguageMgr::current;
    EXPECT_EQ(TextOf("MoneyOfferTitle"), catalogue.GetMsg(29));
    EXPECT_EQ(TextOf("BoostOfferDescription"), catalogue.GetMsg(32));
    EXPECT_EQ(TextOf("TapOfferTitle"), catalogue.GetMsg(33));
    EXPECT_EQ(TextOf("MoneyOfferLine"), "3.50K");
    EXPECT_NE(TextOf("BoostOfferLine").find(std::to_string(static_cast<int>(std::ceil(left)))),
              std::string::npos)
        << TextOf("BoostOfferLine");
    EXPECT_EQ(TextOf("TapOfferLine"), "");
    EXPECT_EQ(TextOf(boostButton + "Caption"), catalogue.GetLabel("offers.watch"));
    EXPECT_TRUE(Toast::instance->isShowing) << "the boost's toast";
    EXPECT_FALSE(scene.FindObject(scene_names::kUpgradesPanel))
        << "the boosters screen is in its place";

    // The three watch buttons in the gold of every buy button.
    for (const std::string_view offer :
         {widget_names::kMoneyOffer, widget_names::kBoostOffer, widget_names::kTapOffer}) {
        const Ref<GameObject> button = scene.FindObject(widget_names::WatchButton(offer));
        ASSERT_TRUE(button);
        const Rect rect = button->GetComponent<RectTransform>()->CanvasRect();
        const Vec2 min = scene.ui.CanvasToScreen(rect.min);
        const Vec2 max = scene.ui.CanvasToScreen(rect.Max());
        const testing_support::PixelBox box{static_cast<int>(min.x), 960 - static_cast<int>(max.y),
                                            static_cast<int>(max.x), 960 - static_cast<int>(min.y)};
        EXPECT_GT(
            testing_support::CountNear(*shot, box, button->GetComponent<UiImage>()->color, 12),
            box.Area() / 3)
            << offer;
    }
}

std::string LanguageName(const ::testing::TestParamInfo<Language>& info) {
    switch (info.param) {
    case Language::Korean:
        return "Korean";
    case Language::Japanese:
        return "Japanese";
    case Language::English:
        break;
    }
    return "English";
}

INSTANTIATE_TEST_SUITE_P(Languages, BoostersWindow,
                         ::testing::Values(Language::English, Language::Korean, Language::Japanese),
                         LanguageName);

} // namespace
} // namespace hailstone
