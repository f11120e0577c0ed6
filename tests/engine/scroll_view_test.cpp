#include "engine/corner_rect.hpp"
#include "engine/scene.hpp"
#include "engine/ui/widgets.hpp"

#include <gtest/gtest.h>
#include <string>

namespace hailstone {
namespace {

constexpr float kStep = 0.02f;

using testing_support::Corner;

// A 400-unit viewport from y = 500 to 900 of the 1080 x 1920 canvas (one canvas unit per pixel)
// onto a list of ten 100-unit rows, each with a button on its right.
class ScrollList : public ::testing::Test {
protected:
    ScrollList() {
        GameObject& viewport = scene.CreateObject("viewport");
        Corner(viewport, {100, 500}, {600, 400});
        viewport.AddComponent<UiImage>();
        view = &viewport.AddComponent<ScrollView>();
        GameObject& list = scene.CreateObject("list", viewport.SelfRef());
        auto& listRect = list.AddComponent<RectTransform>();
        listRect.SetAnchorMin({0, 1});
        listRect.SetAnchorMax({0, 1});
        listRect.SetPivot({0, 1});
        listRect.SetSizeDelta({600, 1000});
        view->content = listRect.RefTo<RectTransform>();
        for (int i = 0; i < 10; ++i) {
            GameObject& row = scene.CreateObject("row" + std::to_string(i), list.SelfRef());
            Corner(row, {0, 900.0f - 100.0f * i}, {600, 100});
            row.AddComponent<UiImage>();
            GameObject& button = scene.CreateObject("button" + std::to_string(i), row.SelfRef());
            Corner(button, {500, 10}, {90, 80});
            button.AddComponent<Button>().AddClickHandler([this, i] { clicked = i; });
        }
        scene.Frame(kStep);
    }

    void Press(Vec2 at) {
        scene.input.PressPointer(at);
        scene.Frame(kStep);
    }
    void DragTo(Vec2 at) {
        scene.input.MovePointer(at);
        scene.Frame(kStep);
    }
    void Release(Vec2 at) {
        scene.input.ReleasePointer(at);
        scene.Frame(kStep);
    }

    Scene scene;
    ScrollView* view = nullptr;
    int clicked = -1;
};

TEST_F(ScrollList, ARowBelowTheViewportTakesNoPressUntilScrolledIn) {
    // Row i lies at y = 800 - 100 i .. 900 - 100 i: row 4's button, at 410 .. 490, is below the
    // viewport's bottom edge at 500.
    const Vec2 buttonFour{645, 450};
    EXPECT_EQ(view->MaxOffset(), 600.0f);
    Press(buttonFour);
    Release(buttonFour);
    EXPECT_EQ(clicked, -1) << "a button cut off by the viewport is not pressed";

    view->ScrollTo(300); // row 5 now at y = 600 .. 700, inside
    Press({645, 650});
    Release({645, 650});
    EXPECT_EQ(clicked, 5);
}

TEST_F(ScrollList, DraggingARowMovesTheListWithThePointerWithinItsEnds) {
    Press({300, 600});
    DragTo({300, 750});
    EXPECT_FLOAT_EQ(view->Offset(), 150.0f);
    EXPECT_FLOAT_EQ(view->content->AnchoredPosition().y, 150.0f);
    DragTo({300, 1900});
    EXPECT_FLOAT_EQ(view->Offset(), 600.0f) << "no further than the last row";
    Release({300, 1900});
    DragTo({300, 100}); // moving without holding does nothing
    EXPECT_FLOAT_EQ(view->Offset(), 600.0f);

    Press({300, 800});
    DragTo({300, 0});
    EXPECT_FLOAT_EQ(view->Offset(), 0.0f) << "no further than the first row";
    EXPECT_EQ(clicked, -1);
}

TEST_F(ScrollList, TheWheelTurnsTheListUnderThePointerOnly) {
    scene.input.MovePointer({300, 700});
    scene.input.TurnWheel(-2); // towards the player: further down the list
    scene.Frame(kStep);
    EXPECT_FLOAT_EQ(view->Offset(), 2 * view->wheelStep);
    scene.input.TurnWheel(1);
    scene.Frame(kStep);
    EXPECT_FLOAT_EQ(view->Offset(), view->wheelStep);
    scene.Frame(kStep); // a turn counts in its own frame only
    EXPECT_FLOAT_EQ(view->Offset(), view->wheelStep);

    scene.input.MovePointer({900, 1500}); // away from the list
    scene.input.TurnWheel(-3);
    scene.Frame(kStep);
    EXPECT_FLOAT_EQ(view->Offset(), view->wheelStep);
}

} // namespace
} // namespace hailstone
