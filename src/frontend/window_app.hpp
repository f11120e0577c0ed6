// Plays a scene in a desktop window: draws it, feeds it the window's input and clock, plays its
// sounds.
#pragma once

#include "engine/scene.hpp"
#include "engine/ui/input_event.hpp"

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>

namespace hailstone {

struct WindowOptions {
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    bool showFps = false;
    std::string screenshotPath;
    // Game seconds (real seconds while the game is frozen at time scale 0); then quit.
    float screenshotAtSeconds = -1;
    // The length of a sponsor break, in real seconds.
    double sponsorBreakSeconds = 5.0;
    // Where each frame's CPU times go as CSV; empty: not measured.
    std::filesystem::path profilePath;
    // When set, called once a frame with everything the scene received in it, just before the
    // frame runs, and a last time with the quit frame: a recording of the session.
    std::function<void(const FrameInput&)> recordFrame;
    // The part of the start that needs no window (the saved progress, building the scene): run on
    // a thread of its own while the window and its renderer open, the slowest step of a start.
    // RunWindow touches the scene only after it has ended, and throws again what it threw.
    std::function<void()> prepareScene;
    // Set from elsewhere (the program's own SIGTERM and SIGINT handlers, installed before
    // anything slow) to close the window as its close button does, also when it is set before
    // the window has opened.
    const std::atomic<bool>* stop = nullptr;
};

// False when no display can be opened (then the app runs headless).
bool DisplayAvailable();

// Plays until the window is closed (or SIGTERM / SIGINT arrives, `stop` is set, the game quits
// through its exit dialog, or the screenshot is written);
// returns the process exit code: 0, or 1 when the window, the fonts or the screenshot failed.
// The sound device opens after the first frame is shown; the sounds asked for before wait for it.
// Each frame: window events and input are fed, Scene::Frame runs with the real time since the
// previous frame (at most 0.1 s, so a stall does not become a leap), the sounds it asked for
// start, and the scene is drawn; then the loop sleeps until the scene's target frame rate is due.
// Rewarded videos play as a sponsor break over the window: while one shows, the game gets no
// frames and no input (it is paused, as behind a video on a phone), and the break counts down in
// real time.
int RunWindow(Scene& scene, const WindowOptions& options);

} // namespace hailstone
