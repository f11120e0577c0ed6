/*
 * Feeds hand-made SDL events to an InputFeeder and checks what the game's Input then reports.
 * Positions are turned from window pixels counted from the top into game pixels counted from the
 * bottom, inside the portrait area that GameViewport cuts from the window. Mouse and key events
 * show in the Input straight after Handle, whereas fingers go through FlushTouches, called once
 * per frame before EndFrame. The feeder carries state between calls: finger ids, pause reasons,
 * the last screen size and the recording. Tests about one of these therefore keep a single feeder
 * through all their steps.
 */
#include "frontend/game_viewport.hpp"
#include "frontend/input_feeder.hpp"

#include <gtest/gtest.h>
#include <vector>

namespace hailstone {
namespace {

// This size is exactly 9:16, so the game fills the window with no offset, and expected positions
// need only the y flip.
const Vec2 kWindow{540, 960};

SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// SDL gives finger positions as fractions of the window from 0 to 1, with y counted from the top,
// unlike the pixel positions of mouse events.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

// SDL sets repeat to a nonzero value on the key-down events it sends while a key stays held.
SDL_Event Key(SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.repeat = repeat;
    return event;
}

SDL_Event Window(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

// The game's width follows from the height: 720 x 9 / 16 = 405, and half of the remaining 875
// pixels is 437 after rounding down.
TEST(InputFeeder, AWideWindowGivesTheGameAPortraitMiddleAndItsOwnPoints) {
    const Vec2 window{1280, 720}; // the game: 405 x 720 from x = 437
    InputFeeder feeder;
    Input input;
    feeder.FeedScreenSize(input, window);
    EXPECT_EQ(input.ScreenSize(), (Vec2{405, 720}));
    feeder.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 437 + 100, 700), input, window);
    // x loses the left margin, 537 - 437 = 100, and y is flipped within the height, 720 - 700 =
    // 20.
    EXPECT_EQ(input.PointerPosition(), (Vec2{100, 20}));
    // A tall or 9:16 window is the game's whole.
    for (const Vec2 whole : {Vec2{540, 960}, Vec2{1080, 2340}, Vec2{360, 640}}) {
        EXPECT_EQ(GameViewport::For(whole).size, whole);
        EXPECT_EQ(GameViewport::For(whole).origin, (Vec2{0, 0}));
    }
}

TEST(InputFeeder, TheMouseIsThePrimaryPointerWithYCountedFromTheBottom) {
    InputFeeder feeder;
    Input input;
    feeder.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 900), input, kWindow);
    EXPECT_TRUE(input.PointerPressed());
    EXPECT_TRUE(input.PointerHeld());
    EXPECT_EQ(input.PointerPosition(), (Vec2{100, 60}));
    // Ending the frame drops the pressed state but keeps the held one, so the motion below must
    // show no new press.
    input.EndFrame();

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 300;
    motion.motion.y = 0;
    feeder.Handle(motion, input, kWindow);
    // The top row of the window, y = 0, maps to the full height of 960, not to 959.
    EXPECT_EQ(input.PointerPosition(), (Vec2{300, 960}));
    EXPECT_FALSE(input.PointerPressed());

    // Other buttons are not the pointer.
    feeder.Handle(MouseButton(SDL_MOUSEBUTTONUP, 300, 0, SDL_BUTTON_RIGHT), input, kWindow);
    // Had the right button's release counted, the pointer would no longer be held here.
    EXPECT_TRUE(input.PointerHeld());
    feeder.Handle(MouseButton(SDL_MOUSEBUTTONUP, 310, 480), input, kWindow);
    EXPECT_FALSE(input.PointerHeld());
    EXPECT_TRUE(input.PointerReleased());
    EXPECT_EQ(input.PointerPosition(), (Vec2{310, 480}));
}

TEST(InputFeeder, BackKeyIsEscapeOrTheAndroidBackKeyOncePerPress) {
    struct Case {
        SDL_Event event;
        bool back;
    };
    const std::vector<Case> cases = {
        {Key(SDLK_ESCAPE), true},
        {Key(SDLK_AC_BACK), true},
        {Key(SDLK_ESCAPE, 1), false}, // key repeat while held
        {Key(SDLK_SPACE), false},
    };
    for (const Case& c : cases) {
        // A fresh feeder and input for each case keep a back press of one row from showing up in
        // the next.
        InputFeeder feeder;
        Input input;
        feeder.Handle(c.event, input, kWindow);
        EXPECT_EQ(input.BackPressed(), c.back) << c.event.key.keysym.sym;
    }
}

TEST(InputFeeder, TouchesGetSmallIdsAndPassThroughBeganStationaryEnded) {
    InputFeeder feeder;
    Input input;
    // Gives id and phase in the order the Input lists the touches, so the comparisons below check
    // that order too.
    const auto phases = [&]() {
        std::vector<std::pair<int, TouchPhase>> out;
        for (const Touch& touch : input.Touches()) {
            out.emplace_back(touch.fingerId, touch.phase);
        }
        return out;
    };
    // Frame 1: two fingers with large SDL ids go down.
    feeder.Handle(Finger(SDL_FINGERDOWN, 7001, 0.5f, 0.25f), input, kWindow);
    feeder.Handle(Finger(SDL_FINGERDOWN, 9002, 0.1f, 0.1f), input, kWindow);
    feeder.FlushTouches(input);
    EXPECT_EQ(phases(), (std::vector<std::pair<int, TouchPhase>>{{0, TouchPhase::Began},
                                                                 {1, TouchPhase::Began}}));
    // x is 0.5 x 540 = 270; y is flipped, (1 - 0.25) x 960 = 720.
    EXPECT_EQ(input.Touches()[0].position, (Vec2{270, 720}));
    input.EndFrame();

    // Frame 2: the first moves, the second rests.
    feeder.Handle(Finger(SDL_FINGERMOTION, 7001, 0.6f, 0.25f), input, kWindow);
    feeder.FlushTouches(input);
    EXPECT_EQ(phases(), (std::vector<std::pair<int, TouchPhase>>{{0, TouchPhase::Moved},
                                                                 {1, TouchPhase::Stationary}}));
    // Each flush with its EndFrame makes one frame; a finger without an event in the next frame is
    // then reported as Stationary, not as Began again.
    input.EndFrame();

    // Frame 3: the first lifts; frame 4: it is gone and a new finger takes the free id 0.
    feeder.Handle(Finger(SDL_FINGERUP, 7001, 0.6f, 0.25f), input, kWindow);
    feeder.FlushTouches(input);
    EXPECT_EQ(phases(), (std::vector<std::pair<int, TouchPhase>>{{0, TouchPhase::Ended},
                                                                 {1, TouchPhase::Stationary}}));
    input.EndFrame();
    feeder.Handle(Finger(SDL_FINGERDOWN, 5, 0.9f, 0.9f), input, kWindow);
    feeder.FlushTouches(input);
    // The new finger is listed first because it took id 0, while the resting finger keeps id 1 for
    // as long as it is down.
    EXPECT_EQ(phases(), (std::vector<std::pair<int, TouchPhase>>{{0, TouchPhase::Began},
                                                                 {1, TouchPhase::Stationary}}));
}

// Both events arrive before the first flush. The lift is held back for one frame, so code that
// looks at touches once per frame still sees the tap begin, then end, and finds the list empty on
// the third flush.
TEST(InputFeeder, ATapWithinOneFrameIsSeenBeganThenEnded) {
    InputFeeder feeder;
    Input input;
    feeder.Handle(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), input, kWindow);
    feeder.Handle(Finger(SDL_FINGERUP, 1, 0.5f, 0.5f), input, kWindow);
    feeder.FlushTouches(input);
    ASSERT_EQ(input.Touches().size(), 1u);
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Began);
    input.EndFrame();
    feeder.FlushTouches(input);
    ASSERT_EQ(input.Touches().size(), 1u);
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Ended);
    input.EndFrame();
    feeder.FlushTouches(input);
    EXPECT_TRUE(input.Touches().empty());
}

TEST(InputFeeder, FocusLossAndMinimisingPauseOnceAndComingBackResumes) {
    struct Step {
        SDL_Event event;
        // Empty means that the event changes nothing about pausing; a value is a switch to paused
        // or to running.
        std::optional<bool> paused;
    };
    // Lost focus and being minimised are separate reasons to pause. The first one pauses, the
    // second adds no new change, and the game resumes only when both are gone: regained focus
    // alone is not enough in the third step.
    const std::vector<Step> steps = {
        {Window(SDL_WINDOWEVENT_FOCUS_LOST), true},
        {Window(SDL_WINDOWEVENT_MINIMIZED), std::nullopt},    // already paused
        {Window(SDL_WINDOWEVENT_FOCUS_GAINED), std::nullopt}, // still minimised
        {Window(SDL_WINDOWEVENT_RESTORED), false},
        {Window(SDL_WINDOWEVENT_MINIMIZED), true},
        {Window(SDL_WINDOWEVENT_RESTORED), false},
    };
    // One feeder runs through all steps, since each expected value depends on the events before
    // it.
    InputFeeder feeder;
    Input input;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(feeder.Handle(steps[i].event, input, kWindow).paused, steps[i].paused)
            << "step " << i;
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_TRUE(feeder.Handle(quit, input, kWindow).quit);
}

TEST(InputFeeder, ARecordingKeepsWhatWasFedInOrderAndLeavesOutNothingThatChanged) {
    using Kind = InputEvent::Kind;
    InputFeeder feeder;
    Input input;
    feeder.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1), input, kWindow);
    EXPECT_TRUE(feeder.TakeFedEvents().empty()) << "nothing is kept until recording starts";

    // The press before this point is not added afterwards; the recording starts with the next
    // event.
    feeder.SetRecording(true);
    feeder.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 900), input, kWindow);
    feeder.Handle(MouseButton(SDL_MOUSEBUTTONUP, 100, 900, SDL_BUTTON_RIGHT), input, kWindow);
    feeder.Handle(Window(SDL_WINDOWEVENT_FOCUS_LOST), input, kWindow);
    feeder.Handle(Key(SDLK_ESCAPE), input, kWindow);
    feeder.FeedScreenSize(input, kWindow);
    feeder.FeedScreenSize(input, kWindow); // unchanged: not kept again
    feeder.FlushTouches(input);            // no fingers before or now: not kept
    feeder.Handle(Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f), input, kWindow);
    feeder.FlushTouches(input);
    std::vector<InputEvent> fed = feeder.TakeFedEvents();
    std::vector<Kind> kinds;
    for (const InputEvent& event : fed) {
        kinds.push_back(event.kind);
    }
    // The right button's release, the repeated size and the empty flush leave no entry. The finger
    // appears as a single Touches entry made by the flush, after the size that was fed before it.
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::PointerDown, Kind::Pause, Kind::Back,
                                        Kind::ScreenSize, Kind::Touches}));
    EXPECT_EQ(fed[0].position, (Vec2{100, 60}));
    EXPECT_EQ(fed[4].touches, input.Touches());
    // Taking the events also empties the store, so a second call does not hand out the same input
    // twice.
    EXPECT_TRUE(feeder.TakeFedEvents().empty());
}

} // namespace
} // namespace hailstone
