// What the physics world keeps for each registered RigidBody and Collider, and the handles that
// name those records. Internal to the physics world.
#pragma once

#include "engine/core/game_object.hpp"
#include "engine/core/vec2.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_geometry.hpp"
#include "engine/physics/rigid_body.hpp"

#include <box2d/box2d.h>
#include <cstdint>
#include <vector>

namespace hailstone {

// Handles pack a slot index with the slot's generation, so a handle to a freed or reused slot
// reads as gone. Generations start at 1: handle 0 is "none".
inline std::uint64_t PackHandle(std::uint32_t slot, std::uint32_t generation) {
    return (static_cast<std::uint64_t>(generation) << 32) | slot;
}
inline std::uint32_t SlotOf(std::uint64_t handle) {
    return static_cast<std::uint32_t>(handle);
}
inline std::uint32_t GenerationOf(std::uint64_t handle) {
    return static_cast<std::uint32_t>(handle >> 32);
}

// What a Box2D body or fixture carries to name its record: the record's slot plus one (0: none,
// as on a collider's own static body). Box2D's user data is pointer-sized, 32 bits on wasm32,
// too narrow for a handle with its generation; a body or fixture lives exactly as long as its
// record, so the slot names the record, and the handle is rebuilt with the slot's generation.
inline std::uint32_t SlotUserData(std::uint32_t slot) {
    return slot + 1;
}
static_assert(sizeof(SlotUserData(0)) <= 4, "user data must fit the pointers of 32-bit targets");

// The handle of the live record that user data written by SlotUserData names; 0 for none.
template <class Record>
std::uint64_t HandleFromUserData(const std::vector<Record>& records, std::uintptr_t data) {
    if (data == 0 || data > records.size()) {
        return 0;
    }
    const auto slot = static_cast<std::uint32_t>(data - 1);
    const Record& record = records[slot];
    return record.component != nullptr ? PackHandle(slot, record.generation) : 0;
}

// The sum of the transform versions from `object` up to, not including, `carrier`: it grows
// when any of those local transforms is written. False when `carrier` is not above `object`.
inline bool ChainVersion(const GameObject& object, const GameObject& carrier,
                         std::uint64_t& version) {
    std::uint64_t sum = 0;
    for (const GameObject* link = &object; link != &carrier; link = link->ParentObject()) {
        if (link == nullptr) {
            return false;
        }
        sum += link->TransformVersion();
    }
    version = sum;
    return true;
}

// What the walks over every record before and after each step read comes first, in the record's
// first line of memory: a field holds a few dozen bodies, half of them pooled and disabled.
struct alignas(64) BodyRecord {
    RigidBody* component = nullptr; // null: free slot
    GameObject* object = nullptr;   // the component's, kept here for the syncs
    b2Body* body = nullptr;
    std::uint32_t generation = 1;
    BodyType type = BodyType::Dynamic;
    float gravityScale = 1.0f;
    // The object's pose when the world last looked: a different pose means code moved it.
    float lastRotation = 0.0f;
    Vec2 lastPosition;
    // The body object's world scale when the world last looked, by which its riders were
    // placed: a new scale moves them all.
    Vec2 worldScale{1.0f, 1.0f};
    bool enabled = false;
    bool needsProxyUpdate = false;
    bool reportedTooFast = false; // the travel contract was broken and logged, once per body
    // Half the thickness of the body's thinnest solid fixture; negative: to be found again, as
    // a fixture on the body was made, reshaped or dropped.
    float ownThinnest = -1.0f;
    b2Transform stepStart;
    // The slots of the colliders riding on the body. Any move of a rider on the body but a new
    // scale of the body's object goes through an object whose transform the world watches,
    // which marks the rider itself.
    std::vector<std::uint32_t> riders;
};

enum class ShapeKind { None, Box, Circle };

// Everything a collider's fixture on a carrier body is made from. The same inputs make the same
// fixture, so a step that finds them unchanged leaves the fixture alone: a wave group's blocks
// move with their body and need nothing of their own.
struct ColliderInputs {
    std::uint64_t chainVersion = 0; // from the collider's object up to the carrier's
    Vec2 carrierScale;
    Vec2 size;
    float radius = 0.0f;
    Vec2 offset;
    bool trigger = false;
    std::uint16_t category = 0;
    std::uint16_t mask = 0;
    bool operator==(const ColliderInputs&) const = default;
};

struct ColliderRecord {
    Collider* component = nullptr;    // null: free slot
    ShapeKind kind = ShapeKind::None; // found once, not at every step
    std::uint32_t generation = 1;
    std::uint64_t serial = 0; // enable order: the later one is on top at a tie
    b2Fixture* fixture = nullptr;
    // When the fixture was made, counted across the world: Box2D puts a new fixture at the head
    // of its body's list, so the list runs from the highest serial to the lowest.
    std::uint64_t fixtureSerial = 0;
    // A collider with no RigidBody above it gets a static body of its own.
    b2Body* ownBody = nullptr;
    Vec2 ownBodyPosition;
    float ownBodyRotation = 0.0f;
    // The body it rides on (0: its own static body); found again when the hierarchy changes.
    std::uint64_t carrier = 0;
    bool needsResolve = true;
    bool waitingForBody = false; // the RigidBody above it is not enabled yet
    // In the list of the riders of this body (0: of none), or in the list of colliders with a
    // body of their own.
    std::uint64_t ridingOn = 0;
    bool standalone = false;
    bool marked = false; // in the list of those to look at in the next collider sync
    bool trigger = false;
    std::uint16_t category = 0;
    std::uint16_t mask = 0;
    ShapeGeometry geometry;
    ColliderInputs inputs; // what `geometry` and the fixture were made from, when inputsKnown
    bool inputsKnown = false;
    // The carrier object's descendants version when `inputs.chainVersion` was summed: while it
    // stays, no object on the chain was moved and the sum need not be taken again.
    std::uint64_t carrierDescendantsVersion = 0;
};

// A fixture whose bounds are to be brought up to date, on the body in `bodySlot`: the fixture
// of the collider in `colliderSlot` while that one's serial is still `fixtureSerial`.
struct ChangedFixture {
    std::uint32_t bodySlot = 0;
    std::uint32_t colliderSlot = 0;
    std::uint64_t fixtureSerial = 0;
};

// The live record a handle names, or nullptr for a freed or reused slot.
template <class Record>
Record* FindRecord(std::vector<Record>& records, std::uint64_t handle) {
    const std::uint32_t slot = SlotOf(handle);
    if (handle == 0 || slot >= records.size()) {
        return nullptr;
    }
    Record& record = records[slot];
    return record.component != nullptr && record.generation == GenerationOf(handle) ? &record
                                                                                    : nullptr;
}

template <class Record>
std::uint32_t TakeSlot(std::vector<Record>& records, std::vector<std::uint32_t>& free) {
    if (!free.empty()) {
        const std::uint32_t slot = free.back();
        free.pop_back();
        return slot;
    }
    records.emplace_back();
    return static_cast<std::uint32_t>(records.size() - 1);
}

} // namespace hailstone
