// Bodies follow their objects into the step, and dynamic ones move their objects after it.
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/physics_geometry.hpp"
#include "engine/physics/physics_world_impl.hpp"
#include "engine/physics/rigid_body.hpp"

#include <algorithm>
#include <box2d/box2d.h>
#include <cmath>
#include <cstdint>
#include <string>

namespace hailstone {

namespace {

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

// The shortest turn from `from` to `to`, in degrees within [-180, 180].
float TurnDegrees(float from, float to) {
    const float turn = to - from;
    // Within half a turn the remainder is the difference itself, exactly; most bodies never turn.
    return std::fabs(turn) < 180.0f ? turn : std::remainder(turn, 360.0f);
}

} // namespace

void PhysicsWorld::Impl::CreateBody(RigidBody& component) {
    const std::uint32_t slot = TakeSlot(bodies, freeBodies);
    BodyRecord& record = bodies[slot];
    record.component = &component;
    record.enabled = true;
    record.type = component.type;
    record.gravityScale = component.gravityScale;
    GameObject& object = component.Object();
    record.object = &object;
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
    const std::uint64_t handle = PackHandle(slot, record.generation);
    definition.userData.pointer = SlotUserData(slot);
    record.body = world.CreateBody(&definition);
    component.handle_ = handle;
    component.world_ = physics;
    ListEnabled(slot);
    ResolveCollidersBelow(object);
}

void PhysicsWorld::Impl::DestroyBody(RigidBody& component) {
    BodyRecord* record = FindBody(component.handle_);
    if (record == nullptr) {
        return;
    }
    // Box2D destroys the riders' fixtures with the body; they look for a body again.
    for (const std::uint32_t slot : record->riders) {
        ColliderRecord& rider = colliders[slot];
        rider.fixture = nullptr;
        rider.needsResolve = true;
        rider.ridingOn = 0;
        Mark(rider);
    }
    world.DestroyBody(record->body);
    if (record->enabled) {
        UnlistEnabled(SlotOf(component.handle_));
    }
    BodyRecord freed;
    freed.generation = record->generation + 1;
    *record = freed;
    freeBodies.push_back(SlotOf(component.handle_));
    component.handle_ = 0;
    component.world_ = nullptr;
}

void PhysicsWorld::Impl::ListEnabled(std::uint32_t slot) {
    const auto place = std::lower_bound(enabledBodies.begin(), enabledBodies.end(), slot);
    if (place == enabledBodies.end() || *place != slot) {
        enabledBodies.insert(place, slot);
    }
}

void PhysicsWorld::Impl::UnlistEnabled(std::uint32_t slot) {
    const auto listed = std::lower_bound(enabledBodies.begin(), enabledBodies.end(), slot);
    if (listed != enabledBodies.end() && *listed == slot) {
        enabledBodies.erase(listed);
    }
}

// Bodies catch up with objects that code moved since the last step. A disabled body's object
// is not looked at: its riders are placed again when it comes back with another scale.
void PhysicsWorld::Impl::SyncBodies(float seconds) {
    for (const std::uint32_t slot : enabledBodies) {
        SyncBody(bodies[slot], seconds);
    }
}

void PhysicsWorld::Impl::SyncBody(BodyRecord& record, float seconds) {
    RigidBody& component = *record.component;
    b2Body& body = *record.body;
    if (record.type != component.type) {
        record.type = component.type;
        body.SetType(ToBox2D(component.type));
    }
    if (record.gravityScale != component.gravityScale) {
        record.gravityScale = component.gravityScale;
        body.SetGravityScale(component.gravityScale);
        body.SetAwake(true);
    }
    const GameObject& object = *record.object;
    const Vec2 position = object.Position();
    const float rotation = object.Rotation();
    const Vec2 scale = object.WorldScale();
    const bool rescaled = scale != record.worldScale;
    record.worldScale = scale;
    if (rescaled) {
        MarkRiders(record); // for the collider sync that follows
    }
    if (record.type == BodyType::Kinematic) {
        DriveKinematic(record, position, rotation, seconds);
    } else if (position != record.lastPosition || rotation != record.lastRotation) {
        body.SetTransform(ToBox2D(position), ToRadians(rotation));
    }
    record.lastPosition = position;
    record.lastRotation = rotation;
    record.stepStart = body.GetTransform();
}

// A kinematic body reaches its object's pose (plus its own velocity) by the end of the step,
// moving through it rather than jumping, so contacts see a moving surface.
void PhysicsWorld::Impl::DriveKinematic(BodyRecord& record, Vec2 position, float rotation,
                                        float seconds) {
    b2Body& body = *record.body;
    const Vec2 ownVelocity = record.component->velocity_;
    const Vec2 from = FromBox2D(body.GetPosition());
    const Vec2 toward = position - from;
    if (!LengthCertainlyBelow(toward, 1.0f, kMaxDrivenStep) && toward.Length() > kMaxDrivenStep) {
        body.SetTransform(ToBox2D(position), ToRadians(rotation));
        body.SetLinearVelocity(ToBox2D(ownVelocity));
        body.SetAngularVelocity(0.0f);
        return;
    }
    const Vec2 velocity = toward / seconds + ownVelocity;
    const float turn = TurnDegrees(ToDegrees(body.GetAngle()), rotation);
    body.SetLinearVelocity(ToBox2D(velocity));
    body.SetAngularVelocity(ToRadians(turn) / seconds);
}

namespace {

// Half the thickness of a shape: a circle's radius, a box's smaller half-extent.
float HalfThickness(const b2Shape& shape) {
    if (shape.GetType() == b2Shape::e_circle) {
        return shape.m_radius;
    }
    if (shape.GetType() != b2Shape::e_polygon) {
        return INFINITY;
    }
    const auto& polygon = static_cast<const b2PolygonShape&>(shape);
    float thinnest = INFINITY;
    for (int32 i = 0; i < polygon.m_count; ++i) {
        thinnest = std::min(
            thinnest, b2Dot(polygon.m_normals[i], polygon.m_vertices[i] - polygon.m_centroid));
    }
    return thinnest;
}

// The common case, seen without a call: a body whose thinnest solid is known and which moves
// less than that one's half thickness in a step (CheckTravel would find the same).
bool SurelyWithinItself(const BodyRecord& record, float seconds) {
    const float own = record.ownThinnest;
    return own == INFINITY ||
           (own >= 0.0f &&
            LengthCertainlyBelow(FromBox2D(record.body->GetLinearVelocity()), seconds, own));
}

} // namespace

void PhysicsWorld::Impl::CheckTravel(BodyRecord& record, float seconds) {
    if (record.ownThinnest < 0.0f) {
        record.ownThinnest = INFINITY;
        for (const b2Fixture* fixture = record.body->GetFixtureList(); fixture != nullptr;
             fixture = fixture->GetNext()) {
            if (!fixture->IsSensor()) {
                record.ownThinnest =
                    std::min(record.ownThinnest, HalfThickness(*fixture->GetShape()));
            }
        }
    }
    const float own = record.ownThinnest; // the body's thinnest solid collider
    const Vec2 velocity = FromBox2D(record.body->GetLinearVelocity());
    if (own == INFINITY || LengthCertainlyBelow(velocity, seconds, own)) {
        return; // the common case, known without the square root
    }
    const float travel = velocity.Length() * seconds;
    if (travel < own) {
        return; // the other colliders need not be looked at
    }
    const float thinnest = ThinnestSolidOffBody(record.body); // the thinnest it may meet
    if (travel < own + thinnest) {
        return;
    }
    record.reportedTooFast = true;
    Log::Error("physics: \"" + record.component->Object().name + "\" moves " +
               std::to_string(travel) + " units in one step, as far as its own half thickness (" +
               std::to_string(own) + ") and the thinnest solid's (" + std::to_string(thinnest) +
               ") together; it may pass through what it meets (reported once)");
}

float PhysicsWorld::Impl::ThinnestSolidOffBody(const b2Body* body) {
    ThinnestSolids& found = thinnestSolids;
    if (!found.known) {
        // The thinnest of all, and the thinnest of those on other bodies than that one's: one
        // pass serves every fast body of the step.
        found = {
            .known = true, .thinnest = INFINITY, .on = nullptr, .thinnestOffThatBody = INFINITY};
        for (const ColliderRecord& collider : colliders) {
            if (collider.fixture == nullptr || collider.trigger) {
                continue;
            }
            const float half = collider.geometry.HalfThickness();
            const b2Body* on = collider.fixture->GetBody();
            if (half < found.thinnest) {
                if (on != found.on) {
                    found.thinnestOffThatBody = found.thinnest;
                }
                found.thinnest = half;
                found.on = on;
            } else if (on != found.on) {
                found.thinnestOffThatBody = std::min(found.thinnestOffThatBody, half);
            }
        }
    }
    return body != found.on ? found.thinnest : found.thinnestOffThatBody;
}

// Dynamic bodies, and kinematic ones with a velocity of their own, move their objects.
void PhysicsWorld::Impl::WriteBackBodies(float seconds) {
    thinnestSolids.known = false;
    for (const std::uint32_t slot : enabledBodies) {
        BodyRecord& record = bodies[slot];
        const bool movesItself =
            record.type == BodyType::Dynamic ||
            (record.type == BodyType::Kinematic && record.component->velocity_ != Vec2{});
        if (!movesItself || !record.body->IsAwake()) {
            continue;
        }
        if (record.type == BodyType::Dynamic && !record.reportedTooFast &&
            !SurelyWithinItself(record, seconds)) {
            CheckTravel(record, seconds);
        }
        GameObject& object = *record.object;
        object.SetPosition(FromBox2D(record.body->GetPosition()));
        object.SetRotation(ToDegrees(record.body->GetAngle()));
        record.lastPosition = object.Position();
        record.lastRotation = object.Rotation();
    }
}

} // namespace hailstone
