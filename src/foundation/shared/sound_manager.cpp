/*
 * Sets _instance on creation; an override of OnCreate replaces this step.
 */
#include "foundation/shared/sound_manager.hpp"

namespace hailstone::shared {

Ref<SoundManager> SoundManager::_instance;

void SoundManager::OnCreate() {
    _instance = RefTo<SoundManager>();
}

} // namespace hailstone::shared
