// The settings panel drawn in a real window in each language: every label shows, and no character
// of it falls to a face without its glyph (the missing-glyph box).
#include "engine/ui/widgets.hpp"
#include "foundation/language_environment.hpp"
#include "foundation/language_mgr.hpp"
#include "frontend/font_set.hpp"
#include "frontend/text_markup.hpp"
#include "frontend/window_test_support.hpp"
#include "scene/game_scene.hpp"
#include "scene/shell_scene.hpp"
#include "shell/settings_button.hpp"

#include <gtest/gtest.h>
#include <string>

namespace hailstone {
namespace {

// Opens the settings panel once the loading screen has gone.
class OpenSettings : public Component {
public:
    void OnFrame() override {
        if (!opened_ && GetScene().time.time > 3.2) {
            opened_ = true;
            if (auto settings = GetScene().FindSingle<SettingsButton>()) {
                settings->ChangeState();
            }
        }
    }

private:
    bool opened_ = false;
};

class SettingsWindowTest : public ::testing::TestWithParam<Language> {};

TEST_P(SettingsWindowTest, EveryLabelOfTheSettingsPanelIsDrawnWithItsGlyphs) {
    if (testing_support::XvfbDisplay::FindBinary().empty()) {
        GTEST_SKIP() << "Xvfb is not installed (./dev installs it)";
    }
    testing_support::XvfbDisplay display(540, 960);
    ASSERT_TRUE(display.Ok()) << "Xvfb did not start";
    testing_support::UseDisplay(display);
    testing_support::LanguageEnvironment environment;
    LanguageMgr::commandLineLanguage = GetParam();

    Scene scene;
    scene.random.Seed(3);
    BuildGameScene(scene);
    scene.CreateObject("OpenSettings").AddComponent<OpenSettings>();
    const std::string name = "settings_" + std::string(LanguageCode(GetParam())) + ".png";
    const std::optional<testing_support::Image> shot = testing_support::PlayAndShoot(
        scene, 4.0f, std::filesystem::path(::testing::TempDir()) / name);
    ASSERT_TRUE(shot);

    const GameObject* panel = scene.FindObject(scene_names::kSettingsPanel).Get();
    ASSERT_NE(panel, nullptr) << "the settings panel is not open";
    FontSet fonts;
    int labels = 0;
    for (const UiText* text : panel->GetComponentsInChildren<UiText>()) {
        ASSERT_FALSE(text->text.empty()) << text->Object().name << " shows nothing";
        ++labels;
        for (const StyledChar& c : ParseBoldMarkup(text->text, text->bold)) {
            // The face the painter's runs give a character is the first that has it.
            const bool drawn = fonts.HasGlyph(0, c.bold, c.c) || fonts.HasGlyph(1, c.bold, c.c);
            EXPECT_TRUE(drawn) << text->Object().name << " \"" << text->text << "\": U+" << std::hex
                               << static_cast<uint32_t>(c.c);
        }
    }
    EXPECT_GE(labels, 10);
    // The panel's title is drawn in its gold.
    const GameObject* title = scene.FindObject("SettingsTitle").Get();
    ASSERT_NE(title, nullptr);
    EXPECT_GT(testing_support::CountNear(*shot, {0, 0, 540, 960},
                                         title->GetComponent<UiText>()->color, 40),
              50);
}

INSTANTIATE_TEST_SUITE_P(Languages, SettingsWindowTest,
                         ::testing::Values(Language::Korean, Language::Japanese, Language::English),
                         [](const auto& param) { return std::string(LanguageCode(param.param)); });

} // namespace
} // namespace hailstone
