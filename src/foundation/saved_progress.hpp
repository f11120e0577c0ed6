// Writing the player's progress to the preferences store: values that must never be stored out of
// step with each other, and the money and block count the game keeps periodically.
#pragma once

#include "engine/store/preferences.hpp"
#include "foundation/decimal.hpp"

#include <cstdint>
#include <functional>

namespace hailstone {

// Runs `writes` (setter calls on `store`) so that either all of them are stored or none. The game
// treats a write as unable to fail: a refused one is logged and play goes on with the values it
// holds in memory.
void WriteTogether(Preferences& store, const std::function<void()>& writes);

// Stores money under "MONEY" in its general text form, with the lifetime statistics that count
// how it was earned, so a write of the money at once (inside the caller's WriteTogether) never
// leaves them behind.
void StoreMoney(Preferences& store, const Decimal& money);

} // namespace hailstone
