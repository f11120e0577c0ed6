// The world's own trigger overlap pass, run after each step.
#include "engine/core/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_overlap.hpp"
#include "engine/physics/physics_world_impl.hpp"

#include <algorithm>
#include <box2d/box2d.h>
#include <cmath>
#include <cstddef>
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

// How far, along either axis, a body that is not dynamic may move from where it was at the start
// of an epoch of the lists of nearby fixtures; beyond it, every list is made again. A shape is
// then within two drifts of where it was when a list saw it, so a list keeps serving its trigger
// while the trigger's bounds, grown by two drifts, stay inside the reach it was made for; the
// reach leaves a trigger room to move or grow as far again. The slack covers rounding.
constexpr float kDrift = 0.1f;
constexpr float kSlack = 0.05f;
constexpr float kServed = 2.0f * kDrift + kSlack;
constexpr float kReach = 2.0f * kServed;

bool Drifted(const b2Transform& reference, const b2Transform& transform) {
    return reference.q.s != transform.q.s || reference.q.c != transform.q.c ||
           std::fabs(transform.p.x - reference.p.x) > kDrift ||
           std::fabs(transform.p.y - reference.p.y) > kDrift;
}

b2AABB Grown(const b2AABB& box, float by) {
    b2AABB grown;
    grown.lowerBound = box.lowerBound - b2Vec2(by, by);
    grown.upperBound = box.upperBound + b2Vec2(by, by);
    return grown;
}

// How many steps ahead a list's reach runs for a trigger that moves or grows (a beam sweeps out a
// unit and a half a step): as far as the change of its last step, so many times over, in the
// directions it moved or grew in. Box2D's broad phase looks as far ahead for the bodies it moves.
constexpr float kStepsAhead = 4.0f;

// The reach of a list made for a trigger now at `bounds` and at `last` at the previous pass.
b2AABB ReachFor(const b2AABB& bounds, const b2AABB& last) {
    b2AABB reach = Grown(bounds, kReach);
    reach.lowerBound.x += kStepsAhead * std::min(bounds.lowerBound.x - last.lowerBound.x, 0.0f);
    reach.lowerBound.y += kStepsAhead * std::min(bounds.lowerBound.y - last.lowerBound.y, 0.0f);
    reach.upperBound.x += kStepsAhead * std::max(bounds.upperBound.x - last.upperBound.x, 0.0f);
    reach.upperBound.y += kStepsAhead * std::max(bounds.upperBound.y - last.upperBound.y, 0.0f);
    return reach;
}

// The broad-phase proxy of a fixture with one child: its bounds are the proxy's first member.
const b2FixtureProxy* ProxyOf(const b2Fixture& fixture) {
    return static_cast<const b2FixtureProxy*>(static_cast<const void*>(&fixture.GetAABB(0)));
}

} // namespace

b2Transform PhysicsWorld::Impl::StepStartOf(b2Body& body) const {
    if (const BodyRecord* record = FindBody(HandleOf(body))) {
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

void PhysicsWorld::Impl::NoteReshaped(const ColliderRecord& record) {
    reshapedColliders.push_back(static_cast<std::uint32_t>(&record - colliders.data()));
}

void PhysicsWorld::Impl::ListReshapedFixtures() {
    reshapedFixtures.clear();
    for (const std::uint32_t slot : reshapedColliders) {
        const ColliderRecord& record = colliders[slot];
        // One on a disabled body has no bounds in the tree (its body's enabling starts a new
        // epoch); one on a dynamic body is tested at every step anyway.
        if (record.component == nullptr || record.fixture == nullptr ||
            !record.fixture->GetBody()->IsEnabled() ||
            record.fixture->GetBody()->GetType() == b2_dynamicBody) {
            continue;
        }
        reshapedFixtures.push_back({{record.fixture, ProxyOf(*record.fixture)},
                                    record.fixture->GetBody()->GetType() == b2_staticBody});
    }
    reshapedColliders.clear();
}

void PhysicsWorld::Impl::ForgetListed(const b2Fixture& fixture) {
    for (NearTrigger& near : nearTriggers) {
        std::erase_if(near.fixtures,
                      [&fixture](const TreeFixture& listed) { return listed.fixture == &fixture; });
    }
    std::erase_if(reshapedFixtures, [&fixture](const ReshapedFixture& reshaped) {
        return reshaped.listed.fixture == &fixture;
    });
}

bool PhysicsWorld::Impl::BodiesStayed() {
    movingFixtures.clear();
    bool stayed = true;
    std::size_t still = 0;
    for (b2Body* body = world.GetBodyList(); body != nullptr; body = body->GetNext()) {
        if (body->GetType() == b2_dynamicBody) {
            if (body->IsEnabled()) {
                for (b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr;
                     fixture = fixture->GetNext()) {
                    movingFixtures.push_back({fixture, fixture->GetAABB(0)});
                }
            }
            continue;
        }
        if (still == stillBodies.size()) {
            stillBodies.emplace_back();
        }
        StillBody& seen = stillBodies[still++];
        if (seen.body != body || seen.type != body->GetType() ||
            seen.enabled != body->IsEnabled()) {
            seen.body = body;
            seen.type = body->GetType();
            seen.enabled = body->IsEnabled();
            stayed = false;
        } else if (Drifted(seen.reference, body->GetTransform()) ||
                   // a static body stands still in a step
                   (seen.type == b2_kinematicBody && Drifted(seen.reference, StepStartOf(*body)))) {
            stayed = false;
        }
    }
    if (still != stillBodies.size()) {
        stillBodies.resize(still);
        stayed = false;
    }
    if (!stayed) {
        for (StillBody& seen : stillBodies) {
            seen.reference = seen.body->GetTransform();
        }
    }
    return stayed;
}

// One trigger against the candidates the tree, its list of nearby fixtures or the list of
// moving ones give it.
struct PhysicsWorld::Impl::TriggerQuery {
    Impl& world;
    const b2BroadPhase& broadPhase;
    const ColliderRecord& trigger;
    const b2AABB& bounds;
    const std::uint64_t triggerHandle;
    const bool triggerStatic;
    OverlapShape triggerShape{}; // made when a candidate first needs it
    bool shapeMade = false;
    // Where the fixtures the tree reports are listed, dynamic bodies' left out; null: nowhere.
    std::vector<TreeFixture>* listed = nullptr;

    // Called by the tree directly, with no virtual call or list per fixture in between. When
    // listing, the tree is asked for more than the trigger's bounds.
    bool QueryCallback(std::int32_t proxyId) {
        b2Fixture* fixture =
            static_cast<const b2FixtureProxy*>(broadPhase.GetUserData(proxyId))->fixture;
        if (listed != nullptr && fixture != trigger.fixture &&
            fixture->GetBody()->GetType() != b2_dynamicBody &&
            !(triggerStatic && fixture->GetBody()->GetType() == b2_staticBody)) {
            listed->push_back(
                {fixture, static_cast<const b2FixtureProxy*>(broadPhase.GetUserData(proxyId))});
        }
        if (MayMeet(*fixture)) {
            Test(*fixture);
        }
        return true;
    }

    // Whether the fixture's own bounds meet the trigger's. Box2D's bounds of a fixture hold its
    // shape where the step left it (and where it began, for a body that moved), a polygon's
    // with its skin; the exact test shrinks both shapes by the touch tolerance. So a fixture
    // whose bounds miss the trigger's cannot overlap it: the test turns away what the tree,
    // whose bounds are fattened, would give the exact test only for it to say no.
    bool MayMeet(const b2Fixture& fixture) const {
        return b2TestOverlap(fixture.GetAABB(0), bounds);
    }

    // A fixture from a list, tested as one the tree reports. It may have left the tree, on a
    // body that is disabled; only its proxy is read unless its bounds meet the trigger's.
    void TestListed(const TreeFixture& entry) {
        if (entry.proxy->proxyId != b2BroadPhase::e_nullProxy &&
            b2TestOverlap(entry.proxy->aabb, bounds)) {
            Test(*entry.fixture);
        }
    }

    const OverlapShape& TriggerShape() {
        if (!shapeMade) {
            triggerShape = world.OverlapShapeOf(trigger);
            shapeMade = true;
        }
        return triggerShape;
    }

    void Test(b2Fixture& fixture) {
        if (&fixture == trigger.fixture) {
            return;
        }
        const std::uint64_t otherHandle = world.HandleOf(fixture);
        const ColliderRecord* other = world.FindCollider(otherHandle);
        // A pair of triggers is tested once, from the side with the smaller handle.
        if (other == nullptr || (other->trigger && otherHandle < triggerHandle)) {
            return;
        }
        if (triggerStatic && fixture.GetBody()->GetType() == b2_staticBody) {
            return;
        }
        // The exact test before the walk up the hierarchies: it turns most candidates away.
        if (FiltersMeet(*trigger.component, *other->component) &&
            Overlap(TriggerShape(), world.OverlapShapeOf(*other)) &&
            !Related(trigger.component->Object(), other->component->Object())) {
            world.overlaps.push_back(PairKey(triggerHandle, otherHandle));
        }
    }
};

void PhysicsWorld::Impl::FindTriggerOverlaps() {
    overlaps.clear();
    const b2BroadPhase& broadPhase = world.GetContactManager().m_broadPhase;
    const std::vector<std::uint32_t>& slots = TriggerSlots();
    nearTriggers.resize(slots.size());
    if (!BodiesStayed()) {
        ++nearEpoch;
    }
    ListReshapedFixtures();
    // The pairs are sorted before they are compared with the last step's, so the order in which
    // triggers are tested does not matter.
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const ColliderRecord& trigger = colliders[slots[i]];
        NearTrigger& near = nearTriggers[i];
        if (trigger.component == nullptr || trigger.fixture == nullptr || !trigger.trigger ||
            !trigger.fixture->GetBody()->IsEnabled()) {
            near.epoch = 0; // its list misses what changes meanwhile
            continue;
        }
        const b2AABB& bounds = trigger.fixture->GetAABB(0);
        const b2BodyType type = trigger.fixture->GetBody()->GetType();
        TriggerQuery query{*this,  broadPhase,        trigger,
                           bounds, HandleOf(trigger), type == b2_staticBody};
        // A trigger on a dynamic body moves at every step: it walks the tree every time.
        if (type == b2_dynamicBody) {
            broadPhase.Query(&query, bounds);
            continue;
        }
        const bool sameTrigger =
            near.handle == query.triggerHandle && near.fixture == trigger.fixture;
        const b2AABB last = sameTrigger ? near.bounds : bounds;
        near.bounds = bounds;
        if (near.epoch != nearEpoch || !sameTrigger ||
            !near.reach.Contains(Grown(bounds, kServed))) {
            near.handle = query.triggerHandle;
            near.fixture = trigger.fixture;
            near.epoch = nearEpoch;
            near.reach = ReachFor(bounds, last);
            near.fixtures.clear();
            query.listed = &near.fixtures;
            broadPhase.Query(&query, near.reach);
            continue;
        }
        // A fixture made or reshaped near the trigger joins its list.
        for (const ReshapedFixture& reshaped : reshapedFixtures) {
            if ((query.triggerStatic && reshaped.onStaticBody) ||
                !b2TestOverlap(reshaped.listed.proxy->aabb, near.reach)) {
                continue;
            }
            if (std::none_of(near.fixtures.begin(), near.fixtures.end(),
                             [&reshaped](const TreeFixture& listed) {
                                 return listed.fixture == reshaped.listed.fixture;
                             })) {
                near.fixtures.push_back(reshaped.listed);
            }
        }
        for (const TreeFixture& listed : near.fixtures) {
            query.TestListed(listed);
        }
        // Every ball is held to every such trigger's bounds: first all of them without a branch
        // apiece (Box2D's own test, its four comparisons joined), then the few that meet, in order.
        movingMet.resize(movingFixtures.size());
        std::size_t met = 0;
        for (std::uint32_t k = 0; k < movingFixtures.size(); ++k) {
            const b2AABB& moving = movingFixtures[k].bounds;
            const bool apart = (bounds.lowerBound.x - moving.upperBound.x > 0.0f) |
                               (bounds.lowerBound.y - moving.upperBound.y > 0.0f) |
                               (moving.lowerBound.x - bounds.upperBound.x > 0.0f) |
                               (moving.lowerBound.y - bounds.upperBound.y > 0.0f);
            movingMet[met] = k;
            met += apart ? 0 : 1;
        }
        for (std::size_t m = 0; m < met; ++m) {
            query.Test(*movingFixtures[movingMet[m]].fixture);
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
