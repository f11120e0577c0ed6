/*
 * Builds small scenes with deliberate layout faults and checks that LayoutCheck reports them
 * against the right widget, then runs the check over the game's real screens. SmallScene supplies
 * a canvas and derives the text floor from its scale; a test adds widgets, calls Check and
 * searches the problems with Names. Some tests instead demand an empty list, which shows that
 * sound or hidden content raises no complaint.
 */
#include "engine/graphics/world_text.hpp"
#include "engine/scene.hpp"
#include "engine/ui/widgets.hpp"
#include "frontend/font_set.hpp"
#include "frontend/layout_check.hpp"
#include "frontend/layout_screens.hpp"
#include "scene/panel_builders.hpp"
#include "scene/widget_builders.hpp"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace hailstone {
namespace {

// A canvas at 540 x 960 with the widgets a test adds.
struct SmallScene {
    Scene scene;
    GameObject* canvas = nullptr;

    SmallScene() {
        // The screen size is set before the canvas is built, and Check later reads the canvas
        // scale that belongs to it.
        scene.input.SetScreenSize({540.0f, 960.0f});
        canvas = &MakeCanvas(scene);
    }

    std::vector<LayoutProblem> Check(std::optional<Rect> playArea = std::nullopt) {
        FontSet fonts;
        LayoutRules rules;
        rules.smallestEmPixels = SmallestEmPixels(scene.ui.CanvasScale());
        rules.playArea = playArea;
        return LayoutCheck(fonts).Check(scene, rules);
    }
};

// Matches the end of the widget's path, so a test need not know the parents above it. "Box" finds
// the box itself but not "Box/Tiny", whose path ends differently.
bool Names(const std::vector<LayoutProblem>& problems, const std::string& widget,
           const std::string& words) {
    for (const LayoutProblem& problem : problems) {
        if (problem.widget.ends_with(widget) && problem.what.find(words) != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST(LayoutCheckTest, FindsEachKindOfFaultAndNamesItsWidget) {
    SmallScene small;
    Scene& scene = small.scene;
    GameObject& box = CornerWidget(scene, "Box", *small.canvas, {40, 1000}, {1000, 600});
    AddImage(box, {0.1f, 0.1f, 0.1f, 0.9f}); // see-through
    Text(scene, "Tiny", box, {20, 500}, {900, 60}, "Reward", 24.0f);
    // A single word has no blank to break at, so it has to shrink to fit 120 units; "Go on" below
    // can break and becomes two lines instead.
    Text(scene, "Squeezed", box, {20, 400}, {120, 60}, "Unbreakable", 42.0f);
    Text(scene, "Broken", box, {600, 300}, {80, 120}, "Go on", 42.0f);
    Text(scene, "Widow", box, {20, 200}, {420, 160}, "タッチで狙って発射、または", 42.0f);
    // Same place and same word as Tiny, but added later and large enough, so the overlap is
    // reported on Tiny with this widget named as the one on top.
    Text(scene, "Over", box, {20, 500}, {900, 60}, "Reward", 42.0f);
    ButtonWithCaption(scene, "First", *small.canvas, {40, 400}, {300, 100}, "Yes", {1, 1, 1, 1},
                      [] {});
    // Shifted by 160 and 20 from First while each button is 300 x 100, so the two share an area of
    // 140 x 80.
    ButtonWithCaption(scene, "Second", *small.canvas, {200, 420}, {300, 100}, "No", {1, 1, 1, 1},
                      [] {});
    const auto problems = small.Check(Rect{{0, 300}, {1080, 600}});
    EXPECT_TRUE(Names(problems, "Box/Tiny", "below the floor")) << problems.size();
    EXPECT_TRUE(Names(problems, "Box/Squeezed", "shrunk"));
    EXPECT_TRUE(Names(problems, "Box/Broken", "short label broken over 2 lines"));
    EXPECT_TRUE(Names(problems, "Box", "see-through"));
    EXPECT_TRUE(Names(problems, "Box/Tiny", "drawn over \"Reward\" (Over)"));
    // A line is never left holding the last character alone.
    EXPECT_FALSE(Names(problems, "Box/Widow", "single character"));
    EXPECT_TRUE(Names(problems, "First", "overlaps the control Second"));
    EXPECT_TRUE(Names(problems, "Second", "area where blocks are tapped"));
}

TEST(LayoutCheckTest, AButtonDrawnOverAnOpenDialogIsFound) {
    SmallScene small;
    GameObject& dialog = StretchedWidget(small.scene, "Dialog", *small.canvas);
    AddImage(dialog, {0, 0, 0, 0.6f}, shapes::kSquare);
    // Added after the dialog, so it is drawn on top of it. The caption is empty to keep text
    // faults out of this case.
    ButtonWithCaption(small.scene, "Gear", *small.canvas, {900, 1700}, {120, 120}, "", {1, 1, 1, 1},
                      [] {});
    EXPECT_TRUE(Names(small.Check(), "Gear", "lies over the open Dialog"));
}

TEST(LayoutCheckTest, ANumberInTheFieldIsHeldToTheFloorToo) {
    SmallScene small;
    small.scene.camera.size = 5.0f; // 96 pixels a unit at 540 x 960
    GameObject& block = small.scene.CreateObject("Block");
    block.SetLocalScale({0.5f, 0.5f});
    auto& number = block.AddComponent<WorldText>();
    number.text = "12.3K";
    // The block's scale counts as well: 0.3 x 0.5 x 96 = 14.4.
    number.fontSize = 0.3f; // 14.4 pixels a line: 12.3 to the em
    EXPECT_TRUE(Names(small.Check(), "Block", "in the field is drawn at 12.3 px"));
    // Now a line is 0.45 x 0.5 x 96 = 21.6 pixels, about 18.5 to the em, which clears the floor.
    number.fontSize = 0.45f;
    EXPECT_TRUE(small.Check().empty());
}

TEST(LayoutCheckTest, AWidgetUnderAnOpaqueCoverIsNotLookedAt) {
    SmallScene small;
    Text(small.scene, "Hidden", *small.canvas, {40, 1000}, {900, 60}, "tiny", 10.0f);
    // Full opacity is what hides the text: its size of 10 would otherwise be far below the floor.
    AddImage(StretchedWidget(small.scene, "Cover", *small.canvas), {0, 0, 0, 1}, shapes::kSquare);
    EXPECT_TRUE(small.Check().empty());
}

// Every screen of the game in every language at every size: what --check-layout prints.
TEST(LayoutCheckTest, EveryScreenOfTheGameReadsAndTapsCleanly) {
    FontSet fonts;
    std::ostringstream report;
    const int problems = CheckLayout(fonts, {}, report);
    EXPECT_EQ(problems, 0) << report.str();
    // Zero problems would also come from checking nothing, so one known screen, language and size
    // must appear in the report as passed.
    EXPECT_NE(report.str().find("ok   quests scrolled to the end, ja, 360 x 640"),
              std::string::npos);
}

} // namespace
} // namespace hailstone
