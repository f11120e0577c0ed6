// The toast queue: short notices ("Boost activated") shown one at a time in a small box, with a
// 0.3-second gap between two, and requests that waited more than 2 seconds dropped unseen.
#pragma once

#include "engine/core/ref.hpp"
#include "engine/ui/rect_transform.hpp"
#include "foundation/shared/toast.hpp"

#include <deque>
#include <string>

namespace hailstone {

// One request to show a notice.
struct AToast {
    std::string msg;
    float duration = 0.0f;    // game seconds on screen
    float requestTime = 0.0f; // game time when asked, so a stale request can be dropped

    AToast(std::string message, float seconds, double now)
        : msg(std::move(message)), duration(seconds), requestTime(static_cast<float>(now)) {}
};

// The toast's own object is the box: active exactly while a notice is on screen. All timing is in
// game time, so at time scale 0 a shown notice stays and queued requests do not age. The folders
// beneath the shell reach it as its shared part.
class Toast : public shared::Toast {
public:
    // The box's background; the scene places it, no operation reads it.
    Ref<RectTransform> backgroundTransform;
    // The object whose UiText shows the message.
    Ref<RectTransform> messageTransform;
    // The one notice queue of the game; empty until its object is created.
    static Ref<Toast> instance;
    // A notice is on screen, or its 0.3-second gap has not ended yet.
    bool isShowing = false;
    std::deque<AToast> queue;

    // Registers, and hides the box.
    void OnCreate() override;

    // Queues `msg` for `duration` game seconds, stamped now, and shows it if the box is free.
    void ShowMessage(std::string msg, float duration) override;
    // The same for one second; for interface controls.
    void ShowMessage2(std::string msg);
    // Shows the oldest request that has not waited more than 2 seconds, if the box is free;
    // older ones are dropped on the way.
    void ShowOldestToast();
    void Show(const AToast& aToast);
    void SetMessage(const std::string& msg);
    // Hides the box; the gap ends 0.3 seconds later with CompleteHiding.
    void Hide();
    void CompleteHiding();
};

} // namespace hailstone
