// Colliders find the body they ride on and follow their objects' size, offset and filters.
#include "engine/core/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_geometry.hpp"
#include "engine/physics/physics_world_impl.hpp"
#include "engine/physics/rigid_body.hpp"

#include <algorithm>
#include <box2d/box2d.h>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace hailstone {

namespace {

ShapeGeometry GeometryOf(const ColliderRecord& record, const Placement& placement) {
    const Collider& collider = *record.component;
    switch (record.kind) {
    case ShapeKind::Circle:
        return CircleGeometry(static_cast<const CircleCollider&>(collider).Radius(),
                              collider.Offset(), placement);
    case ShapeKind::Box:
        return BoxGeometry(static_cast<const BoxCollider&>(collider).Size(), collider.Offset(),
                           placement);
    case ShapeKind::None:
        break;
    }
    return ShapeGeometry{};
}

void SetShape(b2PolygonShape& polygon, const ShapeGeometry& geometry) {
    if (geometry.radians != 0.0f) {
        polygon.SetAsBox(geometry.halfExtents.x, geometry.halfExtents.y, ToBox2D(geometry.center),
                         geometry.radians);
        return;
    }
    // Unturned, as nearly every box is (blocks reshape as they pulse): the same corners the turned
    // form gives for a turn of zero, a cosine of 1 and a sine of 0, without working those out.
    polygon.SetAsBox(geometry.halfExtents.x, geometry.halfExtents.y);
    const b2Vec2 center = ToBox2D(geometry.center);
    for (int i = 0; i < polygon.m_count; ++i) {
        polygon.m_vertices[i] = {
            (polygon.m_vertices[i].x - 0.0f * polygon.m_vertices[i].y) + center.x,
            (0.0f * polygon.m_vertices[i].x + polygon.m_vertices[i].y) + center.y};
    }
    polygon.m_centroid = center;
}

void SetShape(b2CircleShape& circle, const ShapeGeometry& geometry) {
    circle.m_p = ToBox2D(geometry.center);
    circle.m_radius = geometry.radius;
}

// Box2D keeps a fixture's broad-phase proxies to itself and refreshes their bounds only by
// placing the whole body, which recomputes every fixture on it: a block group carries a hundred.
// A type derived from the fixture may name the members.
struct FixtureProxies : b2Fixture {
    static constexpr b2FixtureProxy* b2Fixture::*kProxies = &FixtureProxies::m_proxies;
    static constexpr int32 b2Fixture::*kProxyCount = &FixtureProxies::m_proxyCount;
};

// Changing the shape in place keeps the fixture's contacts, so a ball resting on a block
// whose size pulses does not begin a new collision at every change.
void Reshape(b2Fixture& fixture, const ShapeGeometry& geometry) {
    if (geometry.circle) {
        SetShape(*static_cast<b2CircleShape*>(fixture.GetShape()), geometry);
    } else {
        SetShape(*static_cast<b2PolygonShape*>(fixture.GetShape()), geometry);
    }
#if defined(B2_FIXTURE_PROXY_LAST_AABB)
    // Our Box2D keeps each proxy's last bounds to reuse them (cmake/box2d-patches): they were
    // the old shape's.
    b2FixtureProxy* proxies = fixture.*FixtureProxies::kProxies;
    for (int32 i = 0; i < fixture.*FixtureProxies::kProxyCount; ++i) {
        proxies[i].lastValid = false;
    }
#endif
}

} // namespace

void PhysicsWorld::Impl::Mark(ColliderRecord& record) {
    if (!record.marked) {
        record.marked = true;
        markedColliders.push_back(static_cast<std::uint32_t>(&record - colliders.data()));
    }
}

void PhysicsWorld::Impl::Mount(ColliderRecord& record) {
    const auto slot = static_cast<std::uint32_t>(&record - colliders.data());
    if (BodyRecord* carrier = FindBody(record.carrier)) {
        WatchChain(record.component->Object(), *carrier->object);
        carrier->riders.push_back(slot);
        record.ridingOn = record.carrier;
    } else if (record.carrier == 0 && !record.waitingForBody) {
        standaloneColliders.push_back(slot);
        record.standalone = true;
    }
}

void PhysicsWorld::Impl::Dismount(ColliderRecord& record) {
    const auto slot = static_cast<std::uint32_t>(&record - colliders.data());
    if (BodyRecord* carrier = FindBody(record.ridingOn)) {
        std::erase(carrier->riders, slot);
    }
    record.ridingOn = 0;
    if (record.standalone) {
        std::erase(standaloneColliders, slot);
        record.standalone = false;
    }
}

void PhysicsWorld::Impl::RegisterCollider(Collider& component) {
    const std::uint32_t slot = TakeSlot(colliders, freeColliders);
    ColliderRecord& record = colliders[slot];
    record.component = &component;
    record.kind = component.As<CircleCollider>() != nullptr ? ShapeKind::Circle
                  : component.As<BoxCollider>() != nullptr  ? ShapeKind::Box
                                                            : ShapeKind::None;
    record.serial = ++nextSerial;
    record.needsResolve = true;
    record.trigger = component.IsTrigger();
    // Blocks and balls come and go all game; only a new trigger changes the list of triggers.
    triggersListed = triggersListed && !record.trigger;
    component.handle_ = PackHandle(slot, record.generation);
    component.world_ = physics;
    component.Object().MarkColliderBelow();
    Mark(record);
}

void PhysicsWorld::Impl::UnregisterCollider(Collider& component) {
    ColliderRecord* record = FindCollider(component.handle_);
    if (record == nullptr) {
        return;
    }
    DestroyFixture(*record);
    DestroyOwnBody(*record);
    Dismount(*record);
    triggersListed = triggersListed && !record->trigger;
    ColliderRecord freed;
    freed.generation = record->generation + 1;
    freed.marked = record->marked; // the slot stays listed once, for whatever takes it next
    *record = freed;
    freeColliders.push_back(SlotOf(component.handle_));
    component.handle_ = 0;
    component.world_ = nullptr;
}

void PhysicsWorld::Impl::DestroyFixture(ColliderRecord& record) {
    if (record.fixture == nullptr) {
        return;
    }
    b2Body* body = record.fixture->GetBody();
    ForgetListed(*record.fixture);
    body->DestroyFixture(record.fixture);
    record.fixture = nullptr;
    MarkProxyUpdate(*body);
}

void PhysicsWorld::Impl::DestroyOwnBody(ColliderRecord& record) {
    if (record.ownBody != nullptr) {
        world.DestroyBody(record.ownBody);
        record.ownBody = nullptr;
    }
}

void PhysicsWorld::Impl::MarkProxyUpdate(b2Body& body) {
    const std::uint64_t handle = HandleOf(body);
    if (BodyRecord* record = FindBody(handle)) {
        if (!record->needsProxyUpdate) {
            record->needsProxyUpdate = true;
            proxyUpdates.push_back(SlotOf(handle));
        }
        record->ownThinnest = -1.0f;
    }
}

// Walked in place: it runs for every object activated, re-parented or moved on a body.
template <class Visit>
void PhysicsWorld::Impl::VisitCollidersBelow(GameObject& root, Visit&& visit) {
    if (!root.ColliderBelow()) {
        return; // no collider ever registered on it or below it
    }
    for (std::size_t i = 0; i < root.ComponentCount(); ++i) {
        const Collider* collider = root.ComponentAt(i).As<Collider>();
        if (collider == nullptr) {
            continue;
        }
        if (ColliderRecord* record = FindCollider(collider->handle_)) {
            visit(*record);
        }
    }
    for (std::size_t i = 0; i < root.ChildCount(); ++i) {
        VisitCollidersBelow(root.Child(i), visit);
    }
}

// Colliders on `root` and below look for their body again at the next step.
void PhysicsWorld::Impl::ResolveCollidersBelow(GameObject& root) {
    VisitCollidersBelow(root, [this](ColliderRecord& record) {
        record.needsResolve = true;
        Mark(record);
    });
}

// Colliders on `root` and below are looked at in the next collider sync.
void PhysicsWorld::Impl::MarkCollidersBelow(GameObject& root) {
    VisitCollidersBelow(root, [this](ColliderRecord& record) { Mark(record); });
}

void PhysicsWorld::Impl::WatchChain(GameObject& object, const GameObject& carrier) {
    for (GameObject* link = &object; link != nullptr && link != &carrier;
         link = link->ParentObject()) {
        link->WatchTransform();
    }
}

// Finds the body the collider rides on: the nearest RigidBody on its object or an ancestor.
void PhysicsWorld::Impl::Resolve(ColliderRecord& record) {
    record.needsResolve = false;
    record.inputsKnown = false; // the chain up to the carrier may be another one now
    std::uint64_t carrier = 0;
    bool waiting = false;
    for (const GameObject* object = &record.component->Object(); object != nullptr;
         object = object->ParentObject()) {
        if (const RigidBody* body = object->GetComponent<RigidBody>()) {
            carrier = body->handle_;
            waiting = carrier == 0;
            break;
        }
    }
    const bool changed = carrier != record.carrier || waiting != record.waitingForBody ||
                         (carrier == 0 && !waiting && record.ownBody == nullptr);
    if (!changed) {
        return;
    }
    DestroyFixture(record);
    if (carrier != 0 || waiting) {
        DestroyOwnBody(record);
    }
    Dismount(record);
    record.carrier = carrier;
    record.waitingForBody = waiting;
    record.geometry = ShapeGeometry{};
    Mount(record);
}

// The collider object's placement in its carrier's frame; false when the carrier is no longer
// above it (re-parented this step: resolve again).
bool PhysicsWorld::Impl::PlacementOnCarrier(const ColliderRecord& record, const BodyRecord& carrier,
                                            Placement& placement) const {
    const GameObject* carrierObject = &carrier.component->Object();
    Placement relative;
    for (const GameObject* object = &record.component->Object(); object != carrierObject;
         object = object->ParentObject()) {
        if (object == nullptr) {
            return false;
        }
        relative = Placement::LocalOf(*object).Then(relative);
    }
    // The body's frame has the carrier's position and rotation but not its scale, which
    // goes into sizes and offsets instead.
    placement = Placement{{}, 0.0f, carrier.worldScale}.Then(relative);
    return true;
}

// What the collider's fixture on `carrier` would be made from; false as PlacementOnCarrier.
bool PhysicsWorld::Impl::InputsOnCarrier(ColliderRecord& record, const BodyRecord& carrier,
                                         ColliderInputs& inputs) {
    const GameObject* carrierObject = carrier.object;
    const std::uint64_t below = carrierObject->DescendantsVersion();
    if (record.inputsKnown && below == record.carrierDescendantsVersion) {
        inputs.chainVersion = record.inputs.chainVersion;
    } else {
        if (!ChainVersion(record.component->Object(), *carrierObject, inputs.chainVersion)) {
            return false;
        }
        // The chain may run through other objects than when the collider was mounted.
        WatchChain(record.component->Object(), *carrierObject);
        record.carrierDescendantsVersion = below;
    }
    const Collider& collider = *record.component;
    inputs.carrierScale = carrier.worldScale;
    if (record.kind == ShapeKind::Box) {
        inputs.size = static_cast<const BoxCollider&>(collider).Size();
    } else if (record.kind == ShapeKind::Circle) {
        inputs.radius = static_cast<const CircleCollider&>(collider).Radius();
    }
    inputs.offset = collider.Offset();
    inputs.trigger = collider.IsTrigger();
    inputs.category = collider.Category();
    inputs.mask = collider.Mask();
    return true;
}

void PhysicsWorld::Impl::MarkRiders(const BodyRecord& body) {
    for (const std::uint32_t slot : body.riders) {
        Mark(colliders[slot]);
    }
}

// Looks only at the colliders that may have changed: those marked by a setter, a new carrier, a
// change of hierarchy or a watched transform, the riders of a body whose scale changed, and
// those with a body of their own. In slot order, as a look at all of them would go, so Box2D sees
// the same calls in the same order.
void PhysicsWorld::Impl::SyncColliders() {
    for (const std::uint32_t slot : standaloneColliders) {
        Mark(colliders[slot]);
    }
    // A collider marked while this list is synced waits for the next step.
    std::swap(markedColliders, syncingColliders);
    std::sort(syncingColliders.begin(), syncingColliders.end());
    for (const std::uint32_t slot : syncingColliders) {
        ColliderRecord& record = colliders[slot];
        record.marked = false; // a slot is listed while it is marked, so once
        if (record.component != nullptr) {
            SyncCollider(record);
        }
    }
    syncingColliders.clear();
    RefreshChangedBounds();
}

void PhysicsWorld::Impl::BoundsChanged(const ColliderRecord& record, b2Body& body) {
    const std::uint64_t bodyHandle = HandleOf(body);
    if (FindBody(bodyHandle) != nullptr) {
        changedFixtures.push_back({SlotOf(bodyHandle),
                                   static_cast<std::uint32_t>(&record - colliders.data()),
                                   record.fixtureSerial});
    }
}

void PhysicsWorld::Impl::RefreshChangedBounds() {
    // By body, and on each body newest first, which is the order of its fixture list: the tree
    // sees the moves in the order a walk of every marked body's list would make them, without
    // walking a group's hundred fixtures for the one that changed.
    std::sort(changedFixtures.begin(), changedFixtures.end(),
              [](const ChangedFixture& a, const ChangedFixture& b) {
                  return a.bodySlot != b.bodySlot ? a.bodySlot < b.bodySlot
                                                  : a.fixtureSerial > b.fixtureSerial;
              });
    // The marked bodies in slot order, as a walk over all of them would go.
    std::sort(proxyUpdates.begin(), proxyUpdates.end());
    auto first = changedFixtures.cbegin();
    for (const std::uint32_t slot : proxyUpdates) {
        BodyRecord& record = bodies[slot];
        if (record.component == nullptr || !record.needsProxyUpdate) {
            continue; // dropped since, or listed again after its slot was taken anew
        }
        record.needsProxyUpdate = false;
        while (first != changedFixtures.cend() && first->bodySlot < slot) {
            ++first;
        }
        auto last = first;
        while (last != changedFixtures.cend() && last->bodySlot == slot) {
            ++last;
        }
        RefreshChangedBounds(record, first, last);
        first = last;
    }
    proxyUpdates.clear();
    changedFixtures.clear();
}

void PhysicsWorld::Impl::RefreshChangedBounds(BodyRecord& record,
                                              std::vector<ChangedFixture>::const_iterator first,
                                              std::vector<ChangedFixture>::const_iterator last) {
    b2Body& body = *record.body;
    // What placing the body where it stands does for a fixture: its bounds at the body's
    // transform, moved in the tree with no displacement. The others' bounds are unchanged, so
    // the same move leaves them where they are; they are skipped.
    b2BroadPhase& broadPhase =
        const_cast<b2ContactManager&>(world.GetContactManager()).m_broadPhase;
    const b2Transform& transform = body.GetTransform();
    std::uint64_t previousSerial = 0;
    for (auto changed = first; changed != last; ++changed) {
        const ColliderRecord& collider = colliders[changed->colliderSlot];
        b2Fixture* fixture = collider.fixture;
        // Listed twice, or dropped since it was listed: nothing (more) to do.
        if (changed->fixtureSerial == previousSerial || fixture == nullptr ||
            collider.fixtureSerial != changed->fixtureSerial) {
            continue;
        }
        previousSerial = changed->fixtureSerial;
        b2FixtureProxy* proxies = fixture->*FixtureProxies::kProxies;
        const int32 proxyCount = fixture->*FixtureProxies::kProxyCount;
        for (int32 i = 0; i < proxyCount; ++i) {
            b2FixtureProxy& proxy = proxies[i];
            fixture->GetShape()->ComputeAABB(&proxy.aabb, transform, proxy.childIndex);
            broadPhase.MoveProxy(proxy.proxyId, proxy.aabb, b2Vec2_zero);
        }
    }
    if (newContactsFlag == nullptr) {
        b2BodyDef definition;
        newContactsFlag = world.CreateBody(&definition);
    }
    newContactsFlag->SetTransform(b2Vec2_zero, 0.0f);
    // A changed shape changes a dynamic body's mass too.
    if (body.GetType() == b2_dynamicBody) {
        body.ResetMassData();
    }
}

void PhysicsWorld::Impl::SyncCollider(ColliderRecord& record) {
    Collider& collider = *record.component;
    const BodyRecord* carrier = FindBody(record.carrier);
    if (record.needsResolve || (record.carrier != 0 && carrier == nullptr)) {
        Resolve(record);
        carrier = FindBody(record.carrier);
    }
    if (record.waitingForBody) {
        return;
    }
    Placement placement;
    b2Body* body = nullptr;
    ColliderInputs inputs;
    if (carrier != nullptr) {
        if (!InputsOnCarrier(record, *carrier, inputs)) {
            Resolve(record);
            Mark(record);
            return; // placed at the next step
        }
        if (record.inputsKnown && inputs == record.inputs) {
            return;
        }
        PlacementOnCarrier(record, *carrier, placement);
        body = carrier->body;
    } else {
        body = PlaceOwnBody(record);
        placement.scale = collider.Object().WorldScale();
    }
    const ShapeGeometry geometry = GeometryOf(record, placement);
    const bool triggerChanged = collider.IsTrigger() != record.trigger;
    if (triggerChanged) {
        // A new handle: overlaps and contacts of the old mode end, those of the new one begin.
        DestroyFixture(record);
        record.trigger = collider.IsTrigger();
        triggersListed = false;
        ++record.generation;
        collider.handle_ = HandleOf(record);
    }
    if (record.fixture == nullptr) {
        if (geometry.HasExtent()) {
            CreateFixture(record, *body, geometry);
        }
    } else if (!geometry.HasExtent()) {
        DestroyFixture(record);
    } else if (geometry != record.geometry) {
        Reshape(*record.fixture, geometry);
        BoundsChanged(record, *body);
        NoteReshaped(record);
        MarkProxyUpdate(*body);
    }
    record.geometry = geometry;
    if (record.fixture != nullptr &&
        (collider.Category() != record.category || collider.Mask() != record.mask)) {
        record.category = collider.Category();
        record.mask = collider.Mask();
        b2Filter filter = record.fixture->GetFilterData();
        filter.categoryBits = collider.Category();
        filter.maskBits = collider.Mask();
        record.fixture->SetFilterData(filter);
    }
    record.inputs = inputs;
    record.inputsKnown = carrier != nullptr;
}

b2Body* PhysicsWorld::Impl::PlaceOwnBody(ColliderRecord& record) {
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

void PhysicsWorld::Impl::CreateFixture(ColliderRecord& record, b2Body& body,
                                       const ShapeGeometry& geometry) {
    const Collider& collider = *record.component;
    b2FixtureDef definition;
    b2PolygonShape polygon;
    b2CircleShape circle;
    if (geometry.circle) {
        SetShape(circle, geometry);
        definition.shape = &circle;
    } else {
        SetShape(polygon, geometry);
        definition.shape = &polygon;
    }
    definition.density = collider.density;
    definition.friction = collider.friction;
    definition.restitution = collider.restitution;
    definition.restitutionThreshold = 0.0f; // bounce at any speed
    definition.isSensor = collider.IsTrigger();
    definition.filter.categoryBits = collider.Category();
    definition.filter.maskBits = collider.Mask();
    definition.userData.pointer =
        SlotUserData(static_cast<std::uint32_t>(&record - colliders.data()));
    record.fixture = body.CreateFixture(&definition);
    record.fixtureSerial = ++nextFixtureSerial;
    record.category = collider.Category();
    record.mask = collider.Mask();
    BoundsChanged(record, body);
    NoteReshaped(record);
    MarkProxyUpdate(body);
}

} // namespace hailstone
