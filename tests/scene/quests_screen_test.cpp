// The quests screen as a player meets it: ten quests in a list that scrolls, each paying its
// reward once from its own button.
#include "economy/economy_scene_fixture.hpp"
#include "economy/level.hpp"
#include "foundation/language_mgr.hpp"
#include "playfield/game_manager.hpp"
#include "scene/game_scene.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <string>

namespace hailstone {
namespace {

using testing_support::EconomyScene;

constexpr float kFrame = EconomyScene::kFrame;

class QuestsScreenTest : public ::testing::Test {
protected:
    // The member `game` is constructed before this body runs, so the language override is in place
    // only for the frames that follow. Each test of this fixture therefore runs at least one frame
    // before it reads a text.
    QuestsScreenTest() { LanguageMgr::commandLineLanguage = Language::English; }
    // The override is static, so it is cleared here to keep English from carrying over into later
    // tests in the same process.
    ~QuestsScreenTest() override { LanguageMgr::commandLineLanguage.reset(); }

    // The press of a person: on the widget's centre in one frame, released in the next.
    void Tap(Vec2 canvasPoint) {
        // Widgets are measured in canvas units while the pointer works in screen pixels, hence the
        // conversion. The frame between press and release lets the scene see the button held down
        // before it is let go.
        const Vec2 pixels = game.scene.ui.CanvasToScreen(canvasPoint);
        game.scene.input.PressPointer(pixels);
        game.scene.Frame(kFrame);
        game.scene.input.ReleasePointer(pixels);
        game.scene.Frame(kFrame);
    }
    // The rectangle is read at the moment of the call, so a widget inside the scrolling list has
    // to be brought to its final place before its centre is taken.
    Vec2 CentreOf(const std::string& name) {
        return game.Object(name).GetComponent<RectTransform>()->CanvasRect().Center();
    }
    // Looks a quest up by id and not by its position in the list. The reference is to the wallet's
    // own object, so a test can keep it and see later changes such as rewardCollected. An unknown
    // id throws, which fails the test with the id in the message.
    Level& Quest(int32_t id) {
        for (const Ref<Level>& quest : game.Wallet().levels) {
            if (quest->id == id) {
                return *quest;
            }
        }
        throw std::logic_error("no quest with id " + std::to_string(id));
    }
    // A failed ASSERT_TRUE returns from Open() itself and not from the test that called it.
    void Open() {
        game.Seconds(1.0f);
        Tap(CentreOf("QuestsOpenButton"));
        ASSERT_TRUE(game.Shown("QuestList"));
    }

    EconomyScene game;
};

TEST_F(QuestsScreenTest, TenQuestsTellTheCatalogueGoalsAndKeepTheSavedIds) {
    game.Frames(1);
    ASSERT_EQ(game.Wallet().levels.size(), 10u);
    std::set<int32_t> ids;
    std::set<std::string> descriptions;
    for (const Ref<Level>& quest : game.Wallet().levels) {
        ids.insert(quest->id);
        descriptions.insert(game.TextOf("Quest" + std::to_string(quest->id) + "Description"));
    }
    // Ten quests giving exactly these ten ids also rules out duplicates, since a repeated id would
    // leave the set smaller.
    EXPECT_EQ(ids, (std::set<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    std::set<std::string> rows;
    for (int32_t row = 13; row <= 22; ++row) {
        rows.insert(LanguageMgr::current->GetEnglish(row));
    }
    // Rows 13 to 22 are the quest descriptions. Comparing sets ignores the order of the rows, but
    // a row that no quest shows, or a text from elsewhere, breaks the equality.
    EXPECT_EQ(descriptions, rows);

    // The ids saved before there were ten keep what they count.
    struct Kept {
        int32_t id;
        Type type;
        int32_t goal;
        const char* description;
    };
    for (const Kept& kept : {Kept{0, Type::destroyBlock, 500, "Destroy 500 blocks"},
                             Kept{1, Type::completeLevel, 3, "Complete 3 LEVELS"},
                             Kept{2, Type::perfectWave, 100, "Do 100 PERFECT WAVE"},
                             Kept{3, Type::tapLevel, 20, "TAP DAMAGE level 20"},
                             Kept{4, Type::tapDamage, 7500, "Deal 7.500 TAP damage"},
                             Kept{9, Type::destroyBoss, 15, "Destroy 15 BOSSES"}}) {
        // Adds the quest's id to any failure message from inside the loop.
        SCOPED_TRACE(kept.id);
        EXPECT_EQ(Quest(kept.id).type, kept.type);
        EXPECT_EQ(Quest(kept.id).allProgression, kept.goal);
        EXPECT_EQ(game.TextOf("Quest" + std::to_string(kept.id) + "Description"), kept.description);
    }
}

// The digits of a text, as one number ("Deal 7.500 TAP damage" gives 7500).
int32_t NumberIn(const std::string& text) {
    // Joining the digits drops thousands separators of any kind, but it would also run two numbers
    // together: "5 in 10" would give 510. The bytes of Korean and Japanese characters in UTF-8 lie
    // outside '0' to '9', so they add nothing.
    std::string digits;
    std::copy_if(text.begin(), text.end(), std::back_inserter(digits),
                 [](char c) { return c >= '0' && c <= '9'; });
    // A text without digits gives -1, which matches no goal, so the comparison fails instead of
    // std::stoi throwing on an empty string.
    return digits.empty() ? -1 : std::stoi(digits);
}

// A quest tells its own goal in every language: a player is never sent after the wrong number.
TEST_F(QuestsScreenTest, EachDescriptionNamesItsQuestsGoalInEveryLanguage) {
    game.Frames(1);
    const LanguageMgr& catalogue = *LanguageMgr::current;
    for (const Ref<Level>& quest : game.Wallet().levels) {
        const std::string shown = game.TextOf("Quest" + std::to_string(quest->id) + "Description");
        // The row is found by matching the English text on screen, which relies on the fixture's
        // English override. If nothing matches, the loop stops at 23 and the assertion below
        // reports the text.
        int32_t row = 13;
        while (row <= 22 && catalogue.GetEnglish(row) != shown) {
            ++row;
        }
        ASSERT_LE(row, 22) << shown;
        for (const std::string& text :
             {catalogue.GetKorean(row), catalogue.GetJapan(row), catalogue.GetEnglish(row)}) {
            EXPECT_EQ(NumberIn(text), quest->allProgression) << "row " << row << ": " << text;
        }
    }
}

TEST_F(QuestsScreenTest, TheListScrollsToItsLastRowByDragAndWheel) {
    Open();
    auto& view = *game.Object("QuestList").GetComponent<ScrollView>();
    ASSERT_GT(view.MaxOffset(), 0.0f) << "ten rows do not fit";
    const Rect viewport = game.Object("QuestList").GetComponent<RectTransform>()->CanvasRect();
    const std::string last = "Quest" + std::to_string(game.Wallet().levels.back()->id);
    // The whole row: its bottom edge inside the viewport.
    const auto lastRowShown = [&] {
        const Rect row = game.Object(last).GetComponent<RectTransform>()->CanvasRect();
        // The canvas y axis points up, so row.min is the bottom left corner. Testing a point one
        // unit inside it keeps rounding on the shared edge from deciding the result.
        return viewport.Contains(row.min + Vec2{1.0f, 1.0f});
    };
    EXPECT_FALSE(lastRowShown());

    // Drag a row upwards, from near the bottom of the viewport to near its top.
    const Vec2 from{viewport.Center().x, viewport.min.y + 20.0f};
    game.scene.input.PressPointer(game.scene.ui.CanvasToScreen(from));
    game.scene.Frame(kFrame);
    for (int step = 1; step <= 10; ++step) {
        // The drag starts 20 units above the bottom and ends 20 below the top, so it covers the
        // height less 40. A viewport 440 high would give ten steps of 40 units.
        const Vec2 at = from + Vec2{0.0f, (viewport.size.y - 40.0f) * step / 10.0f};
        game.scene.input.MovePointer(game.scene.ui.CanvasToScreen(at));
        game.scene.Frame(kFrame);
    }
    game.scene.input.ReleasePointer(game.scene.input.PointerPosition());
    game.scene.Frame(kFrame);
    // The list follows the pointer one to one, unless the end of the list comes first. The
    // tolerance leaves room for converting between canvas and pixels.
    EXPECT_NEAR(view.Offset(), std::min(view.MaxOffset(), viewport.size.y - 40.0f), 0.5f);

    // The pointer is put over the list before the wheel turns. Fifty notches are meant to
    // overshoot either end, so the exact offsets below also check the clamping: negative turns go
    // to the last row, positive ones back to the first.
    game.scene.input.MovePointer(game.scene.ui.CanvasToScreen(viewport.Center()));
    game.scene.input.TurnWheel(-50.0f);
    game.scene.Frame(kFrame);
    EXPECT_FLOAT_EQ(view.Offset(), view.MaxOffset());
    EXPECT_TRUE(lastRowShown());
    game.scene.input.TurnWheel(50.0f);
    game.scene.Frame(kFrame);
    EXPECT_FLOAT_EQ(view.Offset(), 0.0f);
}

TEST_F(QuestsScreenTest, ARowShowsItsProgressItsRewardAndItsLock) {
    // The level is stored before Open() runs this test's first frames. At level 2 quest 0 is open,
    // while quest 7 waits for level 6.
    game.Store().SetInt("CURRENT_LEVEL", 2);
    Open();
    AdvanceQuests(Type::destroyBlock, 120);
    game.Frames(1);
    EXPECT_EQ(game.TextOf("Quest0Progress"), "120 / 500");
    EXPECT_EQ(game.TextOf("Quest0RewardCaption"), "Reward:");
    EXPECT_EQ(game.TextOf("Quest0RewardAmount"), GetSuffix(Decimal(3000)));
    EXPECT_EQ(game.TextOf("Quest2RewardAmount"), "5x income for 2 min");
    EXPECT_EQ(game.TextOf("Quest9RewardAmount"), "Achievement badge");
    EXPECT_FALSE(game.Shown("Quest0Locked"));
    EXPECT_TRUE(game.Shown("Quest7Locked")); // unlocks at level 6
    EXPECT_EQ(game.TextOf("Quest7LockText"), "Unlocks at level 6");
    EXPECT_EQ(game.TextOf("Quest7Progress"), "0 / 3000");

    // The lock follows the player's choice of language at once, and back.
    LanguageMgr::current->ChooseLanguage(Language::Japanese);
    game.Frames(1);
    EXPECT_EQ(game.TextOf("Quest7LockText"), "レベル6で解放");
    LanguageMgr::current->ChooseLanguage(Language::English);
    game.Frames(1);
    EXPECT_EQ(game.TextOf("Quest7LockText"), "Unlocks at level 6");
}

TEST_F(QuestsScreenTest, TheRewardButtonAppearsOnAFullBarAndPaysOnce) {
    Open();
    Level& quest = Quest(1); // Complete 3 LEVELS: 5,000
    AdvanceQuests(Type::completeLevel, 3);
    game.Frames(1);
    ASSERT_TRUE(game.Shown("Quest1RewardButton"));
    EXPECT_FALSE(game.Shown("Quest1Completed"));
    // Puts the list back at its top, then runs a frame, so that the button's centre is read from
    // where it is finally drawn.
    game.Object("QuestList").GetComponent<ScrollView>()->ScrollTo(0.0f);
    game.Frames(1);
    Tap(CentreOf("Quest1RewardButton"));
    EXPECT_EQ(game.Wallet().money.ToString(), "5000");
    EXPECT_TRUE(quest.rewardCollected);
    EXPECT_FALSE(game.Shown("Quest1RewardButton"));
    EXPECT_TRUE(game.Shown("Quest1Completed"));
    EXPECT_EQ(game.TextOf("Quest1CompletedLabel"), "COMPLETE");
    // The test never asks for a save, so collecting the reward has to write the money to the store
    // as well.
    EXPECT_EQ(game.Store().GetString("MONEY"), "5000");
}

TEST(QuestsInGameTest, ABoostQuestStartsTheTwoMinuteIncomeBoost) {
    Scene scene;
    scene.random.Seed(5);
    scene.preferences.SetInt("FIRST_LAUNCH", 1);
    scene.preferences.SetInt("CURRENT_LEVEL", 2);
    BuildGameScene(scene);
    for (int i = 0; i < 240; ++i) { // past the loading screen
        scene.Frame(kFrame);
    }
    scene.FindObject("Tab1")->GetComponent<Button>()->Click(); // the quests tab
    AdvanceQuests(Type::perfectWave, 100);
    scene.Frame(kFrame);
    // The reference is taken before the click because FindObject is used as a test of visibility
    // elsewhere and the button is expected to hide. ActiveSelf can still be asked of the object
    // held here.
    Ref<GameObject> reward = scene.FindObject("Quest2RewardButton");
    ASSERT_TRUE(reward) << "the full bar shows the reward button";
    reward->GetComponent<Button>()->Click();
    // Checked before another frame runs, since the boost time counts down as the game plays.
    EXPECT_FLOAT_EQ(GameManager::_instance->boostTime, 120.0f);
    EXPECT_FALSE(reward->ActiveSelf());
}

} // namespace
} // namespace hailstone
