/*
 * Measures a scene's widgets and texts as they lie on the screen and reports layout problems, each
 * with an object's path and a message. Collect fills seen_ in hierarchy order, which the later
 * passes take as the drawing order, and each entry of texts_ points to its widget by index.
 * HideCovered then marks the texts under opaque pictures, and the checks read both lists and
 * append to problems_. Rectangles are compared in screen pixels, so canvas rectangles are
 * multiplied by the canvas scale first.
 */
#include "frontend/layout_check.hpp"

#include "engine/graphics/camera.hpp"
#include "engine/graphics/shape_names.hpp"
#include "engine/graphics/world_text.hpp"
#include "engine/scene.hpp"
#include "engine/ui/widgets.hpp"
#include "frontend/line_breaks.hpp"
#include "frontend/text_cache.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace hailstone {

namespace {

// The reference phone: 16 px at 540 pixels across, which draws the 1080-unit canvas at 0.5.
constexpr float kReferenceEm = 16.0f;
constexpr float kReferenceScale = 0.5f;
// The floor never drops below this, however small the canvas is drawn.
constexpr float kSmallestEm = 11.0f;
// A label of at most this many characters ("ブースター", "일시정지 중", "Try again") reads as
// one line.
constexpr std::size_t kShortLabel = 9;
// Rounding of a pixel either way is no fault.
constexpr float kSlack = 1.0f;

// The pictures that fill their rectangle but for rounded corners, so that what lies wholly
// under one is hidden by it.
bool FillsItsRect(const UiImage& image) {
    return image.sprite == shapes::kSquare || image.sprite == shapes::kRounded ||
           image.sprite == shapes::kPill || image.sprite == "panel";
}

// The shared stretch must exceed the slack on both axes, so touching neighbours do not count:
// spans 0 to 10 and 9 to 20 share 1 pixel and pass, while 0 to 10 and 8 to 20 share 2 and overlap.
bool Overlap(const Rect& a, const Rect& b) {
    const Vec2 aMax = a.Max();
    const Vec2 bMax = b.Max();
    return std::min(aMax.x, bMax.x) - std::max(a.min.x, b.min.x) > kSlack &&
           std::min(aMax.y, bMax.y) - std::max(a.min.y, b.min.y) > kSlack;
}

// The inner rectangle may stick out by up to the slack on each side and still count as held.
bool Holds(const Rect& outer, const Rect& inner) {
    const Vec2 outerMax = outer.Max();
    const Vec2 innerMax = inner.Max();
    return inner.min.x >= outer.min.x - kSlack && inner.min.y >= outer.min.y - kSlack &&
           innerMax.x <= outerMax.x + kSlack && innerMax.y <= outerMax.y + kSlack;
}

// Works without slack. Rectangles that only touch give nothing, so a returned one has a positive
// width and height.
std::optional<Rect> Intersection(const Rect& a, const Rect& b) {
    const Vec2 low{std::max(a.min.x, b.min.x), std::max(a.min.y, b.min.y)};
    const Vec2 high{std::min(a.Max().x, b.Max().x), std::min(a.Max().y, b.Max().y)};
    if (high.x <= low.x || high.y <= low.y) {
        return std::nullopt;
    }
    return Rect{low, high - low};
}

Rect Scaled(const Rect& rect, float scale) {
    return {rect.min * scale, rect.size * scale};
}

// Gathers the names from the object up to its root, then joins them backwards, giving for example
// "Canvas/Menu/Play".
std::string PathOf(const GameObject& object) {
    std::vector<const std::string*> names;
    for (const GameObject* up = &object; up != nullptr; up = up->Parent().Get()) {
        names.push_back(&up->name);
    }
    std::string path;
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        path += (path.empty() ? "" : "/") + **name;
    }
    return path;
}

// Starts at the parent, so an object is not below itself; callers that want to include the widget
// test for it separately.
bool IsBelow(const GameObject& object, const GameObject& ancestor) {
    for (const GameObject* up = object.Parent().Get(); up != nullptr; up = up->Parent().Get()) {
        if (up == &ancestor) {
            return true;
        }
    }
    return false;
}

// Cuts by decoded characters and not bytes, so a Korean or Japanese letter is never split. A text
// of 31 characters shows its first 30 and three dots, and line breaks become spaces to keep the
// message on one line.
std::string Quoted(const std::string& text) {
    constexpr std::size_t kShown = 30; // characters
    std::u32string shown = DecodeUtf8(text);
    const bool cut = shown.size() > kShown;
    shown.resize(std::min(shown.size(), kShown));
    std::replace(shown.begin(), shown.end(), U'\n', U' ');
    return "\"" + EncodeUtf8(shown) + (cut ? "...\"" : "\"");
}

// A widget as drawn this frame, in pixels of the screen (origin bottom-left).
struct Seen {
    const GameObject* object = nullptr;
    Rect rect;    // its rectangle
    Rect visible; // what scroll views leave of it
    bool fullScreen = false;
    const UiImage* image = nullptr; // the first enabled image
    bool takesPointer = false;
    bool control = false; // a button or a slider the player works
};

// A text as drawn: where its letters lie and at what size.
struct DrawnText {
    // An index into seen_ and not a pointer, because seen_ may move its entries while Collect is
    // still adding to it.
    std::size_t seen = 0; // its widget
    const UiText* text = nullptr;
    Rect drawn;
    float emPixels = 0;     // as the scene asks
    float fittedPixels = 0; // after the shrink to its box
    std::vector<std::u32string> lines;
    bool hidden = false;
};

// Serves one check: the lists only grow, so a second Run on the same object would add everything
// again. It keeps references to the scene, fonts and rules and pointers to widgets, so these must
// outlive it and the scene must not change meanwhile.
class Walk {
public:
    Walk(const Scene& scene, FontSet& fonts, const LayoutRules& rules)
        : scene_(scene), fonts_(fonts), rules_(rules),
          scale_(scene.ui.CanvasScale()), screen_{{0, 0}, scene.input.ScreenSize()} {}

    std::vector<LayoutProblem> Run() {
        Collect();
        // Needs the complete seen_, since a cover comes after what it hides, and must precede the
        // text and panel checks, which skip hidden texts.
        HideCovered();
        CheckTexts();
        CheckFieldTexts();
        CheckControls();
        CheckPanels();
        return problems_;
    }

private:
    const Scene& scene_;
    FontSet& fonts_;
    const LayoutRules& rules_;
    float scale_;
    Rect screen_;
    std::vector<Seen> seen_;
    std::vector<DrawnText> texts_;
    std::vector<LayoutProblem> problems_;

    void Report(const GameObject& object, std::string what) {
        problems_.push_back({PathOf(object), std::move(what)});
    }

    void Collect() {
        scene_.ForEachInHierarchyOrder([this](GameObject& object) {
            const auto* rect = object.GetComponent<RectTransform>();
            if (!object.ActiveInHierarchy() || rect == nullptr || !rect->enabled) {
                return;
            }
            Seen seen;
            seen.object = &object;
            seen.rect = Scaled(rect->CanvasRect(), scale_);
            std::optional<Rect> visible = seen.rect;
            // Nested scroll views each cut the rectangle further; the walk stops as soon as
            // nothing is left.
            for (const GameObject* up = object.Parent().Get(); up != nullptr && visible;
                 up = up->Parent().Get()) {
                const auto* viewport = up->GetComponent<RectTransform>();
                if (viewport != nullptr && up->GetComponent<ScrollView>() != nullptr) {
                    visible = Intersection(*visible, Scaled(viewport->CanvasRect(), scale_));
                }
            }
            if (!visible) {
                return; // scrolled out of sight
            }
            seen.visible = *visible;
            // Tested on the whole rectangle and not the clipped one, with the slack of Holds, so a
            // cover a pixel short of the edge still counts.
            seen.fullScreen = Holds(seen.rect, screen_);
            for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
                const Component& component = object.ComponentAt(i);
                if (!component.enabled) {
                    continue;
                }
                if (const auto* image = dynamic_cast<const UiImage*>(&component)) {
                    // The first enabled image stands for the widget's look, but a later one can
                    // still make it take the pointer.
                    seen.image = seen.image != nullptr ? seen.image : image;
                    seen.takesPointer |= image->raycastTarget;
                } else if (const auto* button = dynamic_cast<const Button*>(&component)) {
                    seen.takesPointer = true;
                    // A button that is not interactable still swallows presses, so it sets
                    // takesPointer but not control.
                    seen.control |= button->interactable;
                } else if (const auto* slider = dynamic_cast<const Slider*>(&component)) {
                    seen.takesPointer = true;
                    seen.control |= slider->interactable;
                } else if (const auto* text = dynamic_cast<const UiText*>(&component)) {
                    seen.takesPointer |= text->raycastTarget;
                    // The widget is pushed only after this loop, so the current size of seen_ is
                    // the index it will get.
                    Measure(*text, seen_.size(), seen.rect);
                }
            }
            seen_.push_back(seen);
        });
    }

    // Lays the text out as the painter does: at a size of the text cache's ladder, wrapped at
    // its box's width, shrunk when wider than the box or much taller.
    void Measure(const UiText& text, std::size_t seen, const Rect& box) {
        // Texts too faint to read and boxes under a pixel wide are left out of every later text
        // check.
        if (text.text.empty() || text.color.a <= 0.05f || box.size.x < 1.0f) {
            return;
        }
        DrawnText drawn;
        drawn.seen = seen;
        drawn.text = &text;
        // The font size is a line height, so dividing by the line height per em gives the em size
        // that the floor is set in.
        drawn.emPixels = text.fontSize * scale_ / kLineHeightPerEm;
        const int size = TextCache::LadderSize(drawn.emPixels);
        const int wrap = TextCache::LadderWrap(static_cast<int>(box.size.x), drawn.emPixels);
        const TextMeasure measure = fonts_.Measure(text.text, size, text.bold, wrap);
        if (measure.width <= 0) {
            return;
        }
        // The text was measured at a ladder size, so this factor brings it back to the size asked
        // for: at 20 px measured at 24, a width of 240 becomes 200.
        const float back = drawn.emPixels / static_cast<float>(size);
        const Vec2 natural{static_cast<float>(measure.width) * back,
                           static_cast<float>(measure.height) * back};
        const float fit = FitToBox(natural, box.size);
        drawn.fittedPixels = drawn.emPixels * fit;
        const Vec2 size2 = natural * fit;
        // Relies on the alignments being numbered row by row from the top left, three to a row.
        // Number 5 gives column 1.0 and row index 1, so row 0.5: the middle of the right edge.
        const int index = static_cast<int>(text.alignment);
        const float column = static_cast<float>(index % 3) / 2.0f;
        const int rowIndex = index / 3; // 0 top, 1 middle, 2 bottom
        const float row = 1.0f - static_cast<float>(rowIndex) / 2.0f;
        // The anchor lies at the same fraction of the box as of the text. In a box from x 100 that
        // is 200 wide, column 0.5 puts it at 200, and a text 80 wide starts at 160.
        const Vec2 anchor = box.min + box.size.Scaled({column, row});
        drawn.drawn = {{anchor.x - size2.x * column, anchor.y - size2.y * row}, size2};
        drawn.lines = measure.lines;
        texts_.push_back(std::move(drawn));
    }

    // Whether a later opaque picture, not one of the widget's own backgrounds, lies over all of
    // `area` of widget `index`.
    bool CoveredLater(std::size_t index, const Rect& area) const {
        const GameObject& object = *seen_[index].object;
        for (std::size_t later = index + 1; later < seen_.size(); ++later) {
            const Seen& cover = seen_[later];
            if (cover.image == nullptr || cover.image->color.a < 1.0f ||
                cover.image->fillMethod != FillMethod::None || !FillsItsRect(*cover.image) ||
                IsBelow(object, *cover.object)) {
                continue;
            }
            // One picture must hide the whole area; two that cover half each do not count. The
            // clipped rectangle is used, since a cover inside a scroll view hides only where it
            // shows.
            if (Holds(cover.visible, area)) {
                return true;
            }
        }
        return false;
    }

    void HideCovered() {
        for (DrawnText& text : texts_) {
            // Asks about the drawn letters and not the widget's rectangle, which may be much
            // larger than the text.
            text.hidden = CoveredLater(text.seen, text.drawn);
        }
    }

    // The nearest widget above with a picture: the box a text is drawn in.
    const Seen* BoxAround(std::size_t index) const {
        // Begins with the text's own widget, so a picture on the same object is its box.
        for (const GameObject* up = seen_[index].object; up != nullptr; up = up->Parent().Get()) {
            // Counts down from index to 0 inclusive. Searching only backwards is enough, as
            // ancestors precede their children in hierarchy order.
            for (std::size_t i = index + 1; i-- > 0;) {
                if (seen_[i].object == up && seen_[i].image != nullptr) {
                    return &seen_[i];
                }
            }
        }
        return nullptr;
    }

    void CheckTexts() {
        const float floor = rules_.smallestEmPixels;
        for (std::size_t t = 0; t < texts_.size(); ++t) {
            const DrawnText& text = texts_[t];
            const GameObject& object = *seen_[text.seen].object;
            if (text.hidden) {
                continue;
            }
            const std::string quoted = Quoted(text.text->text);
            std::ostringstream size;
            size.precision(3);
            // The margin of 0.05 absorbs float error: with a floor of 16, 15.96 passes and 15.9 is
            // reported. The shrunk size is looked at only if the asked size is large enough, so a
            // text gets one size report at most.
            if (text.emPixels + 0.05f < floor) {
                size << quoted << " is drawn at " << text.emPixels << " px, below the floor of "
                     << floor << " px";
                Report(object, size.str());
            } else if (text.fittedPixels + 0.05f < floor) {
                size << quoted << " is shrunk to " << text.fittedPixels
                     << " px to fit its box, below the floor of " << floor << " px";
                Report(object, size.str());
            }
            // The box is checked only for a text that lies within the screen, so one overflow is
            // not reported twice.
            if (!Holds(screen_, text.drawn)) {
                Report(object, quoted + " is cut off by the screen's edge");
            } else if (const Seen* box = BoxAround(text.seen);
                       box != nullptr && !Holds(box->rect, text.drawn)) {
                Report(object, quoted + " overflows its box " + box->object->name);
            }
            const std::u32string whole = DecodeUtf8(text.text->text);
            // Sizes count characters, not bytes: "Try again" has 9 and is still short. A line
            // break written in the text itself is deliberate and exempts the label.
            if (text.lines.size() > 1 && whole.size() <= kShortLabel &&
                whole.find(U'\n') == std::u32string::npos) {
                Report(object, quoted + " is a short label broken over " +
                                   std::to_string(text.lines.size()) + " lines");
            }
            if (text.lines.size() > 1) {
                for (std::size_t i = 0; i < text.lines.size(); ++i) {
                    const std::u32string& line = text.lines[i];
                    // Spaces do not count, so a line of one letter and a space is caught, while an
                    // empty line is not.
                    const auto letters = std::count_if(line.begin(), line.end(),
                                                       [](char32_t c) { return c != U' '; });
                    if (letters == 1) {
                        Report(object, quoted + " has a line holding a single character (line " +
                                           std::to_string(i + 1) + ")");
                    }
                }
            }
            // Starting after t reports each pair once, under the earlier text. The visible parts
            // must overlap as well, so letters that a scroll view has cut away do not collide.
            for (std::size_t u = t + 1; u < texts_.size(); ++u) {
                const DrawnText& other = texts_[u];
                if (!other.hidden && !Separated(text.seen, other.seen) &&
                    Overlap(text.drawn, other.drawn) &&
                    Overlap(seen_[text.seen].visible, seen_[other.seen].visible)) {
                    Report(object, quoted + " is drawn over " + Quoted(other.text->text) + " (" +
                                       seen_[other.seen].object->name + ")");
                }
            }
        }
    }

    // Whether a full-screen picture drawn after widget `first` and up to `second` lies between
    // them: it takes the presses meant for the first and dims it.
    bool Separated(std::size_t first, std::size_t second) const {
        // Includes the second widget itself, whose own picture may be the cover. A cover that
        // holds the first widget is its background and separates nothing.
        for (std::size_t k = first + 1; k <= second && k < seen_.size(); ++k) {
            if (seen_[k].fullScreen && seen_[k].image != nullptr &&
                !IsBelow(*seen_[first].object, *seen_[k].object)) {
                return true;
            }
        }
        return false;
    }

    // Whether a full-screen picture drawn later takes the presses meant for widget `index`.
    bool Blocked(std::size_t index) const {
        for (std::size_t k = index + 1; k < seen_.size(); ++k) {
            // Unlike in Separated, the picture must be a raycast target, since one that only dims
            // lets presses through, and the search runs to the end of the list.
            if (seen_[k].fullScreen && seen_[k].image != nullptr && seen_[k].image->raycastTarget &&
                !IsBelow(*seen_[index].object, *seen_[k].object)) {
                return true;
            }
        }
        return false;
    }

    // A full-screen cover drawn before widget `index` that it is not part of: an open dialog the
    // widget would lie on.
    const Seen* DialogUnder(std::size_t index) const {
        // Returns the earliest such cover, so with two dialogs open the message names the lower
        // one.
        for (std::size_t k = 0; k < index; ++k) {
            if (seen_[k].fullScreen && seen_[k].image != nullptr && seen_[k].image->raycastTarget &&
                !IsBelow(*seen_[index].object, *seen_[k].object)) {
                return &seen_[k];
            }
        }
        return nullptr;
    }

    // The texts in the field (a block's hit points, a penalty) are read as well: their line
    // height on the screen, at the object's size now.
    void CheckFieldTexts() {
        const Camera& camera = scene_.camera;
        // A camera without a positive size would make the division below meaningless, so the
        // field's texts are skipped.
        if (camera.size <= 0) {
            return;
        }
        // The camera's size is half the visible height in world units: a screen 1920 pixels high
        // at size 10 gives 96 pixels per unit.
        const float pixelsPerUnit = screen_.size.y / (2.0f * camera.size);
        scene_.ForEachObject([&](GameObject& object) {
            if (!object.ActiveInHierarchy()) {
                return;
            }
            const auto* text = object.GetComponent<WorldText>();
            if (text == nullptr || !text->enabled || text->text.empty() || text->color.a <= 0.05f) {
                return;
            }
            // A mirrored object has a negative scale, and abs keeps its text from passing for one
            // below the floor.
            const float em =
                text->fontSize * std::abs(object.WorldScale().y) * pixelsPerUnit / kLineHeightPerEm;
            if (em + 0.05f < rules_.smallestEmPixels) {
                std::ostringstream what;
                what.precision(3);
                what << Quoted(text->text) << " in the field is drawn at " << em
                     << " px, below the floor of " << rules_.smallestEmPixels << " px";
                Report(object, what.str());
            }
        });
    }

    // Tells whether a widget belongs to a full-screen cover or is one itself, which exempts it
    // from the play area and dialog checks.
    bool UnderFullScreen(std::size_t index) const {
        for (std::size_t i = 0; i <= index; ++i) {
            if (seen_[i].fullScreen && seen_[i].image != nullptr &&
                (i == index || IsBelow(*seen_[index].object, *seen_[i].object))) {
                return true;
            }
        }
        return false;
    }

    void CheckControls() {
        for (std::size_t i = 0; i < seen_.size(); ++i) {
            const Seen& seen = seen_[i];
            // A widget hidden by an opaque picture or cut off by a later full-screen one receives
            // no presses, so it cannot be in the way.
            if (!seen.takesPointer || CoveredLater(i, seen.visible) || Blocked(i)) {
                continue;
            }
            // The play area is optional and given in canvas units, hence the scaling. This check
            // comes before the one for controls because a plain picture that is a raycast target
            // swallows taps just as a button does.
            if (rules_.playArea && !UnderFullScreen(i) &&
                Overlap(seen.visible, Scaled(*rules_.playArea, scale_))) {
                Report(*seen.object, "takes the pointer over the area where blocks are tapped");
            }
            if (!seen.control) {
                continue;
            }
            // A dialog's own controls lie over the dialogs before it by design.
            if (const Seen* dialog = DialogUnder(i); dialog != nullptr && !UnderFullScreen(i)) {
                Report(*seen.object, "lies over the open " + dialog->object->name +
                                         " and takes the presses meant for it");
            }
            // Later widgets only, so a pair is reported once. A control nested in this one is
            // meant to lie on it and is skipped, as is one that is itself blocked or covered.
            for (std::size_t j = i + 1; j < seen_.size(); ++j) {
                const Seen& other = seen_[j];
                if (other.control && !Blocked(j) && Overlap(seen.visible, other.visible) &&
                    !IsBelow(*other.object, *seen.object) && !CoveredLater(j, other.visible)) {
                    Report(*seen.object, "overlaps the control " + other.object->name);
                }
            }
        }
    }

    // A box that holds texts or controls must hide what lies behind it; a full-screen dimming
    // may let the field show through, but not another panel's texts.
    void CheckPanels() {
        // Only half-transparent pictures get past the first test: with an opacity above 0.05 and
        // below 1, and without a fill method.
        for (std::size_t i = 0; i < seen_.size(); ++i) {
            const Seen& seen = seen_[i];
            // An invisible picture only takes the pointer; a partly filled one is a bar.
            if (seen.image == nullptr || seen.image->color.a >= 1.0f ||
                seen.image->color.a <= 0.05f || seen.image->fillMethod != FillMethod::None) {
                continue;
            }
            if (!seen.fullScreen) {
                // A measured text somewhere below the picture makes it a panel; a translucent
                // picture without text, such as a highlight, is left alone.
                const bool holds = std::any_of(texts_.begin(), texts_.end(), [&](const auto& t) {
                    return IsBelow(*seen_[t.seen].object, *seen.object);
                });
                if (holds) {
                    std::ostringstream what;
                    what << "is a see-through panel (opacity " << seen.image->color.a << ")";
                    Report(*seen.object, what.str());
                }
                continue;
            }
            for (const DrawnText& text : texts_) {
                // A text at or after the picture in drawing order lies on top of it and does not
                // show through.
                if (text.hidden || text.seen >= i) {
                    continue;
                }
                // Looks for the full-screen picture the text belongs to. A text without one is not
                // part of such a panel and may be seen through the dimming.
                for (std::size_t o = 0; o < text.seen; ++o) {
                    if (seen_[o].fullScreen && seen_[o].image != nullptr &&
                        IsBelow(*seen_[text.seen].object, *seen_[o].object)) {
                        Report(*seen.object, "lets " + Quoted(text.text->text) + " of " +
                                                 seen_[o].object->name + " show through");
                        // Ancestors come first in the list, so the outermost panel is named, and
                        // the text is reported once for this dimming.
                        break;
                    }
                }
            }
        }
    }
};

} // namespace

float SmallestEmPixels(float canvasScale) {
    return std::max(kSmallestEm, kReferenceEm * canvasScale / kReferenceScale);
}

// Each call builds a fresh Walk, so no findings carry over, and the widget pointers it gathers end
// with the call. fonts_ must be set, as it is dereferenced here.
std::vector<LayoutProblem> LayoutCheck::Check(const Scene& scene, const LayoutRules& rules) {
    return Walk(scene, *fonts_, rules).Run();
}

} // namespace hailstone
