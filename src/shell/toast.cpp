/*
 * Runs notices through a cycle: ShowMessage queues a request, ShowOldestToast takes the oldest
 * fresh one, and Show starts a timer for Hide. Hide starts the gap timer, and CompleteHiding frees
 * the box and asks for the next.
 */
#include "shell/toast.hpp"

#include "engine/core/game_object.hpp"
#include "engine/scene.hpp"
#include "engine/ui/ui_text.hpp"

namespace hailstone {

namespace {

constexpr float kLongestWait = 2.0f; // a request older than this when its turn comes is dropped
constexpr float kGap = 0.3f;         // between one notice going and the next appearing

} // namespace

Ref<Toast> Toast::instance;

void Toast::OnCreate() {
    shared::Toast::OnCreate();
    instance = RefTo<Toast>();
    queue.clear();
    Object().SetActive(false);
}

void Toast::ShowMessage(std::string msg, float duration) {
    queue.emplace_back(std::move(msg), duration, GetScene().time.time);
    ShowOldestToast();
}

void Toast::ShowMessage2(std::string msg) {
    ShowMessage(std::move(msg), 1.0f);
}

void Toast::ShowOldestToast() {
    // Of three one-second notices asked for together, the second appears after about 1.3 s; the
    // third's turn comes at about 2.6 s, so it is dropped.
    while (!queue.empty() && !isShowing) {
        AToast oldest = std::move(queue.front());
        queue.pop_front();
        // Exactly two seconds old is still shown.
        if (oldest.requestTime < static_cast<float>(GetScene().time.time) - kLongestWait) {
            continue;
        }
        Show(oldest);
        return;
    }
}

void Toast::Show(const AToast& aToast) {
    SetMessage(aToast.msg);
    Object().SetActive(true);
    Invoke([this] { Hide(); }, aToast.duration);
    isShowing = true;
}

void Toast::SetMessage(const std::string& msg) {
    if (!messageTransform) {
        return;
    }
    if (auto* text = messageTransform->Object().GetComponent<UiText>()) {
        text->text = msg;
    }
}

// isShowing stays true through the gap, so a request made then waits in the queue.
void Toast::Hide() {
    Object().SetActive(false);
    Invoke([this] { CompleteHiding(); }, kGap);
}

void Toast::CompleteHiding() {
    isShowing = false;
    ShowOldestToast();
}

} // namespace hailstone
