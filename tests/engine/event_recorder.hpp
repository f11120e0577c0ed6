// A component that writes every lifecycle callback it gets into a shared event list, so a test can
// compare the order of callbacks across components with one expected sequence.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hailstone::testing_support {

using EventList = std::vector<std::string>;

// Entries have the form "label.event". All recorders given the same list append to it in call
// order, and shared ownership keeps the list alive after a recorder has been removed.
class EventRecorder : public Component {
public:
    // The list must not be null: Record uses it without a check.
    EventRecorder(std::shared_ptr<EventList> events, std::string label)
        : events_(std::move(events)), label_(std::move(label)) {}

    // Optional behaviour, run after the event is recorded.
    std::function<void(EventRecorder&)> onEnable;
    std::function<void(EventRecorder&)> onStart;
    std::function<void(EventRecorder&)> onFrame;
    std::function<void(EventRecorder&)> onFixedStep;
    std::function<void(EventRecorder&)> onRemoved;

    void OnCreate() override { Record("create"); }
    // The entry is written before the hook runs, so whatever the hook sets off is listed after its
    // cause. The other callbacks with a hook keep the same order.
    void OnEnable() override {
        Record("enable");
        Run(onEnable);
    }
    void OnDisable() override { Record("disable"); }
    void OnStart() override {
        Record("start");
        Run(onStart);
    }
    void OnFixedStep() override {
        Record("fixed");
        Run(onFixedStep);
    }
    void OnFrame() override {
        Record("frame");
        Run(onFrame);
    }
    void OnPointerDown() override { Record("pointerDown"); }
    void OnPointerExit() override { Record("pointerExit"); }
    void OnCollisionBegin(const Contact&) override { Record("collision"); }
    void OnTriggerBegin(const Contact&) override { Record("trigger"); }
    void OnRemoved() override {
        Record("removed");
        Run(onRemoved);
    }
    // One callback serves both directions, so the flag decides which of two names is written.
    void OnApplicationPause(bool paused) override { Record(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { Record("quit"); }

    // Public, so that a hook can add entries of its own under the same label.
    void Record(const std::string& event) { events_->push_back(label_ + "." + event); }

private:
    void Run(const std::function<void(EventRecorder&)>& behaviour) {
        // Hooks are optional, and calling an empty std::function would throw.
        if (behaviour) {
            behaviour(*this);
        }
    }

    // Shared with the test, which reads the list while recorders may still be writing to it.
    std::shared_ptr<EventList> events_;
    std::string label_;
};

} // namespace hailstone::testing_support
