// The world's own trigger overlap pass, run after each step.
#include "engine/collider.hpp"
#include "engine/game_object.hpp"
#include "engine/physics_overlap.hpp"
#include "engine/physics_world_impl.hpp"

#include <algorithm>
#include <box2d/box2d.h>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

namespace hailstone {

namespace {

// A pair key that does not depend on which side found the pair.
std::pair<std::uint64_t, std::uint64_t> PairKey(std::uint64_t a, std::uint64_t b) {
    return a < b ? std::pair{a, b} : std::pair{b, a};
}

bool FiltersMeet(const Collider& a, const Collider& b) {
    return (a.Category() & b.Mask()) != 0 && (b.Category() & a.Mask()) != 0;
}

bool Related(const GameObject& a, const GameObject& b) {
    return &a == &b || a.IsDescendantOf(b) || b.IsDescendantOf(a);
}

} // namespace

b2Transform PhysicsWorld::Impl::StepStartOf(b2Body& body) const {
    if (const BodyRecord* record = FindBody(body.GetUserData().pointer)) {
        return record->stepStart;
    }
    return body.GetTransform();
}

OverlapShape PhysicsWorld::Impl::OverlapShapeOf(const ColliderRecord& record) const {
    b2Body& body = *record.fixture->GetBody();
    return MakeOverlapShape(record.geometry, body.GetTransform(), StepStartOf(body));
}

const std::vector<std::uint32_t>& PhysicsWorld::Impl::TriggerSlots() {
    if (!triggersListed) {
        triggerSlots.clear();
        for (std::uint32_t slot = 0; slot < colliders.size(); ++slot) {
            if (colliders[slot].component != nullptr && colliders[slot].trigger) {
                triggerSlots.push_back(slot);
            }
        }
        triggersListed = true;
    }
    return triggerSlots;
}

// One trigger's candidates, tested as Box2D's tree reports them: the tree calls this directly,
// with no virtual call or list per fixture in between.
struct PhysicsWorld::Impl::TriggerQuery {
    Impl& world;
    const b2BroadPhase& broadPhase;
    const ColliderRecord& trigger;
    const std::uint64_t triggerHandle;
    const bool triggerStatic;
    const OverlapShape triggerShape;

    bool QueryCallback(std::int32_t proxyId) {
        b2Fixture* fixture =
            static_cast<const b2FixtureProxy*>(broadPhase.GetUserData(proxyId))->fixture;
        if (fixture == trigger.fixture) {
            return true;
        }
        const std::uint64_t otherHandle = fixture->GetUserData().pointer;
        const ColliderRecord* other = world.FindCollider(otherHandle);
        // A pair of triggers is tested once, from the side with the smaller handle.
        if (other == nullptr || (other->trigger && otherHandle < triggerHandle)) {
            return true;
        }
        if (triggerStatic && fixture->GetBody()->GetType() == b2_staticBody) {
            return true;
        }
        if (!FiltersMeet(*trigger.component, *other->component) ||
            Related(trigger.component->Object(), other->component->Object())) {
            return true;
        }
        if (Overlap(triggerShape, world.OverlapShapeOf(*other))) {
            world.overlaps.push_back(PairKey(triggerHandle, otherHandle));
        }
        return true;
    }
};

void PhysicsWorld::Impl::FindTriggerOverlaps() {
    overlaps.clear();
    const b2BroadPhase& broadPhase = world.GetContactManager().m_broadPhase;
    // The pairs are sorted before they are compared with the last step's, so the order in which
    // triggers are tested does not matter.
    for (const std::uint32_t slot : TriggerSlots()) {
        const ColliderRecord& trigger = colliders[slot];
        if (trigger.component == nullptr || trigger.fixture == nullptr || !trigger.trigger ||
            !trigger.fixture->GetBody()->IsEnabled()) {
            continue;
        }
        TriggerQuery query{*this,
                           broadPhase,
                           trigger,
                           HandleOf(trigger),
                           trigger.fixture->GetBody()->GetType() == b2_staticBody,
                           OverlapShapeOf(trigger)};
        broadPhase.Query(&query, trigger.fixture->GetAABB(0));
    }
    std::sort(overlaps.begin(), overlaps.end());
    // Overlaps that are new since the last step begin now.
    begun.clear();
    std::set_difference(overlaps.begin(), overlaps.end(), previousOverlaps.begin(),
                        previousOverlaps.end(), std::back_inserter(begun));
    for (const auto& [a, b] : begun) {
        PendingContact& pending = contacts.emplace_back();
        pending.a = a;
        pending.b = b;
        pending.objectA = ObjectOf(a);
        pending.objectB = ObjectOf(b);
        pending.trigger = true;
    }
    std::swap(overlaps, previousOverlaps);
}

} // namespace hailstone
