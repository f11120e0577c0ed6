/*
 * Makes the component just created reachable through _instance.
 */
#include "foundation/shared/ads.hpp"

namespace hailstone::shared {

Ref<ADs> ADs::_instance;

void ADs::OnCreate() {
    _instance = RefTo<ADs>();
}

} // namespace hailstone::shared
