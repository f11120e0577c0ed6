/*
 * Counts each event in the lifetime totals and then in this run's own fields. The lifetime call
 * comes first and does not depend on a PlayRecord, so it is still made when the scene has none.
 */
#include "foundation/play_record.hpp"

#include "foundation/lifetime_stats.hpp"

namespace hailstone {

Ref<PlayRecord> PlayRecord::_instance;

void PlayRecord::OnCreate() {
    _instance = RefTo<PlayRecord>();
}

void PlayRecord::CountBlockDestroyed(BlockHit hit) {
    // Indexed by BlockHit's value, so the order must match Ball, Laser, Tap. A new kind of hit
    // needs an entry here as well as a case below, or the index runs past the end.
    static constexpr StatCount kLifetime[] = {StatCount::BlocksByBall, StatCount::BlocksByLaser,
                                              StatCount::BlocksByTap};
    LifetimeStats::Add(kLifetime[static_cast<int>(hit)]);
    PlayRecord* record = _instance.Get();
    if (record == nullptr) {
        return;
    }
    switch (hit) {
    case BlockHit::Ball:
        ++record->blocksByBall;
        break;
    case BlockHit::Laser:
        ++record->blocksByLaser;
        break;
    case BlockHit::Tap:
        ++record->blocksByTap;
        break;
    }
}

void PlayRecord::CountLevelUp(int32_t level) {
    LifetimeStats::ReachLevel(level);
    if (PlayRecord* record = _instance.Get()) {
        ++record->levelUps;
    }
}

void PlayRecord::CountGameOver() {
    LifetimeStats::Add(StatCount::GameOvers);
    if (PlayRecord* record = _instance.Get()) {
        ++record->gameOvers;
    }
}

void PlayRecord::CountVideoWatched() {
    LifetimeStats::Add(StatCount::VideosWatched);
    if (PlayRecord* record = _instance.Get()) {
        ++record->videosWatched;
    }
}

} // namespace hailstone
