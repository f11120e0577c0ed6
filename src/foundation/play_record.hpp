// What happened in this run, counted for the summary of a headless run and for tests: blocks
// destroyed by each kind of hit, level-ups, game overs and rewarded videos watched to the end.
// Nothing is saved here; the counting operations also add to the lifetime statistics.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

#include <cstdint>

namespace hailstone {

enum class BlockHit { Ball, Laser, Tap };

class PlayRecord : public Component {
public:
    static Ref<PlayRecord> _instance;

    int64_t blocksByBall = 0;
    int64_t blocksByLaser = 0;
    int64_t blocksByTap = 0;
    int64_t levelUps = 0;
    int64_t gameOvers = 0;
    int64_t videosWatched = 0;

    int64_t BlocksDestroyed() const { return blocksByBall + blocksByLaser + blocksByTap; }

    void OnCreate() override;

    // Safe to call when there is no record in the scene.
    static void CountBlockDestroyed(BlockHit hit);
    // `level`: the level reached.
    static void CountLevelUp(int32_t level);
    static void CountGameOver();
    static void CountVideoWatched();
};

} // namespace hailstone
