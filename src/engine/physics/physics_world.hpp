// The 2D physics of a scene: bodies and colliders of its objects, stepped at the fixed rate on
// Box2D.
#pragma once

#include "engine/core/ref.hpp"
#include "engine/core/vec2.hpp"

#include <cstddef>
#include <memory>

class b2World;

namespace hailstone {

class Collider;
class GameObject;
class RigidBody;
class Scene;

// What the world does in each fixed step (Scene::Frame calls Step, then DispatchContacts):
//   1. Bodies catch up with their objects. Code moves objects, not bodies: a kinematic body whose
//      object (or an ancestor) was moved is driven with the velocity that reaches the new pose
//      within the step, so balls bounce off a moving wave group as off a moving wall; a jump of
//      more than kMaxDrivenStep, a static body and a dynamic body are placed there directly.
//   2. Colliders catch up with their objects: size and offset follow the world scale, a collider
//      on a child rides on the nearest ancestor's body, trigger mode and filters are applied.
//      Only colliders changed through a setter, moved on their body or on a static body of their
//      own are looked at: a wave group's blocks move with their body and cost nothing here.
//   3. Box2D steps. Solid contacts that begin are buffered with their manifold.
//   4. Dynamic bodies (and kinematic ones with a velocity of their own) write their pose back to
//      their objects.
//   5. Trigger overlaps are found by the world itself, for every pair with at least one trigger:
//      also trigger against trigger, trigger against a static or kinematic collider and trigger
//      against a collider riding on the same body (a laser beam against the blocks of its own
//      wave group), none of which Box2D reports. A moving circle is tested along the path it took
//      in the step, so a fast ball cannot cross a thin trigger unseen. Shapes that only touch do
//      not overlap. Pairs on one object or on an object and its ancestor (a laser and its own
//      beam) and pairs of two static colliders are never reported. Each overlap reports its
//      begin once; it begins again only after it ended (or after a collider was re-enabled or
//      switched between trigger and solid).
// DispatchContacts then calls OnCollisionBegin / OnTriggerBegin on both objects, so a collision
// callback sees the velocity after the contact was resolved.
//
// Limits worth knowing:
//   - Box2D moves a body at most 2 units per step: 100 units per second at the fixed 0.02 s step.
//   - Bodies bounce at any speed (the restitution threshold is 0).
//   - Continuous collision is off, as it costs more than the rest of the step against hundreds
//     of moving fixtures (see README, "Performance: frame"). The contract instead: a dynamic body
//     with solid colliders moves, in one step, less than half its own thickness (a circle's
//     radius). Then its centre never gets past the near face of anything it meets, so discrete
//     contacts catch every hit; it may sink into a surface by up to one step's travel for one
//     step before the contact pushes it out. A body that breaks the contract is logged once.
class PhysicsWorld {
public:
    // A kinematic body whose object moved further than this in one step is placed there instead
    // of being driven (a driven body would sweep everything on its way).
    static constexpr float kMaxDrivenStep = 1.0f;
    // Box2D's solver iterations in every step.
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    explicit PhysicsWorld(Scene& scene);
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld();

    // World units per second squared; (0, -9.81) by default. Each body scales it by its
    // gravityScale.
    Vec2 Gravity() const;
    void SetGravity(Vec2 gravity);

    // One fixed step of `seconds` (see the order above). Not reentrant; never call it from a
    // contact callback.
    void Step(float seconds);
    // Calls OnCollisionBegin / OnTriggerBegin for the contacts buffered by the last Step, on both
    // objects, in the order the contacts began. Each call is skipped when its receiver's collider
    // is disabled, its object inactive or its removal requested by then, so a callback may remove
    // or deactivate objects freely (a block destroyed by the first of two balls in a step takes
    // no second hit); the other side is only required to exist.
    void DispatchContacts();

    // The object of the topmost collider (trigger or solid) at a world point, or an empty handle.
    // Topmost: the highest sortingOrder of a SpriteRenderer on the collider's object (an object
    // with none ranks below every drawn one); ties go to the collider enabled last. Uses the
    // placement of the last step.
    Ref<GameObject> QueryPoint(Vec2 world) const;

    // Notifications from the scene.
    // `object` is about to be destroyed (called for each object of a removed subtree).
    void ObjectRemoved(GameObject& object);
    // The activation or the parent of `root` changed; its whole subtree may be affected.
    void HierarchyChanged(GameObject& root);
    // The transform of `object`, which the world watches (GameObject::WatchTransform), changed:
    // a collider on or below it may sit elsewhere on its body now.
    void WatchedTransformChanged(GameObject& object);

    // For tests and the benchmark: Box2D bodies (including the static bodies made for colliders
    // with no body above them) and fixtures that exist now.
    std::size_t BodyCount() const;
    std::size_t FixtureCount() const;
    // Contacts Box2D keeps between touching (or nearly touching) solid fixtures; for benchmarks.
    std::size_t ContactCount() const;
    // The Box2D world itself, read-only: for benchmarks that copy its bodies into a bare world.
    const b2World& Box2DWorld() const;

private:
    friend class RigidBody;
    friend class Collider;
    struct Impl;

    // Used by the physics components.
    void BodyEnabled(RigidBody& body);
    void BodyDisabled(RigidBody& body);
    void BodyDestroyed(RigidBody& body);
    void ColliderEnabled(Collider& collider);
    void ColliderDisabled(Collider& collider);
    // A setter changed the collider's shape, filter or trigger mode.
    void ColliderChanged(Collider& collider);
    Vec2 BodyVelocity(const RigidBody& body) const;
    void SetBodyVelocity(RigidBody& body, Vec2 velocity);

    Scene* scene_; // the scene owns the physics world
    std::unique_ptr<Impl> impl_;
};

} // namespace hailstone
