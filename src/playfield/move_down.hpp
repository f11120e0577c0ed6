// Moves a wave group down the field: fast for its first 1.5 seconds so the wave slides into view,
// then at the player's block speed. Pays the perfect-wave bonus once every member other than the
// laser blocks is gone, and removes the group when it is cleared or has fallen below the field.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/routine.hpp"

#include <cstdint>
#include <string>

namespace hailstone {

class MoveDown : public Component {
public:
    float speed = 0.0f;   // world units per second; kEntrySpeed during the entry
    int32_t laserNum = 0; // laser blocks in the group, counted once at start

    void OnStart() override;
    void OnFixedStep() override;
    void OnFrame() override;

    // Entry speed at once, the block speed 1.5 s of game time later (paused or not).
    Routine StartGravity();
    // Shows one of the "perfectWave" effects with the amount, credits it, advances the
    // perfect-wave quests and removes the group.
    void DestructionBonus();

    // The effect is one of the scene's templates "perfectWave0" to "perfectWave2", drawn at
    // random; the scene registers them under these names.
    static constexpr int kPerfectWaveTemplates = 3;
    static std::string PerfectWaveTemplateName(int index);

    static constexpr float kEntrySpeed = 2.0f;
    static constexpr float kEntrySeconds = 1.5f;
    static constexpr float kRemovalHeight = -10.0f;
};

} // namespace hailstone
