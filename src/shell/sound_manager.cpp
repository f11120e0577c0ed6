#include "shell/sound_manager.hpp"

namespace hailstone {

Ref<SoundManager> SoundManager::_instance;

void SoundManager::OnCreate() {
    shared::SoundManager::OnCreate();
    _instance = RefTo<SoundManager>();
}

} // namespace hailstone
