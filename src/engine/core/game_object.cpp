/*
 * Keeps an object's place in the hierarchy and works out its world transform from its parent's on
 * demand. A part worked out below a parent is stored, its stale bit cleared and the object entered
 * in the parent's keepingChildren_; a later change of the parent walks that list and makes the
 * parts stale again. Changes of activation or parent go to the scene's lifecycle first and then to
 * the physics world.
 */
#include "engine/core/game_object.hpp"

#include "engine/scene.hpp"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace hailstone {

GameObject::Affine GameObject::Affine::Local(Vec2 position, float degrees, Vec2 scale) {
    // Most objects are not turned; they skip the trigonometry.
    if (degrees == 0.0f) {
        return {scale.x, 0.0f, 0.0f, scale.y, position.x, position.y};
    }
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    // Scale applies first, then rotation, then position. Turned by 90 degrees with scale (2, 1),
    // the local point (1, 0) lands at (0, 2) from the position, give or take rounding.
    return {cosine * scale.x, sine * scale.x, -sine * scale.y,
            cosine * scale.y, position.x,     position.y};
}

GameObject::GameObject(ConstructionKey, Scene& scene, std::string objectName)
    : name(std::move(objectName)), scene_(&scene) {}

GameObject::~GameObject() = default;

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* object = this; object != nullptr; object = object->ParentObject()) {
        if (!object->activeSelf_) {
            return false;
        }
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    if (widgetBelow_) {
        ++scene_->widgetActivationVersion_;
    }
    scene_->RefreshLifecycle(*this);
    scene_->physics.HierarchyChanged(*this);
}

Ref<GameObject> GameObject::Parent() const {
    return parent_ != nullptr ? Ref<GameObject>(parent_->shared_from_this()) : Ref<GameObject>{};
}

std::vector<Ref<GameObject>> GameObject::Children() const {
    std::vector<Ref<GameObject>> children;
    children.reserve(children_.size());
    for (const auto& child : children_) {
        children.emplace_back(child);
    }
    return children;
}

bool GameObject::IsDescendantOf(const GameObject& ancestor) const {
    for (const GameObject* object = ParentObject(); object != nullptr;
         object = object->ParentObject()) {
        if (object == &ancestor) {
            return true;
        }
    }
    return false;
}

void GameObject::SetParent(Ref<GameObject> parent, bool keepWorldPlacement) {
    GameObject* newParent = parent.Get();
    if (newParent == ParentObject()) {
        return;
    }
    // A cycle would leave the walks up the parents, such as ActiveInHierarchy, without an end.
    if (newParent == this || (newParent != nullptr && newParent->IsDescendantOf(*this))) {
        throw std::logic_error("SetParent: an object cannot become a child of itself or of one of "
                               "its descendants; re-parent the descendant first");
    }
    if (newParent != nullptr && &newParent->GetScene() != scene_) {
        throw std::logic_error("SetParent: the parent belongs to another scene");
    }
    // Read before the scene moves the object: afterwards these values would be composed through
    // the new parent.
    const Vec2 worldPosition = Position();
    const float worldRotation = Rotation();
    const Vec2 worldScale = WorldScale();
    scene_->Adopt(*this, newParent);
    if (keepWorldPlacement) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const Vec2 parentScale = newParent != nullptr ? newParent->WorldScale() : Vec2{1, 1};
        // Divides the new parent's scale out per axis: a world scale of 6 below a parent scale of
        // 2 gives a local 3. Where the parent's scale is 0 nothing can be divided, and the world
        // value becomes the local one.
        localScale_ = {parentScale.x != 0.0f ? worldScale.x / parentScale.x : worldScale.x,
                       parentScale.y != 0.0f ? worldScale.y / parentScale.y : worldScale.y};
    }
    // Needed even when no local value changed, since the new parent alone alters the world
    // transform; it also covers localScale_, written above without its setter.
    TransformWritten();
    scene_->RefreshLifecycle(*this);
    scene_->physics.HierarchyChanged(*this);
}

void GameObject::MarkColliderBelow() {
    // Stops at the first marked object, because the ancestors of a marked one are marked already.
    for (GameObject* marked = this; marked != nullptr && !marked->colliderBelow_;
         marked = marked->parent_) {
        marked->colliderBelow_ = true;
    }
}

void GameObject::TellWatcher() {
    scene_->physics.WatchedTransformChanged(*this);
}

void GameObject::ChildrenWorldChanged() const {
    // A child's change never reaches back up here, so the list stays as it is during the walk.
    for (const GameObject* child : keepingChildren_) {
        // Reset along with the list below, so that the child enters itself again the next time it
        // keeps a part.
        child->keepsFromParent_ = false;
        child->WorldChanged();
    }
    keepingChildren_.clear();
}

// Must run while parent_ is still the old parent, whose list holds a plain pointer to this object.
void GameObject::LeaveKeepingChildren() const {
    if (keepsFromParent_) {
        keepsFromParent_ = false;
        std::erase(parent_->keepingChildren_, this);
    }
}

// Each part below is worked out from the parent's as the walk up the parents always did, so it
// is the very same float. A child that keeps a part tells its parent, whose next change then
// reaches it.

const GameObject::Affine& GameObject::WorkOutMatrix() const {
    const Affine local = Affine::Local(localPosition_, localRotation_, localScale_);
    if (parent_ != nullptr) {
        worldMatrix_ = parent_->WorldMatrix() * local;
        KeptFromParent(kWorldMatrix);
    } else {
        worldMatrix_ = local;
        // A root depends on no parent, so it enters no list; its own TransformWritten makes the
        // matrix stale.
        Kept(kWorldMatrix);
    }
    return worldMatrix_;
}

// This and the two methods below use parent_ unchecked: Position(), Rotation() and WorldScale()
// answer for a root before they get here.
Vec2 GameObject::WorkOutPosition() const {
    worldPosition_ = PositionFromParent();
    KeptFromParent(kWorldPosition);
    return worldPosition_;
}

float GameObject::WorkOutRotation() const {
    worldRotation_ = parent_->Rotation() + localRotation_;
    KeptFromParent(kWorldRotation);
    return worldRotation_;
}

Vec2 GameObject::WorkOutScale() const {
    worldScale_ = parent_->WorldScale().Scaled(localScale_);
    KeptFromParent(kWorldScale);
    return worldScale_;
}

void GameObject::SetPositionBelowParent(Vec2 world) {
    SetLocalPosition(parent_->InverseTransformPoint(world));
}

Vec2 GameObject::TransformPoint(Vec2 local) const {
    return WorldMatrix().Apply(local);
}

Vec2 GameObject::InverseTransformPoint(Vec2 world) const {
    const Affine& m = WorldMatrix();
    const float determinant = m.Determinant();
    const Vec2 offset{world.x - m.tx, world.y - m.ty};
    // Catches tiny scales as well as zero: 1e-7 on both axes gives a determinant of about 1e-14.
    if (std::fabs(determinant) < 1e-12f) {
        return offset;
    }
    // Solves the 2 x 2 part for the local point. With scale (2, 4) at position (1, 1), the world
    // point (5, 9) has offset (4, 8) and determinant 8, which gives (2, 2).
    return {(m.d * offset.x - m.c * offset.y) / determinant,
            (-m.b * offset.x + m.a * offset.y) / determinant};
}

Vec2 GameObject::Up() const {
    return WorldMatrix().ApplyDirection({0, 1}).Normalized();
}

void GameObject::Attach(std::shared_ptr<Component> component) {
    component->object_ = this;
    component->self_ = component;
    // Taken before the push, when the size is still the place the component is about to get.
    component->indexOnObject_ = components_.size();
    Component& attached = *component;
    components_.push_back(std::move(component));
    // Comes last, because an active object's component can get OnCreate in here and needs its
    // owner and handle set. The reference stays good if that callback adds components and the
    // vector grows.
    scene_->ComponentAttached(attached);
}

} // namespace hailstone
