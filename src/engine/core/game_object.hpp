// A scene object: name, tag, activation, a place in the hierarchy, a transform and components.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/same_bits.hpp"
#include "engine/core/vec2.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hailstone {

class Scene;

// Objects are made by Scene::CreateObject or Scene::Instantiate and destroyed only by the removal
// flush at the end of a frame. Keep Ref<GameObject>, not pointers, across frames.
//
// Transform: a local position, a rotation in degrees about the axis out of the screen
// (counter-clockwise positive) and a scale, relative to the parent; world values are composed
// through the parents. A rotated parent with an uneven scale shears its children: WorldScale() is
// then the product of the local scales, an approximation.
class GameObject : public std::enable_shared_from_this<GameObject> {
    struct ConstructionKey {
        explicit ConstructionKey() = default;
    };
    friend class Scene;

    // What the walks over many objects read comes first, beside the counts of the shared owner
    // the object is made with, so that a line or two of memory holds it: the parent and the
    // activity (ActiveInHierarchy), the transform version (the physics sync), the local and
    // kept world position, and what a change of the local transform reads and writes (a body's
    // move, at every step).
    // A parent owns its children, so it outlives them; the scene clears this before it destroys
    // a parent and its subtree together.
    GameObject* parent_ = nullptr;
    std::uint64_t transformVersion_ = 0;
    Vec2 localPosition_;
    // The kept world position; a part of the world transform is to be worked out again while its
    // bit is in staleWorld_.
    mutable Vec2 worldPosition_;
    mutable std::uint8_t staleWorld_ = kWholeWorld;
    bool activeSelf_ = true;
    bool transformWatched_ = false;        // by the physics world
    mutable bool keepsFromParent_ = false; // in the parent's keepingChildren_
    float localRotation_ = 0.0f;
    Vec2 localScale_{1.0f, 1.0f};
    // The children that kept a part worked out from this object's since this object's world
    // last changed: the next change reaches them alone. A moving wave group holds dozens of
    // blocks, of which only a laser or two keeps its position; while the list is empty a change
    // stops here. A child leaves the list before it leaves this object.
    mutable std::vector<const GameObject*> keepingChildren_;

public:
    GameObject(ConstructionKey, Scene& scene, std::string objectName);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    std::string name;
    std::string tag;

    Scene& GetScene() const { return *scene_; }
    Ref<GameObject> SelfRef() { return Ref<GameObject>(shared_from_this()); }

    // Activation. An object is active in the hierarchy when it and all its ancestors are active.
    // Deactivating sends OnDisable and ends the routines of every component that goes inactive.
    void SetActive(bool active);
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;

    // True from the moment removal was requested (with or without a delay); the object stays
    // usable until the removal flush destroys it.
    bool IsRemoved() const { return removalRequested_; }

    // Hierarchy. Children keep the order in which they were attached.
    Ref<GameObject> Parent() const;
    // The parent without making a handle, for walks up the hierarchy within one call; nullptr
    // for a root. Valid, like Ref::Get(), until the next removal flush.
    GameObject* ParentObject() const { return parent_; }
    std::vector<Ref<GameObject>> Children() const;
    std::size_t ChildCount() const { return children_.size(); }
    GameObject& Child(std::size_t index) const { return *children_.at(index); }
    // An empty `parent` makes the object a root. With `keepWorldPlacement` the world position,
    // rotation and scale stay as they were; without it the local values stay. Throws
    // std::logic_error for a parent that is this object or one of its descendants, or that is
    // being destroyed.
    void SetParent(Ref<GameObject> parent, bool keepWorldPlacement = true);
    // True when `ancestor` is this object's parent, grandparent, ...
    bool IsDescendantOf(const GameObject& ancestor) const;

    // Transform.
    Vec2 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec2 position) {
        if (!SameBits(localPosition_, position)) {
            localPosition_ = position;
            TransformWritten();
        }
    }
    float LocalRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) {
        if (!SameBits(localRotation_, degrees)) {
            localRotation_ = degrees;
            TransformWritten();
        }
    }
    Vec2 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec2 scale) {
        if (!SameBits(localScale_, scale)) {
            localScale_ = scale;
            TransformWritten();
        }
    }
    // Grows at every change of the local transform (and when the parent changes), so a cache of
    // something placed by this object knows when to look again. Writing the value already held
    // (the same bits) is no change: code that sets a scale every frame costs no cache.
    std::uint64_t TransformVersion() const { return transformVersion_; }
    // Grows when the transform version of any descendant grows.
    std::uint64_t DescendantsVersion() const { return descendantsVersion_; }
    // From now on every change of this object's transform is told to the physics world at once
    // (PhysicsWorld::WatchedTransformChanged): it places colliders by the objects between them
    // and their body. Never undone; a change told needlessly costs only a look.
    void WatchTransform() { transformWatched_ = true; }
    // Set on the object and its ancestors when a collider registers on it, and on the new
    // ancestors when it is re-parented, so that the physics world's walks for colliders pass by
    // the subtrees without one (a block's number and panels). Never cleared: a mark left by a
    // collider that is gone only costs a needless look.
    void MarkColliderBelow();
    bool ColliderBelow() const { return colliderBelow_; }
    // World values are worked out from the parents' when first asked for and kept until this
    // object's or an ancestor's transform changes: the same floats, bit for bit, as working them
    // out again at every call.
    Vec2 Position() const {
        if (parent_ == nullptr) {
            return localPosition_;
        }
        return (staleWorld_ & kWorldPosition) == 0 ? worldPosition_ : WorkOutPosition();
    }
    // The same position, worked out but not kept when it is stale: for a reader that looks at
    // many objects below a parent that moves at every step, where keeping them would only make
    // each move of the parent reach every one of them again.
    Vec2 PositionUnkept() const {
        if (parent_ == nullptr) {
            return localPosition_;
        }
        return (staleWorld_ & kWorldPosition) == 0 ? worldPosition_ : PositionFromParent();
    }
    void SetPosition(Vec2 world) {
        if (parent_ == nullptr) {
            SetLocalPosition(world);
        } else {
            SetPositionBelowParent(world);
        }
    }
    float Rotation() const {
        if (parent_ == nullptr) {
            return localRotation_;
        }
        return (staleWorld_ & kWorldRotation) == 0 ? worldRotation_ : WorkOutRotation();
    }
    void SetRotation(float worldDegrees) {
        if (parent_ == nullptr) {
            SetLocalRotation(worldDegrees);
        } else {
            SetLocalRotation(worldDegrees - parent_->Rotation());
        }
    }
    Vec2 WorldScale() const {
        if (parent_ == nullptr) {
            return localScale_;
        }
        return (staleWorld_ & kWorldScale) == 0 ? worldScale_ : WorkOutScale();
    }
    // Moves the object by `delta` in world units.
    void Translate(Vec2 delta) { SetPosition(Position() + delta); }
    // A point in this object's local space to world space, and back. A zero scale makes the
    // inverse undefined; InverseTransformPoint then ignores scale and rotation.
    Vec2 TransformPoint(Vec2 local) const;
    Vec2 InverseTransformPoint(Vec2 world) const;
    // The object's up direction (local +y) in world space.
    Vec2 Up() const;

    // Components. A component added to an active object gets OnCreate and OnEnable at once (inside
    // a template recipe: once the recipe has run).
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        component->typeId_ = Component::TypeIdOf<T>();
        T& added = *component;
        Attach(std::move(component));
        return added;
    }
    // The first component of type T (or derived from it) on this object, or nullptr.
    template <class T>
    T* GetComponent() const {
        for (const auto& component : components_) {
            if (T* typed = component->template As<T>()) {
                return typed;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : components_) {
            if (T* typed = component->template As<T>()) {
                found.push_back(typed);
            }
        }
        return found;
    }
    // A handle to the first component of type T on this object; empty when there is none.
    template <class T>
    Ref<T> GetComponentRef() const {
        for (const auto& component : components_) {
            if (T* typed = component->template As<T>()) {
                return Ref<T>(std::shared_ptr<T>(component, typed));
            }
        }
        return {};
    }
    // This object first, then its descendants depth-first in child order. Without
    // `includeInactive` only objects active in the hierarchy are searched.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitSubtree(includeInactive, [&found](const GameObject& object) {
            found = object.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        ForEachComponentInChildren<T>([&found](T& component) { found.push_back(&component); },
                                      includeInactive);
        return found;
    }
    // Calls `call(component)` for each of them, in the same order, without listing them: for a
    // caller that looks at them at every frame.
    template <class T, class Call>
    void ForEachComponentInChildren(Call&& call, bool includeInactive = false) const {
        VisitSubtree(includeInactive, [&call](const GameObject& object) {
            for (const auto& component : object.components_) {
                if (T* found = component->template As<T>()) {
                    call(*found);
                }
            }
            return true;
        });
    }
    // This object first, then its parent, grandparent, ... Without `includeInactive` only
    // objects active in the hierarchy are searched.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* object = this; object != nullptr; object = object->ParentObject()) {
            if (!includeInactive && !object->ActiveInHierarchy()) {
                continue;
            }
            if (T* found = object->GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }
    std::size_t ComponentCount() const { return components_.size(); }
    Component& ComponentAt(std::size_t index) const { return *components_.at(index); }

private:
    // A transform as a 2 x 3 matrix:
    // | a c tx |
    // | b d ty |
    struct Affine {
        float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

        static Affine Local(Vec2 position, float degrees, Vec2 scale);
        Affine operator*(const Affine& o) const {
            return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                    b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
        }
        Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
        Vec2 ApplyDirection(Vec2 p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
        float Determinant() const { return a * d - b * c; }
    };
    // The parts of the world transform kept, each worked out on its own from the parent's.
    enum WorldPart : std::uint8_t {
        kWorldPosition = 1,
        kWorldRotation = 2,
        kWorldScale = 4,
        kWorldMatrix = 8,
        kWholeWorld = 15,
    };

    void Attach(std::shared_ptr<Component> component);
    void TransformWritten() {
        ++transformVersion_;
        for (GameObject* ancestor = parent_; ancestor != nullptr; ancestor = ancestor->parent_) {
            ++ancestor->descendantsVersion_;
        }
        WorldChanged();
        if (transformWatched_) {
            TellWatcher();
        }
    }
    void TellWatcher();
    // The world transform of this object and all below it is to be worked out again: its own
    // transform or its parent changed.
    void WorldChanged() const {
        staleWorld_ = kWholeWorld;
        if (!keepingChildren_.empty()) {
            ChildrenWorldChanged();
        }
    }
    void ChildrenWorldChanged() const;
    void Kept(WorldPart part) const {
        staleWorld_ = static_cast<std::uint8_t>(staleWorld_ & ~part);
    }
    // A part worked out from the parent's is kept until the parent's next change reaches it.
    void KeptFromParent(WorldPart part) const {
        if (!keepsFromParent_) {
            keepsFromParent_ = true;
            parent_->keepingChildren_.push_back(this);
        }
        Kept(part);
    }
    // Before the object leaves its parent: the parent's changes no longer reach it.
    void LeaveKeepingChildren() const;
    void SetPositionBelowParent(Vec2 world);
    Vec2 PositionFromParent() const { return parent_->WorldMatrix().Apply(localPosition_); }
    Vec2 WorkOutPosition() const;
    float WorkOutRotation() const;
    Vec2 WorkOutScale() const;
    const Affine& WorldMatrix() const {
        return (staleWorld_ & kWorldMatrix) == 0 ? worldMatrix_ : WorkOutMatrix();
    }
    const Affine& WorkOutMatrix() const;
    // Calls `visit(object)` on this object and its descendants in depth-first child order until it
    // returns false; returns false when stopped. Without `includeInactive` only the objects active
    // in the hierarchy: the whole chain is looked at for this object alone, as a child below an
    // active one is active when it is active itself.
    template <class Visit>
    bool VisitSubtree(bool includeInactive, Visit&& visit) const {
        if (!includeInactive && !ActiveInHierarchy()) {
            return true;
        }
        return VisitActiveSubtree(includeInactive, visit);
    }
    template <class Visit>
    bool VisitActiveSubtree(bool includeInactive, Visit& visit) const {
        if (!visit(*this)) {
            return false;
        }
        for (const auto& child : children_) {
            if ((includeInactive || child->activeSelf_) &&
                !child->VisitActiveSubtree(includeInactive, visit)) {
                return false;
            }
        }
        return true;
    }

    // The scene outlives every object it owns.
    Scene* scene_;
    std::uint64_t descendantsVersion_ = 0;
    std::vector<std::shared_ptr<GameObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
    // The rest of the kept world transform (the position is at the top).
    mutable Affine worldMatrix_;
    mutable Vec2 worldScale_;
    mutable float worldRotation_ = 0.0f;
    bool removalRequested_ = false;
    bool destroying_ = false;    // in the removal flush: no new children
    bool widgetBelow_ = false;   // a widget that takes the pointer is or was on or below it
    bool colliderBelow_ = false; // a collider is or was on or below it
    int instantiating_ = 0;      // a template recipe is running on it: lifecycle waits
    double removeAt_ = 0.0;      // game time when a requested removal falls due
    std::uint64_t serial_ = 0;   // creation order, which is the order callbacks run in
};

} // namespace hailstone
