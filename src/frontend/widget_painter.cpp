/*
 * Turns the scene's widgets into quads in two passes. Draw first walks the hierarchy and records a
 * Visit for each widget that can be seen, with its rectangle, canvas-to-output map, clip and
 * pressed state, noting where the last full opaque cover sits in the list. It then paints from
 * that cover onwards, while the widgets before it get their pictures and texts prepared under a
 * time limit. Geometry goes through Affine maps, so scale, turn and the flip from y up to y down
 * are settled before a quad reaches the QuadPainter.
 */
#include "frontend/widget_painter.hpp"

#include "engine/graphics/shape_names.hpp"
#include "frontend/world_painter.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace hailstone {

namespace {

// A 2 x 3 affine map of canvas points: (x, y) -> (a x + b y + tx, c x + d y + ty).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 Apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    // Leaves out the translation, as edges and lengths must not move with the origin.
    Vec2 ApplyToDirection(Vec2 v) const { return {a * v.x + b * v.y, c * v.x + d * v.y}; }
    // this after other
    Affine After(const Affine& o) const {
        return {a * o.a + b * o.c, a * o.b + b * o.d,        c * o.a + d * o.c,
                c * o.b + d * o.d, a * o.tx + b * o.ty + tx, c * o.tx + d * o.ty + ty};
    }

    // Scaling and turning about `pivot`.
    static Affine About(Vec2 pivot, Vec2 scale, float degrees) {
        const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
        const float cs = std::cos(radians);
        const float sn = std::sin(radians);
        Affine m{cs * scale.x, -sn * scale.y, sn * scale.x, cs * scale.y, 0, 0};
        const Vec2 moved = m.ApplyToDirection(pivot);
        m.tx = pivot.x - moved.x;
        m.ty = pivot.y - moved.y;
        return m;
    }
};

bool IsIdentityPlacement(const GameObject& object) {
    return object.LocalScale() == Vec2{1, 1} && object.LocalRotation() == 0;
}

// The canvas map of a widget: every ancestor widget's own scale and turn, about its pivot.
Affine CanvasMapOf(const GameObject& widget) {
    Affine map;
    // Goes from the widget outwards and puts each ancestor's map after those gathered so far, so
    // inner transforms apply before outer ones. Reversing the order would turn a child about the
    // wrong point.
    for (const GameObject* object = &widget; object != nullptr; object = object->Parent().Get()) {
        if (IsIdentityPlacement(*object)) {
            continue;
        }
        const auto* rect = object->GetComponent<RectTransform>();
        // Without a rectangle there is no pivot to scale or turn about, so such an object adds
        // nothing to the map.
        if (rect == nullptr) {
            continue;
        }
        const Rect area = rect->CanvasRect();
        const Vec2 pivot = area.min + rect->Pivot().Scaled(area.size);
        map = Affine::About(pivot, object->LocalScale(), object->LocalRotation()).After(map);
    }
    return map;
}

LineAlignment LineAlignmentOf(TextAlignment alignment) {
    // The alignment values form a 3 x 3 grid counted row by row, so the remainder is the column: 4
    // gives 1, the centre. Reordering the enumerators would break this and the anchor in DrawText.
    switch (static_cast<int>(alignment) % 3) {
    case 0:
        return LineAlignment::Left;
    case 1:
        return LineAlignment::Center;
    default:
        return LineAlignment::Right;
    }
}

// The part of the output a widget inside scroll views may draw on: the overlap of their
// viewports, in output pixels. Empty when no view encloses the widget.
std::optional<SDL_Rect> ClipOf(const GameObject& widget, const Affine& canvasToOutput) {
    std::optional<SDL_Rect> clip;
    // Starts at the parent, so a scroll view does not clip its own widget to itself.
    for (const GameObject* object = widget.Parent().Get(); object != nullptr;
         object = object->Parent().Get()) {
        const auto* viewport = object->GetComponent<RectTransform>();
        if (object->GetComponent<ScrollView>() == nullptr || viewport == nullptr) {
            continue;
        }
        const Rect area = viewport->CanvasRect();
        const Affine map = canvasToOutput.After(CanvasMapOf(*object));
        const Vec2 a = map.Apply(area.min);
        const Vec2 b = map.Apply(area.Max());
        // The map flips y, so the corners are sorted again here. Rounding outwards keeps pixels
        // the viewport covers only in part.
        SDL_Rect box{static_cast<int>(std::floor(std::min(a.x, b.x))),
                     static_cast<int>(std::floor(std::min(a.y, b.y))), 0, 0};
        box.w = static_cast<int>(std::ceil(std::max(a.x, b.x))) - box.x;
        box.h = static_cast<int>(std::ceil(std::max(a.y, b.y))) - box.y;
        if (clip) {
            SDL_Rect overlap{};
            if (!SDL_IntersectRect(&*clip, &box, &overlap)) {
                // Views that do not overlap leave a zero-sized clip rather than none; Draw drops
                // widgets with such a clip, whereas an unset one would let them paint everywhere.
                overlap = SDL_Rect{0, 0, 0, 0};
            }
            box = overlap;
        }
        clip = box;
    }
    return clip;
}

} // namespace

struct WidgetPainter::Placement {
    Rect canvas;             // the rectangle in canvas units
    Affine toScreen;         // canvas units -> output pixels, y down
    float pixelsPerUnit = 1; // along the rectangle's width, for text sizes

    // The part of the rectangle from (s0, t0) to (s1, t1), as fractions, on the screen.
    ScreenQuad Quad(float s0 = 0, float t0 = 0, float s1 = 1, float t1 = 1) const {
        const Vec2 bottomLeft = canvas.min + canvas.size.Scaled({s0, t0});
        const Vec2 bottomRight = canvas.min + canvas.size.Scaled({s1, t0});
        const Vec2 topLeft = canvas.min + canvas.size.Scaled({s0, t1});
        const Vec2 origin = toScreen.Apply(bottomLeft);
        return {origin, toScreen.Apply(bottomRight) - origin, toScreen.Apply(topLeft) - origin};
    }
};

struct WidgetPainter::Visit {
    // Points into the scene without owning the object; Draw clears the list before filling it
    // again, so a Visit is meant for the frame that made it.
    const GameObject* object = nullptr;
    Placement placement;
    std::optional<SDL_Rect> clip; // set inside scroll views
    bool pressed = false;
};

struct WidgetPainter::TextSize {
    float emPixels = 0;
    LineAlignment lines = LineAlignment::Left;
    int wrap = 0; // pixels
};

namespace {

// Hidden widgets get this much of a frame for their pictures and texts; one slow text may overrun.
constexpr auto kReadyingPerFrame = std::chrono::microseconds(1000);

} // namespace

WidgetPainter::WidgetPainter(QuadPainter& quads, PictureBook& pictures, TextCache& texts)
    : quads_(&quads), pictures_(&pictures), texts_(&texts) {}

// Defined here because Visit is incomplete in the header, and destroying the vector of visits
// needs the whole type.
WidgetPainter::~WidgetPainter() = default;

void WidgetPainter::Draw(Scene& scene, Vec2 outputPixels) {
    const Vec2 screen = scene.input.ScreenSize();
    const float scale = scene.ui.CanvasScale();
    // Canvas -> engine pixels (bottom-left origin) -> output pixels (top-left origin).
    const Vec2 outputPerPixel{screen.x > 0 ? outputPixels.x / screen.x : 1.0f,
                              screen.y > 0 ? outputPixels.y / screen.y : 1.0f};
    // The negative y scale and the offset by the output height flip the picture. With canvas scale
    // 0.5, a 960 x 540 screen and a 1920 x 1080 output, canvas point (100, 100) lands at (100,
    // 980).
    const Affine canvasToOutput{scale * outputPerPixel.x,  0, 0,
                                -scale * outputPerPixel.y, 0, outputPixels.y};
    // The widget the held pointer went down on looks pressed.
    Ref<GameObject> pressed;
    if (scene.input.PointerHeld()) {
        pressed = scene.ui.WidgetAt(scene.input.PointerPosition());
    }

    visits_.clear();
    std::size_t firstSeen = 0; // widgets before it lie under an opaque cover
    scene.ForEachInHierarchyOrder([&](GameObject& object) {
        if (!object.ActiveInHierarchy()) {
            return;
        }
        const auto* rect = object.GetComponent<RectTransform>();
        if (rect == nullptr || !rect->enabled) {
            return;
        }
        Visit visit;
        visit.object = &object;
        visit.placement.canvas = rect->CanvasRect();
        // A root object with no scale or turn has nothing to gather, so the walk up the ancestors
        // is skipped.
        const Affine map =
            IsIdentityPlacement(object) && !object.Parent() ? Affine{} : CanvasMapOf(object);
        visit.placement.toScreen = canvasToOutput.After(map);
        // Measured after all maps, so the scale of the widget and its ancestors counts towards the
        // text size.
        visit.placement.pixelsPerUnit = visit.placement.toScreen.ApplyToDirection({1, 0}).Length();
        visit.pressed = pressed.Is(object) && object.GetComponent<Button>() != nullptr &&
                        object.GetComponent<Button>()->interactable;
        visit.clip = ClipOf(object, canvasToOutput);
        if (visit.clip && (visit.clip->w <= 0 || visit.clip->h <= 0)) {
            return; // scrolled out of sight
        }
        // A clipped widget is not taken as a cover, since its clip may leave part of the output
        // open.
        if (!visit.clip && CoversOutput(object, visit.placement, outputPixels)) {
            // Taken before the push, so it is the cover's own index and the cover is still
            // painted. A later cover replaces an earlier one: with 40 visits recorded before it,
            // painting starts at 40.
            firstSeen = visits_.size();
        }
        visits_.push_back(visit);
    });
    // The frame a cover comes up shows it as soon as it can; the frames after it ready what it
    // hides.
    if (coveredLastFrame_) {
        // Without a cover in this frame the count is 0 and nothing is readied.
        ReadyHidden(firstSeen);
    }
    coveredLastFrame_ = firstSeen > 0;
    for (std::size_t i = firstSeen; i < visits_.size(); ++i) {
        Paint(visits_[i]);
    }
}

bool WidgetPainter::CoversOutput(const GameObject& object, const Placement& placement,
                                 Vec2 outputPixels) {
    const ScreenQuad quad = placement.Quad();
    // The bounds test below compares opposite corners, which describes the covered area only when
    // the edges run along the axes.
    const bool upright = quad.across.y == 0 && quad.up.x == 0;
    const Vec2 corner = quad.origin + quad.across + quad.up;
    if (!upright || std::min(quad.origin.x, corner.x) > 0 ||
        std::max(quad.origin.x, corner.x) < outputPixels.x ||
        std::min(quad.origin.y, corner.y) > 0 ||
        std::max(quad.origin.y, corner.y) < outputPixels.y) {
        return false;
    }
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        const auto* image = dynamic_cast<const UiImage*>(&object.ComponentAt(i));
        // A partly filled, translucent or disabled image would let widgets behind it show through.
        // The picture is looked up last, after the cheaper tests have passed.
        if (image != nullptr && image->enabled && image->fillMethod == FillMethod::None &&
            image->color.a >= 1.0f && pictures_->Get(image->sprite).opaque) {
            return true;
        }
    }
    return false;
}

void WidgetPainter::Paint(const Visit& visit) {
    const GameObject& object = *visit.object;
    if (visit.clip) {
        // The clip is renderer state that outlasts this call, so it is set for this widget alone
        // and lifted again below; left in place, it would cut off the widgets that follow.
        SDL_RenderSetClipRect(quads_->Renderer(), &*visit.clip);
    }
    // Components paint in the order they sit on the object, so a text listed after an image
    // appears on top of it.
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        const Component& component = object.ComponentAt(i);
        if (!component.enabled) {
            continue;
        }
        if (const auto* image = dynamic_cast<const UiImage*>(&component)) {
            DrawImage(*image, visit.placement, visit.pressed);
        } else if (const auto* text = dynamic_cast<const UiText*>(&component)) {
            DrawText(*text, visit.placement);
        } else if (const auto* slider = dynamic_cast<const Slider*>(&component)) {
            DrawSlider(*slider, visit.placement);
        }
    }
    if (visit.clip) {
        SDL_RenderSetClipRect(quads_->Renderer(), nullptr);
    }
}

void WidgetPainter::ReadyHidden(std::size_t count) {
    const auto until = std::chrono::steady_clock::now() + kReadyingPerFrame;
    // Begins at the first widget each frame. What is already cached costs little, and asking again
    // also renews a text's last use, so the texts reached here are not dropped by
    // TextCache::EndFrame while they wait. The clock is read between widgets, not within one.
    for (std::size_t v = 0; v < count && std::chrono::steady_clock::now() < until; ++v) {
        const GameObject& object = *visits_[v].object;
        for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
            const Component& component = object.ComponentAt(i);
            if (!component.enabled) {
                continue;
            }
            if (const auto* image = dynamic_cast<const UiImage*>(&component)) {
                pictures_->Get(image->sprite);
            } else if (const auto* text = dynamic_cast<const UiText*>(&component)) {
                if (const auto size = TextSizeOf(*text, visits_[v].placement)) {
                    // The arguments have to match those in DrawText, as they make up the cache
                    // key; a difference would ready an image that is never drawn.
                    texts_->Get(text->text, size->emPixels, size->lines, size->wrap, text->bold);
                }
            } else if (dynamic_cast<const Slider*>(&component) != nullptr) {
                pictures_->Get(shapes::kPill);
                pictures_->Get(shapes::kCircle);
            }
        }
    }
}

void WidgetPainter::DrawImage(const UiImage& image, const Placement& placement, bool pressed) {
    const Picture& picture = pictures_->Get(image.sprite);
    Color color = image.color;
    if (pressed) {
        // A pressed button darkens a little, so a tap is seen before its effect.
        color.r *= 0.82f;
        color.g *= 0.82f;
        color.b *= 0.82f;
    }
    const ScreenQuad quad = placement.Quad();
    switch (image.fillMethod) {
    case FillMethod::None:
        quads_->Draw(picture, quad, color);
        break;
    case FillMethod::Horizontal:
        quads_->Draw(picture, quad, color, image.fillAmount, QuadPainter::FillAxis::Across);
        break;
    case FillMethod::Vertical:
        quads_->Draw(picture, quad, color, image.fillAmount, QuadPainter::FillAxis::Up);
        break;
    case FillMethod::Radial:
        quads_->DrawRadial(picture, quad, color, image.fillAmount);
        break;
    }
}

// Shared by DrawText and ReadyHidden so that both ask the cache for the same image. Returns
// nothing for a text that would not be seen: empty, fully transparent, or too small.
std::optional<WidgetPainter::TextSize> WidgetPainter::TextSizeOf(const UiText& text,
                                                                 const Placement& placement) const {
    if (text.text.empty() || text.color.a <= 0) {
        return std::nullopt;
    }
    const float ppu = placement.pixelsPerUnit;
    const Vec2 box = placement.canvas.size * ppu;
    // The font size acts as a line height in canvas units, so it is divided down to an em size
    // here and multiplied back when DrawText passes on the line height.
    const float emPixels = text.fontSize * ppu / kLineHeightPerEm;
    // A box under one pixel wide would also truncate to a wrap width of 0, which the cache takes
    // as no wrapping at all.
    if (emPixels < 2.0f || box.x < 1.0f) {
        return std::nullopt;
    }
    return TextSize{emPixels, LineAlignmentOf(text.alignment), static_cast<int>(box.x)};
}

void WidgetPainter::DrawText(const UiText& text, const Placement& placement) {
    const std::optional<TextSize> wanted = TextSizeOf(text, placement);
    if (!wanted) {
        return;
    }
    const float emPixels = wanted->emPixels;
    const Vec2 box = placement.canvas.size * placement.pixelsPerUnit;
    const TextImage* image =
        &texts_->Get(text.text, emPixels, wanted->lines, wanted->wrap, text.bold);
    if (image->texture == nullptr) {
        return;
    }
    // The image comes at a ladder size. For a wanted em of 20 that is 21, so an image 210 pixels
    // wide is drawn 200 wide.
    float shrink = emPixels / static_cast<float>(image->pixelSize);
    Vec2 size{static_cast<float>(image->width) * shrink,
              static_cast<float>(image->height) * shrink};
    // A text 200 pixels wide in a box of 150 gets 0.75. Both sides shrink by the same factor, so
    // the letters keep their shape.
    const float fit = FitToBox(size, box);
    size = size * fit;
    // The alignment point of the box, and the turn of the whole widget.
    const int index = static_cast<int>(text.alignment);
    // Columns give 0, 0.5 or 1 from the left and rows 1, 0.5 or 0 from the bottom: index 5 is
    // column 1, row 0.5, the middle of the right edge.
    const float column = static_cast<float>(index % 3) / 2.0f;
    // NOLINTNEXTLINE(bugprone-integer-division): the whole row of the 3 x 3 grid
    const float row = 1.0f - static_cast<float>(index / 3) / 2.0f;
    const ScreenQuad whole = placement.Quad();
    const Vec2 anchor = whole.origin + whole.across * column + whole.up * row;
    const Vec2 across = whole.across.Normalized();
    // Output y points down, so it is negated to make an anticlockwise turn positive, as in
    // Affine::About.
    const float degrees = std::atan2(-across.y, across.x) * 180.0f / std::numbers::pi_v<float>;
    DrawTextImage(*quads_, *image, AlignedTextQuad(anchor, size, text.alignment, degrees),
                  text.color, emPixels * kLineHeightPerEm * fit);
}

void WidgetPainter::DrawSlider(const Slider& slider, const Placement& placement) {
    const Picture& pill = pictures_->Get(shapes::kPill);
    // Keeps the fill and the knob's centre on the bar even if the slider's value lies outside its
    // range.
    const float value = std::clamp(slider.NormalizedValue(), 0.0f, 1.0f);
    quads_->Draw(pill, placement.Quad(), slider.backgroundColor);
    quads_->Draw(pill, placement.Quad(), slider.fillColor, value);
    // A slider that cannot be moved is drawn as a plain bar, with no knob to suggest dragging.
    if (!slider.interactable) {
        return;
    }
    // A knob a little taller than the bar, centred on the value.
    const float height = placement.canvas.size.y;
    const float width = placement.canvas.size.x;
    // Both sizes are divisors below.
    if (width <= 0 || height <= 0) {
        return;
    }
    const float knob = height * 1.6f;
    // The knob's size is turned into fractions of each side, which keeps it round on a long bar.
    // For a 200 x 20 bar at 0.5 the knob is 32 units: s runs from 0.42 to 0.58 and t from -0.3 to
    // 1.3, past the bar above and below.
    const float s0 = value - knob / 2.0f / width;
    const float t0 = 0.5f - knob / 2.0f / height;
    const ScreenQuad quad = placement.Quad(s0, t0, s0 + knob / width, t0 + knob / height);
    quads_->Draw(pictures_->Get(shapes::kCircle), quad, {0.15f, 0.2f, 0.35f, 0.25f});
    ScreenQuad inner = quad;
    const float margin = 0.12f;
    // The origin moves while the edges still have their full length; shrinking them first would
    // put the white disc off centre. It ends up 76 % as wide as the dark one, which shows as a rim
    // around it.
    inner.origin += inner.across * margin + inner.up * margin;
    inner.across *= 1 - 2 * margin;
    inner.up *= 1 - 2 * margin;
    quads_->Draw(pictures_->Get(shapes::kCircle), inner, Color::White());
}

} // namespace hailstone
