// The number style in a scene: the stored setting picks the form, the language shown decides
// whether the local form applies, and without a style the suffix form is shown.
#include "engine/scene.hpp"
#include "foundation/language_mgr.hpp"
#include "foundation/number_style.hpp"

#include <gtest/gtest.h>

namespace hailstone {
namespace {

const Decimal kNum = Decimal::Parse("12345678");

class NumberStyleTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene_.CreateObject("LanguageMgr").AddComponent<LanguageMgr>();
        scene_.CreateObject("NumberStyle").AddComponent<NumberStyle>();
    }
    void TearDown() override { LanguageMgr::commandLineLanguage.reset(); }

    Scene scene_;
};

TEST_F(NumberStyleTest, TheStoredSettingPicksTheFormShown) {
    LanguageMgr::commandLineLanguage = Language::Korean;
    EXPECT_EQ(ShowNumber(kNum), "12.3M");
    scene_.display.SetNumberFormat(scene_.preferences, 1);
    EXPECT_EQ(ShowNumber(kNum), "1.23e7");
    scene_.display.SetNumberFormat(scene_.preferences, 2);
    EXPECT_EQ(ShowNumber(kNum), "1,234만");
    LanguageMgr::commandLineLanguage = Language::Japanese;
    EXPECT_EQ(ShowNumber(kNum), "1,234万");
}

TEST_F(NumberStyleTest, LocalInEnglishShowsTheShortFormAndIsNotOffered) {
    LanguageMgr::commandLineLanguage = Language::English;
    scene_.display.SetNumberFormat(scene_.preferences, 2);
    EXPECT_FALSE(NumberStyle::_instance->LocalUnitsShown());
    EXPECT_EQ(ShowNumber(kNum), "12.3M");
}

TEST(NumberStyleWithoutScene, TheSuffixFormIsShown) {
    {
        Scene scene;
        scene.CreateObject("NumberStyle").AddComponent<NumberStyle>();
        scene.display.SetNumberFormat(scene.preferences, 1);
    }
    EXPECT_EQ(ShowNumber(kNum), "12.3M");
}

} // namespace
} // namespace hailstone
