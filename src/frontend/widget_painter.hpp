// Draws the interface: every active widget in hierarchy order (later on top), its rectangle mapped
// from the reference canvas to the window, scaled and turned about its pivot like its ancestors.
// What lies under an opaque widget that fills the whole window (a loading screen) is not drawn;
// from the next frame on its pictures and texts are readied a little each frame, so the frame
// that uncovers them does not stall.
#pragma once

#include "engine/scene.hpp"
#include "engine/ui/widgets.hpp"
#include "frontend/picture_book.hpp"
#include "frontend/quad_painter.hpp"
#include "frontend/text_cache.hpp"

#include <optional>
#include <vector>

namespace hailstone {

class WidgetPainter {
public:
    WidgetPainter(QuadPainter& quads, PictureBook& pictures, TextCache& texts);
    ~WidgetPainter();
    WidgetPainter(const WidgetPainter&) = delete;
    WidgetPainter& operator=(const WidgetPainter&) = delete;

    void Draw(Scene& scene, Vec2 outputPixels);

private:
    struct Placement; // a widget's rectangle on the screen
    struct Visit;     // a widget to draw this frame, where and how
    struct TextSize;  // the size and wrap width a text is rendered at

    bool CoversOutput(const GameObject& object, const Placement& placement, Vec2 outputPixels);
    void Paint(const Visit& visit);
    // Makes the pictures and texts of hidden widgets, in order, until the frame's share is spent.
    void ReadyHidden(std::size_t count);
    std::optional<TextSize> TextSizeOf(const UiText& text, const Placement& placement) const;

    void DrawImage(const UiImage& image, const Placement& placement, bool pressed);
    void DrawText(const UiText& text, const Placement& placement);
    void DrawSlider(const Slider& slider, const Placement& placement);

    QuadPainter* quads_;
    PictureBook* pictures_;
    TextCache* texts_;
    std::vector<Visit> visits_; // kept between frames for its capacity
    bool coveredLastFrame_ = false;
};

} // namespace hailstone
