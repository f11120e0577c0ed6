/*
 * Forwards the public physics calls to Impl, which owns the Box2D world and the tables of body and
 * collider records. Components refer to their records by handle, and these methods look the record
 * up before touching it. Changes to colliders are only marked between steps; Step turns the marks
 * into fixtures, runs Box2D and moves the objects, and DispatchContacts then delivers what the
 * step buffered.
 */
#include "engine/physics/physics_world.hpp"

#include "engine/core/game_object.hpp"
#include "engine/graphics/sprite_renderer.hpp"
#include "engine/physics/box2d_timer.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_geometry.hpp"
#include "engine/physics/physics_world_impl.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/scene.hpp"

#include <box2d/box2d.h>
#include <cstdint>
#include <limits>

namespace hailstone {

// Box2D keeps bare pointers to the listeners and the filter, so an Impl must stay at one address
// for its whole life; PhysicsWorld holds it through a unique_ptr.
PhysicsWorld::Impl::Impl(Scene& owner) : scene(owner), world(b2Vec2(0.0f, -9.81f)) {
    world.SetContactListener(this);
    world.SetContactFilter(&solidOnly);
    world.SetDestructionListener(&listedFixtureKeeper);
    world.SetContinuousPhysics(false);
}

PhysicsWorld::Impl::~Impl() {
    // Components may outlive the world only in a scene being torn down: cut them loose.
    for (BodyRecord& record : bodies) {
        if (record.component != nullptr) {
            record.component->world_ = nullptr;
            record.component->handle_ = 0;
        }
    }
    for (ColliderRecord& record : colliders) {
        if (record.component != nullptr) {
            record.component->world_ = nullptr;
            record.component->handle_ = 0;
        }
    }
}

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(&scene), impl_(std::make_unique<Impl>(scene)) {
    // CreateBody and RegisterCollider hand this pointer to components as their world_, so it must
    // be set before the first component is enabled.
    impl_->physics = this;
    Box2DStepTimersReplaced(); // checked once, with the first world
}

PhysicsWorld::~PhysicsWorld() = default;

Vec2 PhysicsWorld::Gravity() const {
    return FromBox2D(impl_->world.GetGravity());
}

void PhysicsWorld::SetGravity(Vec2 gravity) {
    impl_->world.SetGravity(ToBox2D(gravity));
}

void PhysicsWorld::Step(float seconds) {
    // Written as a negation so that NaN is rejected along with zero and negative times;
    // DriveKinematic divides by this value.
    if (!(seconds > 0.0f)) {
        return;
    }
    FrameProfile* profile = scene_->profile;
    MarkPhase(profile); // a step may be taken outside a frame
    // Bodies go first: SyncBody stores each body's world scale and marks its riders when that
    // changed, and SyncColliders sizes fixtures from the stored scale.
    impl_->SyncBodies(seconds);
    impl_->SyncColliders();
    LapPhase(profile, FramePhase::BodySync);
    impl_->world.Step(seconds, kVelocityIterations, kPositionIterations);
    LapPhase(profile, FramePhase::Box2DStep);
    // Also records the written pose as the last known one, so the next SyncBodies does not mistake
    // the step's own movement for a move made by code.
    impl_->WriteBackBodies(seconds);
    impl_->FindTriggerOverlaps();
    LapPhase(profile, FramePhase::AfterStep);
}

void PhysicsWorld::DispatchContacts() {
    impl_->DispatchContacts();
}

Ref<GameObject> PhysicsWorld::QueryPoint(Vec2 world) const {
    const b2Vec2 point = ToBox2D(world);
    FixtureCollector collector;
    b2AABB box;
    box.lowerBound = point - b2Vec2(b2_epsilon, b2_epsilon);
    box.upperBound = point + b2Vec2(b2_epsilon, b2_epsilon);
    impl_->world.QueryAABB(&collector, box);
    GameObject* best = nullptr;
    int bestOrder = std::numeric_limits<int>::min();
    std::uint64_t bestSerial = 0;
    for (b2Fixture* fixture : collector.found) {
        const ColliderRecord* record = impl_->FindCollider(impl_->HandleOf(*fixture));
        // The tree query only compares bounding boxes, so the exact shape test decides; near a
        // circle's corner the box matches but the circle does not.
        if (record == nullptr || !fixture->TestPoint(point)) {
            continue;
        }
        GameObject& object = record->component->Object();
        const auto* sprite = object.GetComponent<SpriteRenderer>();
        const int order =
            sprite != nullptr ? sprite->sortingOrder : std::numeric_limits<int>::min();
        // With (order, serial) pairs (2, 5), (2, 9) and (7, 1), the second replaces the first on
        // serial, then the third wins on order despite its lower serial.
        if (best == nullptr || order > bestOrder ||
            (order == bestOrder && record->serial > bestSerial)) {
            best = &object;
            bestOrder = order;
            bestSerial = record->serial;
        }
    }
    return best != nullptr ? best->SelfRef() : Ref<GameObject>{};
}

void PhysicsWorld::ObjectRemoved(GameObject& /*object*/) {
    // The object's physics components release their bodies and fixtures as they are destroyed.
}

// Only flags the colliders; each looks for its carrier body in the next Step, so several hierarchy
// changes in between cost one search.
void PhysicsWorld::HierarchyChanged(GameObject& root) {
    impl_->ResolveCollidersBelow(root);
}

void PhysicsWorld::WatchedTransformChanged(GameObject& object) {
    impl_->MarkCollidersBelow(object);
}

std::size_t PhysicsWorld::BodyCount() const {
    // The world's own empty body does not count.
    const int own = impl_->newContactsFlag != nullptr ? 1 : 0;
    return static_cast<std::size_t>(impl_->world.GetBodyCount() - own);
}

std::size_t PhysicsWorld::FixtureCount() const {
    std::size_t count = 0;
    for (const b2Body* body = impl_->world.GetBodyList(); body != nullptr; body = body->GetNext()) {
        for (const b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr;
             fixture = fixture->GetNext()) {
            ++count;
        }
    }
    return count;
}

std::size_t PhysicsWorld::ContactCount() const {
    return static_cast<std::size_t>(impl_->world.GetContactCount());
}

const b2World& PhysicsWorld::Box2DWorld() const {
    return impl_->world;
}

// The first enable creates the record and the Box2D body; later ones reuse both, so the handle
// that riding colliders store stays valid.
void PhysicsWorld::BodyEnabled(RigidBody& body) {
    BodyRecord* record = impl_->FindBody(body.handle_);
    if (record == nullptr) {
        impl_->CreateBody(body);
        return;
    }
    // Back from inactive: start where the object is now.
    record->enabled = true;
    impl_->ListEnabled(SlotOf(body.handle_));
    GameObject& object = body.Object();
    // Storing the pose as the last known one keeps the next sync from treating the time spent
    // disabled as a move.
    record->lastPosition = object.Position();
    record->lastRotation = object.Rotation();
    record->body->SetTransform(ToBox2D(record->lastPosition), ToRadians(record->lastRotation));
    record->body->SetEnabled(true);
}

void PhysicsWorld::BodyDisabled(RigidBody& body) {
    if (BodyRecord* record = impl_->FindBody(body.handle_)) {
        record->enabled = false;
        impl_->UnlistEnabled(SlotOf(body.handle_));
        record->body->SetEnabled(false);
    }
}

void PhysicsWorld::BodyDestroyed(RigidBody& body) {
    impl_->DestroyBody(body);
}

void PhysicsWorld::ColliderEnabled(Collider& collider) {
    if (impl_->FindCollider(collider.handle_) == nullptr) {
        impl_->RegisterCollider(collider);
    }
}

// Unlike a disabled body, a disabled collider gives up its record and fixture. Enabling it again
// takes a new serial, which puts it on top in QueryPoint ties.
void PhysicsWorld::ColliderDisabled(Collider& collider) {
    impl_->UnregisterCollider(collider);
}

void PhysicsWorld::ColliderChanged(Collider& collider) {
    if (ColliderRecord* record = impl_->FindCollider(collider.handle_)) {
        impl_->Mark(*record);
    }
}

Vec2 PhysicsWorld::BodyVelocity(const RigidBody& body) const {
    const BodyRecord* record = impl_->FindBody(body.handle_);
    // Both types are checked because a changed component type reaches the record only in the next
    // SyncBody. A kinematic body reports its own velocity, without the part that drives it to its
    // object.
    if (record == nullptr || body.type != BodyType::Dynamic || record->type != BodyType::Dynamic) {
        return body.type == BodyType::Static ? Vec2{} : body.velocity_;
    }
    return FromBox2D(record->body->GetLinearVelocity());
}

void PhysicsWorld::SetBodyVelocity(RigidBody& body, Vec2 velocity) {
    // Stored even with no body yet, since CreateBody reads it. DriveKinematic adds it to the
    // catch-up speed: 0.1 units to cover in 0.02 s plus an own velocity of 2 gives 7 units per
    // second.
    body.velocity_ = velocity;
    BodyRecord* record = impl_->FindBody(body.handle_);
    if (record != nullptr && record->type == BodyType::Dynamic) {
        record->body->SetLinearVelocity(ToBox2D(velocity));
    }
}

} // namespace hailstone
