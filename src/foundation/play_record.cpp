#include "foundation/play_record.hpp"

namespace hailstone {

Ref<PlayRecord> PlayRecord::_instance;

void PlayRecord::OnCreate() {
    _instance = RefTo<PlayRecord>();
}

void PlayRecord::CountBlockDestroyed(BlockHit hit) {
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

void PlayRecord::CountLevelUp() {
    if (PlayRecord* record = _instance.Get()) {
        ++record->levelUps;
    }
}

void PlayRecord::CountGameOver() {
    if (PlayRecord* record = _instance.Get()) {
        ++record->gameOvers;
    }
}

} // namespace hailstone
