// The pointer test keeps where the widgets lie and what lies under the last point between
// questions. Whatever can move the answer must be seen by the next question, at the same point
// and anywhere else, and the answer is always the one a walk over every widget gives.
#include "engine/corner_rect.hpp"
#include "engine/scene.hpp"
#include "engine/ui/widgets.hpp"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace hailstone {
namespace {

constexpr float kStep = 0.02f;

using testing_support::Corner;

// On the default screen of 540 x 960 pixels (a 1080 x 1920 canvas), in canvas units:
//   panel   300..800 x 720..1220, pinned to the top edge; an image and a scroll view onto `list`
//   list    300..800 x 220..1220, the view's content, pinned to the panel's top edge
//   tray    300..400 x 220..320, a rectangle without a widget that the next two rest on
//   cover   450..650 x 870..1070, an image
//   button  500..600 x 920..1020, drawn after the cover
//   label   the button's rectangle, a text that lets the pointer through
//   shelf   0..200 x 0..200, an empty rectangle elsewhere
// At kPoint the button takes the pointer.
class PointerTestKept : public ::testing::Test {
public:
    PointerTestKept() {
        auto& panelRect = panel.AddComponent<RectTransform>();
        panelRect.SetAnchorMin({0, 1});
        panelRect.SetAnchorMax({0, 1});
        panelRect.SetPivot({0, 1});
        panelRect.SetAnchoredPosition({300, -700});
        panelRect.SetSizeDelta({500, 500});
        panel.AddComponent<UiImage>();
        view = &panel.AddComponent<ScrollView>();
        auto& listRect = list.AddComponent<RectTransform>();
        listRect.SetAnchorMin({0, 1});
        listRect.SetAnchorMax({0, 1});
        listRect.SetPivot({0, 1});
        listRect.SetSizeDelta({500, 1000});
        view->content = listRect.RefTo<RectTransform>();
        trayRect = &Corner(tray, {0, 0}, {100, 100});
        coverRect = &Corner(cover, {150, 650}, {200, 200});
        coverImage = &cover.AddComponent<UiImage>();
        buttonRect = &Corner(button, {200, 700}, {100, 100});
        buttonWidget = &button.AddComponent<Button>();
        auto& labelRect = label.AddComponent<RectTransform>();
        labelRect.SetAnchorMin({0, 0});
        labelRect.SetAnchorMax({1, 1});
        labelRect.SetSizeDelta({0, 0});
        labelText = &label.AddComponent<UiText>();
        Corner(shelf, {0, 0}, {200, 200});
    }

    std::string NameAt(Vec2 canvasPoint) const {
        const Ref<GameObject> widget = scene.ui.WidgetAt(scene.ui.CanvasToScreen(canvasPoint));
        return widget ? widget->name : "";
    }
    std::string WalkNameAt(Vec2 canvasPoint) const {
        const Ref<GameObject> widget =
            scene.ui.WidgetAtByWalk(scene.ui.CanvasToScreen(canvasPoint));
        return widget ? widget->name : "";
    }
    // Asks across the whole canvas, as a pointer moving over it would, against the walk.
    void ExpectTheWalksAnswersEverywhere() const {
        const Vec2 canvas = scene.ui.CanvasSize();
        for (float y = -10.0f; y <= canvas.y + 10.0f; y += 25.0f) {
            for (float x = -10.0f; x <= canvas.x + 10.0f; x += 25.0f) {
                ASSERT_EQ(NameAt({x, y}), WalkNameAt({x, y})) << "at " << x << ", " << y;
            }
        }
    }

    static constexpr Vec2 kPoint{550, 970};

    Scene scene;
    GameObject& panel = scene.CreateObject("panel");
    GameObject& list = scene.CreateObject("list", panel.SelfRef());
    GameObject& tray = scene.CreateObject("tray", list.SelfRef());
    GameObject& cover = scene.CreateObject("cover", tray.SelfRef());
    GameObject& button = scene.CreateObject("button", tray.SelfRef());
    GameObject& label = scene.CreateObject("label", button.SelfRef());
    GameObject& shelf = scene.CreateObject("shelf");
    ScrollView* view = nullptr;
    RectTransform* trayRect = nullptr;
    RectTransform* coverRect = nullptr;
    RectTransform* buttonRect = nullptr;
    Button* buttonWidget = nullptr;
    UiImage* coverImage = nullptr;
    UiText* labelText = nullptr;
};

struct Change {
    std::string name;
    std::function<void(PointerTestKept&)> make;
    std::string answer; // at kPoint afterwards; empty: no widget
};

class EveryChangeIsSeen : public PointerTestKept, public ::testing::WithParamInterface<Change> {};

TEST_P(EveryChangeIsSeen, ByTheNextQuestion) {
    ASSERT_EQ(NameAt(kPoint), "button");
    ExpectTheWalksAnswersEverywhere();
    ASSERT_EQ(NameAt(kPoint), "button"); // the same point asked again after others
    GetParam().make(*this);
    EXPECT_EQ(NameAt(kPoint), GetParam().answer);
    EXPECT_EQ(WalkNameAt(kPoint), GetParam().answer);
    ExpectTheWalksAnswersEverywhere();
}

INSTANTIATE_TEST_SUITE_P(
    PointerTest, EveryChangeIsSeen,
    ::testing::Values(
        Change{"ItsOwnRectangle",
               [](PointerTestKept& test) {
                   test.buttonRect->SetAnchoredPosition({0, 0});
               },
               "cover"},
        Change{"ItsOwnRectangleWithNothingOnIt",
               [](PointerTestKept& test) {
                   test.buttonWidget->enabled = false;
                   test.coverRect->SetAnchoredPosition({0, 0});
               },
               "panel"},
        Change{"ARectangleItRestsOn",
               [](PointerTestKept& test) {
                   test.trayRect->SetAnchoredPosition({-1000, 0});
               },
               "panel"},
        Change{"TheScrollOffset", [](PointerTestKept& test) { test.view->ScrollTo(150); }, "panel"},
        // The canvas grows 420 units taller and the panel, pinned to its top, goes up with it.
        Change{"TheCanvasSize",
               [](PointerTestKept& test) {
                   test.scene.input.SetScreenSize({540, 1170});
               },
               ""},
        // A canvas of 540 x 960: the same pixel is another point of it.
        Change{"TheCanvasScale",
               [](PointerTestKept& test) {
                   test.scene.ui.referenceSize = {540, 960};
               },
               ""},
        Change{"ItsActivation", [](PointerTestKept& test) { test.button.SetActive(false); },
               "cover"},
        Change{"AnAncestorsActivation", [](PointerTestKept& test) { test.tray.SetActive(false); },
               "panel"},
        Change{"ItsParent",
               [](PointerTestKept& test) { test.button.SetParent(test.shelf.SelfRef(), false); },
               "cover"},
        Change{"ItsPlaceAmongItsSiblings",
               [](PointerTestKept& test) {
                   // Out and back: now the tray's last child, drawn after the button.
                   test.cover.SetParent(test.shelf.SelfRef(), false);
                   test.cover.SetParent(test.tray.SelfRef(), false);
               },
               "cover"},
        Change{"ItsEnabledFlagWrittenDirectly",
               [](PointerTestKept& test) { test.buttonWidget->enabled = false; }, "cover"},
        Change{"ItsEnabledFlagSet",
               [](PointerTestKept& test) { test.buttonWidget->SetEnabled(false); }, "cover"},
        Change{"ALabelMadeARaycastTarget",
               [](PointerTestKept& test) { test.labelText->raycastTarget = true; }, "label"},
        Change{"AWidgetThatTakesThePointerAdded",
               [](PointerTestKept& test) { test.label.AddComponent<Button>(); }, "label"},
        Change{"AScrollViewAddedAroundIt",
               [](PointerTestKept& test) { test.tray.AddComponent<ScrollView>(); }, "panel"},
        Change{"ANewRectangleAboveIt",
               [](PointerTestKept& test) {
                   // Between the tray and the button: the button now rests on a rectangle far
                   // to the right, where it lies off the canvas.
                   GameObject& holder = test.scene.CreateObject("holder", test.tray.SelfRef());
                   test.button.SetParent(holder.SelfRef(), false);
                   test.cover.SetParent(holder.SelfRef(), false);
                   test.NameAt(PointerTestKept::kPoint);
                   Corner(holder, {2000, 0}, {10, 10});
               },
               "panel"},
        Change{"ItsRemoval",
               [](PointerTestKept& test) {
                   test.scene.Remove(test.button);
                   test.scene.Frame(kStep);
               },
               "cover"},
        Change{"ANewWidgetOverIt",
               [](PointerTestKept& test) {
                   GameObject& sticker = test.scene.CreateObject("sticker");
                   Corner(sticker, {540, 960}, {20, 20});
                   sticker.AddComponent<UiImage>();
               },
               "sticker"}),
    [](const auto& testCase) { return testCase.param.name; });

// The box kept around the last point ends exactly at the edges of what lies near it: a point a
// hair outside a widget misses it, one on its edge takes it.
TEST_F(PointerTestKept, TheKeptBoxEndsExactlyAtAWidgetsEdge) {
    const float left = 500.0f; // the button's left edge
    const float outside = std::nextafter(left, -std::numeric_limits<float>::infinity());
    const auto screenAt = [this](float x) { return Vec2{x, kPoint.y} * scene.ui.CanvasScale(); };
    // Asked in pixels, one canvas unit being half a pixel; both sit exactly on canvas points.
    ASSERT_EQ(scene.ui.ScreenToCanvas(screenAt(outside)).x, outside);
    EXPECT_EQ(scene.ui.WidgetAt(screenAt(outside))->name, "cover");
    EXPECT_EQ(scene.ui.WidgetAt(screenAt(left))->name, "button");
    EXPECT_EQ(scene.ui.WidgetAt(screenAt(outside))->name, "cover");
}

// Widgets cut off by a view's viewport, then brought into it: the viewport's own edge counts.
TEST_F(PointerTestKept, AViewportCutsOffWhatScrollsOutOfIt) {
    view->ScrollTo(300); // the cover now spans 1170..1370, past the panel's top at 1220
    EXPECT_EQ(NameAt({460, 1220}), "cover");
    EXPECT_EQ(NameAt({460, 1221}), "");
    ExpectTheWalksAnswersEverywhere();
    view->ScrollTo(0);
    EXPECT_EQ(NameAt({460, 1221}), "");
    EXPECT_EQ(NameAt({460, 1060}), "cover");
}

} // namespace
} // namespace hailstone
