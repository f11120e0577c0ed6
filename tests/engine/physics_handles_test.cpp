#include "engine/physics/physics_records.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace hailstone {
namespace {

// Box2D keeps our name for a body or fixture in pointer-sized user data: only 32 bits wide on
// wasm32. Whatever is written there must come back whole through 32 bits, generation included,
// or no contact, trigger or tap finds its object on such a target.
TEST(PhysicsHandles, UserDataRoundTripsThroughThirtyTwoBits) {
    std::vector<ColliderRecord> records(4);
    Collider* live = reinterpret_cast<Collider*>(&records); // only compared with null
    records[0].component = live;
    records[0].generation = 1;
    records[3].component = live;
    records[3].generation = 0xFFFFFFF0u; // a slot reused many times over
    for (const std::uint32_t slot : {0u, 3u}) {
        const auto narrow = static_cast<std::uint32_t>(SlotUserData(slot));
        EXPECT_EQ(HandleFromUserData(records, narrow), PackHandle(slot, records[slot].generation))
            << "slot " << slot;
    }
}

TEST(PhysicsHandles, UserDataOfNothingNamesNoRecord) {
    std::vector<BodyRecord> records(2);
    records[0].component = reinterpret_cast<RigidBody*>(&records);
    EXPECT_EQ(HandleFromUserData(records, 0), 0u) << "a collider's own static body";
    EXPECT_EQ(HandleFromUserData(records, SlotUserData(1)), 0u) << "a freed slot";
    EXPECT_EQ(HandleFromUserData(records, SlotUserData(7)), 0u) << "beyond the table";
}

} // namespace
} // namespace hailstone
