/*
 * Lays out rectangles, scales the canvas to the screen and sends presses, drags and touches to
 * widgets, through a whole Scene. Layout cases compare a computed rectangle with one worked out by
 * hand. The pointer tests share a fixture that places widgets in canvas units and sends input in
 * pixels. Clicks and slider drags need a Frame after each input event before their effect is
 * checked, while a question about what lies under a point is answered at once, with no frame in
 * between.
 */
#include "engine/scene.hpp"
#include "engine/ui/widgets.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace hailstone {
namespace {

constexpr float kStep = 0.02f;

// The expected rectangle is given as its bottom-left corner and its size, in canvas units. The
// name becomes part of the test's name, so it must be unique and hold no spaces.
struct RectCase {
    std::string name;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected;
};

class RectLayout : public ::testing::TestWithParam<RectCase> {};

// The parent: a 500 x 300 panel whose bottom-left corner is at (100, 200) of the canvas.
TEST_P(RectLayout, PlacesTheWidgetInItsParent) {
    Scene scene;
    GameObject& panel = scene.CreateObject("panel");
    auto& panelRect = panel.AddComponent<RectTransform>();
    panelRect.SetAnchorMin({0, 0});
    panelRect.SetAnchorMax({0, 0});
    panelRect.SetPivot({0, 0});
    panelRect.SetAnchoredPosition({100, 200});
    panelRect.SetSizeDelta({500, 300});
    const RectCase& c = GetParam();
    auto& rect = scene.CreateObject("widget", panel.SelfRef()).AddComponent<RectTransform>();
    rect.SetAnchorMin(c.anchorMin);
    rect.SetAnchorMax(c.anchorMax);
    rect.SetPivot(c.pivot);
    rect.SetAnchoredPosition(c.anchoredPosition);
    rect.SetSizeDelta(c.sizeDelta);
    EXPECT_EQ(rect.CanvasRect(), c.expected);
}

// The size delta is added to the span between the anchors, and the pivot says which point of the
// widget lands on the anchored position. In TopLeftCornerWithOffset the anchor is the panel's
// corner (100, 500); the offset makes it (110, 480), and the pivot on the top edge puts the bottom
// 50 lower, at 430. In StretchedWithMargins the span is 500 x 300, so a delta of (-20, -40) leaves
// 480 x 260, with 10 free at each side and 20 above and below.
INSTANTIATE_TEST_SUITE_P(Widgets, RectLayout,
                         ::testing::Values(RectCase{"CentredPoint",
                                                    {0.5f, 0.5f},
                                                    {0.5f, 0.5f},
                                                    {0.5f, 0.5f},
                                                    {0, 0},
                                                    {100, 50},
                                                    {{300, 325}, {100, 50}}},
                                           RectCase{"TopLeftCornerWithOffset",
                                                    {0, 1},
                                                    {0, 1},
                                                    {0, 1},
                                                    {10, -20},
                                                    {100, 50},
                                                    {{110, 430}, {100, 50}}},
                                           RectCase{"StretchedWithMargins",
                                                    {0, 0},
                                                    {1, 1},
                                                    {0.5f, 0.5f},
                                                    {0, 0},
                                                    {-20, -40},
                                                    {{110, 220}, {480, 260}}},
                                           RectCase{"BottomBarStretchedAcross",
                                                    {0, 0},
                                                    {1, 0},
                                                    {0.5f, 0},
                                                    {0, 5},
                                                    {0, 60},
                                                    {{100, 205}, {500, 60}}}),
                         [](const auto& testCase) { return testCase.param.name; });

// The canvas is the screen divided by the scale. With the width deciding, 540 / 1080 gives 0.5,
// and 960 / 0.5 a height of 1920; a taller screen adds height alone.
TEST(Canvas, KeepsTheReferenceWidthOnEveryScreenShape) {
    Scene scene;
    scene.input.SetScreenSize({540, 960});
    EXPECT_FLOAT_EQ(scene.ui.CanvasScale(), 0.5f);
    EXPECT_EQ(scene.ui.CanvasSize(), (Vec2{1080, 1920}));
    scene.input.SetScreenSize({1080, 2340});
    EXPECT_FLOAT_EQ(scene.ui.CanvasScale(), 1.0f);
    EXPECT_EQ(scene.ui.CanvasSize(), (Vec2{1080, 2340}));
    // At 1 the height decides instead: the scale is 2340 / 1920 = 1.21875, which leaves the canvas
    // about 886 wide.
    scene.ui.matchWidthOrHeight = 1.0f;
    EXPECT_NEAR(scene.ui.CanvasSize().x, 1080.0f * 1920.0f / 2340.0f, 0.01f);
}

TEST(SliderValue, IsClampedToItsRangeAndReportsChanges) {
    Scene scene;
    auto& slider = scene.CreateObject("slider").AddComponent<Slider>();
    slider.minValue = 2;
    slider.maxValue = 4;
    std::vector<float> reported;
    slider.AddChangeHandler([&reported](float value) { reported.push_back(value); });
    // The order matters, since a report is due just when the stored value changes: 9.5 follows 9
    // because both are clamped to 4, and NaN follows -1 because both end at the minimum, 2.
    const std::vector<std::pair<float, float>> cases{
        {3.5f, 3.5f}, {9.0f, 4.0f}, {9.5f, 4.0f}, {-1.0f, 2.0f}, {std::nanf(""), 2.0f}};
    for (const auto& [given, stored] : cases) {
        slider.SetValue(given);
        EXPECT_FLOAT_EQ(slider.Value(), stored) << given;
    }
    EXPECT_EQ(reported,
              (std::vector<float>{3.5f, 4.0f, 2.0f})); // unchanged values are not reported
    // Halfway between 2 and 4, hence 0.5. It also prepares the next step: 3.4 is rounded to the 3
    // already stored, so the count of reports stays at three.
    slider.SetValueWithoutNotify(3.0f);
    EXPECT_FLOAT_EQ(slider.NormalizedValue(), 0.5f);
    slider.wholeNumbers = true;
    slider.SetValue(3.4f);
    EXPECT_FLOAT_EQ(slider.Value(), 3.0f);
    EXPECT_EQ(reported.size(), 3u);
}

// The screen is half the reference canvas, so a canvas point (x, y) is the pixel (x / 2, y / 2).
class PointerOnWidgets : public ::testing::Test {
protected:
    PointerOnWidgets() { scene.input.SetScreenSize({540, 960}); }

    // Both anchors in the canvas's bottom-left corner make the anchored position a plain canvas
    // point, and the pivot, left at its default, makes that point the widget's centre. The caller
    // adds the component that takes the pointer.
    GameObject& Widget(const std::string& name, Vec2 centre, Vec2 size) {
        GameObject& object = scene.CreateObject(name);
        auto& rect = object.AddComponent<RectTransform>();
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 0});
        rect.SetAnchoredPosition(centre);
        rect.SetSizeDelta(size);
        return object;
    }
    Button& CountingButton(const std::string& name, Vec2 centre, int& clicks) {
        GameObject& object = Widget(name, centre, {200, 100});
        object.AddComponent<UiImage>();
        auto& button = object.AddComponent<Button>();
        button.AddClickHandler([&clicks] { ++clicks; });
        return button;
    }
    void TapCanvas(Vec2 canvasPoint) {
        scene.input.PressPointer(canvasPoint / 2.0f);
        scene.Frame(kStep);
        scene.input.ReleasePointer(canvasPoint / 2.0f);
        scene.Frame(kStep);
    }

    Scene scene;
};

// The button spans 440..640 x 250..350, so (639, 349) lies just inside its top-right corner and
// (540, 500) is 150 above its top edge.
TEST_F(PointerOnWidgets, PressClicksTheButtonUnderThePointerOnly) {
    int clicks = 0;
    CountingButton("buy", {540, 300}, clicks);
    TapCanvas({540, 300});
    TapCanvas({639, 349}); // the corner
    TapCanvas({540, 500}); // above it
    EXPECT_EQ(clicks, 2);
}

TEST_F(PointerOnWidgets, TopmostWidgetTakesThePress) {
    int below = 0;
    int above = 0;
    CountingButton("below", {540, 300}, below);
    CountingButton("above", {600, 300}, above);
    // The buttons overlap from 500 to 640 across and the tap falls in that strip, where the one
    // created later lies on top.
    TapCanvas({580, 300});
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);

    // A panel drawn over both swallows the press.
    Widget("panel", {540, 960}, {1080, 1920}).AddComponent<UiImage>();
    TapCanvas({580, 300});
    EXPECT_EQ(above + below, 1);
    EXPECT_TRUE(scene.ui.IsOverInterface({10, 10}));
}

TEST_F(PointerOnWidgets, InactiveOrRemovedOrNotInteractableButtonsDoNotClick) {
    int clicks = 0;
    Button& button = CountingButton("buy", {540, 300}, clicks);
    // Each state is undone before the next one is tried, so that a single reason keeps the click
    // back each time.
    button.interactable = false;
    TapCanvas({540, 300});
    button.interactable = true;
    button.Object().SetActive(false);
    TapCanvas({540, 300});
    EXPECT_FALSE(scene.ui.IsOverInterface({270, 150}));
    button.Object().SetActive(true);
    scene.Remove(button.Object());
    scene.Frame(kStep);
    TapCanvas({540, 300});
    EXPECT_EQ(clicks, 0);
}

// The canvas keeps a list of the widgets that are active; a holder without a widget of its own
// that is switched off, or a widget moved under one, must still take the widget out.
TEST_F(PointerOnWidgets, AWidgetUnderAnInactiveHolderDoesNotTakeThePointer) {
    GameObject& holder = scene.CreateObject("holder");
    GameObject& shelf = scene.CreateObject("shelf");
    GameObject& button = Widget("button", {540, 300}, {200, 100});
    button.AddComponent<Button>();
    button.SetParent(holder.SelfRef());
    const Vec2 onIt{270, 150};
    EXPECT_TRUE(scene.ui.IsOverInterface(onIt));
    holder.SetActive(false);
    EXPECT_FALSE(scene.ui.IsOverInterface(onIt));
    holder.SetActive(true);
    EXPECT_TRUE(scene.ui.IsOverInterface(onIt));
    // This holder is already off when the button is moved under it, so the change of parent alone
    // must take the button out.
    shelf.SetActive(false);
    button.SetParent(shelf.SelfRef());
    EXPECT_FALSE(scene.ui.IsOverInterface(onIt));
    button.SetParent(holder.SelfRef());
    EXPECT_TRUE(scene.ui.IsOverInterface(onIt));
}

// Rectangles are kept between pointer tests: whatever moves one (its own fields, an ancestor's,
// the parent it rests on, the screen) must be seen by the next test.
TEST_F(PointerOnWidgets, AMovedRectangleIsSeenByTheNextPointerTest) {
    GameObject& panel = Widget("panel", {540, 960}, {400, 400}); // canvas 340 .. 740 across
    GameObject& button = scene.CreateObject("button", panel.SelfRef());
    auto& buttonRect = button.AddComponent<RectTransform>();
    buttonRect.SetSizeDelta({100, 100}); // centred in the panel
    button.AddComponent<Button>();
    auto& panelRect = *panel.GetComponent<RectTransform>();
    const auto over = [this](Vec2 canvasPoint) {
        return scene.ui.IsOverInterface(canvasPoint / 2.0f);
    };
    EXPECT_TRUE(over({540, 960}));

    // An answer left over from the earlier layout would still be true at the old place, so that
    // place is asked about as well as the new one.
    buttonRect.SetAnchoredPosition({300, 0}); // its own field: now at 840 across
    EXPECT_FALSE(over({540, 960}));
    EXPECT_TRUE(over({840, 960}));

    panelRect.SetAnchoredPosition({540, 560}); // its parent's: 400 lower
    EXPECT_FALSE(over({840, 960}));
    EXPECT_TRUE(over({840, 560}));

    // The panel's left edge now stands at 540, which puts its centre at 740 and the button, 300
    // further right, at 1040.
    panelRect.SetPivot({0, 0.5f}); // the panel placed by its left edge: 200 further right
    EXPECT_FALSE(over({840, 560}));
    EXPECT_TRUE(over({1040, 560}));

    GameObject& shelf = Widget("shelf", {100, 100}, {200, 200});
    button.SetParent(shelf.SelfRef()); // another parent: at 400 across, 100 up
    EXPECT_FALSE(over({1040, 560}));
    EXPECT_TRUE(over({400, 100}));

    // A taller screen of the same width: the canvas keeps its width and gains height; the
    // shelf, pinned to its bottom-left corner, stays where it was until pinned to the top-left.
    scene.input.SetScreenSize({540, 1170}); // a canvas of 1080 x 2340
    EXPECT_TRUE(over({400, 100}));
    auto& shelfRect = *shelf.GetComponent<RectTransform>();
    shelfRect.SetAnchorMin({0, 1});
    shelfRect.SetAnchorMax({0, 1});
    shelfRect.SetAnchoredPosition({100, -100});
    EXPECT_FALSE(over({400, 100}));
    EXPECT_TRUE(over({400, 2340 - 100}));
    scene.input.SetScreenSize({540, 960}); // the top edge comes down again
    EXPECT_FALSE(over({400, 2340 - 100}));
    EXPECT_TRUE(over({400, 1920 - 100}));
}

TEST_F(PointerOnWidgets, SliderFollowsThePressAndTheDrag) {
    GameObject& object = Widget("speed", {540, 500}, {800, 40});
    auto& slider = object.AddComponent<Slider>();
    slider.minValue = 0;
    slider.maxValue = 10;
    // The bar spans 140..940 across: (340 - 140) / 800 = 0.25, and a quarter of 0..10 is 2.5.
    scene.input.PressPointer(Vec2{340, 500} / 2.0f); // a quarter along
    scene.Frame(kStep);
    EXPECT_FLOAT_EQ(slider.Value(), 2.5f);
    scene.input.MovePointer(Vec2{740, 900} / 2.0f); // dragged off the bar, three quarters along
    scene.Frame(kStep);
    EXPECT_FLOAT_EQ(slider.Value(), 7.5f);
    scene.input.MovePointer(Vec2{2000, 500} / 2.0f);
    scene.Frame(kStep);
    EXPECT_FLOAT_EQ(slider.Value(), 10.0f);
    // The release is at the left edge of the screen. If it moved the slider the value would fall
    // to 0; it stays at 10, and the move that follows changes nothing because the slider is no
    // longer held.
    scene.input.ReleasePointer(Vec2{0, 500});
    scene.Frame(kStep);
    scene.input.MovePointer(Vec2{340, 500} / 2.0f);
    scene.Frame(kStep);
    EXPECT_FLOAT_EQ(slider.Value(), 10.0f);
}

TEST_F(PointerOnWidgets, LabelsLetThePointerThroughAndTouchesAreTestedByFinger) {
    GameObject& label = Widget("label", {540, 960}, {400, 100});
    auto& text = label.AddComponent<UiText>();
    scene.input.MovePointer({270, 480});
    EXPECT_FALSE(scene.ui.IsPointerOverInterface());
    text.raycastTarget = true;
    EXPECT_TRUE(scene.ui.IsPointerOverInterface());
    // The question takes a finger id, not a place in the list: 3 is on the label, 4 is at canvas
    // point (20, 20), outside it, and 5 belongs to no touch, which answers false.
    scene.input.SetTouches({{.fingerId = 3, .phase = TouchPhase::Began, .position = {270, 480}},
                            {.fingerId = 4, .phase = TouchPhase::Began, .position = {10, 10}}});
    EXPECT_TRUE(scene.ui.IsPointerOverInterface(3));
    EXPECT_FALSE(scene.ui.IsPointerOverInterface(4));
    EXPECT_FALSE(scene.ui.IsPointerOverInterface(5));
}

} // namespace
} // namespace hailstone
