// Contacts are buffered during the step and delivered to both objects after it.
#include "engine/core/component.hpp"
#include "engine/core/contact.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world_impl.hpp"
#include "engine/scene.hpp"

#include <box2d/box2d.h>
#include <cstdint>
#include <utility>
#include <vector>

namespace hailstone {

// Box2D calls this inside Step, before the solver; the world is locked, so only note it.
void PhysicsWorld::Impl::BeginContact(b2Contact* contact) {
    b2Fixture* fixtureA = contact->GetFixtureA();
    b2Fixture* fixtureB = contact->GetFixtureB();
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    PendingContact& pending = contacts.emplace_back();
    pending.a = HandleOf(*fixtureA);
    pending.b = HandleOf(*fixtureB);
    pending.objectA = ObjectOf(pending.a);
    pending.objectB = ObjectOf(pending.b);
    pending.normal = FromBox2D(manifold.normal);
    if (contact->GetManifold()->pointCount > 0) {
        pending.point = FromBox2D(manifold.points[0]);
    }
}

void PhysicsWorld::Impl::DispatchContacts() {
    std::vector<PendingContact> pending;
    std::swap(pending, contacts);
    for (const PendingContact& contact : pending) {
        // Each side is checked again right before its call: the first call may have removed or
        // deactivated either object.
        Deliver(contact.a, contact.objectB, contact, -contact.normal);
        Deliver(contact.b, contact.objectA, contact, contact.normal);
    }
    pending.clear();
    if (contacts.empty()) {
        std::swap(pending, contacts); // keep the buffer's capacity
    }
}

// The collider's object, when the collider can still take a contact.
GameObject* PhysicsWorld::Impl::Receiver(std::uint64_t handle) {
    const ColliderRecord* record = FindCollider(handle);
    if (record == nullptr || !record->component->enabled) {
        return nullptr;
    }
    GameObject& object = record->component->Object();
    return object.ActiveInHierarchy() && !object.IsRemoved() ? &object : nullptr;
}

// Only the receiver must still take part: the other side may have been removed or deactivated
// by an earlier callback, and the receiver still learns what it touched.
void PhysicsWorld::Impl::Deliver(std::uint64_t to, const Ref<GameObject>& other,
                                 const PendingContact& pending, Vec2 normal) {
    GameObject* receiver = Receiver(to);
    if (receiver == nullptr || !other) {
        return;
    }
    const Contact contact{other, normal, pending.point};
    scene.SendContact(*receiver, contact, pending.trigger);
}

} // namespace hailstone
