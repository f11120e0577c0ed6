// The scene: it owns every object, drives the frame and holds the services the game uses.
#pragma once

#include "engine/audio/audio_system.hpp"
#include "engine/core/component.hpp"
#include "engine/core/frame_profile.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/game_time.hpp"
#include "engine/core/random.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine_scheduler.hpp"
#include "engine/core/vec2.hpp"
#include "engine/graphics/camera.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/services/ad_service.hpp"
#include "engine/services/analytics.hpp"
#include "engine/services/http_client.hpp"
#include "engine/services/player_files.hpp"
#include "engine/services/scripted_ad_service.hpp"
#include "engine/store/display_settings.hpp"
#include "engine/store/preferences.hpp"
#include "engine/ui/input.hpp"
#include "engine/ui/pointer_router.hpp"
#include "engine/ui/ui_system.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hailstone {

// One frame, Frame(realDeltaSeconds), runs in this order:
//   1. the clock advances: deltaTime = realDelta * timeScale, time += deltaTime, frameCount + 1;
//   2. pending OnStart calls (also of components those calls create);
//   3. the fixed steps that the accumulated game time allows (none, one or several; none at
//      time scale 0), each: every OnFixedStep, then physics.Step, then physics.DispatchContacts
//      (OnCollisionBegin / OnTriggerBegin);
//   4. pointer events: a press goes to the topmost widget under the pointer (a Button clicks, a
//      Slider takes the value), else through the camera and physics.QueryPoint to the hit
//      object's OnPointerDown; OnPointerExit when the held pointer leaves that object;
//   5. every OnFrame;
//   6. routines waiting one frame or seconds, then delayed calls that fell due, then the outcome
//      of a video the advertising service has reported;
//   7. routines waiting for the end of the frame;
//   8. the removal flush: objects whose removal fell due, with their descendants, get OnDisable
//      and OnRemoved and are destroyed; handles to them read empty from now on;
//   9. the input's one-frame events are cleared.
// Drawing is the front end's, after Frame returns. Callbacks run in object creation order, and
// in the order components were added on one object. Objects made during a phase join in the next
// phase that walks objects. Everything runs on one thread.
class Scene {
public:
    // A template is a recipe: it adds the components to a fresh object and sets their fields
    // (and may make children). Cloning runs the recipe again.
    using Template = std::function<void(GameObject&)>;

    Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    // Destroys every object without further callbacks.
    ~Scene();

    GameTime time;
    Random random;
    Input input;
    PhysicsWorld physics{*this};
    UiSystem ui{*this};
    Camera camera;
    AudioSystem audio;
    // In memory until the app puts a store opened on a file here.
    Preferences preferences;
    // Rewarded videos: every video finishes unless the runner or the window puts another
    // service here.
    std::shared_ptr<AdService> ads = std::make_shared<ScriptedAdService>();
    // Records nothing to disk until the app gives it the data folder.
    Analytics analytics;
    // Off until the app allows requests, so a scene built in a test asks no server.
    HttpClient http;
    // Save files handed to the player and taken back; set before the scene is built, or the
    // settings offer none.
    PlayerFiles playerFiles;
    // The frame rate the front end should aim for.
    int targetFrameRate = 60;
    // When set, every frame adds the time of each of its phases here; the caller owns it.
    FrameProfile* profile = nullptr;
    // The player's display and sound settings; the app loads them from the store.
    DisplaySettings display;

    // A new active object (a root when `parent` is empty) with an identity transform.
    GameObject& CreateObject(std::string name, Ref<GameObject> parent = {});

    // Named resource templates ("load a named resource template").
    void RegisterTemplate(std::string name, Template recipe);
    // The template registered under `name`; an empty function when there is none.
    Template FindTemplate(std::string_view name) const;
    bool HasTemplate(std::string_view name) const;

    // Clones a template: makes an object (a child of `parent` when given), runs the recipe on it,
    // then places it at the world position and rotation when given (else the recipe's placement,
    // relative to the parent, stays). OnCreate / OnEnable of the clone run when the recipe is done,
    // OnStart at the next frame start, so the caller can still set fields. Throws
    // std::invalid_argument for an empty template.
    GameObject& Instantiate(const Template& recipe, Ref<GameObject> parent = {},
                            std::optional<Vec2> worldPosition = std::nullopt,
                            std::optional<float> worldRotation = std::nullopt);

    // Removes the object and its descendants at the end of the frame in which `delaySeconds` of
    // game time have passed (0: this frame). Until then it stays fully usable and findable. A
    // second request keeps the earlier due time.
    void Remove(GameObject& object, float delaySeconds = 0.0f);

    // The first component of type T on an object active in the hierarchy, in creation order.
    template <class T>
    Ref<T> FindSingle() const {
        for (const auto& object : objects_) {
            if (object->ActiveInHierarchy()) {
                if (Ref<T> found = object->template GetComponentRef<T>()) {
                    return found;
                }
            }
        }
        return {};
    }
    // Every component of type T on objects active in the hierarchy, in creation order.
    template <class T>
    std::vector<Ref<T>> FindAll(bool includeInactive = false) const {
        std::vector<Ref<T>> found;
        for (const auto& object : objects_) {
            if (includeInactive || object->ActiveInHierarchy()) {
                for (std::size_t i = 0; i < object->ComponentCount(); ++i) {
                    if (T* typed = object->ComponentAt(i).template As<T>()) {
                        found.push_back(typed->template RefTo<T>());
                    }
                }
            }
        }
        return found;
    }
    // Objects active in the hierarchy with this tag, in creation order.
    std::vector<Ref<GameObject>> FindObjectsWithTag(std::string_view tag) const;
    // The first active object with this name, or an empty handle.
    Ref<GameObject> FindObject(std::string_view name) const;

    // Every object (active or not) in creation order; for the front end and tools.
    void ForEachObject(const std::function<void(GameObject&)>& visit) const;
    // Root objects and their descendants depth-first in child order: the drawing order of widgets.
    void ForEachInHierarchyOrder(const std::function<void(GameObject&)>& visit) const;
    std::size_t ObjectCount() const { return objects_.size(); }
    // How many objects have been made so far, removed ones included: a cache of what the scene
    // holds knows from it whether anything new came.
    std::uint64_t ObjectsMade() const { return nextObjectSerial_; }
    // Visits, in creation order, the objects still in the scene that were made after the first
    // `made` (an earlier ObjectsMade()), so a cache of the scene need only look at what is new.
    template <class Visit>
    void ForEachObjectMadeAfter(std::uint64_t made, Visit&& visit) const {
        // The new objects are the last ones: walking back to the first older one reads only them
        // (a search from the middle would read objects all over memory).
        auto first = objects_.end();
        while (first != objects_.begin() && (*(first - 1))->serial_ > made) {
            --first;
        }
        for (; first != objects_.end(); ++first) {
            visit(**first);
        }
    }
    // True when `a` comes after `b` in hierarchy order (drawn later, so on top): a descendant
    // after its ancestors, a later sibling after an earlier one and all its descendants.
    bool DrawsAfter(const GameObject& a, const GameObject& b) const;
    // Grows whenever an object with something on or below it changes parent, or an object gains
    // a widget rectangle, so a widget's nearest rectangle above it can be kept until then.
    std::uint64_t HierarchyVersion() const { return hierarchyVersion_; }
    // Grows whenever an object with a widget that takes the pointer on or below it is activated,
    // deactivated or changes parent, so the canvas's list of such widgets that are active knows
    // when to look again; balls and blocks coming and going leave it standing.
    std::uint64_t WidgetActivationVersion() const { return widgetActivationVersion_; }

    // Advances one frame (see the order above). Not reentrant.
    void Frame(float realDeltaSeconds);

    // Asks the application to end the way closing its window does: after this frame the front end
    // or the runner sends OnApplicationQuit (which writes what is due) and stops.
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // Application events, to every enabled component on an active object.
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    // Runs `call` for `component`, catching what it throws: the exception is logged as an error
    // line naming `what`, the object and the component type, and false is returned.
    template <class F>
    bool Call(Component& component, std::string_view what, F&& call) noexcept {
        try {
            call();
            return true;
        } catch (...) {
            ReportFailure(component, what, std::current_exception());
            return false;
        }
    }
    template <class F>
    bool Call(Component& component, F&& call) noexcept {
        return Call(component, "callback", std::forward<F>(call));
    }
    // Calls `call` for every enabled component of `object` if it is active in the hierarchy,
    // each contained as above; the object's component list may grow meanwhile.
    void SendToComponents(GameObject& object, std::string_view what,
                          const std::function<void(Component&)>& call);
    // Sends OnTriggerBegin (for a trigger) or OnCollisionBegin to every enabled component of
    // `object` if it is active in the hierarchy, each contained as above.
    void SendContact(GameObject& object, const Contact& contact, bool trigger);
    // Logs the error line for a failure caught at a callback boundary.
    void ReportFailure(Component& component, std::string_view what, std::exception_ptr failure);

private:
    friend class GameObject;
    friend class Component;
    struct CallerList; // components to call at each step or each frame

    // For Component's routines and delayed calls.
    void StartRoutine(Component& owner, Routine routine);
    void StopRoutines(Component& owner);
    void AddDelayedCall(Component& owner, std::function<void()> call, float seconds);
    void CancelDelayedCalls(Component& owner);

    void Adopt(GameObject& child, GameObject* parent);
    // Marks `object` and its ancestors as having a pointer-taking widget on or below them.
    static void MarkWidgetBelow(GameObject& object);
    void ComponentAttached(Component& component);
    // Brings the lifecycle of `root`'s subtree up to date after its activation, parent, enabled
    // flags or template state changed: OnCreate for everything newly active, then OnEnable /
    // OnDisable where the state changed.
    void RefreshLifecycle(GameObject& root);
    void RefreshComponent(Component& component);
    bool IsInstantiating(const GameObject& object) const;
    // Callback order: object creation order, then the order on the object.
    static bool CallsBefore(const Component* a, const Component* b);
    // Puts `component` into `list` (kept in callback order); a walk of the list at `walkIndex`
    // stays on the component it is at.
    static void InsertInCallOrder(std::vector<Component*>& list, Component& component, bool walking,
                                  std::size_t& walkIndex);
    void QueueStart(Component& component);
    void RunPendingStarts();
    void RunFixedStep();
    void RunFrameSteps();
    void FlushRemovals();
    void Destroy(const std::vector<GameObject*>& doomed);
    // Takes the doomed objects out of the scene's list, keeping the others' order.
    void DropFromObjects(const std::vector<GameObject*>& doomed);
    // Calls every started, live component in `callers` that has not shown it skips this call.
    template <class F>
    void CallEveryStarted(CallerList& callers, std::string_view what, unsigned char skipBit,
                          F&& call);
    // Puts a component that went live into `callers` unless it is there or skips the call.
    static void AddCaller(Component& component, unsigned char skipBit, CallerList& callers);

    std::vector<std::shared_ptr<GameObject>> objects_;
    std::uint64_t nextObjectSerial_ = 0;
    std::uint64_t hierarchyVersion_ = 1;
    std::uint64_t widgetActivationVersion_ = 1;
    // The live components that may want OnFixedStep, and those that may want OnFrame, each in
    // callback order (object creation order, then the order on the object): most components of a
    // scene sit on inactive objects, and most live ones take only one of the two calls, so the
    // frame should not visit the others. A component joins a list when it goes live and leaves
    // after a walk that found it no longer live or not taking the call; each is called once
    // before it is known to skip a call, and leaves that list for good. The scene destroys
    // components only in the removal flush, which takes them out of here first.
    struct CallerList {
        std::vector<Component*> components;
        std::size_t index = 0; // the walk's place
        bool walking = false;
    };
    CallerList fixedStepCallers_;
    CallerList frameCallers_;
    // The live components not started yet, in callback order: the frame start's work. One
    // that stops being live leaves at the next round and comes back when it goes live again.
    std::vector<Component*> startQueue_;
    std::size_t startIndex_ = 0; // the round's place in startQueue_
    bool startingRound_ = false;
    std::map<std::string, Template, std::less<>> templates_;
    RoutineScheduler routines_{*this};
    PointerRouter pointer_{*this};
    double fixedAccumulator_ = 0.0;
    bool inFrame_ = false;
    // Objects whose removal was asked for, not yet destroyed; the flush takes each out before
    // it destroys it, so the pointers never dangle.
    std::vector<GameObject*> removalsRequested_;
    // The earliest due time among them: frames before it have nothing to flush.
    double nextRemovalDue_ = std::numeric_limits<double>::infinity();
    bool quitRequested_ = false;
};

} // namespace hailstone
