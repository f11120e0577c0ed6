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

void PhysicsWorld::Impl::FindTriggerOverlaps() {
    overlaps.clear();
    // The pairs are sorted before they are compared with the last step's, so the order in which
    // triggers are tested does not matter.
    for (const std::uint32_t slot : TriggerSlots()) {
        ColliderRecord& trigger = colliders[slot];
        if (trigger.component == nullptr || trigger.fixture == nullptr || !trigger.trigger ||
            !trigger.fixture->GetBody()->IsEnabled()) {
            continue;
        }
        const std::uint64_t triggerHandle = HandleOf(trigger);
        queried.found.clear();
        world.QueryAABB(&queried, trigger.fixture->GetAABB(0));
        const OverlapShape triggerShape = OverlapShapeOf(trigger);
        for (b2Fixture* fixture : queried.found) {
            const std::uint64_t otherHandle = fixture->GetUserData().pointer;
            const ColliderRecord* other = FindCollider(otherHandle);
            // A pair of triggers is tested once, from the side with the smaller handle.
            if (other == nullptr || other == &trigger ||
                (other->trigger && otherHandle < triggerHandle)) {
                continue;
            }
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
