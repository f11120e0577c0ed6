/*
 * Keeps a Box2D world in step with the scene's objects and turns what meets in it into component
 * callbacks. Each step pulls poses and settings from the objects into bodies and fixtures, runs
 * the solver, writes moved bodies back and then finds trigger overlaps itself. Solid and trigger
 * contacts gather in one queue that DispatchContacts empties separately, so callbacks run outside
 * the locked Box2D step. Components, fixtures and queued contacts name records by
 * generation-checked handles instead of pointers, because the record vectors grow and their slots
 * are reused.
 */
#include "engine/physics_world.hpp"

#include "engine/collider.hpp"
#include "engine/game_object.hpp"
#include "engine/physics_geometry.hpp"
#include "engine/physics_overlap.hpp"
#include "engine/rigid_body.hpp"
#include "engine/scene.hpp"
#include "engine/sprite_renderer.hpp"

#include <algorithm>
#include <box2d/box2d.h>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace hailstone {

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

// Handles pack a slot index with the slot's generation, so a handle to a freed or reused slot
// reads as gone. Generations start at 1: handle 0 is "none".
std::uint64_t PackHandle(std::uint32_t slot, std::uint32_t generation) {
    // Slot 5 in generation 2 packs to 0x200000005. The handle also travels in Box2D user data, a
    // uintptr_t, which must be 64 bits wide to hold both halves.
    return (static_cast<std::uint64_t>(generation) << 32) | slot;
}
std::uint32_t SlotOf(std::uint64_t handle) {
    return static_cast<std::uint32_t>(handle);
}
std::uint32_t GenerationOf(std::uint64_t handle) {
    return static_cast<std::uint32_t>(handle >> 32);
}

b2BodyType ToBox2D(BodyType type) {
    switch (type) {
    case BodyType::Static:
        return b2_staticBody;
    case BodyType::Kinematic:
        return b2_kinematicBody;
    case BodyType::Dynamic:
        break;
    }
    return b2_dynamicBody;
}

b2Vec2 ToBox2D(Vec2 v) {
    return {v.x, v.y};
}
Vec2 FromBox2D(b2Vec2 v) {
    return {v.x, v.y};
}

// The shortest turn from `from` to `to`, in degrees within [-180, 180].
float TurnDegrees(float from, float to) {
    // remainder takes off the nearest whole number of turns: from 170 to -170 the difference of
    // -340 becomes 20, not a long turn back. It also copes with a body angle that has run past a
    // full turn.
    return std::remainder(to - from, 360.0f);
}

// A pair key that does not depend on which side found the pair.
std::pair<std::uint64_t, std::uint64_t> PairKey(std::uint64_t a, std::uint64_t b) {
    // Handles 9 and 4 give (4, 9) from either side, so a pair looks the same in every step's list.
    return a < b ? std::pair{a, b} : std::pair{b, a};
}

bool FiltersMeet(const Collider& a, const Collider& b) {
    // Both sides must accept. With category 2 and mask 4 against category 4 and mask 1, the second
    // half passes but 2 & 1 is 0, so the pair is refused.
    return (a.category & b.mask) != 0 && (b.category & a.mask) != 0;
}

// Box2D resolves solid contacts only; every pair with a trigger is the world's own overlap pass.
class SolidOnlyFilter final : public b2ContactFilter {
public:
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        // A refused pair gets no Box2D contact, so BeginContact does not report a pair that
        // FindTriggerOverlaps reports too.
        if (a->IsSensor() || b->IsSensor()) {
            return false;
        }
        return b2ContactFilter::ShouldCollide(a, b);
    }
};

} // namespace

// Holds the Box2D world, a record per registered component and the contact queue. It is itself the
// contact listener, so BeginContact can look up records while the step runs.
struct PhysicsWorld::Impl : public b2ContactListener {
    // One RigidBody as the world knows it. type and gravityScale are the values last given to
    // Box2D; SyncBodies compares them with the component's public fields to notice a change.
    struct BodyRecord {
        RigidBody* component = nullptr; // null: free slot
        std::uint32_t generation = 1;
        b2Body* body = nullptr;
        // False while the component is disabled: the body and its fixtures remain, but SyncBodies
        // and WriteBackBodies pass it by.
        bool enabled = false;
        BodyType type = BodyType::Dynamic;
        float gravityScale = 1.0f;
        // The object's pose when the world last looked: a different pose means code moved it.
        Vec2 lastPosition;
        float lastRotation = 0.0f;
        // A Box2D body has no scale, so PlacementOnCarrier folds this into the shapes that ride on
        // it.
        Vec2 worldScale{1.0f, 1.0f};
        // The pose after code's own moves and before the solver's. Trigger tests sweep circles
        // from here, so the step's motion is swept but a jump made by code is not.
        b2Transform stepStart;
        // Set when a riding fixture is made, reshaped or destroyed.
        bool needsProxyUpdate = false;
    };

    enum class ShapeKind { None, Box, Circle };

    // One collider as the world knows it. trigger, category, mask and geometry hold what was last
    // applied, so SyncCollider touches Box2D only where the component differs.
    struct ColliderRecord {
        Collider* component = nullptr;    // null: free slot
        ShapeKind kind = ShapeKind::None; // found once, not at every step
        std::uint32_t generation = 1;
        std::uint64_t serial = 0; // enable order: the later one is on top at a tie
        // Null while the collider waits for its body, is too thin for a shape, or has not been
        // through a step since it was registered.
        b2Fixture* fixture = nullptr;
        // A collider with no RigidBody above it gets a static body of its own.
        b2Body* ownBody = nullptr;
        Vec2 ownBodyPosition;
        float ownBodyRotation = 0.0f;
        // The body it rides on (0: its own static body); found again when the hierarchy changes.
        std::uint64_t carrier = 0;
        bool needsResolve = true;
        bool waitingForBody = false; // the RigidBody above it is not enabled yet
        bool trigger = false;
        std::uint16_t category = 0;
        std::uint16_t mask = 0;
        ShapeGeometry geometry;
    };

    // One contact, kept until DispatchContacts. For a trigger pair normal and point stay at their
    // defaults, since the overlap test yields neither.
    struct PendingContact {
        std::uint64_t a = 0;
        std::uint64_t b = 0;
        // The objects, for the other side of each call: it may have left physics meanwhile.
        Ref<GameObject> objectA;
        Ref<GameObject> objectB;
        bool trigger = false;
        Vec2 normal; // from a towards b
        Vec2 point;
    };

    explicit Impl(Scene& owner) : scene(owner), world(b2Vec2(0.0f, -9.81f)) {
        world.SetContactListener(this);
        world.SetContactFilter(&solidOnly);
        // Without the time-of-impact pass a fast body is not stopped partway through its step at a
        // thin solid. Triggers do not depend on that pass, because their own test sweeps circles
        // along the step's path.
        world.SetContinuousPhysics(false);
    }

    // Box2D keeps the addresses of this object and of solidOnly, so a copy would leave its world
    // pointing at the wrong ones.
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // The b2World member frees its bodies and fixtures itself, so only the components' links need
    // clearing. With world_ null a RigidBody answers from its own field and makes no call here.
    ~Impl() override {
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

    // Box2D calls this inside Step, before the solver; the world is locked, so only note it.
    void BeginContact(b2Contact* contact) override {
        b2Fixture* fixtureA = contact->GetFixtureA();
        b2Fixture* fixtureB = contact->GetFixtureB();
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        PendingContact pending;
        pending.a = fixtureA->GetUserData().pointer;
        pending.b = fixtureB->GetUserData().pointer;
        pending.objectA = ObjectOf(pending.a);
        pending.objectB = ObjectOf(pending.b);
        pending.normal = FromBox2D(manifold.normal);
        // points[0] is meaningful only when the manifold has a point; otherwise the contact keeps
        // the default one.
        if (contact->GetManifold()->pointCount > 0) {
            pending.point = FromBox2D(manifold.points[0]);
        }
        contacts.push_back(pending);
    }

    // The live record a handle names, or nullptr for a freed or reused slot.
    template <class Record>
    static Record* Find(std::vector<Record>& records, std::uint64_t handle) {
        const std::uint32_t slot = SlotOf(handle);
        if (handle == 0 || slot >= records.size()) {
            return nullptr;
        }
        Record& record = records[slot];
        // A freed slot fails on its null component, a reused one on its raised generation. The
        // pointer lasts only until TakeSlot grows the vector, so keep the handle across a
        // registration.
        return record.component != nullptr && record.generation == GenerationOf(handle) ? &record
                                                                                        : nullptr;
    }
    BodyRecord* FindBody(std::uint64_t handle) { return Find(bodies, handle); }
    const BodyRecord* FindBody(std::uint64_t handle) const {
        return Find(const_cast<Impl*>(this)->bodies, handle);
    }
    ColliderRecord* FindCollider(std::uint64_t handle) { return Find(colliders, handle); }
    const ColliderRecord* FindCollider(std::uint64_t handle) const {
        return Find(const_cast<Impl*>(this)->colliders, handle);
    }
    Ref<GameObject> ObjectOf(std::uint64_t handle) {
        const ColliderRecord* record = FindCollider(handle);
        return record != nullptr ? record->component->Object().SelfRef() : Ref<GameObject>{};
    }
    // The slot is worked out from the record's address, so the argument must be the element inside
    // colliders and not a copy.
    std::uint64_t HandleOf(const ColliderRecord& record) const {
        return PackHandle(static_cast<std::uint32_t>(&record - colliders.data()),
                          record.generation);
    }

    // Takes the slot freed last before growing the vector. A freed slot already holds a blank
    // record with its generation raised, so the caller only fills it in. Growing may move the
    // records and invalidate references to them.
    template <class Record>
    static std::uint32_t TakeSlot(std::vector<Record>& records, std::vector<std::uint32_t>& free) {
        if (!free.empty()) {
            const std::uint32_t slot = free.back();
            free.pop_back();
            return slot;
        }
        records.emplace_back();
        return static_cast<std::uint32_t>(records.size() - 1);
    }

    // --- bodies -----------------------------------------------------------------------------

    void CreateBody(RigidBody& component) {
        const std::uint32_t slot = TakeSlot(bodies, freeBodies);
        BodyRecord& record = bodies[slot];
        record.component = &component;
        record.enabled = true;
        record.type = component.type;
        record.gravityScale = component.gravityScale;
        GameObject& object = component.Object();
        record.lastPosition = object.Position();
        record.lastRotation = object.Rotation();
        b2BodyDef definition;
        definition.type = ToBox2D(component.type);
        definition.position = ToBox2D(record.lastPosition);
        definition.angle = ToRadians(record.lastRotation);
        definition.gravityScale = component.gravityScale;
        if (component.type != BodyType::Static) {
            definition.linearVelocity = ToBox2D(component.velocity_);
        }
        // The body carries its handle so that StepStartOf and MarkProxyUpdate can get from a
        // b2Body to its record. The static bodies made by PlaceOwnBody carry 0 and so have no
        // record.
        const std::uint64_t handle = PackHandle(slot, record.generation);
        definition.userData.pointer = static_cast<std::uintptr_t>(handle);
        record.body = world.CreateBody(&definition);
        component.handle_ = handle;
        component.world_ = physics;
        // Colliders that waited for this body, or rode on one higher up, must choose again. This
        // comes after handle_ is set, because Resolve takes a handle of 0 as a body that is not
        // ready.
        ResolveCollidersBelow(object);
    }

    void DestroyBody(RigidBody& component) {
        BodyRecord* record = FindBody(component.handle_);
        if (record == nullptr) {
            return;
        }
        // Box2D deletes the fixtures along with the body, so each rider has to drop its pointer
        // first. Riders stay registered under the same handles and look for another body at the
        // next step.
        for (b2Fixture* fixture = record->body->GetFixtureList(); fixture != nullptr;
             fixture = fixture->GetNext()) {
            if (ColliderRecord* rider = FindCollider(fixture->GetUserData().pointer)) {
                rider->fixture = nullptr;
                rider->needsResolve = true;
            }
        }
        world.DestroyBody(record->body);
        // The blank record keeps only the raised generation, which makes copies of the old handle
        // read as gone before the slot is offered again.
        BodyRecord freed;
        freed.generation = record->generation + 1;
        *record = freed;
        freeBodies.push_back(SlotOf(component.handle_));
        component.handle_ = 0;
        component.world_ = nullptr;
    }

    // Bodies catch up with objects that code moved since the last step.
    void SyncBodies(float seconds) {
        for (BodyRecord& record : bodies) {
            if (record.component == nullptr || !record.enabled) {
                continue;
            }
            RigidBody& component = *record.component;
            b2Body& body = *record.body;
            if (record.type != component.type) {
                record.type = component.type;
                body.SetType(ToBox2D(component.type));
            }
            if (record.gravityScale != component.gravityScale) {
                record.gravityScale = component.gravityScale;
                body.SetGravityScale(component.gravityScale);
                // A sleeping body is left out of the solver, so without this a new gravity scale
                // would do nothing until something else woke the body.
                body.SetAwake(true);
            }
            const GameObject& object = component.Object();
            const Vec2 position = object.Position();
            const float rotation = object.Rotation();
            record.worldScale = object.WorldScale();
            if (record.type == BodyType::Kinematic) {
                DriveKinematic(record, position, rotation, seconds);
            } else if (position != record.lastPosition || rotation != record.lastRotation) {
                // An unchanged pose means that code did not move the object, and the solver's
                // result is then left alone rather than set again from an angle converted to
                // degrees and back. The body's velocity survives the placement.
                body.SetTransform(ToBox2D(position), ToRadians(rotation));
            }
            record.lastPosition = position;
            record.lastRotation = rotation;
            record.stepStart = body.GetTransform();
        }
    }

    // A kinematic body reaches its object's pose (plus its own velocity) by the end of the step,
    // moving through it rather than jumping, so contacts see a moving surface.
    static void DriveKinematic(BodyRecord& record, Vec2 position, float rotation, float seconds) {
        b2Body& body = *record.body;
        const Vec2 ownVelocity = record.component->velocity_;
        const Vec2 from = FromBox2D(body.GetPosition());
        // Too far to drive: the body jumps instead, and both velocities are replaced so that the
        // drive of the step before does not carry on.
        if ((position - from).Length() > kMaxDrivenStep) {
            body.SetTransform(ToBox2D(position), ToRadians(rotation));
            body.SetLinearVelocity(ToBox2D(ownVelocity));
            body.SetAngularVelocity(0.0f);
            return;
        }
        // An object 0.1 ahead and a step of 0.02 seconds give 5 units per second, which closes the
        // gap within the step. The division relies on Step turning away a time of zero.
        const Vec2 velocity = (position - from) / seconds + ownVelocity;
        const float turn = TurnDegrees(ToDegrees(body.GetAngle()), rotation);
        body.SetLinearVelocity(ToBox2D(velocity));
        body.SetAngularVelocity(ToRadians(turn) / seconds);
    }

    // Dynamic bodies, and kinematic ones with a velocity of their own, move their objects.
    void WriteBackBodies() {
        for (BodyRecord& record : bodies) {
            if (record.component == nullptr || !record.enabled) {
                continue;
            }
            // A body that merely follows must not write back, as the object is its target. One
            // with its own velocity must, or the next DriveKinematic would pull it back: at 2
            // units per second it moves 0.04 in 0.02 seconds, and taking the object along leaves
            // no gap to close.
            const bool movesItself =
                record.type == BodyType::Dynamic ||
                (record.type == BodyType::Kinematic && record.component->velocity_ != Vec2{});
            if (!movesItself || !record.body->IsAwake()) {
                continue;
            }
            GameObject& object = record.component->Object();
            object.SetPosition(FromBox2D(record.body->GetPosition()));
            object.SetRotation(ToDegrees(record.body->GetAngle()));
            // Read back from the object instead of copied from the body: SyncBodies compares
            // exactly with what these getters return, and a rounding difference would pass for a
            // move by code.
            record.lastPosition = object.Position();
            record.lastRotation = object.Rotation();
        }
    }

    // --- colliders --------------------------------------------------------------------------

    void RegisterCollider(Collider& component) {
        // Only the record is made here. The fixture comes with SyncColliders in the next step, so
        // the collider touches nothing until then.
        const std::uint32_t slot = TakeSlot(colliders, freeColliders);
        ColliderRecord& record = colliders[slot];
        record.component = &component;
        // A collider of neither class gets None, which gives an empty geometry and therefore no
        // fixture.
        record.kind = dynamic_cast<const CircleCollider*>(&component) != nullptr ? ShapeKind::Circle
                      : dynamic_cast<const BoxCollider*>(&component) != nullptr  ? ShapeKind::Box
                                                                                 : ShapeKind::None;
        record.serial = ++nextSerial;
        record.needsResolve = true;
        record.trigger = component.IsTrigger();
        component.handle_ = PackHandle(slot, record.generation);
        component.world_ = physics;
    }

    void UnregisterCollider(Collider& component) {
        ColliderRecord* record = FindCollider(component.handle_);
        if (record == nullptr) {
            return;
        }
        // The fixture goes first: destroying the body that holds it would free it too and leave
        // record.fixture dangling.
        DestroyFixture(*record);
        DestroyOwnBody(*record);
        ColliderRecord freed;
        freed.generation = record->generation + 1;
        *record = freed;
        freeColliders.push_back(SlotOf(component.handle_));
        component.handle_ = 0;
        component.world_ = nullptr;
    }

    void DestroyFixture(ColliderRecord& record) {
        if (record.fixture == nullptr) {
            return;
        }
        // Fetched before the fixture is destroyed, as it cannot be asked for its body afterwards.
        b2Body* body = record.fixture->GetBody();
        body->DestroyFixture(record.fixture);
        record.fixture = nullptr;
        MarkProxyUpdate(*body);
    }

    void DestroyOwnBody(ColliderRecord& record) {
        if (record.ownBody != nullptr) {
            world.DestroyBody(record.ownBody);
            record.ownBody = nullptr;
        }
    }

    void MarkProxyUpdate(b2Body& body) {
        if (BodyRecord* record = FindBody(body.GetUserData().pointer)) {
            record->needsProxyUpdate = true;
        }
    }

    // Colliders on `root` and below look for their body again at the next step.
    void ResolveCollidersBelow(GameObject& root) {
        // Only a flag is set, so repeated calls between steps cost little; the walk up the
        // hierarchy waits for SyncCollider.
        for (Collider* collider : root.GetComponentsInChildren<Collider>(true)) {
            if (ColliderRecord* record = FindCollider(collider->handle_)) {
                record->needsResolve = true;
            }
        }
    }

    // Finds the body the collider rides on: the nearest RigidBody on its object or an ancestor.
    void Resolve(ColliderRecord& record) {
        record.needsResolve = false;
        std::uint64_t carrier = 0;
        bool waiting = false;
        GameObject* object = &record.component->Object();
        Ref<GameObject> holder; // keeps `object` named while walking up
        while (object != nullptr) {
            if (const RigidBody* body = object->GetComponent<RigidBody>()) {
                carrier = body->handle_;
                // A RigidBody without a handle has not been registered yet. The collider waits for
                // it rather than riding on a body further up.
                waiting = carrier == 0;
                break;
            }
            holder = object->Parent();
            object = holder.Get();
        }
        // The last case is a collider with no RigidBody above it on its first step: its carrier is
        // 0 before and after, so the comparisons alone would miss that it still needs a static
        // body.
        const bool changed = carrier != record.carrier || waiting != record.waitingForBody ||
                             (carrier == 0 && !waiting && record.ownBody == nullptr);
        // A move within the same body's hierarchy ends here, so the fixture and its contacts
        // survive and SyncCollider merely reshapes it.
        if (!changed) {
            return;
        }
        DestroyFixture(record);
        if (carrier != 0 || waiting) {
            DestroyOwnBody(record);
        }
        record.carrier = carrier;
        record.waitingForBody = waiting;
        record.geometry = ShapeGeometry{};
    }

    // The collider object's placement in its carrier's frame; false when the carrier is no longer
    // above it (re-parented this step: resolve again).
    bool PlacementOnCarrier(const ColliderRecord& record, const BodyRecord& carrier,
                            Placement& placement) const {
        const GameObject* carrierObject = &carrier.component->Object();
        const GameObject* object = &record.component->Object();
        Placement relative;
        Ref<GameObject> holder;
        // Works upwards, wrapping each parent's transform round what lies below it, and stops
        // short of the carrier's own, which the body already has. A collider on the carrier itself
        // keeps the identity. A child at x 3 with scale 2, under a carrier of world scale 0.5,
        // ends at x 1.5 with scale 1.
        while (object != carrierObject) {
            if (object == nullptr) {
                return false;
            }
            relative = Placement::LocalOf(*object).Then(relative);
            holder = object->Parent();
            object = holder.Get();
        }
        // The body's frame has the carrier's position and rotation but not its scale, which
        // goes into sizes and offsets instead.
        placement = Placement{{}, 0.0f, carrier.worldScale}.Then(relative);
        return true;
    }

    static ShapeGeometry GeometryOf(const ColliderRecord& record, const Placement& placement) {
        const Collider& collider = *record.component;
        // The kind was taken from the component's real class at registration, which is what makes
        // the casts valid.
        switch (record.kind) {
        case ShapeKind::Circle:
            return CircleGeometry(static_cast<const CircleCollider&>(collider).radius,
                                  collider.offset, placement);
        case ShapeKind::Box:
            return BoxGeometry(static_cast<const BoxCollider&>(collider).size, collider.offset,
                               placement);
        case ShapeKind::None:
            break;
        }
        return ShapeGeometry{};
    }

    void SyncColliders() {
        for (ColliderRecord& record : colliders) {
            if (record.component != nullptr) {
                SyncCollider(record);
            }
        }
        // Runs after all colliders are done, so a body with ten changed riders is refreshed once
        // and not ten times.
        for (BodyRecord& record : bodies) {
            if (record.component != nullptr && record.needsProxyUpdate) {
                record.needsProxyUpdate = false;
                // Box2D has no call to refresh one fixture's bounds; placing the body where it
                // is refreshes them all. A changed shape changes a dynamic body's mass too.
                b2Body& body = *record.body;
                body.SetTransform(body.GetPosition(), body.GetAngle());
                if (body.GetType() == b2_dynamicBody) {
                    body.ResetMassData();
                }
            }
        }
    }

    // Finds the collider's body, works out its shape there, then makes, reshapes or destroys the
    // fixture to match. The order matters: the shape depends on the body, and the fixture's user
    // data on the current handle.
    void SyncCollider(ColliderRecord& record) {
        Collider& collider = *record.component;
        const BodyRecord* carrier = FindBody(record.carrier);
        // DestroyBody flags only riders that had a fixture. A collider too thin to have one is
        // caught by the second test, when its carrier's handle no longer finds a record.
        if (record.needsResolve || (record.carrier != 0 && carrier == nullptr)) {
            Resolve(record);
            carrier = FindBody(record.carrier);
        }
        // Resolve has already dropped the fixture, and CreateBody sets needsResolve again once the
        // body exists.
        if (record.waitingForBody) {
            return;
        }
        Placement placement;
        b2Body* body = nullptr;
        if (carrier != nullptr) {
            if (!PlacementOnCarrier(record, *carrier, placement)) {
                Resolve(record);
                return; // placed at the next step
            }
            body = carrier->body;
        } else {
            body = PlaceOwnBody(record);
            // The static body stands at the object's world position and rotation, so only the
            // scale is left to go into the shape.
            placement.scale = collider.Object().WorldScale();
        }
        const ShapeGeometry geometry = GeometryOf(record, placement);
        const bool triggerChanged = collider.IsTrigger() != record.trigger;
        if (triggerChanged) {
            // A new handle: overlaps and contacts of the old mode end, those of the new one begin.
            DestroyFixture(record);
            // The new generation must be in place before CreateFixture copies the handle into the
            // fixture. Contacts still queued under the old handle no longer find this collider and
            // are not delivered to it.
            record.trigger = collider.IsTrigger();
            ++record.generation;
            collider.handle_ = HandleOf(record);
        }
        // A shape that shrinks to nothing, as at scale 0, loses its fixture. It gets a new one
        // under the same handle when it grows again.
        if (record.fixture == nullptr) {
            if (geometry.HasExtent()) {
                CreateFixture(record, *body, geometry);
            }
        } else if (!geometry.HasExtent()) {
            DestroyFixture(record);
        } else if (geometry != record.geometry) {
            Reshape(*record.fixture, geometry);
            MarkProxyUpdate(*body);
        }
        record.geometry = geometry;
        // SetFilterData makes Box2D filter the fixture's contacts again, so it is called on a
        // change only. Starting from the present filter keeps its group index.
        if (record.fixture != nullptr &&
            (collider.category != record.category || collider.mask != record.mask)) {
            record.category = collider.category;
            record.mask = collider.mask;
            b2Filter filter = record.fixture->GetFilterData();
            filter.categoryBits = collider.category;
            filter.maskBits = collider.mask;
            record.fixture->SetFilterData(filter);
        }
    }

    // Keeps the last pose beside the body, so an object that stands still costs two comparisons
    // and no update of the broad phase.
    b2Body* PlaceOwnBody(ColliderRecord& record) {
        const GameObject& object = record.component->Object();
        const Vec2 position = object.Position();
        const float rotation = object.Rotation();
        if (record.ownBody == nullptr) {
            b2BodyDef definition;
            definition.type = b2_staticBody;
            definition.position = ToBox2D(position);
            definition.angle = ToRadians(rotation);
            record.ownBody = world.CreateBody(&definition);
        } else if (position != record.ownBodyPosition || rotation != record.ownBodyRotation) {
            record.ownBody->SetTransform(ToBox2D(position), ToRadians(rotation));
        }
        record.ownBodyPosition = position;
        record.ownBodyRotation = rotation;
        return record.ownBody;
    }

    static void SetShape(b2PolygonShape& polygon, const ShapeGeometry& geometry) {
        polygon.SetAsBox(geometry.halfExtents.x, geometry.halfExtents.y, ToBox2D(geometry.center),
                         geometry.radians);
    }
    static void SetShape(b2CircleShape& circle, const ShapeGeometry& geometry) {
        circle.m_p = ToBox2D(geometry.center);
        circle.m_radius = geometry.radius;
    }

    // Changing the shape in place keeps the fixture's contacts, so a ball resting on a block
    // whose size pulses does not begin a new collision at every change.
    static void Reshape(b2Fixture& fixture, const ShapeGeometry& geometry) {
        // A record's kind is fixed at registration, so a circle geometry meets a circle fixture
        // and the casts hold.
        if (geometry.circle) {
            SetShape(*static_cast<b2CircleShape*>(fixture.GetShape()), geometry);
        } else {
            SetShape(*static_cast<b2PolygonShape*>(fixture.GetShape()), geometry);
        }
    }

    void CreateFixture(ColliderRecord& record, b2Body& body, const ShapeGeometry& geometry) {
        const Collider& collider = *record.component;
        b2FixtureDef definition;
        // Box2D clones the shape when it makes the fixture, so these may be locals.
        b2PolygonShape polygon;
        b2CircleShape circle;
        if (geometry.circle) {
            SetShape(circle, geometry);
            definition.shape = &circle;
        } else {
            SetShape(polygon, geometry);
            definition.shape = &polygon;
        }
        // These three are read when the fixture is made, and SyncCollider does not compare them as
        // it does category and mask. A later change therefore waits until the fixture is made
        // anew.
        definition.density = collider.density;
        definition.friction = collider.friction;
        definition.restitution = collider.restitution;
        definition.restitutionThreshold = 0.0f; // bounce at any speed
        definition.isSensor = collider.IsTrigger();
        definition.filter.categoryBits = collider.category;
        definition.filter.maskBits = collider.mask;
        // BeginContact, the overlap pass and QueryPoint get from a fixture to its collider through
        // this handle.
        definition.userData.pointer = static_cast<std::uintptr_t>(HandleOf(record));
        record.fixture = body.CreateFixture(&definition);
        record.category = collider.category;
        record.mask = collider.mask;
        MarkProxyUpdate(body);
    }

    // --- trigger overlaps -------------------------------------------------------------------

    struct FixtureCollector final : public b2QueryCallback {
        std::vector<b2Fixture*> found;
        bool ReportFixture(b2Fixture* fixture) override {
            found.push_back(fixture);
            return true;
        }
    };

    b2Transform StepStartOf(b2Body& body) const {
        // A static body made for a single collider has no record. Its start and end are then the
        // same pose, so nothing is swept.
        if (const BodyRecord* record = FindBody(body.GetUserData().pointer)) {
            return record->stepStart;
        }
        return body.GetTransform();
    }

    OverlapShape OverlapShapeOf(const ColliderRecord& record) const {
        b2Body& body = *record.fixture->GetBody();
        return MakeOverlapShape(record.geometry, body.GetTransform(), StepStartOf(body));
    }

    static bool Related(const GameObject& a, const GameObject& b) {
        // An object does not trigger against itself, its ancestors or its descendants. Siblings
        // are not related by this test.
        return &a == &b || a.IsDescendantOf(b) || b.IsDescendantOf(a);
    }

    void FindTriggerOverlaps() {
        overlaps.clear();
        FixtureCollector collector;
        for (ColliderRecord& trigger : colliders) {
            // The body must be enabled for GetAABB below: a fixture has a broad-phase proxy, and
            // so bounds, only then.
            if (trigger.component == nullptr || trigger.fixture == nullptr || !trigger.trigger ||
                !trigger.fixture->GetBody()->IsEnabled()) {
                continue;
            }
            const std::uint64_t triggerHandle = HandleOf(trigger);
            collector.found.clear();
            // The tree's bounds are fattened, so these are candidates only; Overlap has the last
            // word.
            world.QueryAABB(&collector, trigger.fixture->GetAABB(0));
            const OverlapShape triggerShape = OverlapShapeOf(trigger);
            for (b2Fixture* fixture : collector.found) {
                const std::uint64_t otherHandle = fixture->GetUserData().pointer;
                const ColliderRecord* other = FindCollider(otherHandle);
                // A pair of triggers is tested once, from the side with the smaller handle.
                if (other == nullptr || other == &trigger ||
                    (other->trigger && otherHandle < triggerHandle)) {
                    continue;
                }
                // Two colliders on static bodies are not reported, even when code has moved one
                // into the other.
                if (fixture->GetBody()->GetType() == b2_staticBody &&
                    trigger.fixture->GetBody()->GetType() == b2_staticBody) {
                    continue;
                }
                if (!FiltersMeet(*trigger.component, *other->component) ||
                    Related(trigger.component->Object(), other->component->Object())) {
                    continue;
                }
                if (Overlap(triggerShape, OverlapShapeOf(*other))) {
                    overlaps.push_back(PairKey(triggerHandle, otherHandle));
                }
            }
        }
        // set_difference needs both lists sorted alike; previousOverlaps was sorted here a step
        // ago.
        std::sort(overlaps.begin(), overlaps.end());
        // Overlaps that are new since the last step begin now.
        std::vector<std::pair<std::uint64_t, std::uint64_t>> begun;
        // With (1, 4) and (2, 7) last step and (2, 7) and (3, 5) now, only (3, 5) begins. A pair
        // that ended is simply absent, and begins again if it returns.
        std::set_difference(overlaps.begin(), overlaps.end(), previousOverlaps.begin(),
                            previousOverlaps.end(), std::back_inserter(begun));
        for (const auto& [a, b] : begun) {
            PendingContact pending;
            pending.a = a;
            pending.b = b;
            pending.objectA = ObjectOf(a);
            pending.objectB = ObjectOf(b);
            pending.trigger = true;
            contacts.push_back(pending);
        }
        // This step's pairs become the reference for the next one, and the old list's buffer is
        // used again after the clear at the top.
        std::swap(overlaps, previousOverlaps);
    }

    // --- dispatch ---------------------------------------------------------------------------

    // The collider's object, when the collider can still take a contact.
    GameObject* Receiver(std::uint64_t handle) {
        // A handle goes stale when its collider is disabled or switches between solid and trigger,
        // so a contact queued before that finds no receiver.
        const ColliderRecord* record = FindCollider(handle);
        if (record == nullptr || !record->component->enabled) {
            return nullptr;
        }
        GameObject& object = record->component->Object();
        return object.ActiveInHierarchy() && !object.IsRemoved() ? &object : nullptr;
    }

    // Only the receiver must still take part: the other side may have been removed or deactivated
    // by an earlier callback, and the receiver still learns what it touched.
    void Deliver(std::uint64_t to, const Ref<GameObject>& other, const PendingContact& pending,
                 Vec2 normal) {
        GameObject* receiver = Receiver(to);
        if (receiver == nullptr || !other) {
            return;
        }
        const Contact contact{other, normal, pending.point};
        if (pending.trigger) {
            scene.SendToComponents(*receiver, "OnTriggerBegin", [&contact](Component& component) {
                component.OnTriggerBegin(contact);
            });
        } else {
            scene.SendToComponents(*receiver, "OnCollisionBegin", [&contact](Component& component) {
                component.OnCollisionBegin(contact);
            });
        }
    }

    Scene& scene;
    // Set by the PhysicsWorld constructor right after this object is made; components receive it
    // as their world_.
    PhysicsWorld* physics = nullptr;
    // Declared before world, so it is destroyed after the world that points at it.
    SolidOnlyFilter solidOnly;
    b2World world;
    std::vector<BodyRecord> bodies;
    std::vector<std::uint32_t> freeBodies;
    std::vector<ColliderRecord> colliders;
    std::vector<std::uint32_t> freeColliders;
    std::uint64_t nextSerial = 0;
    // BeginContact adds during the solver's step and FindTriggerOverlaps after it, so a step's
    // solid contacts are dispatched before its trigger contacts. Several steps may add to the
    // queue before one dispatch.
    std::vector<PendingContact> contacts;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> overlaps;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> previousOverlaps;
};

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(&scene), impl_(std::make_unique<Impl>(scene)) {
    impl_->physics = this;
}

// Defined here, where Impl is complete, because the unique pointer has to delete it.
PhysicsWorld::~PhysicsWorld() = default;

Vec2 PhysicsWorld::Gravity() const {
    return FromBox2D(impl_->world.GetGravity());
}

void PhysicsWorld::SetGravity(Vec2 gravity) {
    impl_->world.SetGravity(ToBox2D(gravity));
}

void PhysicsWorld::Step(float seconds) {
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (!(seconds > 0.0f)) {
        return;
    }
    // The order is fixed: SyncBodies refreshes the scales that SyncColliders sizes shapes with and
    // the start poses that the overlap pass sweeps from, and the last two calls read where the
    // solver left the bodies.
    impl_->SyncBodies(seconds);
    impl_->SyncColliders();
    impl_->world.Step(seconds, kVelocityIterations, kPositionIterations);
    impl_->WriteBackBodies();
    impl_->FindTriggerOverlaps();
}

void PhysicsWorld::DispatchContacts() {
    std::vector<Impl::PendingContact> pending;
    // Empties the queue before the first callback, so contacts added meanwhile cannot disturb the
    // loop and wait for the next call.
    std::swap(pending, impl_->contacts);
    for (const Impl::PendingContact& contact : pending) {
        // Each side is checked again right before its call: the first call may have removed or
        // deactivated either object.
        impl_->Deliver(contact.a, contact.objectB, contact, -contact.normal);
        // Each side gets the normal that points towards itself. For a ball a resting on a floor b
        // the stored normal is (0, -1), so the ball is told (0, 1) and the floor (0, -1).
        impl_->Deliver(contact.b, contact.objectA, contact, contact.normal);
    }
    pending.clear();
    if (impl_->contacts.empty()) {
        std::swap(pending, impl_->contacts); // keep the buffer's capacity
    }
}

// Picks the topmost collider at the point, solid or trigger. It asks the fixtures as Box2D has
// them, so an object that code moved since the last step is still found at its old place.
Ref<GameObject> PhysicsWorld::QueryPoint(Vec2 world) const {
    const b2Vec2 point = ToBox2D(world);
    Impl::FixtureCollector collector;
    b2AABB box;
    box.lowerBound = point - b2Vec2(b2_epsilon, b2_epsilon);
    box.upperBound = point + b2Vec2(b2_epsilon, b2_epsilon);
    impl_->world.QueryAABB(&collector, box);
    GameObject* best = nullptr;
    int bestOrder = std::numeric_limits<int>::min();
    std::uint64_t bestSerial = 0;
    for (b2Fixture* fixture : collector.found) {
        const Impl::ColliderRecord* record = impl_->FindCollider(fixture->GetUserData().pointer);
        // The query goes by fattened bounds, so the exact shape has to confirm the hit.
        if (record == nullptr || !fixture->TestPoint(point)) {
            continue;
        }
        GameObject& object = record->component->Object();
        const auto* sprite = object.GetComponent<SpriteRenderer>();
        // An object without a sprite takes the lowest order, so it loses to a sprite of any higher
        // order at the same point.
        const int order =
            sprite != nullptr ? sprite->sortingOrder : std::numeric_limits<int>::min();
        // At equal orders, serials 7 and 9 give the object with 9, whichever fixture the tree
        // reports first.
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

void PhysicsWorld::HierarchyChanged(GameObject& root) {
    impl_->ResolveCollidersBelow(root);
}

std::size_t PhysicsWorld::BodyCount() const {
    // Includes the static bodies made for colliders with no RigidBody above them.
    return static_cast<std::size_t>(impl_->world.GetBodyCount());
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

void PhysicsWorld::BodyEnabled(RigidBody& body) {
    // A live record means that the component was only disabled, so its body and fixtures are still
    // there to use.
    Impl::BodyRecord* record = impl_->FindBody(body.handle_);
    if (record == nullptr) {
        impl_->CreateBody(body);
        return;
    }
    // Back from inactive: start where the object is now.
    record->enabled = true;
    GameObject& object = body.Object();
    record->lastPosition = object.Position();
    record->lastRotation = object.Rotation();
    // Placed before it is enabled, because enabling makes the broad-phase proxies at the body's
    // pose of that moment.
    record->body->SetTransform(ToBox2D(record->lastPosition), ToRadians(record->lastRotation));
    record->body->SetEnabled(true);
}

void PhysicsWorld::BodyDisabled(RigidBody& body) {
    // The record and its handle stay valid and riders keep their fixtures. Box2D drops the body's
    // proxies and contacts, so nothing meets it until it is enabled again.
    if (Impl::BodyRecord* record = impl_->FindBody(body.handle_)) {
        record->enabled = false;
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

void PhysicsWorld::ColliderDisabled(Collider& collider) {
    // Unlike a disabled body, a disabled collider gives up its record. Enabled again it gets a new
    // handle, so an overlap that still holds begins anew.
    impl_->UnregisterCollider(collider);
}

Vec2 PhysicsWorld::BodyVelocity(const RigidBody& body) const {
    const Impl::BodyRecord* record = impl_->FindBody(body.handle_);
    // The component's type may have changed while Box2D keeps the old one until the next step. The
    // solver's velocity is used only when both are dynamic.
    if (record == nullptr || body.type != BodyType::Dynamic || record->type != BodyType::Dynamic) {
        return body.type == BodyType::Static ? Vec2{} : body.velocity_;
    }
    return FromBox2D(record->body->GetLinearVelocity());
}

void PhysicsWorld::SetBodyVelocity(RigidBody& body, Vec2 velocity) {
    // Kept in the component as well, because DriveKinematic adds it at each step for a kinematic
    // body.
    body.velocity_ = velocity;
    Impl::BodyRecord* record = impl_->FindBody(body.handle_);
    if (record != nullptr && record->type == BodyType::Dynamic) {
        record->body->SetLinearVelocity(ToBox2D(velocity));
    }
}

} // namespace hailstone
