#include "engine/physics_world.hpp"

#include "engine/game_object.hpp"

namespace hailstone {

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(&scene) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float /*seconds*/) {}

void PhysicsWorld::DispatchContacts() {}

Ref<GameObject> PhysicsWorld::QueryPoint(Vec2 /*world*/) const {
    return {};
}

void PhysicsWorld::ObjectRemoved(GameObject& /*object*/) {}

void PhysicsWorld::HierarchyChanged(GameObject& /*root*/) {}

} // namespace hailstone
