// Turns SDL's window events into the engine's input state: the mouse (or first finger) as the
// primary pointer, touches with small finger ids, Escape and the Android back key as the back key.
#pragma once

#include "engine/ui/input.hpp"
#include "engine/ui/input_event.hpp"

#include <SDL.h>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace hailstone {

// What an event means for the application rather than for the game's input.
struct WindowSignal {
    bool quit = false;
    std::optional<bool> paused; // set when the application went to or came back from the background
};

class InputFeeder {
public:
    // Feeds one event into `input` at once (pointer and back key) or into the touch list that
    // FlushTouches hands over. `windowSize` is the window's size in pixels, for flipping y to the
    // engine's bottom-left origin and scaling touch positions.
    WindowSignal Handle(const SDL_Event& event, Input& input, Vec2 windowSize);

    // Hands this frame's touches to `input`: fingers that went down or moved say so, the others
    // are stationary, and a lifted finger is reported once as ended.
    void FlushTouches(Input& input);

    // Sets the screen size the input reports; a change counts as a fed event.
    void FeedScreenSize(Input& input, Vec2 windowSize);

    // While recording, every event fed above (and each change of the application's pause) is
    // kept in order, as the scene received it, until TakeFedEvents hands them over: a replay that
    // applies them in the same order gives the scene the same input.
    void SetRecording(bool recording) { recording_ = recording; }
    std::vector<InputEvent> TakeFedEvents();

    // Pixels with y flipped: SDL counts from the top-left, the engine from the bottom-left.
    static Vec2 ToEnginePixels(float x, float y, Vec2 windowSize);

private:
    struct Finger {
        Touch touch;
        bool liftedAfterBegan = false; // went up in the frame it went down: ended next frame
    };

    int IdFor(SDL_FingerID finger);
    void Fed(InputEvent::Kind kind, Vec2 position = {});

    std::map<SDL_FingerID, Finger> fingers_;
    bool focused_ = true;
    bool minimised_ = false;
    bool paused_ = false;
    bool recording_ = false;
    std::vector<InputEvent> fed_;
    bool lastTouchesEmpty_ = true;
    std::optional<Vec2> screenSize_;
};

} // namespace hailstone
