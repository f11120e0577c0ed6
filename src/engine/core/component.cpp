/*
 * Hands a component's requests to its scene, which keeps the routines, the delayed calls and the
 * list of components called each frame; also numbers component classes and names them for error
 * lines.
 */
#include "engine/core/component.hpp"

#include "engine/core/game_object.hpp"
#include "engine/scene.hpp"

#include <atomic>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace hailstone {

void Component::SetEnabled(bool value) {
    if (enabled == value) {
        return;
    }
    enabled = value;
    GetScene().RefreshComponent(*this);
}

void Component::ResumeFrameCalls() {
    if ((skips_ & kSkipsFrame) == 0) {
        return;
    }
    // Cleared before joining the list, as a component with the bit set counts as having no use for
    // the call.
    skips_ &= static_cast<unsigned char>(~kSkipsFrame);
    // One that is not live comes back when it goes live again.
    if (live_) {
        Scene::AddCaller(*this, kSkipsFrame, GetScene().frameCallers_);
    }
}

void Component::StartRoutine(Routine routine) {
    GetScene().StartRoutine(*this, std::move(routine));
}

void Component::StopAllRoutines() {
    GetScene().StopRoutines(*this);
}

void Component::Invoke(std::function<void()> call, float seconds) {
    GetScene().AddDelayedCall(*this, std::move(call), seconds);
}

void Component::CancelInvokes() {
    GetScene().CancelDelayedCalls(*this);
}

std::uint32_t Component::NewTypeId() {
    static std::atomic<std::uint32_t> last{0};
    // Counting up first makes the first number 1, which leaves 0 to mean that none was given.
    return ++last;
}

std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free. If it fails, the mangled
    // name is used.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Error lines read better without our own namespaces.
    for (const std::string_view prefix : {"hailstone::", "(anonymous namespace)::"}) {
        // Searches again after each removal, so template arguments are shortened too:
        // Foo<hailstone::Bar> becomes Foo<Bar>.
        for (auto at = name.find(prefix); at != std::string::npos; at = name.find(prefix)) {
            name.erase(at, prefix.size());
        }
    }
    return name;
}

} // namespace hailstone
