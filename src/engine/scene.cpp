#include "engine/scene.hpp"

#include "engine/core/log.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory_resource>
#include <span>
#include <stdexcept>

namespace hailstone {

namespace {

constexpr double kTimeTolerance = 1e-5;
// OnStart and OnRemoved may create more work of their kind; a chain longer than this is left for
// the next frame rather than hanging the game.
constexpr int kMaxRounds = 64;
// A subtree switched on or off as a whole is listed on the stack up to this many objects.
constexpr std::size_t kSubtreeOnStack = 16;

// Restores a value when the scope ends, also by an exception.
template <class T>
class ScopedValue {
public:
    ScopedValue(T& target, T value) : target_(target), saved_(target) { target_ = value; }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;
    ~ScopedValue() { target_ = saved_; }

private:
    T& target_;
    T saved_;
};

// Objects are destroyed only in the removal flush, so plain pointers to them stay valid for the
// length of one lifecycle refresh or one flush round.
template <class List>
void CollectSubtree(GameObject& root, List& into) {
    into.push_back(&root);
    for (std::size_t i = 0; i < root.ChildCount(); ++i) {
        CollectSubtree(root.Child(i), into);
    }
}

} // namespace

Scene::Scene() = default;

Scene::~Scene() {
    routines_.Clear();
    removalsRequested_.clear();
    // Moved out first, so a component destructor that looks at the scene finds it empty rather
    // than half destroyed.
    std::vector<std::shared_ptr<GameObject>> doomed = std::move(objects_);
    objects_.clear();
    for (const auto& object : doomed) {
        object->children_.clear();
        object->parent_ = nullptr;
        object->WorldChanged();
    }
    doomed.clear();
}

GameObject& Scene::CreateObject(std::string name, Ref<GameObject> parent) {
    GameObject* parentObject = parent.Get();
    if (parentObject == nullptr && parent.Raw() != nullptr) {
        throw std::invalid_argument("CreateObject: the parent was removed");
    }
    auto object =
        std::make_shared<GameObject>(GameObject::ConstructionKey{}, *this, std::move(name));
    object->serial_ = ++nextObjectSerial_;
    if (parentObject != nullptr) {
        Adopt(*object, parentObject);
    }
    objects_.push_back(object);
    return *object;
}

void Scene::Adopt(GameObject& child, GameObject* parent) {
    if (parent != nullptr && parent->destroying_) {
        throw std::logic_error("an object that is being removed cannot take new children");
    }
    // A fresh object has nothing below it whose nearest widget could change.
    if (!child.children_.empty() || !child.components_.empty()) {
        ++hierarchyVersion_;
    }
    if (child.widgetBelow_ && !child.destroying_) {
        ++widgetActivationVersion_;
    }
    if (GameObject* old = child.ParentObject()) {
        child.LeaveKeepingChildren();
        std::erase_if(old->children_,
                      [&child](const auto& entry) { return entry.get() == &child; });
    }
    if (parent != nullptr) {
        child.parent_ = parent;
        parent->children_.push_back(child.shared_from_this());
        if (child.widgetBelow_) {
            MarkWidgetBelow(*parent);
        }
        if (child.colliderBelow_) {
            parent->MarkColliderBelow();
        }
    } else {
        child.parent_ = nullptr;
    }
    child.WorldChanged();
}

void Scene::RegisterTemplate(std::string name, Template recipe) {
    templates_[std::move(name)] = std::move(recipe);
}

Scene::Template Scene::FindTemplate(std::string_view name) const {
    const auto found = templates_.find(name);
    return found != templates_.end() ? found->second : Template{};
}

bool Scene::HasTemplate(std::string_view name) const {
    return templates_.contains(name);
}

GameObject& Scene::Instantiate(const Template& recipe, Ref<GameObject> parent,
                               std::optional<Vec2> worldPosition,
                               std::optional<float> worldRotation) {
    if (!recipe) {
        throw std::invalid_argument("Instantiate: the template is empty (is it registered under "
                                    "that name?)");
    }
    GameObject& object = CreateObject("", parent);
    ++object.instantiating_;
    try {
        recipe(object);
    } catch (...) {
        --object.instantiating_;
        // A half-built clone must not take part in the game.
        object.SetActive(false);
        Remove(object);
        throw;
    }
    --object.instantiating_;
    if (worldPosition) {
        object.SetPosition(*worldPosition);
    }
    if (worldRotation) {
        object.SetRotation(*worldRotation);
    }
    RefreshLifecycle(object);
    physics.HierarchyChanged(object);
    return object;
}

bool Scene::IsInstantiating(const GameObject& object) const {
    for (const GameObject* current = &object; current != nullptr;
         current = current->ParentObject()) {
        if (current->instantiating_ > 0) {
            return true;
        }
    }
    return false;
}

void Scene::Remove(GameObject& object, float delaySeconds) {
    if (object.destroying_) {
        return;
    }
    const double due = time.time + std::max(0.0f, delaySeconds);
    if (!object.removalRequested_ || due < object.removeAt_) {
        object.removeAt_ = due;
    }
    if (!object.removalRequested_) {
        removalsRequested_.push_back(&object);
    }
    nextRemovalDue_ = std::min(nextRemovalDue_, object.removeAt_);
    object.removalRequested_ = true;
}

void Scene::MarkWidgetBelow(GameObject& object) {
    // Never cleared: a mark left by a widget that is gone only costs a needless look.
    for (GameObject* marked = &object; marked != nullptr && !marked->widgetBelow_;
         marked = marked->parent_) {
        marked->widgetBelow_ = true;
    }
}

void Scene::ComponentAttached(Component& component) {
    component.scene_ = this;
    const UiSystem::Attached attached = ui.ComponentAttached(component);
    if (attached.rect) {
        ++hierarchyVersion_; // a new rectangle may be the nearest one for what lies below
    }
    if (attached.pointerTarget) {
        MarkWidgetBelow(component.Object());
        ++widgetActivationVersion_;
    }
    GameObject& object = component.Object();
    if (!object.ActiveInHierarchy() || IsInstantiating(object) || object.destroying_) {
        return;
    }
    component.created_ = true;
    Call(component, "OnCreate", [&component] { component.OnCreate(); });
    RefreshComponent(component);
}

void Scene::RefreshComponent(Component& component) {
    GameObject& object = component.Object();
    const bool active = object.ActiveInHierarchy();
    const bool live = component.created_ && component.enabled && active && !object.destroying_ &&
                      !IsInstantiating(object);
    if (live && !component.live_) {
        component.live_ = true;
        if (!component.started_ && !component.waitingForStart_) {
            QueueStart(component);
        }
        AddCaller(component, Component::kSkipsFixedStep, fixedStepCallers_);
        AddCaller(component, Component::kSkipsFrame, frameCallers_);
        Call(component, "OnEnable", [&component] { component.OnEnable(); });
    } else if (!live && component.live_) {
        component.live_ = false;
        Call(component, "OnDisable", [&component] { component.OnDisable(); });
    }
    if (!active) {
        routines_.Stop(component);
    }
}

void Scene::RefreshLifecycle(GameObject& root) {
    // An object without children needs no list; a ball or a block with its few parts is listed
    // on the stack, and only a larger subtree (a wave group) on the heap.
    GameObject* single = &root;
    // NOLINTNEXTLINE(bugprone-sizeof-expression): room for pointers, not for what they point to
    alignas(GameObject*) std::array<std::byte, kSubtreeOnStack * sizeof(GameObject*)> onStack;
    std::pmr::monotonic_buffer_resource arena(onStack.data(), onStack.size());
    std::pmr::vector<GameObject*> subtree(&arena);
    if (root.ChildCount() > 0) {
        subtree.reserve(kSubtreeOnStack);
        CollectSubtree(root, subtree);
    }
    const std::span<GameObject* const> objects =
        subtree.empty() ? std::span<GameObject* const>(&single, 1) : std::span(subtree);
    // Components, like objects, live until the removal flush; a callback may add components, so
    // each list is indexed afresh.
    for (GameObject* object : objects) {
        for (std::size_t i = 0; i < object->components_.size(); ++i) {
            Component* component = object->components_[i].get();
            if (component->created_) {
                continue; // a pooled ball's, nearly always
            }
            // Checked again before every call: an OnCreate may deactivate its object.
            if (!object->ActiveInHierarchy() || IsInstantiating(*object) || object->destroying_) {
                break;
            }
            component->created_ = true;
            Call(*component, "OnCreate", [component] { component->OnCreate(); });
        }
    }
    for (GameObject* object : objects) {
        for (std::size_t i = 0; i < object->components_.size(); ++i) {
            RefreshComponent(*object->components_[i]);
        }
    }
}

std::vector<Ref<GameObject>> Scene::FindObjectsWithTag(std::string_view tag) const {
    std::vector<Ref<GameObject>> found;
    for (const auto& object : objects_) {
        if (object->tag == tag && object->ActiveInHierarchy()) {
            found.emplace_back(object);
        }
    }
    return found;
}

Ref<GameObject> Scene::FindObject(std::string_view name) const {
    for (const auto& object : objects_) {
        if (object->name == name && object->ActiveInHierarchy()) {
            return Ref<GameObject>(object);
        }
    }
    return {};
}

void Scene::ForEachObject(const std::function<void(GameObject&)>& visit) const {
    const std::size_t count = objects_.size();
    for (std::size_t i = 0; i < count && i < objects_.size(); ++i) {
        const std::shared_ptr<GameObject> object = objects_[i];
        visit(*object);
    }
}

void Scene::ForEachInHierarchyOrder(const std::function<void(GameObject&)>& visit) const {
    const std::function<void(GameObject&)> walk = [&](GameObject& object) {
        visit(object);
        for (const auto& child : object.children_) {
            walk(*child);
        }
    };
    for (const auto& object : objects_) {
        if (object->ParentObject() == nullptr) {
            walk(*object);
        }
    }
}

bool Scene::DrawsAfter(const GameObject& a, const GameObject& b) const {
    if (&a == &b) {
        return false;
    }
    // The paths from the roots; they part below the deepest common ancestor.
    std::vector<const GameObject*> pathA;
    std::vector<const GameObject*> pathB;
    for (const GameObject* object = &a; object != nullptr; object = object->ParentObject()) {
        pathA.push_back(object);
    }
    for (const GameObject* object = &b; object != nullptr; object = object->ParentObject()) {
        pathB.push_back(object);
    }
    auto onA = pathA.rbegin();
    auto onB = pathB.rbegin();
    while (onA != pathA.rend() && onB != pathB.rend() && *onA == *onB) {
        ++onA;
        ++onB;
    }
    if (onA == pathA.rend()) {
        return false; // a is an ancestor of b
    }
    if (onB == pathB.rend()) {
        return true; // b is an ancestor of a
    }
    const GameObject* parent = (*onA)->ParentObject();
    const auto indexIn = [](const auto& list, const GameObject* object) {
        return std::find_if(list.begin(), list.end(),
                            [object](const auto& entry) { return entry.get() == object; }) -
               list.begin();
    };
    // Roots are walked in creation order, children in child order.
    return parent != nullptr ? indexIn(parent->children_, *onA) > indexIn(parent->children_, *onB)
                             : indexIn(objects_, *onA) > indexIn(objects_, *onB);
}

void Scene::AddCaller(Component& component, unsigned char skipBit, CallerList& callers) {
    if (((component.callingIn_ | component.skips_) & skipBit) != 0) {
        return;
    }
    component.callingIn_ |= skipBit;
    InsertInCallOrder(callers.components, component, callers.walking, callers.index);
}

template <class F>
void Scene::CallEveryStarted(CallerList& callers, std::string_view what, unsigned char skipBit,
                             F&& call) {
    // A component that goes live during the walk joins it at its place and is called if it has
    // started and its place is still ahead. Nothing is destroyed before the removal flush, so the
    // pointers stay valid here.
    std::vector<Component*>& list = callers.components;
    callers.walking = true;
    bool anyLeaving = false;
    for (callers.index = 0; callers.index < list.size(); ++callers.index) {
        Component& component = *list[callers.index];
        if (!component.live_) {
            anyLeaving = true;
        } else if ((component.skips_ & skipBit) == 0 && component.enabled && component.started_) {
            Call(component, what, [&] { call(component); });
            anyLeaving = anyLeaving || (component.skips_ & skipBit) != 0;
        }
    }
    callers.walking = false;
    if (anyLeaving) {
        // Those gone quiet leave; going live again brings back any that still take the call.
        std::erase_if(list, [skipBit](Component* component) {
            const bool leaves = !component->live_ || (component->skips_ & skipBit) != 0;
            if (leaves) {
                component->callingIn_ &= static_cast<unsigned char>(~skipBit);
            }
            return leaves;
        });
    }
}

bool Scene::CallsBefore(const Component* a, const Component* b) {
    const std::uint64_t serialA = a->object_->serial_;
    const std::uint64_t serialB = b->object_->serial_;
    return serialA != serialB ? serialA < serialB : a->indexOnObject_ < b->indexOnObject_;
}

void Scene::InsertInCallOrder(std::vector<Component*>& list, Component& component, bool walking,
                              std::size_t& walkIndex) {
    // Components nearly always go live on the newest object: then they go last.
    if (list.empty() || CallsBefore(list.back(), &component)) {
        list.push_back(&component);
        return;
    }
    const auto place = std::upper_bound(list.begin(), list.end(), &component, CallsBefore);
    // One that goes in front of a walk's place keeps the walk on the component it is at.
    if (walking && static_cast<std::size_t>(place - list.begin()) <= walkIndex) {
        ++walkIndex;
    }
    list.insert(place, &component);
}

void Scene::QueueStart(Component& component) {
    component.waitingForStart_ = true;
    // One queued behind a round's place waits for the next round.
    InsertInCallOrder(startQueue_, component, startingRound_, startIndex_);
}

void Scene::RunPendingStarts() {
    // Each round starts, in callback order, what is live and not started among the objects that
    // existed when the round began; what an OnStart makes live ahead of the round's place is
    // started in the same round, what it makes live behind it or on a new object in the next.
    for (int round = 0; round < kMaxRounds && !startQueue_.empty(); ++round) {
        const std::uint64_t lastOfRound = nextObjectSerial_;
        bool startedAny = false;
        startingRound_ = true;
        for (startIndex_ = 0; startIndex_ < startQueue_.size(); ++startIndex_) {
            Component* component = startQueue_[startIndex_];
            if (component->object_->serial_ > lastOfRound) {
                break; // made during the round: sorted last
            }
            if (!component->live_ || component->started_) {
                continue; // leaves after the round
            }
            if (!component->enabled) {
                continue; // live but disabled by a direct write of `enabled`: it keeps waiting
            }
            component->started_ = true;
            startedAny = true;
            Call(*component, "OnStart", [component] { component->OnStart(); });
        }
        startingRound_ = false;
        // Those not live leave too; going live again brings them back.
        std::erase_if(startQueue_, [](Component* component) {
            const bool leaves = !component->live_ || component->started_;
            component->waitingForStart_ = !leaves;
            return leaves;
        });
        if (!startedAny) {
            return;
        }
    }
}

void Scene::RunFixedStep() {
    {
        const ScopedValue<float> fixedDelta(time.deltaTime, time.fixedDeltaTime);
        CallEveryStarted(fixedStepCallers_, "OnFixedStep", Component::kSkipsFixedStep,
                         [](Component& component) { component.OnFixedStep(); });
    }
    LapPhase(profile, FramePhase::FixedStepCalls);
    // Contact callbacks read the frame's delta time: a routine started by a contact runs its first
    // step "in the frame of the contact", and steps by the frame from then on.
    try {
        physics.Step(time.fixedDeltaTime); // times its own phases
        physics.DispatchContacts();
    } catch (const std::exception& failure) {
        Log::Error(std::string("physics step failed: ") + failure.what());
    }
    LapPhase(profile, FramePhase::Contacts);
}

void Scene::FlushRemovals() {
    for (int round = 0; round < kMaxRounds && !removalsRequested_.empty(); ++round) {
        if (nextRemovalDue_ > time.time + kTimeTolerance) {
            return; // every removal asked for waits for its delay
        }
        // In creation order, the order in which everything else walks the objects.
        std::sort(removalsRequested_.begin(), removalsRequested_.end(),
                  [](const GameObject* a, const GameObject* b) { return a->serial_ < b->serial_; });
        std::vector<GameObject*> doomed;
        for (GameObject* object : removalsRequested_) {
            if (object->destroying_ || object->removeAt_ > time.time + kTimeTolerance) {
                continue; // gone with an ancestor, or still waiting for its delay
            }
            const std::size_t first = doomed.size();
            CollectSubtree(*object, doomed);
            for (std::size_t i = first; i < doomed.size(); ++i) {
                doomed[i]->destroying_ = true;
            }
        }
        std::erase_if(removalsRequested_,
                      [](const GameObject* object) { return object->destroying_; });
        nextRemovalDue_ = std::numeric_limits<double>::infinity();
        for (const GameObject* object : removalsRequested_) {
            nextRemovalDue_ = std::min(nextRemovalDue_, object->removeAt_);
        }
        if (doomed.empty()) {
            return;
        }
        Destroy(doomed);
    }
}

void Scene::Destroy(const std::vector<GameObject*>& doomed) {
    // The last owners, in the order the objects go: every handle to them reads empty once these
    // are gone.
    std::vector<std::shared_ptr<GameObject>> owners;
    owners.reserve(doomed.size());
    for (GameObject* object : doomed) {
        owners.push_back(object->shared_from_this());
    }
    for (GameObject* object : doomed) {
        for (std::size_t i = 0; i < object->components_.size(); ++i) {
            RefreshComponent(*object->components_[i]); // sends OnDisable: destroying_ is set
        }
    }
    for (GameObject* object : doomed) {
        for (std::size_t i = 0; i < object->components_.size(); ++i) {
            Component* component = object->components_[i].get();
            routines_.Stop(*component);
            routines_.CancelDelayedCalls(*component);
            if (component->created_) {
                Call(*component, "OnRemoved", [component] { component->OnRemoved(); });
            }
        }
    }
    // No component of a doomed object can join either list any more: none of them goes live.
    unsigned char calling = 0;
    bool anyWaiting = false;
    for (const GameObject* object : doomed) {
        for (const auto& component : object->components_) {
            calling |= component->callingIn_;
            anyWaiting = anyWaiting || component->waitingForStart_;
        }
    }
    const auto doomedComponent = [](const Component* component) {
        return component->object_->destroying_;
    };
    if ((calling & Component::kSkipsFixedStep) != 0) {
        std::erase_if(fixedStepCallers_.components, doomedComponent);
    }
    if ((calling & Component::kSkipsFrame) != 0) {
        std::erase_if(frameCallers_.components, doomedComponent);
    }
    if (anyWaiting) {
        std::erase_if(startQueue_, doomedComponent);
    }
    for (GameObject* object : doomed) {
        try {
            physics.ObjectRemoved(*object);
        } catch (const std::exception& failure) {
            Log::Error(std::string("physics could not drop a removed object: ") + failure.what());
        }
    }
    for (GameObject* object : doomed) {
        GameObject* parent = object->ParentObject();
        if (parent != nullptr && !parent->destroying_) {
            Adopt(*object, nullptr);
        }
    }
    DropFromObjects(doomed);
    for (GameObject* object : doomed) {
        object->children_.clear();
        object->parent_ = nullptr;
        object->WorldChanged();
    }
    owners.clear();
}

void Scene::DropFromObjects(const std::vector<GameObject*>& doomed) {
    // The list is in creation order, so a walk beside the doomed objects in that order finds
    // them without looking at any other object.
    std::vector<GameObject*> gone(doomed);
    std::sort(gone.begin(), gone.end(),
              [](const GameObject* a, const GameObject* b) { return a->serial_ < b->serial_; });
    auto in = std::lower_bound(objects_.begin(), objects_.end(), gone.front()->serial_,
                               [](const std::shared_ptr<GameObject>& object, std::uint64_t serial) {
                                   return object->serial_ < serial;
                               });
    auto out = in;
    std::size_t next = 0;
    for (; in != objects_.end(); ++in) {
        if (next < gone.size() && in->get() == gone[next]) {
            ++next;
            continue;
        }
        if (out != in) {
            *out = std::move(*in);
        }
        ++out;
    }
    objects_.erase(out, objects_.end());
}

void Scene::Frame(float realDeltaSeconds) {
    if (inFrame_) {
        throw std::logic_error("Scene::Frame was called from inside a frame");
    }
    const ScopedValue<bool> inFrame(inFrame_, true);
    MarkPhase(profile);
    const float real = std::isfinite(realDeltaSeconds) ? std::max(0.0f, realDeltaSeconds) : 0.0f;
    const float scale = std::isfinite(time.timeScale) ? std::max(0.0f, time.timeScale) : 0.0f;
    time.unscaledDeltaTime = real;
    time.deltaTime = real * scale;
    time.time += time.deltaTime;
    time.unscaledTime += real;
    ++time.frameCount;
    camera.SetScreenSize(input.ScreenSize());

    RunPendingStarts();
    LapPhase(profile, FramePhase::Starts);

    if (time.fixedDeltaTime > 0.0f) {
        fixedAccumulator_ += time.deltaTime;
        int steps = 0;
        while (fixedAccumulator_ + 1e-7 >= time.fixedDeltaTime) {
            if (steps >= time.maxFixedStepsPerFrame) {
                fixedAccumulator_ = 0.0;
                break;
            }
            RunFixedStep();
            fixedAccumulator_ -= time.fixedDeltaTime;
            ++steps;
        }
    }

    try {
        pointer_.Process();
    } catch (const std::exception& failure) {
        Log::Error(std::string("pointer events failed: ") + failure.what());
    }
    LapPhase(profile, FramePhase::Pointer);
    CallEveryStarted(frameCallers_, "OnFrame", Component::kSkipsFrame,
                     [](Component& component) { component.OnFrame(); });
    LapPhase(profile, FramePhase::FrameCalls);
    routines_.ResumeFrameWaits();
    if (ads) {
        ads->DeliverResult();
    }
    routines_.ResumeEndOfFrameWaits();
    LapPhase(profile, FramePhase::Routines);
    FlushRemovals();
    routines_.Sweep();
    LapPhase(profile, FramePhase::Removals);
    input.EndFrame();
}

void Scene::SendApplicationPause(bool paused) {
    ForEachObject([&](GameObject& object) {
        SendToComponents(object, "OnApplicationPause",
                         [paused](Component& component) { component.OnApplicationPause(paused); });
    });
}

void Scene::SendApplicationQuit() {
    ForEachObject([&](GameObject& object) {
        SendToComponents(object, "OnApplicationQuit",
                         [](Component& component) { component.OnApplicationQuit(); });
    });
}

void Scene::SendToComponents(GameObject& object, std::string_view what,
                             const std::function<void(Component&)>& call) {
    // Objects and components are destroyed only in the removal flush, so the object and each
    // component outlive their call; the list is indexed afresh because a call may grow it.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        if (component.live_ && component.enabled) {
            Call(component, what, [&] { call(component); });
        }
    }
}

void Scene::SendContact(GameObject& object, const Contact& contact, bool trigger) {
    // As above, but past the components known to ignore the call, and without a function object.
    const unsigned char skipBit = trigger ? Component::kSkipsTrigger : Component::kSkipsCollision;
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        if (!component.live_ || !component.enabled || (component.contactSkips_ & skipBit) != 0) {
            continue;
        }
        if (trigger) {
            Call(component, "OnTriggerBegin", [&] { component.OnTriggerBegin(contact); });
        } else {
            Call(component, "OnCollisionBegin", [&] { component.OnCollisionBegin(contact); });
        }
    }
}

void Scene::ReportFailure(Component& component, std::string_view what, std::exception_ptr failure) {
    std::string reason = "an unknown exception";
    try {
        std::rethrow_exception(std::move(failure));
    } catch (const std::exception& exception) {
        reason = exception.what();
    } catch (...) {
    }
    Log::Error(std::string(what) + " of " + component.TypeName() + " on \"" +
               component.Object().name + "\" failed: " + reason);
}

void Scene::StartRoutine(Component& owner, Routine routine) {
    routines_.Start(owner, std::move(routine));
}

void Scene::StopRoutines(Component& owner) {
    routines_.Stop(owner);
}

void Scene::AddDelayedCall(Component& owner, std::function<void()> call, float seconds) {
    routines_.AddDelayedCall(owner, std::move(call), seconds);
}

void Scene::CancelDelayedCalls(Component& owner) {
    routines_.CancelDelayedCalls(owner);
}

} // namespace hailstone
