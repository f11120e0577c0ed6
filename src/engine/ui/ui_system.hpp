// The interface canvas: a 1080 x 1920 reference canvas scaled to the screen, and the widget under
// the pointer.
#pragma once

#include "engine/core/ref.hpp"
#include "engine/core/vec2.hpp"
#include "engine/ui/hit_region.hpp"
#include "engine/ui/rect_transform.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace hailstone {

class Component;
class GameObject;
class Scene;

class UiSystem {
public:
    explicit UiSystem(Scene& scene) : scene_(&scene) {}

    Vec2 referenceSize{1080.0f, 1920.0f};
    // 0: the canvas keeps the reference width (its height follows the screen's shape);
    // 1: it keeps the reference height; between: a blend.
    float matchWidthOrHeight = 0.0f;
    // The sound every button press plays (the name of a clip of the front end); empty: none.
    std::string clickClip;
    float clickVolume = 1.0f;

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
    bool IsOverInterface(Vec2 pixels) const { return TopmostAt(pixels) != nullptr; }
    // The same answer worked out by walking every widget in the index, keeping nothing between
    // questions but the widgets' own rectangles; for tests and benchmarks.
    Ref<GameObject> WidgetAtByWalk(Vec2 pixels) const;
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
    // A widget that may take the pointer changed its own rectangle fields (one that others rest
    // on tells LayoutChanged instead): the widgets' places kept for the pointer test are stale.
    void PointerTargetMoved() { ++placementVersion_; }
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
    mutable bool inQuery_ = false; // while the widgets are placed the canvas is not asked again
    // Mutable: the test itself drops the entries of removed objects.
    mutable std::vector<PointerTarget> pointerTargets_;
    mutable std::uint64_t targetsVersion_ = 1; // grows when an entry is added, replaced or dropped
    // The entries whose objects are active in the hierarchy, by their place in pointerTargets_:
    // most widgets sit in closed panels. Listed again when activation or the index changed.
    mutable std::vector<std::size_t> activeTargets_;
    mutable std::uint64_t activeTargetsOf_ = 0; // the index's version they were listed from
    mutable std::uint64_t activeTargetsAt_ = 0; // the scene's activation version then
    const std::vector<std::size_t>& ActiveTargets() const;

    // Where the active widgets were found on the canvas, kept while none of the versions below
    // moved: the pointer moves nearly every frame, the interface seldom. Whether a widget takes
    // the pointer (flags written directly) is read afresh at each test, for the few under it.
    struct Placed {
        std::size_t target = 0; // its entry in pointerTargets_
        Rect rect;
        // The viewports of the scroll views around it, in clips_: it takes the pointer only
        // inside all of them.
        std::size_t clipsBegin = 0;
        std::size_t clipsEnd = 0;
    };
    struct PlacementVersions {
        std::uint64_t targets = 0;
        std::uint64_t activation = 0;
        std::uint64_t layout = 0;
        // New rectangles and scroll views, widgets moved by their own fields. A widget's
        // ancestors and its place among its siblings change only when it or an ancestor changes
        // parent, which the scene's activation version follows.
        std::uint64_t placement = 0;
        bool operator==(const PlacementVersions&) const = default;
    };
    PlacementVersions CurrentPlacementVersions() const;
    void PlaceActiveTargets() const;
    // Fills lastHits_ with the placed widgets under `point`, topmost first, and lastHitsRegion_.
    void FindHits(Vec2 point) const;
    // The topmost widget under the point that takes the pointer now, or null.
    GameObject* TopmostAt(Vec2 pixels) const;

    // The objects with a scroll view, which cuts off the widgets below it outside its viewport.
    mutable std::vector<Ref<GameObject>> scrollViews_;
    mutable std::vector<Placed> placed_;
    mutable std::vector<Rect> clips_;
    mutable PlacementVersions placedAt_;
    std::uint64_t placementVersion_ = 1;
    // What lies under the last point tested, by place in placed_, and the box around that point
    // where the same lies under every point; kept with the placements.
    mutable std::vector<std::size_t> lastHits_;
    mutable HitRegion lastHitsRegion_;
};

} // namespace hailstone
