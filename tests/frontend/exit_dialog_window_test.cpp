// The exit dialog in a real window on a private X server: a player presses the back key and then
// "Yes", and the recorded session ends as closing the window ends one, so it replays to the same
// state.
#include "engine/scene.hpp"
#include "engine/state_hash.hpp"
#include "frontend/windowed_game.hpp"

#include <SDL.h>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace hailstone {
namespace {

// Presses Escape once the loading screen has gone (it covers everything for 3 s), and "Yes" half
// a second later, as a person would: through the window's own event queue.
class ExitPresser : public Component {
public:
    void OnFrame() override {
        Scene& scene = GetScene();
        if (!backPressed_ && scene.time.time >= 3.2) {
            backPressed_ = true;
            for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
                SDL_Event event{};
                event.type = type;
                event.key.keysym.sym = SDLK_ESCAPE;
                SDL_PushEvent(&event);
            }
        }
        const Ref<GameObject> yes = scene.FindObject("ExitYesButton");
        if (!yesPressed_ && scene.time.time >= 3.7 && yes && yes->ActiveInHierarchy()) {
            yesPressed_ = true;
            const Vec2 centre =
                scene.ui.CanvasToScreen(yes->GetComponent<RectTransform>()->CanvasRect().Center());
            for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
                SDL_Event event{};
                event.type = type;
                event.button.button = SDL_BUTTON_LEFT;
                event.button.x = static_cast<Sint32>(centre.x);
                event.button.y = static_cast<Sint32>(scene.input.ScreenSize().y - centre.y);
                SDL_PushEvent(&event);
            }
        }
    }

private:
    bool backPressed_ = false;
    bool yesPressed_ = false;
};

TEST(ExitDialogWindow, QuittingThroughYesRecordsTheQuitFrameAndReplaysToTheSameState) {
    if (testing_support::XvfbDisplay::FindBinary().empty()) {
        GTEST_SKIP() << "Xvfb is not installed (./dev installs it)";
    }
    testing_support::WindowedGame game;
    ASSERT_TRUE(game.StartDisplay()) << "Xvfb did not start";
    game.Build(11);
    game.scene.CreateObject("ExitPresser").AddComponent<ExitPresser>();
    std::vector<FrameInput> recorded;
    WindowOptions options;
    options.recordFrame = [&recorded](const FrameInput& frame) { recorded.push_back(frame); };
    // A bound in case the dialog never quits: the screenshot closes the window then.
    options.screenshotPath = (game.folder / "shot.png").string();
    options.screenshotAtSeconds = 20;
    ASSERT_EQ(RunWindow(game.scene, options), 0);
    ASSERT_TRUE(game.scene.QuitRequested()) << "the exit dialog's Yes did not quit";
    ASSERT_FALSE(recorded.empty());
    EXPECT_TRUE(recorded.back().quit);
    EXPECT_EQ(std::count_if(recorded.begin(), recorded.end(),
                            [](const FrameInput& frame) { return frame.quit; }),
              1);

    testing_support::WindowedGame replay;
    replay.Build(11);
    replay.scene.CreateObject("ExitPresser"); // the same objects, without the presses
    for (const FrameInput& frame : recorded) {
        PlayFrame(replay.scene, frame);
    }
    EXPECT_TRUE(replay.scene.QuitRequested());
    EXPECT_EQ(StateHash(replay.scene), StateHash(game.scene));
}

} // namespace
} // namespace hailstone
