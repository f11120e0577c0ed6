#include "scene/widget_builders.hpp"

#include "engine/rect_transform.hpp"
#include "engine/scene.hpp"
#include "scene/layout.hpp"

namespace hailstone {

namespace {

void Stretch(RectTransform& rect) {
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.sizeDelta = {0.0f, 0.0f};
}

} // namespace

GameObject& MakeCanvas(Scene& scene) {
    scene.ui.referenceSize = {layout::kCanvasWidth, layout::kCanvasHeight};
    GameObject& canvas = scene.CreateObject("Canvas");
    Stretch(canvas.AddComponent<RectTransform>());
    return canvas;
}

GameObject& StretchedWidget(Scene& scene, const std::string& name, GameObject& parent) {
    GameObject& object = scene.CreateObject(name, parent.SelfRef());
    Stretch(object.AddComponent<RectTransform>());
    return object;
}

GameObject& CornerWidget(Scene& scene, const std::string& name, GameObject& parent, Vec2 min,
                         Vec2 size) {
    GameObject& object = scene.CreateObject(name, parent.SelfRef());
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {0.0f, 0.0f};
    rect.pivot = {0.0f, 0.0f};
    rect.anchoredPosition = min;
    rect.sizeDelta = size;
    return object;
}

GameObject& AnchoredWidget(Scene& scene, const std::string& name, GameObject& parent, Vec2 anchor,
                           Vec2 position, Vec2 size) {
    GameObject& object = scene.CreateObject(name, parent.SelfRef());
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = anchor;
    rect.anchorMax = anchor;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return object;
}

} // namespace hailstone
