// Draws the interface: every active widget in hierarchy order (later on top), its rectangle mapped
// from the reference canvas to the window, scaled and turned about its pivot like its ancestors.
#pragma once

#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "frontend/picture_book.hpp"
#include "frontend/quad_painter.hpp"
#include "frontend/text_cache.hpp"

namespace hailstone {

class WidgetPainter {
public:
    WidgetPainter(QuadPainter& quads, PictureBook& pictures, TextCache& texts)
        : quads_(&quads), pictures_(&pictures), texts_(&texts) {}

    void Draw(Scene& scene, Vec2 outputPixels);

private:
    struct Placement; // a widget's rectangle on the screen

    void DrawImage(const UiImage& image, const Placement& placement, bool pressed);
    void DrawText(const UiText& text, const Placement& placement);
    void DrawSlider(const Slider& slider, const Placement& placement);

    QuadPainter* quads_;
    PictureBook* pictures_;
    TextCache* texts_;
};

} // namespace hailstone
