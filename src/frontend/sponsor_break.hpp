// The desktop's advertising service: a sponsor break that covers the whole window for a few
// seconds of real time, with a close control. Watching it to the end reports finished; closing it
// before reports skipped.
#pragma once

#include "engine/core/vec2.hpp"
#include "engine/services/ad_service.hpp"

#include <SDL.h>

namespace hailstone {

// Where the break draws its parts, in pixels of a window of the given size (y down).
struct SponsorBreakLayout {
    Vec2 centre;        // of the countdown ring
    float ringDiameter; // the countdown ring
    Vec2 closeCentre;   // the close control
    float closeDiameter;

    static SponsorBreakLayout For(Vec2 windowSize);
    // The close control answers a little beyond what it draws, as a finger is no mouse.
    bool OnClose(Vec2 point) const;
};

class SponsorBreak : public AdService {
public:
    static constexpr double kDefaultSeconds = 5.0;

    explicit SponsorBreak(double seconds = kDefaultSeconds) : seconds_(seconds) {}

    // True from the request until the break ended (closed or run out); the game is frozen behind
    // it meanwhile. The outcome is handed over in the scene's next frame.
    bool Visible() const { return Showing() && !ended_; }

    // Counts down by `realSeconds` (the time since the last frame, whatever the game's time
    // scale); at zero the break ends as finished.
    void Update(double realSeconds);

    // Takes the pointer and key events while the break is visible: a click (press and release)
    // on the close control, or the back key, ends it as skipped. Returns whether the event was
    // the break's; window events never are. `windowSize` is the window's size in pixels, the
    // space of the events' positions.
    bool Handle(const SDL_Event& event, Vec2 windowSize);

    // The window closes: a break still showing ends as skipped, and its outcome is handed over
    // at once, as no frame will come to do it.
    void Abandon();

    double SecondsLeft() const { return left_; }
    double Seconds() const { return seconds_; }
    // The share of the break still to watch: 1 at its start, 0 at its end.
    float ShareLeft() const;

protected:
    void Begin(const std::string& placement) override;

private:
    void End(AdOutcome outcome);

    double seconds_;
    double left_ = 0.0;
    bool ended_ = true;
    bool closePressed_ = false; // the press that may become a click on the close control
};

} // namespace hailstone
