/*
 * Points the static instance at the component when it is created.
 */
#include "foundation/shared/toast.hpp"

namespace hailstone::shared {

Ref<Toast> Toast::instance;

void Toast::OnCreate() {
    instance = RefTo<Toast>();
}

} // namespace hailstone::shared
