// The interface canvas: a 1080 x 1920 reference canvas scaled to the screen, and the widget under
// the pointer.
#pragma once

#include "engine/ref.hpp"
#include "engine/vec2.hpp"

#include <cstdint>
#include <vector>

namespace hailstone {

class Component;
class GameObject;
class RectTransform;
class Scene;

class UiSystem {
public:
    explicit UiSystem(Scene& scene) : scene_(&scene) {}

    Vec2 referenceSize{1080.0f, 1920.0f};
    // 0: the canvas keeps the reference width (its height follows the screen's shape);
    // 1: it keeps the reference height; between: a blend.
    float matchWidthOrHeight = 0.0f;

    // Pixels per canvas unit.
    float CanvasScale() const;
    // The canvas in canvas units: the reference size adapted to the screen's shape.
    Vec2 CanvasSize() const;
    Vec2 ScreenToCanvas(Vec2 pixels) const;
    Vec2 CanvasToScreen(Vec2 canvas) const;

    // The topmost active widget that takes the pointer (an image or text marked as a raycast
    // target, a button or a slider) at a screen point in pixels; drawing order decides, later in
    // the hierarchy on top. A widget cut off there by a scroll view's viewport does not count.
    Ref<GameObject> WidgetAt(Vec2 pixels) const;
    bool IsOverInterface(Vec2 pixels) const { return static_cast<bool>(WidgetAt(pixels)); }
    // Whether the primary pointer is over a widget.
    bool IsPointerOverInterface() const;
    // Whether the touch with this finger is over a widget; false when there is no such touch.
    bool IsPointerOverInterface(int fingerId) const;

    // The scene tells the canvas of every component attached, so that it can keep its index.
    struct Attached {
        bool rect = false;          // the component is a RectTransform
        bool pointerTarget = false; // its object is now in the index
    };
    Attached ComponentAttached(Component& component);
    // Grows whenever a rectangle that other widgets rest on may have moved: such a widget's own
    // fields changed, or the canvas changed size. A widget keeps its rectangle until then (or
    // until its own fields or the hierarchy change).
    std::uint64_t LayoutVersion() const;
    void LayoutChanged() { ++layoutVersion_; }
    // Objects in the index of those that can take the pointer; for tests and tools.
    std::size_t PointerTargetCount() const { return pointerTargets_.size(); }

private:
    // An object with a rectangle and a widget that may take the pointer. Whether it does (its
    // flags, its activation) is asked at each test; objects that can never take it are not here,
    // so the test does not walk the scene.
    struct PointerTarget {
        // A widget that takes the pointer while enabled and, for images and texts, while its
        // raycast flag is on.
        struct Taker {
            const Component* widget = nullptr;
            const bool* raycastTarget = nullptr; // null: always, for buttons and sliders
        };
        Ref<GameObject> object;
        // Components live as long as their object, and are never detached.
        const RectTransform* rect = nullptr;
        std::vector<Taker> takers;

        bool TakesPointer() const;
    };

    Scene* scene_; // the scene owns the canvas
    // The scale is asked for by every rectangle; it is worked out again only when what it
    // depends on changed.
    mutable Vec2 scaleScreen_;
    mutable Vec2 scaleReference_;
    mutable float scaleMatch_ = -1.0f;
    mutable float scale_ = 1.0f;
    mutable std::uint64_t layoutVersion_ = 1;
    mutable Vec2 layoutCanvas_;    // the canvas size the layout version stands for
    mutable bool inQuery_ = false; // while WidgetAt runs nothing changes: the canvas is not asked
    // Mutable: the test itself drops the entries of removed objects.
    mutable std::vector<PointerTarget> pointerTargets_;
    mutable std::uint64_t targetsVersion_ = 1; // grows when an entry is added, replaced or dropped
    // The entries whose objects are active in the hierarchy, by their place in pointerTargets_:
    // most widgets sit in closed panels. Listed again when activation or the index changed.
    mutable std::vector<std::size_t> activeTargets_;
    mutable std::uint64_t activeTargetsOf_ = 0; // the index's version they were listed from
    mutable std::uint64_t activeTargetsAt_ = 0; // the scene's activation version then
    const std::vector<std::size_t>& ActiveTargets() const;
};

} // namespace hailstone
