// The rewarded offers in the whole game: the money offer's formula, each offer's outcome (reward,
// toast, quest, analytics line), the doubling after a level-up and the offer's label.
#include "economy/level.hpp"
#include "economy/level_bar.hpp"
#include "economy/statistics.hpp"
#include "engine/core/log.hpp"
#include "engine/log_capture.hpp"
#include "engine/scene.hpp"
#include "engine/services/scripted_ad_service.hpp"
#include "engine/ui/widgets.hpp"
#include "foundation/language_mgr.hpp"
#include "foundation/lifetime_stats.hpp"
#include "foundation/number_format.hpp"
#include "foundation/play_record.hpp"
#include "offers/ads.hpp"
#include "playfield/game_manager.hpp"
#include "scene/game_scene.hpp"
#include "shell/display_choice.hpp"
#include "shell/language_choice.hpp"
#include "shell/toast.hpp"
#include "support/temp_folder.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace hailstone {
namespace {

// Runs the rewarded offers inside the complete game, with a scripted ad service standing in for
// real videos. A test asks for a video through ADs, steps a frame so that the outcome arrives, and
// then compares the wallet, boost timers, quests, toasts, log and analytics file with what they
// held before. The fixture reaches the game through singletons that exist once BuildGameScene has
// run, so its helpers depend on the constructor having finished. The formula tests at the top need
// no scene. Steps last one sixtieth of a second, which keeps the timer expectations exact.
constexpr float kFrame = 1.0f / 60.0f;

struct OfferCase {
    Decimal ballDamage;
    float fireRate;
    int32_t level;
    Decimal offer;
};

// The offer is 8 x damage x whole fire rate x level squared, never below 3,500. For damage 10,
// rate 2.5 and level 7 that is 8 x 10 x 2 x 49 = 7,840. The one-sixteenth rows make 8 x damage
// exactly one half, so odd levels land on a tie: 85 squared is 7,225, half of it 3,612.5. A NaN
// fire rate must end at the floor too.
TEST(MoneyOffer, FormulaTable) {
    const Decimal sixteenth = Decimal::Parse("0.0625");
    const std::vector<OfferCase> cases{
        {25, 3.5f, 4, 9600},                         // 8 x 25 x 3 x 4 x 4
        {25, 3.5f, 0, 3500},                         // level 0: the product is 0
        {10, 2.5f, 3, 3500},                         // 1,440 is below the floor
        {10, 2.5f, 7, 7840},                         // the level enters squared
        {10, 0.9f, 50, 3500},                        // a fire rate below 1 truncates to 0
        {sixteenth, 1.0f, 85, 3612},                 // 3,612.5: the half goes to the even neighbour
        {sixteenth, 1.0f, 87, 3784},                 // 3,784.5
        {Decimal(1000000), 21.0f, 70, 823200000000}, // a late game
        {10, std::numeric_limits<float>::quiet_NaN(), 7, 3500},
    };
    for (const OfferCase& c : cases) {
        EXPECT_EQ(ADs::MoneyOffer(c.ballDamage, c.fireRate, c.level), c.offer)
            << c.ballDamage << " x " << c.fireRate << " at level " << c.level;
    }
}

// The first product is about 6.7e44, from ordinary whole factors; the second has a fire rate that
// no 64-bit integer can hold. Both must stop at the maximum instead of throwing.
TEST(MoneyOffer, AnAmountBeyondTheLargestDecimalIsHeldThereRegressionOfTheThrowingLabel) {
    const Decimal huge = Decimal::Parse("1000000000000000000000000");
    EXPECT_EQ(ADs::MoneyOffer(huge, 21.0f, 2000000000), Decimal::MaxValue);
    EXPECT_EQ(ADs::MoneyOffer(Decimal::MaxValue, 1.0e30f, 2), Decimal::MaxValue);
}

// The whole game after the loading screen, with the video outcome, the analytics folder and the
// analytics clock chosen by the test, and two quests: one counting boosters, one not.
class OffersTest : public ::testing::Test {
protected:
    // The seed, the stored preferences, the ad service and the analytics settings go in before
    // BuildGameScene, so the scene starts up with them already in place.
    OffersTest() {
        scene.random.Seed(11);
        scene.preferences.SetInt("FIRST_LAUNCH", 1); // a returning player: no tutorial
        scene.preferences.SetString("HS_LANGUAGE", "en");
        scene.ads = service;
        scene.analytics.SetDataDir(folder.Path());
        // A fixed clock makes the analytics lines comparable as whole strings: 1798042282 seconds
        // is 2026-12-23T16:11:22Z.
        scene.analytics.SetClock(
            [] { return std::chrono::system_clock::time_point{std::chrono::seconds(1798042282)}; });
        BuildGameScene(scene);
        PlayFor(4.0f); // awake, and the quests were set up from the store

        // ToastText follows messageTransform without checking it, so the fixture must make sure
        // that it points at an object with a UiText.
        if (!Toast::instance->messageTransform) {
            // The box's text, where the scene has not placed one.
            GameObject& message =
                scene.CreateObject("ToastMessage", Toast::instance->Object().SelfRef());
            message.AddComponent<UiText>();
            Toast::instance->messageTransform =
                message.AddComponent<RectTransform>().RefTo<RectTransform>();
        }
        // Added after the four seconds of play, once the game's own quest setup is over. Two
        // quests of the same type show whether a reward reaches both or stops at the first match.
        boosters = &AddQuest(Type::useBoosters);
        otherBoosters = &AddQuest(Type::useBoosters);
        blocks = &AddQuest(Type::destroyBlock);
        blocksBefore = blocks->progression;
    }

    void PlayFor(float seconds) {
        // Rounds because the float quotient can fall just under a whole number, and truncating
        // would then lose a frame. For example, 1.9 seconds is 114 frames and 0.15 seconds is 9.
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) {
            scene.Frame(kFrame);
        }
    }

    Level& AddQuest(Type type) {
        Level& quest = scene.CreateObject("TestQuest").AddComponent<Level>();
        quest.type = type;
        quest.isUnlocked = true;
        // The tests here raise a booster quest to 4 at the most, so it stays short of this number.
        quest.allProgression = 5;
        Wallet().levels.push_back(quest.RefTo<Level>());
        return quest;
    }

    // Reads the whole file again on each call, in the order written, so back() is the latest event
    // and a difference in size counts the events between two calls.
    std::vector<std::string> AnalyticsLines() const {
        std::istringstream text(testing_support::ReadFile(folder / "analytics.jsonl"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(text, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    // The notices asked for since the test began: the one on screen, then those waiting.
    std::vector<std::string> Toasts() const {
        // Starts from the notices that Frame recorded and adds the queue, so a toast counts
        // whether or not its turn on screen has come.
        std::vector<std::string> asked = shownToasts;
        for (const AToast& waiting : Toast::instance->queue) {
            asked.push_back(waiting.msg);
        }
        return asked;
    }
    // Runs one frame and keeps the notice that came on screen in it.
    void Frame() {
        // Only a change from hidden to shown is recorded, so a notice that stays up for many
        // frames counts once. PlayFor does not come through here, and notices that appear during
        // it are not kept.
        const bool wasShowing = Toast::instance->Object().ActiveSelf();
        scene.Frame(kFrame);
        if (!wasShowing && Toast::instance->Object().ActiveSelf()) {
            shownToasts.push_back(ToastText());
        }
    }
    std::string ToastText() const {
        return Toast::instance->messageTransform->Object().GetComponent<UiText>()->text;
    }

    int RewardLines() const {
        const std::string text = log.Text();
        int count = 0;
        // Each search starts one character past the last hit, so the loop moves on and ends when
        // find returns npos. A log without the line gives 0.
        for (auto at = text.find(ADs::kRewardLogLine); at != std::string::npos;
             at = text.find(ADs::kRewardLogLine, at + 1)) {
            ++count;
        }
        return count;
    }

    // A press on a shown button, as a player's click.
    void Press(const std::string& name) {
        // FindObject passes over hidden objects, so this also checks that a player could see the
        // button. A failed ASSERT_TRUE leaves Press but does not end the calling test.
        const Ref<GameObject> button = scene.FindObject(name);
        ASSERT_TRUE(button) << name << " is not shown";
        button->GetComponent<Button>()->Click();
    }

    // An object by name, shown or not.
    GameObject& AnyObject(const std::string& name) {
        // The walk goes over all objects, so the null check is what keeps the first match when
        // names repeat.
        GameObject* found = nullptr;
        scene.ForEachObject([&](GameObject& object) {
            if (found == nullptr && object.name == name) {
                found = &object;
            }
        });
        if (found == nullptr) {
            // The function returns a reference and so cannot use ASSERT; GoogleTest reports the
            // exception as a failure of the test.
            throw std::runtime_error("no object named " + name);
        }
        return *found;
    }

    Statistics& Wallet() { return *Statistics::_instance; }
    GameManager& Director() { return *GameManager::_instance; }
    ADs& Offers() { return *ADs::_instance; }

    // Members are destroyed in reverse order, so the scene goes away before the service, the log
    // capture and the folder it writes to.
    testing_support::TempFolder folder;
    testing_support::LogCapture log;
    // Shared with scene.ads, so a test can still change the outcome after the scene is built.
    std::shared_ptr<ScriptedAdService> service = std::make_shared<ScriptedAdService>();
    Scene scene;
    Level* boosters = nullptr;
    Level* otherBoosters = nullptr;
    Level* blocks = nullptr;
    int32_t blocksBefore = 0;
    std::vector<std::string> shownToasts;
};

// One row per offer: a name for failure messages, the ADs method that requests the video, and the
// analytics event expected from it.
struct Offer {
    const char* name;
    void (ADs::*request)();
    std::string_view event;
};

const std::vector<Offer> kOffers{
    {"money", &ADs::ShowRewardedGetMoney, ADs::kMoneyEvent},
    {"boost", &ADs::ShowRewardedBoost, ADs::kBoostEvent},
    {"tap", &ADs::ShowRewardedTap, ADs::kTapEvent},
};

TEST_F(OffersTest, AFinishedVideoPaysItsRewardWithItsToastAndCountsAsABooster) {
    Offers().moneyToAdd = Decimal(5000);
    const Decimal moneyBefore = Wallet().money;
    for (const Offer& offer : kOffers) {
        (Offers().*offer.request)();
        // The outcome arrives during a frame. Without this step the next request would come while
        // the previous video is still showing and be refused.
        Frame();
    }
    EXPECT_EQ(Wallet().money, moneyBefore + Decimal(5000));
    EXPECT_EQ(Director().boostTime, 120.0f - kFrame); // counted down in the tap video's frame
    // Granted in the last frame and still at its full length, while the boost granted a frame
    // earlier has lost one step.
    EXPECT_EQ(Director().tapBoostTime, 60.0f);
    // The toast names twice moneyToAdd, 2 x 5,000 = 10.0K, although the wallet gains 5,000.
    EXPECT_EQ(Toasts(), (std::vector<std::string>{"10.0K collected", "Boost activated",
                                                  "Tap boost activated"}));
    EXPECT_EQ(RewardLines(), 3);
    EXPECT_EQ(PlayRecord::_instance->videosWatched, 3);
    EXPECT_EQ(boosters->progression, 3);
    EXPECT_EQ(otherBoosters->progression, 3) << "every useBoosters quest counts";
    EXPECT_EQ(blocks->progression - blocksBefore, 0) << "only useBoosters quests count";
    const std::string stamp = R"({"time":"2026-12-23T16:11:22Z","event":")";
    EXPECT_EQ(AnalyticsLines(), (std::vector<std::string>{stamp + "video_request_money\"}",
                                                          stamp + "video_request_boost\"}",
                                                          stamp + "video_request_tap\"}"}));
}

TEST_F(OffersTest, ASkippedOrFailedVideoGrantsNothingButItsRequestIsRecorded) {
    for (const AdOutcome outcome : {AdOutcome::Skipped, AdOutcome::Failed}) {
        service->SetOutcome(outcome);
        for (const Offer& offer : kOffers) {
            // Set again on each pass, so a payment made by mistake would show in the balance.
            Offers().moneyToAdd = Decimal(5000);
            const Decimal moneyBefore = Wallet().money;
            const size_t linesBefore = AnalyticsLines().size();
            (Offers().*offer.request)();
            Frame();
            EXPECT_EQ(Wallet().money, moneyBefore) << offer.name << " " << AdOutcomeName(outcome);
            // Has to be an ASSERT: back() on an empty list is undefined.
            ASSERT_EQ(AnalyticsLines().size(), linesBefore + 1) << offer.name;
            EXPECT_NE(AnalyticsLines().back().find(offer.event), std::string::npos);
        }
    }
    // At or below zero means inactive, so the check does not insist on exactly zero.
    EXPECT_LE(Director().boostTime, 0.0f);
    EXPECT_LE(Director().tapBoostTime, 0.0f);
    EXPECT_TRUE(Toasts().empty());
    EXPECT_EQ(RewardLines(), 0);
    EXPECT_EQ(PlayRecord::_instance->videosWatched, 0);
    EXPECT_EQ(boosters->progression, 0);
}

// Both requests come before any frame runs, so the second meets a video in progress. It leaves its
// analytics line, but no tap boost and no booster progress, and the first video still pays.
TEST_F(OffersTest, ARequestWhileAVideoShowsIsRecordedButFails) {
    Offers().moneyToAdd = Decimal(5000);
    const Decimal moneyBefore = Wallet().money;
    Offers().ShowRewardedGetMoney();
    Offers().ShowRewardedTap(); // refused: the money video is showing
    Frame();
    EXPECT_EQ(Wallet().money, moneyBefore + Decimal(5000));
    EXPECT_LE(Director().tapBoostTime, 0.0f);
    EXPECT_EQ(AnalyticsLines().size(), 2u);
    EXPECT_EQ(boosters->progression, 1);
}

TEST_F(OffersTest, TwoBoostsInARowStartOverInsteadOfAddingUp) {
    Offers().ShowRewardedBoost();
    Frame();
    PlayFor(10.0f);
    // Ten seconds of play take the timer to about 110. The second boost must then read 120, not
    // 230.
    EXPECT_LT(Director().boostTime, 111.0f);
    Offers().ShowRewardedBoost();
    Frame();
    EXPECT_EQ(Director().boostTime, 120.0f);

    Offers().ShowRewardedTap();
    Frame();
    Offers().ShowRewardedTap();
    Frame();
    EXPECT_EQ(Director().tapBoostTime, 60.0f);
    EXPECT_EQ(boosters->progression, 4);
}

TEST_F(OffersTest, BuyMoneyByAdPaysTheOfferAsItIsNowAndKeepsTheAmount) {
    Wallet().damageLevel = 10;
    // The damage has to be recomputed after its level changes, because the offer reads ballDamage.
    Wallet().SetBallDamage();
    LevelBar::_instance->level = 12;
    const Decimal offer = ADs::MoneyOffer(Wallet().ballDamage, Wallet().fireRate, 12);
    // Above the floor, the amount depends on damage and level; at 3,500 a stale offer could pass
    // unnoticed.
    ASSERT_GT(offer, Decimal(3500));
    const Decimal moneyBefore = Wallet().money;
    Offers().BuyMoneyByAd();
    EXPECT_EQ(Offers().moneyToAdd, offer);
    Frame();
    EXPECT_EQ(Wallet().money, moneyBefore + offer);
    EXPECT_EQ(Offers().moneyToAdd, offer) << "moneyToAdd keeps its value";

    // Without BuyMoneyByAd the money video pays the amount last set.
    Offers().ShowRewardedGetMoney();
    Frame();
    EXPECT_EQ(Wallet().money, moneyBefore + offer + offer);
}

TEST_F(OffersTest, AFinishedMoneyVideoIsStoredAtOnceRegressionOfTheLostReward) {
    PlayFor(10.5f); // just after a delayed save
    const int32_t watchedBefore = scene.preferences.GetInt("STAT_VIDEOS_WATCHED");
    Offers().moneyToAdd = Decimal(777777);
    Offers().ShowRewardedGetMoney();
    Frame();
    EXPECT_EQ(scene.preferences.GetString("MONEY", ""), Wallet().money.ToString());
    // With the statistics that count it, in the same write.
    EXPECT_EQ(scene.preferences.GetInt("STAT_VIDEOS_WATCHED"), watchedBefore + 1);
    EXPECT_EQ(scene.preferences.GetString("STAT_MONEY_ONLINE"),
              LifetimeStats::_instance->Amount(StatAmount::MoneyOnline).ToString());
}

TEST_F(OffersTest, TheOfflinePanelsDoublePaysTheOfferTheOfflineEarningsSet) {
    // As the offline earnings leave it after paying for a time away: the panel open, the offer
    // set to the 6-hour amount.
    Offers().moneyToAdd = Decimal(6562);
    // The panel starts hidden, where FindObject would not see it, and its button can be pressed
    // only while it is open.
    AnyObject("OfflineIncomePanel").SetActive(true);
    const Decimal moneyBefore = Wallet().money;
    Press("OfflineIncomeDoubleButton");
    Frame();
    EXPECT_EQ(Wallet().money, moneyBefore + Decimal(6562));
    // Twice the offer again: 2 x 6,562 = 13,124, shown as 13.1K.
    EXPECT_EQ(Toasts(), std::vector<std::string>{"13.1K collected"});
    EXPECT_FALSE(scene.FindObject("OfflineIncomePanel"));
    EXPECT_EQ(AnalyticsLines().size(), 1u);
}

TEST_F(OffersTest, TheToastSpeaksThePlayersLanguage) {
    LanguageMgr::current->ChooseLanguage(Language::Japanese);
    Offers().moneyToAdd = Decimal(5000);
    Offers().ShowRewardedGetMoney();
    Frame();
    EXPECT_EQ(Toasts(), std::vector<std::string>{"10.0K 獲得"});
}

// The offer's label, its toast and the quests' money rewards show the form the player picked in the
// settings, not the suffix form.
TEST_F(OffersTest, TheChosenNumberFormReachesTheOfferItsToastAndTheQuestRewards) {
    for (const Ref<DisplayChoice>& choice : scene.FindAll<DisplayChoice>(true)) {
        if (choice->setting == DisplayChoice::Setting::NumberFormat) {
            choice->Next(); // short to scientific
        }
    }
    ASSERT_EQ(scene.display.numberFormat, static_cast<int32_t>(NumberFormat::Scientific));
    EXPECT_EQ(AnyObject("Quest5RewardAmount").GetComponent<UiText>()->text, "8.00e3");
    EXPECT_EQ(AnyObject("Quest8RewardAmount").GetComponent<UiText>()->text, "1.20e5");
    EXPECT_EQ(Offers().adMoneyText->text, ScientificForm(ADs::CurrentMoneyOffer()));
    Offers().moneyToAdd = Decimal(5000);
    Offers().ShowRewardedGetMoney();
    Frame();
    EXPECT_EQ(Toasts(), std::vector<std::string>{"1.00e4 collected"});
}

// The local form speaks the language: picking another language in the settings shows the fixed
// amounts and the offer in its units at once.
TEST_F(OffersTest, ALanguagePickedInTheSettingsShowsTheLocalUnitsOfThatLanguage) {
    const auto choose = [&](Language language) {
        for (const Ref<LanguageChoice>& row : scene.FindAll<LanguageChoice>(true)) {
            for (std::size_t i = 0; i < row->choices.size(); ++i) {
                if (row->choices[i].language == language) {
                    row->Choose(i);
                }
            }
        }
    };
    choose(Language::Korean);
    scene.display.SetNumberFormat(scene.preferences, static_cast<int32_t>(NumberFormat::Local));
    ShowNumbersAgain(scene);
    EXPECT_EQ(AnyObject("Quest8RewardAmount").GetComponent<UiText>()->text, "12.0만");
    choose(Language::Japanese);
    EXPECT_EQ(AnyObject("Quest8RewardAmount").GetComponent<UiText>()->text, "12.0万");
    EXPECT_EQ(Offers().adMoneyText->text,
              FormatNumber(ADs::CurrentMoneyOffer(), NumberFormat::Local, LocalUnits::Japanese));
}

TEST_F(OffersTest, TheDoublingAfterALevelUpPaysTheBonusOfTheLevelBeforeAndToastsTwice) {
    LevelBar& bar = *LevelBar::_instance;
    bar.level = 4;
    // Filling the block count makes the next frame level up, so the bonus and the freeze come from
    // the game's own path.
    bar.destroyedBlocks = bar.allBlocksToUpgrade;
    Frame(); // the level-up to 5 pays 21,250 and freezes play
    ASSERT_EQ(bar.level, 5);
    ASSERT_EQ(scene.time.timeScale, 0.0f);
    // Taken after the level-up bonus, so the next comparison sees the doubling alone.
    const Decimal afterBonus = Wallet().money;

    // The panel's DOUBLE asks for the money video; its outcome arrives while play is frozen.
    Press("LevelUpDoubleButton");
    Frame();
    // The amount belongs to level 4, not 5: 13,600 is to 21,250 as 16 is to 25, the squares of the
    // two levels.
    EXPECT_EQ(Wallet().money, afterBonus + Decimal(13600));
    EXPECT_EQ(Toasts(), std::vector<std::string>{"27.2K collected"});
    EXPECT_EQ(boosters->progression, 1);
}

TEST_F(OffersTest, TheLabelRefreshesEveryTwoGameSecondsAndStandsStillWhenFrozen) {
    UiText& label = scene.CreateObject("AdMoneyText").AddComponent<UiText>();
    ADs& offers = Offers();
    offers.adMoneyText = label.RefTo<UiText>();
    // Ends the routine already running, so one loop writes the label and its two seconds count
    // from the start below.
    offers.StopAllRoutines();
    offers.StartRoutine(offers.UpdateTexts());
    EXPECT_EQ(label.text, GetSuffix(ADs::CurrentMoneyOffer())) << "the first update is at once";
    const std::string before = label.text;

    LevelBar::_instance->level = 30; // a level-up the label has not seen yet
    const std::string after = GetSuffix(ADs::CurrentMoneyOffer());
    // If both levels gave the same text, the checks below could not tell a refresh from none.
    ASSERT_NE(after, before);
    PlayFor(1.9f);
    EXPECT_EQ(label.text, before);
    // 1.9 and 0.15 seconds make 2.05, just past the refresh; the margin keeps the check clear of
    // float rounding at exactly two seconds.
    PlayFor(0.15f);
    EXPECT_EQ(label.text, after);

    LevelBar::_instance->level = 40;
    scene.time.timeScale = 0.0f;
    PlayFor(5.0f);
    EXPECT_EQ(label.text, after) << "game time stands still at time scale 0";
    scene.time.timeScale = 1.0f;
    // Longer than a full interval, so the refresh falls due however much of the wait was left when
    // play froze.
    PlayFor(2.05f);
    EXPECT_EQ(label.text, GetSuffix(ADs::CurrentMoneyOffer()));
}

} // namespace
} // namespace hailstone
