// The base of every behaviour and every piece of data attached to a scene object.
#pragma once

#include "engine/core/contact.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace hailstone {

class GameObject;
class Scene;

// A component belongs to exactly one object, which owns it; it is made with
// GameObject::AddComponent (not in a constructor of its own: Object() is not set there yet).
//
// Lifecycle, per component (the frame order itself is written down in scene.hpp):
//   OnCreate    once, the first time its object is active in the hierarchy, even if the component
//               is disabled; for a clone, after the template recipe has run. Single instances
//               register here. All components of an activated subtree get OnCreate before any
//               of them gets OnEnable.
//   OnEnable    each time it becomes enabled and active in the hierarchy (after OnCreate).
//   OnDisable   each time it stops being so (deactivation, SetEnabled(false), removal).
//   OnStart     once, at the start of the first frame in which it is enabled and active, before
//               its first OnFixedStep or OnFrame. A component made inside a callback gets it only
//               after that callback returned, so the code that cloned it can still set fields.
//   OnFixedStep every fixed step (0.02 game seconds), once started.
//   OnFrame     every frame, once started.
//   OnCollisionBegin / OnTriggerBegin  after the physics step in which the contact began.
//   OnPointerDown  the primary pointer went down on this object's collider.
//   OnPointerExit  the held pointer left the collider it went down on.
//   OnRemoved   at the removal flush, for a component that had OnCreate.
//   OnApplicationPause / OnApplicationQuit  sent by the front end or the runner.
// Inactive objects and disabled components get no callbacks (delayed calls excepted). An exception
// leaving a callback is caught by the scene, logged as an error line, and the game goes on.
class Component {
public:
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& Object() const { return *object_; }
    Scene& GetScene() const { return *scene_; }

    // A disabled component gets no callbacks. Writing the field directly sends no OnEnable or
    // OnDisable; SetEnabled does.
    bool enabled = true;
    void SetEnabled(bool value);

    // This component as a `T` (its own type or a base), or nullptr when it is not one.
    template <class T>
    T* As();

    // A handle to this component as `T` (its own type or a base); throws std::logic_error when it
    // is not a T.
    template <class T = Component>
    Ref<T> RefTo() {
        T* typed = As<T>();
        if (typed == nullptr) {
            throw std::logic_error("RefTo: the component is not of the requested type");
        }
        return Ref<T>(std::shared_ptr<T>(self_.lock(), typed));
    }

    // True once OnStart has run.
    bool Started() const { return started_; }

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnStart() {}
    // The base versions note that the component has no use for the call, so the scene stops
    // making it; an override must not call them.
    virtual void OnFixedStep() { skips_ |= kSkipsFixedStep; }
    virtual void OnFrame() { skips_ |= kSkipsFrame; }
    // Likewise: most components of a block or a ball have no use for its contacts.
    virtual void OnCollisionBegin(const Contact& /*contact*/) { contactSkips_ |= kSkipsCollision; }
    virtual void OnTriggerBegin(const Contact& /*contact*/) { contactSkips_ |= kSkipsTrigger; }
    virtual void OnPointerDown() {}
    virtual void OnPointerExit() {}
    virtual void OnRemoved() {}
    // `paused` true: the game went to the background or lost focus; false: it came back.
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Runs the routine's first step at once, inside this call, then resumes it after each wait.
    // The routine ends with this component and when its object is deactivated. Starting one on
    // an inactive object logs an error and drops it.
    void StartRoutine(Routine routine);
    // Ends every routine of this component (also the one calling this, at its next wait).
    void StopAllRoutines();

    // Calls `call` after `seconds` of game time, even while the object is inactive; dropped when
    // the component is removed. Never in the frame that asked.
    void Invoke(std::function<void()> call, float seconds);
    // Drops every pending delayed call of this component.
    void CancelInvokes();

    // The name of the component's type, for error lines.
    std::string TypeName() const;

protected:
    Component() = default;

    // For a component whose OnFrame has nothing to do until something happens to it (an effect
    // with no particles left): the frame walk lets it go after this frame's call, and
    // ResumeFrameCalls brings it back at its place in callback order, so the calls it still gets
    // come in the order they always did.
    void PauseFrameCalls() { skips_ |= kSkipsFrame; }
    void ResumeFrameCalls();

private:
    friend class GameObject;
    friend class Scene;
    friend class RoutineScheduler;

    // A small number for each component class, given when its first component is made (0: none
    // given), so that "is a component of this class a T?" is answered once per pair of classes.
    template <class T>
    static std::uint32_t TypeIdOf() {
        static const std::uint32_t id = NewTypeId();
        return id;
    }
    static std::uint32_t NewTypeId();

    // The flags come first, right after `enabled` and the class's table pointer, so that the
    // frame walk, which reads them of every component it passes, finds them in one line of
    // memory.
    bool created_ = false;
    bool live_ = false; // OnEnable sent and no OnDisable since
    bool started_ = false;
    // The per-step and per-frame calls this component turned out not to override.
    static constexpr unsigned char kSkipsFixedStep = 1;
    static constexpr unsigned char kSkipsFrame = 2;
    unsigned char skips_ = 0;
    // The contact calls it turned out not to override.
    static constexpr unsigned char kSkipsCollision = 1;
    static constexpr unsigned char kSkipsTrigger = 2;
    unsigned char contactSkips_ = 0;
    unsigned char callingIn_ = 0;  // the scene's lists of components to call it is in (skip bits)
    bool waitingForStart_ = false; // in the scene's list of components to start
    bool mayHaveRoutines_ = false; // started a routine since its routines were last stopped
    bool mayHaveDelayedCalls_ = false; // asked for a delayed call since they were last dropped
    // The owning object outlives its components, and the scene its objects, so neither dangles.
    GameObject* object_ = nullptr;
    Scene* scene_ = nullptr; // kept here too: nearly every callback asks for it
    std::weak_ptr<Component> self_;
    std::size_t indexOnObject_ = 0; // its place among its object's components
    std::uint32_t typeId_ = 0;      // its own class, from TypeIdOf
};

template <class T>
T* Component::As() {
    // Only a class derived from Component can be reached by a static_cast once the answer is
    // known; other targets (an interface beside Component) always take the dynamic_cast.
    if constexpr (std::is_base_of_v<T, Component>) {
        return this; // every component is a Component
    } else if constexpr (requires(Component * component) { static_cast<T*>(component); }) {
        enum class Answer : std::uint8_t { Unknown, Yes, No };
        // Per thread, so scenes on different threads never share one; classes beyond the table
        // take the dynamic_cast every time.
        thread_local std::array<Answer, 256> answers{};
        if (typeId_ != 0 && typeId_ < answers.size()) {
            Answer& answer = answers[typeId_];
            if (answer == Answer::Unknown) {
                answer = dynamic_cast<T*>(this) != nullptr ? Answer::Yes : Answer::No;
            }
            return answer == Answer::Yes ? static_cast<T*>(this) : nullptr;
        }
    }
    return dynamic_cast<T*>(this);
}

} // namespace hailstone
