/*
 * Checks that a row of tabs highlights one tab at a time, and that each part of the highlight can
 * be switched off. A small scene with three tabs is built for each test, and the group's settings
 * are filled in before the row is activated. Clicks then go through a tab's button or straight to
 * the group, and the tests read the result back from the image colour, the size and the label's
 * opacity.
 */
#include "engine/scene.hpp"
#include "engine/ui/widgets.hpp"
#include "shell/button_group.hpp"

#include <gtest/gtest.h>
#include <vector>

namespace hailstone {
namespace {

// The tests never hand this colour to the group, only color1, so it has to match the colour the
// group itself gives a selected tab.
constexpr Color kCyan{0, 1, 1, 1};
constexpr Color kGrey{0.3f, 0.3f, 0.4f, 1.0f};

// Three tabs with an image, a button and a label one level down.
struct TabRow {
    Scene scene;
    // Plain pointers into objects of `scene`, valid as long as this TabRow lives.
    std::vector<GameObject*> tabs;
    buttonGroup* group = nullptr;

    TabRow() {
        GameObject& row = scene.CreateObject("Tabs");
        // The row stays inactive until the settings and all three buttons are in place, so the
        // group starts with a complete list. The frame after activation lets the first selection
        // take effect.
        row.SetActive(false);
        group = &row.AddComponent<buttonGroup>();
        group->sizeChange = group->colorChange = group->textChange = true;
        group->smallWidth = 300;
        group->smallHeight = 100;
        group->bigWidth = 340;
        group->bigHeight = 120;
        group->color1 = kGrey;
        for (int i = 0; i < 3; ++i) {
            GameObject& tab = scene.CreateObject("Tab", row.SelfRef());
            tab.AddComponent<RectTransform>();
            tab.AddComponent<UiImage>();
            tab.AddComponent<Button>();
            GameObject& label = scene.CreateObject("Label", tab.SelfRef());
            label.AddComponent<RectTransform>();
            label.AddComponent<UiText>();
            group->buttons.push_back(tab.SelfRef());
            tabs.push_back(&tab);
        }
        row.SetActive(true);
        scene.Frame(1.0f / 60.0f);
    }

    // Whether tab i looks selected, checking all three looks agree.
    bool LooksSelected(int i) const {
        const GameObject& tab = *tabs[static_cast<std::size_t>(i)];
        const Color image = tab.GetComponent<UiImage>()->color;
        const Vec2 size = tab.GetComponent<RectTransform>()->Size();
        const float textAlpha = tab.GetComponentInChildren<UiText>()->color.a;
        // The image colour decides the answer, and the size and label are then held to it. A tab
        // that is cyan but still 300 wide fails here instead of counting as selected.
        if (image == kCyan) {
            EXPECT_EQ(size, (Vec2{340, 120}));
            EXPECT_EQ(textAlpha, 1.0f);
            return true;
        }
        EXPECT_EQ(image, kGrey);
        EXPECT_EQ(size, (Vec2{300, 100}));
        EXPECT_FLOAT_EQ(textAlpha, 0.8f);
        return false;
    }
};

TEST(ButtonGroupTest, TheFirstTabStartsSelectedAndAClickMovesTheHighlight) {
    TabRow row;
    EXPECT_TRUE(row.LooksSelected(0));
    EXPECT_FALSE(row.LooksSelected(1));
    EXPECT_FALSE(row.LooksSelected(2));

    row.tabs[2]->GetComponent<Button>()->Click();
    EXPECT_FALSE(row.LooksSelected(0));
    EXPECT_FALSE(row.LooksSelected(1));
    EXPECT_TRUE(row.LooksSelected(2));

    // A second click on the selected tab keeps it selected.
    row.tabs[2]->GetComponent<Button>()->Click();
    EXPECT_TRUE(row.LooksSelected(2));
}

TEST(ButtonGroupTest, LooksThatAreSwitchedOffStayAsTheSceneSetThem) {
    TabRow row;
    row.group->sizeChange = row.group->textChange = false;
    // These values differ from both looks: 10 by 10 is neither the big nor the small size, and
    // black is not the label's usual colour. If the group touched either, it would show.
    row.tabs[1]->GetComponent<RectTransform>()->SetSize({10, 10});
    row.tabs[1]->GetComponentInChildren<UiText>()->color = Color::Black();
    row.group->click(row.tabs[1]->SelfRef());
    EXPECT_EQ(row.tabs[1]->GetComponent<UiImage>()->color, kCyan);
    EXPECT_EQ(row.tabs[1]->GetComponent<RectTransform>()->Size(), (Vec2{10, 10}));
    EXPECT_EQ(row.tabs[1]->GetComponentInChildren<UiText>()->color, Color::Black());
}

} // namespace
} // namespace hailstone
