/*
 * Translates SDL events into calls on the engine's Input and, while recording, keeps the same
 * events in a list. Pointer, wheel and back-key events reach the input inside Handle, while finger
 * events only update fingers_, which FlushTouches hands over as one list and then advances to the
 * next frame's phases. Handle therefore has to see a frame's events before FlushTouches runs for
 * that frame. Focus and minimise state fold into one pause flag, signalled only when it flips.
 */
#include "frontend/input_feeder.hpp"

#include "frontend/game_viewport.hpp"

#include <algorithm>

namespace hailstone {

Vec2 InputFeeder::ToEnginePixels(float x, float y, Vec2 windowSize) {
    // The game sees only its own part of a wide window.
    const GameViewport game = GameViewport::For(windowSize);
    // ToGame still counts y from the top, so the flip uses the game's own height and not the
    // window's: in a game 1920 pixels high, y 100 becomes 1820.
    const Vec2 inGame = game.ToGame({x, y});
    return {inGame.x, game.size.y - inGame.y};
}

// Only looks an id up; Handle stores it in the map. A known finger keeps its id for as long as its
// entry lives.
int InputFeeder::IdFor(SDL_FingerID finger) {
    auto found = fingers_.find(finger);
    if (found != fingers_.end()) {
        return found->second.touch.fingerId;
    }
    // Like a phone: the lowest id no finger down holds.
    int id = 0;
    // With ids 0 and 2 held, this stops at 1. An ended finger holds its id until FlushTouches
    // erases it, so a new finger in the same frame gets another.
    while (std::any_of(fingers_.begin(), fingers_.end(),
                       [id](const auto& entry) { return entry.second.touch.fingerId == id; })) {
        ++id;
    }
    return id;
}

// For events described by a kind and a position alone; FlushTouches appends its touch lists to
// fed_ itself.
void InputFeeder::Fed(InputEvent::Kind kind, Vec2 position) {
    if (recording_) {
        fed_.push_back({.kind = kind, .position = position, .touches = {}});
    }
}

std::vector<InputEvent> InputFeeder::TakeFedEvents() {
    std::vector<InputEvent> events = std::move(fed_);
    // A moved-from vector has an unspecified content, so clear makes sure the next recording
    // starts empty.
    fed_.clear();
    return events;
}

void InputFeeder::FeedScreenSize(Input& input, Vec2 windowSize) {
    const Vec2 gameSize = GameViewport::For(windowSize).size;
    input.SetScreenSize(gameSize);
    // screenSize_ starts empty, which differs from every size, so the first call counts as a
    // change.
    if (screenSize_ != gameSize) {
        screenSize_ = gameSize;
        Fed(InputEvent::Kind::ScreenSize, gameSize);
    }
}

WindowSignal InputFeeder::Handle(const SDL_Event& event, Input& input, Vec2 windowSize) {
    WindowSignal signal;
    switch (event.type) {
    case SDL_QUIT:
        signal.quit = true;
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focused_ = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimised_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            minimised_ = false;
            break;
        default:
            break;
        }
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        minimised_ = true;
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        minimised_ = false;
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) {
            const Vec2 position = ToEnginePixels(static_cast<float>(event.button.x),
                                                 static_cast<float>(event.button.y), windowSize);
            input.PressPointer(position);
            Fed(InputEvent::Kind::PointerDown, position);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT) {
            const Vec2 position = ToEnginePixels(static_cast<float>(event.button.x),
                                                 static_cast<float>(event.button.y), windowSize);
            input.ReleasePointer(position);
            Fed(InputEvent::Kind::PointerUp, position);
        }
        break;
    case SDL_MOUSEMOTION: {
        const Vec2 position = ToEnginePixels(static_cast<float>(event.motion.x),
                                             static_cast<float>(event.motion.y), windowSize);
        input.MovePointer(position);
        Fed(InputEvent::Kind::PointerMove, position);
        break;
    }
    case SDL_MOUSEWHEEL: {
        // SDL reverses the sign when the system's scrolling is flipped; negating it back gives the
        // game one direction on both settings.
        const float notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED
                                  ? -event.wheel.preciseY
                                  : event.wheel.preciseY;
        input.TurnWheel(notches);
        Fed(InputEvent::Kind::Wheel, {0.0f, notches});
        break;
    }
    case SDL_KEYDOWN:
        // A held key sends repeated key-down events with repeat above 0; they are dropped, so one
        // press goes back once.
        if (event.key.repeat == 0 &&
            (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK)) {
            input.PressBack();
            Fed(InputEvent::Kind::Back);
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Finger positions come normalised to the window.
        const Vec2 position = ToEnginePixels(event.tfinger.x * windowSize.x,
                                             event.tfinger.y * windowSize.y, windowSize);
        // The id must be found before the next line: operator[] inserts a fresh entry for a new
        // finger, and IdFor would then return that entry's unset id.
        const int id = IdFor(event.tfinger.fingerId);
        Finger& finger = fingers_[event.tfinger.fingerId];
        finger.touch.fingerId = id;
        finger.touch.position = position;
        if (event.type == SDL_FINGERDOWN) {
            finger.touch.phase = TouchPhase::Began;
            finger.liftedAfterBegan = false;
        } else if (event.type == SDL_FINGERMOTION) {
            // A finger that goes down and moves within one frame stays Began, with the newer
            // position, so the scene does not miss the start of the touch.
            if (finger.touch.phase != TouchPhase::Began) {
                finger.touch.phase = TouchPhase::Moved;
            }
        } else if (finger.touch.phase == TouchPhase::Began) {
            // Down and up came within one frame. The phase stays Began for this flush, and the
            // flag makes FlushTouches report the end in the next.
            finger.liftedAfterBegan = true;
        } else {
            finger.touch.phase = TouchPhase::Ended;
        }
        break;
    }
    default:
        break;
    }
    // Losing focus and being minimised often come together; joined here they give one pause, and
    // the resume waits until both are over.
    const bool paused = !focused_ || minimised_;
    if (paused != paused_) {
        paused_ = paused;
        signal.paused = paused;
        Fed(paused ? InputEvent::Kind::Pause : InputEvent::Kind::Resume);
    }
    return signal;
}

void InputFeeder::FlushTouches(Input& input) {
    std::vector<Touch> touches;
    touches.reserve(fingers_.size());
    for (auto& [sdlId, finger] : fingers_) {
        touches.push_back(finger.touch);
    }
    // The map is ordered by SDL's ids, which need not follow the small ids given out by IdFor.
    std::sort(touches.begin(), touches.end(),
              [](const Touch& a, const Touch& b) { return a.fingerId < b.fingerId; });
    // An empty list after an empty one changes nothing, so a recording leaves it out.
    const bool empty = touches.empty();
    if (recording_ && !(empty && lastTouchesEmpty_)) {
        fed_.push_back({.kind = InputEvent::Kind::Touches, .position = {}, .touches = touches});
    }
    // Kept up to date without recording too, so the first empty list after a non-empty one is
    // recorded and a replay sees the fingers leave.
    lastTouchesEmpty_ = empty;
    input.SetTouches(std::move(touches));

    // Advance for the next frame: reported ends are gone, the rest rest unless an event moves them.
    for (auto it = fingers_.begin(); it != fingers_.end();) {
        Finger& finger = it->second;
        if (finger.touch.phase == TouchPhase::Ended) {
            it = fingers_.erase(it);
            continue;
        }
        // A quick tap thus takes two flushes: Began in this one, Ended in the next, which then
        // erases the entry.
        if (finger.liftedAfterBegan) {
            finger.touch.phase = TouchPhase::Ended;
            finger.liftedAfterBegan = false;
        } else {
            finger.touch.phase = TouchPhase::Stationary;
        }
        ++it;
    }
}

} // namespace hailstone
