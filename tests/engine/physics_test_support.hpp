// Small pieces the physics tests share: a component that logs the contacts its object gets (with
// the velocity its body has at that moment) and a scene stepped one fixed step per frame.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/scene.hpp"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace hailstone::testing_support {

struct LoggedContact {
    std::string receiver;
    std::string kind; // "collision" or "trigger"
    std::string other;
    Vec2 normal;
    Vec2 velocity; // the receiver's body velocity inside the callback
    std::int64_t frame = 0;
};

using ContactList = std::vector<LoggedContact>;

class ContactLog : public Component {
public:
    explicit ContactLog(std::shared_ptr<ContactList> contacts) : contacts_(std::move(contacts)) {}

    // Optional behaviour after the contact is logged.
    std::function<void(ContactLog&, const Contact&)> onContact;

    void OnCollisionBegin(const Contact& contact) override { Log("collision", contact); }
    void OnTriggerBegin(const Contact& contact) override { Log("trigger", contact); }

private:
    void Log(const std::string& kind, const Contact& contact) {
        const RigidBody* body = Object().GetComponent<RigidBody>();
        const GameObject* other = contact.other.Get();
        contacts_->push_back({Object().name, kind, other != nullptr ? other->name : "(gone)",
                              contact.normal, body != nullptr ? body->Velocity() : Vec2{},
                              GetScene().time.frameCount});
        if (onContact) {
            onContact(*this, contact);
        }
    }

    std::shared_ptr<ContactList> contacts_;
};

// Runs `behaviour` in every fixed step (a wave group moving itself) or in every frame step (a
// laser sizing its beam).
class Stepper : public Component {
public:
    enum class When { FixedStep, Frame };
    Stepper(When when, std::function<void(GameObject&)> behaviour)
        : when_(when), behaviour_(std::move(behaviour)) {}
    void OnFixedStep() override { Run(When::FixedStep); }
    void OnFrame() override { Run(When::Frame); }

private:
    void Run(When now) {
        if (now == when_) {
            behaviour_(Object());
        }
    }

    When when_;
    std::function<void(GameObject&)> behaviour_;
};

// Names parameterised cases after their `name` field.
struct CaseName {
    template <class Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& param) const {
        return param.param.name;
    }
};

class PhysicsScene : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;

    PhysicsScene() { scene.physics.SetGravity({0.0f, -9.81f}); }

    // One frame of exactly one fixed step.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            scene.Frame(kStep);
        }
    }

    GameObject& Box(const std::string& name, Vec2 position, Vec2 size, BodyType type,
                    bool trigger = false, GameObject* parent = nullptr) {
        GameObject& object =
            scene.CreateObject(name, parent != nullptr ? parent->SelfRef() : Ref<GameObject>{});
        // A child is placed in its parent's frame and rides on the parent's body.
        if (parent == nullptr) {
            object.SetPosition(position);
            object.AddComponent<RigidBody>().type = type;
        } else {
            object.SetLocalPosition(position);
        }
        auto& collider = object.AddComponent<BoxCollider>();
        collider.SetSize(size);
        collider.SetTrigger(trigger);
        Log(object);
        return object;
    }

    // A bouncing ball: no gravity, no friction, full restitution.
    GameObject& Ball(const std::string& name, Vec2 position, Vec2 velocity, float radius = 0.1f) {
        GameObject& object = scene.CreateObject(name);
        object.SetPosition(position);
        auto& body = object.AddComponent<RigidBody>();
        body.gravityScale = 0.0f;
        body.SetVelocity(velocity);
        auto& collider = object.AddComponent<CircleCollider>();
        collider.SetRadius(radius);
        collider.friction = 0.0f;
        collider.restitution = 1.0f;
        Log(object);
        return object;
    }

    ContactLog& Log(GameObject& object) { return object.AddComponent<ContactLog>(contacts); }

    // The contacts `receiver` got, as "kind other" strings, in order.
    std::vector<std::string> ContactsOf(const std::string& receiver) const {
        std::vector<std::string> found;
        for (const LoggedContact& contact : *contacts) {
            if (contact.receiver == receiver) {
                found.push_back(contact.kind + " " + contact.other);
            }
        }
        return found;
    }

    Scene scene;
    std::shared_ptr<ContactList> contacts = std::make_shared<ContactList>();
};

} // namespace hailstone::testing_support
