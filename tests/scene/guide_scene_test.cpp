// The first-session guide in the whole game, played as a newcomer plays: one lesson at a time,
// each until done, remembered across starts; its card never lies over a block; and it only looks:
// the game with the guide plays exactly as the game without it.
#include "economy/level_bar.hpp"
#include "economy/statistics.hpp"
#include "engine/scene.hpp"
#include "engine/ui/widgets.hpp"
#include "foundation/language_environment.hpp"
#include "foundation/saved_keys.hpp"
#include "playfield/block.hpp"
#include "playfield/game_manager.hpp"
#include "scene/game_scene.hpp"
#include "shell/first_session_guide.hpp"
#include "support/temp_folder.hpp"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace hailstone {
namespace {

using testing_support::LanguageEnvironment;
using testing_support::TempFolder;
using Lesson = FirstSessionGuide::Lesson;

constexpr float kFrame = 1.0f / 60.0f;

struct Game {
    Scene scene;

    // A first launch (the 8-second message included) on the store in `folder`.
    explicit Game(const TempFolder& folder, uint64_t seed = 11) {
        scene.preferences = Preferences::OpenFile(folder.Path() / "prefs.db");
        scene.random.Seed(seed);
        BuildGameScene(scene);
    }

    void PlayFor(float seconds, const std::function<void()>& eachFrame = {}) {
        for (long i = 0; i < std::lround(seconds / kFrame); ++i) {
            scene.Frame(kFrame);
            if (eachFrame) {
                eachFrame();
            }
        }
    }

    FirstSessionGuide& Guide() { return *scene.FindSingle<FirstSessionGuide>(); }
    bool CardShown() const { return static_cast<bool>(scene.FindObject("GuideCard")); }
    std::string CardText() const {
        return scene.FindObject("GuideCardText")->GetComponent<UiText>()->text;
    }

    // A press on the field, away from the blocks at the top, held for `seconds`.
    void HoldOnTheField(float seconds) {
        const Vec2 at = scene.camera.WorldToScreen({0.5f, -1.0f});
        scene.input.PressPointer(at);
        PlayFor(seconds);
        scene.input.ReleasePointer(at);
        PlayFor(kFrame);
    }

    void TapLowestBlock() {
        Block* lowest = nullptr;
        for (const Ref<GameObject>& entry : GameManager::_instance->blocks) {
            if (GameObject* object = entry.Get()) {
                if (lowest == nullptr || object->Position().y < lowest->Object().Position().y) {
                    lowest = object->GetComponent<Block>();
                }
            }
        }
        ASSERT_NE(lowest, nullptr);
        const Vec2 at = scene.camera.WorldToScreen(lowest->Object().Position());
        scene.input.PressPointer(at);
        PlayFor(kFrame);
        scene.input.ReleasePointer(at);
        PlayFor(kFrame);
    }
};

class GuideSceneTest : public ::testing::Test {
protected:
    LanguageEnvironment english{};
    TempFolder folder;
};

TEST_F(GuideSceneTest, TeachesOneLessonAtATimeUntilDoneAndRemembersIt) {
    {
        Game game(folder);
        game.PlayFor(3.0f + 4.0f);
        EXPECT_FALSE(game.CardShown()) << "not while the first-launch message is up";
        game.PlayFor(5.5f);
        ASSERT_EQ(game.Guide().Showing(), Lesson::Aim);
        EXPECT_TRUE(game.CardShown());
        EXPECT_EQ(game.CardText(), "Hold your finger on the field to aim the cannon");

        game.HoldOnTheField(1.0f);
        EXPECT_EQ(game.Guide().Learned(), 1 << static_cast<int>(Lesson::Aim));
        EXPECT_EQ(game.scene.preferences.GetInt(saved_keys::kGuideLearned), 1);
        game.PlayFor(2.0f);
        ASSERT_EQ(game.Guide().Showing(), Lesson::Tap);
        EXPECT_EQ(game.CardText(), "Tap a block to hit it yourself");
        game.TapLowestBlock();
        EXPECT_EQ(game.Guide().Showing(), Lesson::Tap) << "two taps teach it";
        game.TapLowestBlock();
        EXPECT_FALSE(game.Guide().Showing().has_value());
    }
    // The next start goes on with what is left to learn.
    Game again(folder);
    again.PlayFor(3.0f + 2.0f);
    EXPECT_EQ(again.Guide().Learned(), 0b11);
    EXPECT_NE(again.Guide().Showing(), Lesson::Aim);
    EXPECT_NE(again.Guide().Showing(), Lesson::Tap);
}

// The exit dialog and the game-over panel leave play running behind them; the hint waits, out of
// sight, instead of lying over their buttons, and comes back when they close.
TEST_F(GuideSceneTest, TheCardWaitsBehindTheExitDialogAndTheGameOverPanel) {
    Game game(folder);
    game.PlayFor(3.0f + 9.5f);
    ASSERT_TRUE(game.CardShown());
    game.scene.input.PressBack();
    game.PlayFor(0.5f);
    ASSERT_TRUE(game.scene.FindObject("ExitDialog"));
    EXPECT_FALSE(game.CardShown()) << "not over the exit dialog";
    game.scene.input.PressBack();
    game.PlayFor(0.5f);
    EXPECT_TRUE(game.CardShown()) << "back once the dialog closes";

    LevelBar::_instance->OnGameOver();
    game.PlayFor(0.5f);
    EXPECT_FALSE(game.CardShown()) << "not over the game-over panel";
}

TEST_F(GuideSceneTest, ALessonNotDoneMakesWayForTheNextAndTheBottomIsExplainedInTime) {
    Game game(folder);
    // The player never aims nor taps: both lessons wait for the next session, and the warning
    // about the bottom comes before the first block gets there.
    bool warned = false;
    int penaltiesBeforeTheWarning = 0;
    int32_t count = 0;
    game.PlayFor(120.0f, [&] {
        const LevelBar* bar = LevelBar::_instance.Get();
        if (bar == nullptr) {
            return; // still loading
        }
        if (!warned && bar->destroyedBlocks < count) {
            ++penaltiesBeforeTheWarning;
        }
        count = bar->destroyedBlocks;
        warned = warned || game.Guide().Showing() == Lesson::Bottom;
    });
    EXPECT_TRUE(warned);
    EXPECT_EQ(penaltiesBeforeTheWarning, 0);
    EXPECT_EQ(game.Guide().Learned() & 0b11, 0) << "not learned, so shown again next time";
}

TEST_F(GuideSceneTest, TheCardNeverLiesOverTheBlocksItTalksAbout) {
    Game game(folder);
    int framesShown = 0;
    int framesDue = 0;
    game.PlayFor(100.0f, [&] {
        const FirstSessionGuide* guide = game.scene.FindSingle<FirstSessionGuide>().Get();
        const bool running = game.scene.time.timeScale > 0.0f;
        framesDue += running && guide != nullptr && guide->Showing().has_value() ? 1 : 0;
        Ref<GameObject> card = game.scene.FindObject("GuideCard");
        if (!card) {
            return;
        }
        ++framesShown;
        const Rect area = card->GetComponent<RectTransform>()->CanvasRect();
        const Lesson lesson = *guide->Showing();
        if (lesson != Lesson::Tap && lesson != Lesson::Bottom) {
            return;
        }
        // Those lessons talk about the lowest blocks.
        float lowest = 100.0f;
        for (const Ref<GameObject>& entry : GameManager::_instance->blocks) {
            if (const GameObject* block = entry.Get()) {
                lowest = std::min(lowest, block->Position().y);
            }
        }
        for (const Ref<GameObject>& entry : GameManager::_instance->blocks) {
            GameObject* block = entry.Get();
            if (block != nullptr && block->Position().y < lowest + 0.5f) {
                const Vec2 centre = game.scene.ui.ScreenToCanvas(
                    game.scene.camera.WorldToScreen(block->Position()));
                const float half = 0.3f * 192.0f; // a block is 0.6 world units
                const bool overlaps =
                    centre.y + half > area.min.y && centre.y - half < area.Max().y &&
                    centre.x + half > area.min.x && centre.x - half < area.Max().x;
                ASSERT_FALSE(overlaps)
                    << "the card covers a block at time " << game.scene.time.time;
            }
        }
    });
    // Out of sight only where the blocks leave no room at all.
    EXPECT_GT(framesShown, framesDue * 9 / 10);
}

TEST_F(GuideSceneTest, TheGuideOnlyLooks) {
    // The same seed with every lesson learned (no guide) and with none: the same game.
    TempFolder other;
    Decimal money;
    int32_t count = 0;
    int next = 0;
    {
        Game learned(other, 5);
        learned.scene.preferences.SetInt(saved_keys::kGuideLearned, 0b11111);
        learned.PlayFor(70.0f);
        money = Statistics::_instance->money;
        count = LevelBar::_instance->destroyedBlocks;
        next = learned.scene.random.Range(0, 1 << 30);
    }

    Game fresh(folder, 5);
    fresh.PlayFor(70.0f);
    EXPECT_GT(fresh.scene.preferences.GetInt(saved_keys::kGuideLearned, 0) +
                  static_cast<int>(fresh.Guide().Showing().has_value()),
              0);
    EXPECT_EQ(Statistics::_instance->money, money);
    EXPECT_EQ(LevelBar::_instance->destroyedBlocks, count);
    EXPECT_EQ(fresh.scene.random.Range(0, 1 << 30), next);
}

TEST_F(GuideSceneTest, TheGameOverPanelSaysWhyAndWhatHelps) {
    Game game(folder);
    game.scene.preferences.SetInt(saved_keys::kFirstLaunch, 1);
    game.PlayFor(3.5f);
    LevelBar::_instance->destroyedBlocks = -1;
    game.PlayFor(kFrame);
    ASSERT_TRUE(game.scene.FindObject("GameOverPanel"));
    EXPECT_EQ(game.scene.FindObject("GameOverReason")->GetComponent<UiText>()->text,
              "Blocks reached the bottom and emptied the bar. You go on from 5\u00a0/\u00a0100.");
    EXPECT_EQ(game.scene.FindObject("GameOverHelp")->GetComponent<UiText>()->text,
              "Tap the blocks near the bottom first, and buy the upgrade that shines gold.");
}

} // namespace
} // namespace hailstone
