/*
 * On creation the component becomes _instance, replacing an earlier one.
 */
#include "foundation/shared/game_manager.hpp"

namespace hailstone::shared {

Ref<GameManager> GameManager::_instance;

void GameManager::OnCreate() {
    _instance = RefTo<GameManager>();
}

} // namespace hailstone::shared
