// The boss hit-point bar: shows the hit points left in the current boss wave as a fraction of its
// starting total, and counts the boss quest the first time the bar runs empty.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/slider.hpp"
#include "foundation/decimal.hpp"

#include <vector>

namespace hailstone {

class Block;

class BossProgression : public Component {
public:
    Ref<GameObject> bossHolder; // the boss map of the current boss wave
    Ref<Slider> fillImage;      // the bar, range 0 to 1

    // The boss blocks, taken once per boss wave, and the hit points each last showed: a block
    // destroyed since it was taken keeps counting with those (0 or below after its last hit).
    std::vector<Ref<Block>> blocks;
    std::vector<Decimal> lastHp;
    bool blocksAssigned = false;

    float allHp = 0.0f;        // the sum when the blocks were taken
    float currentHp = 0.0f;    // the sum now
    bool questCounted = false; // the boss quest counts at most once per run

    // Showing the bar fills it and starts taking the new boss wave's blocks.
    void OnEnable() override;
    // The bar shows the sum of the previous frame, counts the boss quest when it first runs
    // below 0.01, then sums again.
    void OnFrame() override;

    // currentHp := the sum of the taken blocks' hit points; nothing before the first boss wave.
    void GetHPs();
    // Waits for the boss map, then 0.15 s so its blocks have their hit points and multipliers,
    // and takes every active block in it.
    Routine AssignBlocks();

    static constexpr float kAssignDelay = 0.15f;
    static constexpr float kEmptyBar = 0.01f;
};

} // namespace hailstone
