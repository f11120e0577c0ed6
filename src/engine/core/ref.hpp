// A handle to a scene object or a component that knows when its target is gone.
#pragma once

#include <memory>
#include <stdexcept>
#include <type_traits>

namespace hailstone {

// The scene owns every object and an object owns its components; everything else holds Refs.
// A Ref answers its target until the end-of-frame removal flush that destroys it, then it reads
// empty for ever: Get() returns nullptr and operator bool is false. Lists of Refs may outlive
// their targets. The pointer Get() returns is valid until the next removal flush; keep the Ref,
// not the pointer, across frames.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // `target` must share ownership with (or alias) the scene's owner of the target.
    explicit Ref(const std::shared_ptr<T>& target) : target_(target), raw_(target.get()) {}

    // A Ref to a derived type converts to a Ref to its base.
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : target_(other.target_), raw_(other.raw_) {}

    // The target, or nullptr once it was removed (or for an empty Ref).
    T* Get() const { return target_.expired() ? nullptr : raw_; }
    explicit operator bool() const { return Get() != nullptr; }

    // Throws std::logic_error when the target is gone, so a stale handle fails loudly inside the
    // callback that used it (the engine logs it and goes on) instead of touching freed memory.
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }

    void Reset() {
        target_.reset();
        raw_ = nullptr;
    }

    // Two Refs are equal when they name the same target; two Refs whose targets are gone are
    // equal only if they named the same one.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(raw_) == static_cast<const void*>(other.Raw()) &&
               !target_.owner_before(other.Weak()) && !other.Weak().owner_before(target_);
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    // True when the Ref names `target`, which must be alive.
    bool Is(const T& target) const { return Get() == &target; }

    const std::weak_ptr<T>& Weak() const { return target_; }
    // The address the Ref was made for, even when the target is gone; for identity only.
    const T* Raw() const { return raw_; }

private:
    template <class U>
    friend class Ref;

    T& Checked() const {
        T* target = Get();
        if (target == nullptr) {
            throw std::logic_error("the object behind this handle was removed (or the handle is "
                                   "empty); check the handle before using it");
        }
        return *target;
    }

    std::weak_ptr<T> target_;
    T* raw_ = nullptr;
};

} // namespace hailstone
