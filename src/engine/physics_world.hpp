// The 2D physics of a scene: bodies and colliders of its objects, stepped at the fixed rate.
#pragma once

#include "engine/ref.hpp"
#include "engine/vec2.hpp"

namespace hailstone {

class GameObject;
class Scene;

class PhysicsWorld {
public:
    explicit PhysicsWorld(Scene& scene);
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld();

    // One fixed step of `seconds`: bodies follow objects moved by code, the world steps, dynamic
    // bodies write their placement back to their objects, begun contacts are buffered.
    void Step(float seconds);
    // Calls OnCollisionBegin / OnTriggerBegin for the contacts buffered by the last Step, on both
    // objects, skipping objects gone or inactive meanwhile.
    void DispatchContacts();

    // The object of the topmost collider at a world point, or an empty handle.
    Ref<GameObject> QueryPoint(Vec2 world) const;

    // Notifications from the scene.
    // `object` is about to be destroyed (called for each object of a removed subtree).
    void ObjectRemoved(GameObject& object);
    // The activation or the parent of `root` changed; its whole subtree may be affected.
    void HierarchyChanged(GameObject& root);

private:
    Scene* scene_; // the scene owns the physics world
};

} // namespace hailstone
