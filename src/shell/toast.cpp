#include "shell/toast.hpp"

#include "engine/log.hpp"

namespace hailstone {

Ref<Toast> Toast::instance;

void Toast::OnCreate() {
    shared::Toast::OnCreate();
    instance = RefTo<Toast>();
}

void Toast::ShowMessage(std::string message, float /*seconds*/) {
    Log::Debug("toast: " + message);
}

} // namespace hailstone
