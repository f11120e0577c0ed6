// The display-setting buttons and the statistics screen: each press steps to the next value and
// stores it, the local number form is offered only in Korean and Japanese, and the screen shows
// the lifetime statistics in the chosen number form and the language of now.
#include "engine/scene.hpp"
#include "engine/ui/ui_text.hpp"
#include "foundation/language_mgr.hpp"
#include "foundation/lifetime_stats.hpp"
#include "foundation/number_style.hpp"
#include "foundation/saved_keys.hpp"
#include "shell/display_choice.hpp"
#include "shell/statistics_screen.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace hailstone {
namespace {

// Each test gets a fresh scene, and so an empty set of preferences. The language override is the
// one thing the tests change outside that scene.
class DisplayChoiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene_.CreateObject("LanguageMgr").AddComponent<LanguageMgr>();
        scene_.CreateObject("NumberStyle").AddComponent<NumberStyle>();
    }
    // The override is a static member that outlives the scene, so without this reset the Korean or
    // Japanese of one test would carry over into the next.
    void TearDown() override { LanguageMgr::commandLineLanguage.reset(); }

    // Builds a button with its own value text. The setting and the text reference are filled in
    // before Refresh, which writes the current value, so a test can read the caption before the
    // first press. The scene owns the objects and the returned reference lives as long as it does.
    DisplayChoice& Choice(DisplayChoice::Setting setting) {
        GameObject& object = scene_.CreateObject("Choice");
        auto& text = object.AddComponent<UiText>();
        auto& choice = object.AddComponent<DisplayChoice>();
        choice.setting = setting;
        choice.valueText = text.RefTo<UiText>();
        choice.Refresh();
        return choice;
    }

    // What the button shows after each of `presses` presses.
    std::vector<std::string> Presses(DisplayChoice& choice, int presses) {
        std::vector<std::string> shown;
        for (int i = 0; i < presses; ++i) {
            // No frame is run between the press and the read, so Next itself has to bring the
            // caption up to date.
            choice.Next();
            shown.push_back(choice.valueText->text);
        }
        return shown;
    }

    Scene scene_;
};

TEST_F(DisplayChoiceTest, TheLocalFormIsOfferedOnlyInKoreanAndJapanese) {
    LanguageMgr::commandLineLanguage = Language::Korean;
    DisplayChoice& numbers = Choice(DisplayChoice::Setting::NumberFormat);
    EXPECT_EQ(numbers.valueText->text, "축약 1.23K");
    // Three presses go once round the Korean cycle, from form 0 through 1 and 2 and back to 0.
    EXPECT_EQ(Presses(numbers, 3),
              (std::vector<std::string>{"지수 1.23e6", "만·억 123만", "축약 1.23K"}));
    // The language changes under an existing button, with no Refresh. The next press must already
    // use English, where the cycle has two steps: 0 to 1, then back to 0.
    LanguageMgr::commandLineLanguage = Language::English;
    EXPECT_EQ(Presses(numbers, 2), (std::vector<std::string>{"SCIENTIFIC 1.23e6", "SHORT 1.23K"}));
    EXPECT_EQ(scene_.preferences.GetInt(display_keys::kNumberFormat.key), 0);
}

TEST_F(DisplayChoiceTest, FrameCapAndEffectsStepAndAreStored) {
    DisplayChoice& cap = Choice(DisplayChoice::Setting::FrameCap);
    EXPECT_EQ(cap.valueText->text, "300 FPS");
    // 300 is the last step, so the first press wraps round to 30.
    EXPECT_EQ(Presses(cap, 2), (std::vector<std::string>{"30 FPS", "60 FPS"}));
    // The cap is stored as the frame rate itself, not as its place in the cycle.
    EXPECT_EQ(scene_.preferences.GetInt(display_keys::kFrameCap.key), 60);
    DisplayChoice& effects = Choice(DisplayChoice::Setting::ReducedEffects);
    EXPECT_EQ(Presses(effects, 1), (std::vector<std::string>{"ON"}));
    EXPECT_TRUE(scene_.display.reducedEffects);
    EXPECT_EQ(scene_.preferences.GetInt(display_keys::kReducedEffects.key), 1);
    // The music is on until switched off, and remembered.
    DisplayChoice& music = Choice(DisplayChoice::Setting::Music);
    EXPECT_EQ(music.valueText->text, "ON");
    EXPECT_EQ(Presses(music, 1), (std::vector<std::string>{"OFF"}));
    EXPECT_FALSE(scene_.display.musicOn);
    EXPECT_EQ(scene_.preferences.GetInt(display_keys::kMusic.key), 0);
    // Loading afresh from the same preferences shows that the stored 0 is read back as off and
    // does not fall back to the default of on.
    EXPECT_FALSE(DisplaySettings::Load(scene_.preferences).musicOn);
}

TEST_F(DisplayChoiceTest, TheStatisticsScreenShowsTheTotalsInTheChosenForm) {
    LanguageMgr::commandLineLanguage = Language::Japanese;
    scene_.preferences.SetInt(saved_keys::kStatBlocksByBall, 123456);
    // Damage is kept as a string of digits, unlike the integer counts around it.
    scene_.preferences.SetString(saved_keys::kStatDamageDealt, "987654321");
    // This comes to 12359 seconds. The odd 59 seconds must not round 25 minutes up to 26.
    scene_.preferences.SetInt(saved_keys::kStatSecondsPlayed, 3 * 3600 + 25 * 60 + 59);
    // Form 2 is the local one, the third in the cycle.
    scene_.display.SetNumberFormat(scene_.preferences, 2);
    scene_.CreateObject("LifetimeStats").AddComponent<LifetimeStats>();
    LifetimeStats::Add(StatCount::BlocksByBall);

    GameObject& screen = scene_.CreateObject("Statistics");
    // The screen stays inactive until its value texts are attached, because the numbers are
    // expected as soon as it is switched on, with no frame run.
    screen.SetActive(false);
    auto& statistics = screen.AddComponent<StatisticsScreen>();
    for (std::size_t i = 0; i < kStatisticsLines; ++i) {
        statistics.values[i] =
            scene_.CreateObject("Value", screen.SelfRef()).AddComponent<UiText>().RefTo<UiText>();
    }
    screen.SetActive(true);
    EXPECT_EQ(statistics.values[0]->text, "12.3万");
    // Digits past the third are cut, not rounded: 987654321 is 9.876 hundred million, which would
    // round to 9.88.
    EXPECT_EQ(statistics.values[3]->text, "9.87億");
    EXPECT_EQ(statistics.values[11]->text, "3時間25分");
    // Nothing was stored for this time, and it reads as zero instead of staying blank.
    EXPECT_EQ(statistics.values[12]->text, "0時間0分");
    statistics.Close();
    EXPECT_FALSE(screen.ActiveSelf());
}

} // namespace
} // namespace hailstone
