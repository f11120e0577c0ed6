/*
 * Runs a timed break that ends either when its countdown reaches zero or when the player closes
 * it. Begin arms the state, Update and Handle act on it while Visible() holds, and both finish
 * through End, which reports the outcome. The click test rebuilds the layout from the window size
 * it is given, so it matches the picture when the painter gets the same size.
 */
#include "frontend/sponsor_break.hpp"

#include "engine/core/log.hpp"

#include <algorithm>

namespace hailstone {

namespace {

// How far beyond the drawn close control a click still closes, as a share of its diameter.
constexpr float kCloseReach = 0.75f;

} // namespace

// At 1280 x 720 the close control is 79.2 pixels across and the ring 396; the floor of 40 applies
// once the shorter side is below about 364.
SponsorBreakLayout SponsorBreakLayout::For(Vec2 windowSize) {
    const float shorter = std::max(1.0f, std::min(windowSize.x, windowSize.y));
    const float close = std::max(40.0f, shorter * 0.11f);
    return {
        .centre = {windowSize.x / 2, windowSize.y * 0.45f},
        .ringDiameter = shorter * 0.55f,
        .closeCentre = {windowSize.x - close * 0.85f, close * 0.85f},
        .closeDiameter = close,
    };
}

bool SponsorBreakLayout::OnClose(Vec2 point) const {
    return Distance(point, closeCentre) <= closeDiameter * kCloseReach;
}

void SponsorBreak::Begin(const std::string& placement) {
    left_ = seconds_;
    ended_ = false;
    closePressed_ = false;
    Log::Debug("sponsor break for \"" + placement + "\"");
}

float SponsorBreak::ShareLeft() const {
    if (!Visible() || seconds_ <= 0) {
        return 0.0f;
    }
    return static_cast<float>(std::clamp(left_ / seconds_, 0.0, 1.0));
}

void SponsorBreak::Update(double realSeconds) {
    if (!Visible()) {
        return;
    }
    left_ -= std::max(0.0, realSeconds);
    if (left_ <= 0) {
        left_ = 0;
        End(AdOutcome::Finished);
    }
}

bool SponsorBreak::Handle(const SDL_Event& event, Vec2 windowSize) {
    if (!Visible()) {
        return false;
    }
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (event.button.button != SDL_BUTTON_LEFT) {
            return true;
        }
        const Vec2 point{static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
        const bool onClose = SponsorBreakLayout::For(windowSize).OnClose(point);
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            // A press elsewhere clears the flag, so dragging onto the control and letting go there
            // does not close the break.
            closePressed_ = onClose;
        } else if (closePressed_ && onClose) {
            End(AdOutcome::Skipped);
        } else {
            closePressed_ = false;
        }
        return true;
    }
    case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) {
            End(AdOutcome::Skipped);
        }
        return true;
    case SDL_KEYUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
        // The mouse stands for the first finger; the game sees neither behind the break.
        return true;
    default:
        return false;
    }
}

void SponsorBreak::Abandon() {
    if (Visible()) {
        End(AdOutcome::Skipped);
    }
    // Runs even if the break has already ended, as its outcome may still be waiting for the next
    // frame.
    DeliverResult();
}

void SponsorBreak::End(AdOutcome outcome) {
    // Set before Report, so Visible() is already false for whatever the report sets off.
    ended_ = true;
    closePressed_ = false;
    Log::Debug("sponsor break " + std::string(AdOutcomeName(outcome)));
    Report(outcome);
}

} // namespace hailstone
