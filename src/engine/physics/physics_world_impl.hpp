// The state behind PhysicsWorld and the parts of its step, each defined in its own file:
//   physics_world.cpp            the public calls and the order of the step
//   physics_world_bodies.cpp     bodies follow their objects, and move them back
//   physics_world_colliders.cpp  colliders find their body and follow their objects
//   physics_world_triggers.cpp   the world's own trigger overlap pass
//   physics_world_contacts.cpp   contacts buffered during the step, dispatched after it
// Internal to the physics world.
#pragma once

#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/vec2.hpp"
#include "engine/physics/physics_overlap.hpp"
#include "engine/physics/physics_records.hpp"
#include "engine/physics/physics_world.hpp"

#include <box2d/box2d.h>
#include <cstdint>
#include <utility>
#include <vector>

namespace hailstone {

inline b2Vec2 ToBox2D(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 FromBox2D(b2Vec2 v) {
    return {v.x, v.y};
}

// Box2D resolves solid contacts only; every pair with a trigger is the world's own overlap pass.
class SolidOnlyFilter final : public b2ContactFilter {
public:
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        if (a->IsSensor() || b->IsSensor()) {
            return false;
        }
        return b2ContactFilter::ShouldCollide(a, b);
    }
};

struct FixtureCollector final : public b2QueryCallback {
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* fixture) override {
        found.push_back(fixture);
        return true;
    }
};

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

// Nested in PhysicsWorld, so it reaches the physics components' handles as the world does.
struct PhysicsWorld::Impl : public b2ContactListener {
    explicit Impl(Scene& owner);
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl() override;

    // --- records ----------------------------------------------------------------------------

    BodyRecord* FindBody(std::uint64_t handle) { return FindRecord(bodies, handle); }
    const BodyRecord* FindBody(std::uint64_t handle) const {
        return FindRecord(const_cast<Impl*>(this)->bodies, handle);
    }
    ColliderRecord* FindCollider(std::uint64_t handle) { return FindRecord(colliders, handle); }
    const ColliderRecord* FindCollider(std::uint64_t handle) const {
        return FindRecord(const_cast<Impl*>(this)->colliders, handle);
    }
    Ref<GameObject> ObjectOf(std::uint64_t handle) {
        const ColliderRecord* record = FindCollider(handle);
        return record != nullptr ? record->component->Object().SelfRef() : Ref<GameObject>{};
    }
    // The handles of the records a Box2D body or fixture stands for (0: none of ours).
    std::uint64_t HandleOf(b2Body& body) const {
        return HandleFromUserData(bodies, body.GetUserData().pointer);
    }
    std::uint64_t HandleOf(b2Fixture& fixture) const {
        return HandleFromUserData(colliders, fixture.GetUserData().pointer);
    }
    std::uint64_t HandleOf(const ColliderRecord& record) const {
        return PackHandle(static_cast<std::uint32_t>(&record - colliders.data()),
                          record.generation);
    }

    // --- bodies -----------------------------------------------------------------------------

    void CreateBody(RigidBody& component);
    void DestroyBody(RigidBody& component);
    // Keep enabledBodies up to date as the body in `slot` is enabled or disabled.
    void ListEnabled(std::uint32_t slot);
    void UnlistEnabled(std::uint32_t slot);
    // Also marks the riders of bodies whose scale changed, for the collider sync that follows.
    void SyncBodies(float seconds);
    void SyncBody(BodyRecord& record, float seconds);
    static void DriveKinematic(BodyRecord& record, Vec2 position, float rotation, float seconds);
    void WriteBackBodies(float seconds);
    // Logs, once per body, a dynamic body whose speed takes it, in one step, as far as its own
    // half thickness and the thinnest other solid's together. Walks the colliders only then.
    void CheckTravel(BodyRecord& record, float seconds);
    // The thinnest solid collider not on `body`, found once per step for all bodies.
    float ThinnestSolidOffBody(const b2Body* body);
    struct ThinnestSolids {
        bool known = false;
        float thinnest = 0.0f;
        const b2Body* on = nullptr; // the body carrying the thinnest
        float thinnestOffThatBody = 0.0f;
    } thinnestSolids; // forgotten at every step

    // --- colliders --------------------------------------------------------------------------

    // The collider is looked at in the next collider sync; the others are left alone unless
    // their body's descendants or scale changed, or they have a body of their own.
    void Mark(ColliderRecord& record);
    // Puts the record in the list its carrier (or the lack of one) calls for, or takes it out.
    void Mount(ColliderRecord& record);
    void Dismount(ColliderRecord& record);
    void RegisterCollider(Collider& component);
    void UnregisterCollider(Collider& component);
    void DestroyFixture(ColliderRecord& record);
    void DestroyOwnBody(ColliderRecord& record);
    void MarkProxyUpdate(b2Body& body);
    // Lists a fixture made or reshaped on a body of a RigidBody for the refresh of bounds.
    void BoundsChanged(const ColliderRecord& record, b2Body& body);
    // Brings the bounds of the fixtures changed this step (`changedFixtures`) up to date, on
    // every body marked for it, as placing the body where it stands would, without recomputing
    // the bounds of all its other fixtures.
    void RefreshChangedBounds();
    void RefreshChangedBounds(BodyRecord& record, std::vector<ChangedFixture>::const_iterator first,
                              std::vector<ChangedFixture>::const_iterator last);
    void ResolveCollidersBelow(GameObject& root);
    void Resolve(ColliderRecord& record);
    bool PlacementOnCarrier(const ColliderRecord& record, const BodyRecord& carrier,
                            Placement& placement) const;
    static bool InputsOnCarrier(ColliderRecord& record, const BodyRecord& carrier,
                                ColliderInputs& inputs);
    // Marks every rider of `body`, whose object's world scale changed.
    void MarkRiders(const BodyRecord& body);
    void MarkCollidersBelow(GameObject& root);
    // Calls `visit(record)` for the record of every registered collider on `root` and below,
    // active or not.
    template <class Visit>
    void VisitCollidersBelow(GameObject& root, Visit&& visit);
    // Watches the transforms from `object` up to, not including, `carrier`: a change to any of
    // them marks the colliders below the changed one (PhysicsWorld::WatchedTransformChanged).
    static void WatchChain(GameObject& object, const GameObject& carrier);
    void SyncColliders();
    void SyncCollider(ColliderRecord& record);
    b2Body* PlaceOwnBody(ColliderRecord& record);
    void CreateFixture(ColliderRecord& record, b2Body& body, const ShapeGeometry& geometry);

    // --- trigger overlaps -------------------------------------------------------------------

    void FindTriggerOverlaps();
    struct TriggerQuery;
    // A fixture the broad phase holds, and its proxy there, whose bounds the pass reads: a list
    // holds only fixtures that live, as one is taken off every list before it is destroyed.
    struct TreeFixture {
        b2Fixture* fixture = nullptr;
        const b2FixtureProxy* proxy = nullptr;
    };
    // What a trigger that is not on a dynamic body found in the tree, a little beyond its own
    // bounds, dynamic bodies' fixtures left out. While the bodies that are not dynamic stay
    // near where they were when the lists were made, nothing else can come to overlap it: the
    // next steps test these and the fixtures of the dynamic bodies instead of walking the tree.
    struct NearTrigger {
        std::uint64_t handle = 0;
        const b2Fixture* fixture = nullptr;
        std::uint64_t epoch = 0;
        b2AABB reach;  // what the tree was asked for
        b2AABB bounds; // the trigger's own at the last pass, to see how fast it moves or grows
        std::vector<TreeFixture> fixtures;
    };
    std::vector<NearTrigger> nearTriggers; // beside triggerSlots
    std::uint64_t nearEpoch = 1;           // a new one whenever the lists may be out of date
    // True when every body that is not dynamic is still near where it was when the epoch
    // began: not made, dropped, switched, enabled, disabled, turned, nor moved by more than a
    // drift. Lists the fixtures of the dynamic bodies on the way.
    bool BodiesStayed();
    struct StillBody {
        const b2Body* body = nullptr;
        b2BodyType type = b2_staticBody;
        bool enabled = false;
        b2Transform reference; // where the body was when the epoch began
    };
    std::vector<StillBody> stillBodies; // in Box2D's order
    // The fixtures on dynamic bodies, with their own bounds, listed again at every step.
    struct MovingFixture {
        b2Fixture* fixture = nullptr;
        b2AABB bounds;
    };
    std::vector<MovingFixture> movingFixtures;
    std::vector<std::uint32_t> movingMet; // working list: those whose bounds meet a trigger's
    // Colliders whose fixture was made or reshaped since the last pass, by slot.
    void NoteReshaped(const ColliderRecord& record);
    std::vector<std::uint32_t> reshapedColliders;
    // Those of them that may join a list, looked up once for every trigger of the pass.
    struct ReshapedFixture {
        TreeFixture listed;
        bool onStaticBody = false;
    };
    void ListReshapedFixtures();
    std::vector<ReshapedFixture> reshapedFixtures;
    // Takes a fixture off every list before it is destroyed: by the world's colliders, or by
    // Box2D with its body.
    void ForgetListed(const b2Fixture& fixture);
    struct ListedFixtureKeeper final : public b2DestructionListener {
        Impl& impl;
        explicit ListedFixtureKeeper(Impl& owner) : impl(owner) {}
        void SayGoodbye(b2Joint* /*joint*/) override {}
        void SayGoodbye(b2Fixture* fixture) override { impl.ForgetListed(*fixture); }
    };
    ListedFixtureKeeper listedFixtureKeeper{*this};
    // The slots of the colliders that are triggers, listed again after one is made, dropped or
    // switched: a field holds a handful among hundreds of colliders.
    const std::vector<std::uint32_t>& TriggerSlots();
    std::vector<std::uint32_t> triggerSlots;
    bool triggersListed = false;
    b2Transform StepStartOf(b2Body& body) const;
    OverlapShape OverlapShapeOf(const ColliderRecord& record) const;

    // --- contacts ---------------------------------------------------------------------------

    void BeginContact(b2Contact* contact) override;
    void DispatchContacts();
    GameObject* Receiver(std::uint64_t handle);
    void Deliver(std::uint64_t to, const Ref<GameObject>& other, const PendingContact& pending,
                 Vec2 normal);

    Scene& scene;
    PhysicsWorld* physics = nullptr;
    SolidOnlyFilter solidOnly;
    b2World world;
    std::vector<BodyRecord> bodies;
    std::vector<std::uint32_t> freeBodies;
    // The slots of the enabled bodies, in slot order, which is the order Box2D is told about
    // them: the syncs before and after each step pass by the disabled ones (the pooled balls,
    // half of all).
    std::vector<std::uint32_t> enabledBodies;
    std::vector<ColliderRecord> colliders;
    std::vector<std::uint32_t> freeColliders;
    // Slots of the colliders to look at in the next sync, in no order, and the list being
    // synced (kept between steps for its capacity).
    std::vector<std::uint32_t> markedColliders;
    std::vector<std::uint32_t> syncingColliders;
    // Slots of the colliders with a static body of their own: placed by their object's world
    // transform, which any ancestor may move, they are looked at in every sync.
    std::vector<std::uint32_t> standaloneColliders;
    std::uint64_t nextSerial = 0;
    std::vector<PendingContact> contacts;
    // Fixtures made or reshaped since the last refresh of bounds, on bodies of RigidBodies (a
    // collider's own static body is placed whole). Checked against their collider before use.
    std::vector<ChangedFixture> changedFixtures;
    // The slots of the bodies marked for the refresh of bounds (needsProxyUpdate), in no order.
    std::vector<std::uint32_t> proxyUpdates;
    std::uint64_t nextFixtureSerial = 0;
    // A body with nothing on it: placing it tells Box2D to look for new contacts at the next
    // step, as placing any body does, which nothing else in its interface does alone.
    b2Body* newContactsFlag = nullptr;
    // Working lists of the overlap pass, kept between steps for their capacity.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> begun;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> overlaps;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> previousOverlaps;
};

} // namespace hailstone
