// The window front end in a real window on a private X server, drawn with SDL's software renderer
// so the pixels are the same on every machine.
#include "engine/graphics/line_renderer.hpp"
#include "engine/graphics/particle_effect.hpp"
#include "engine/graphics/sprite_renderer.hpp"
#include "engine/graphics/world_text.hpp"
#include "engine/ui/widgets.hpp"
#include "frontend/window_test_support.hpp"
#include "shell/camera_scaler.hpp"

#include <SDL.h>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace hailstone {
namespace {

using testing_support::Image;

constexpr Color kBlockTint{0.98f, 0.42f, 0.38f, 1.0f};
constexpr Color kPanelColor{0.16f, 0.22f, 0.45f, 1.0f};
constexpr Color kBuyColor{1.0f, 0.78f, 0.2f, 1.0f};
constexpr Color kTopBarColor{0.1f, 0.14f, 0.3f, 1.0f};

// One X server for the whole suite.
class WindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (testing_support::XvfbDisplay::FindBinary().empty()) {
            return;
        }
        display_ = std::make_unique<testing_support::XvfbDisplay>(540, 960);
    }
    static void TearDownTestSuite() { display_.reset(); }

    void SetUp() override {
        if (testing_support::XvfbDisplay::FindBinary().empty()) {
            GTEST_SKIP() << "Xvfb is not installed (./dev installs it)";
        }
        ASSERT_TRUE(display_ && display_->Ok()) << "Xvfb did not start";
        testing_support::UseDisplay(*display_);
        shot_ =
            std::filesystem::path(::testing::TempDir()) /
            (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".png");
    }

    static std::unique_ptr<testing_support::XvfbDisplay> display_;
    std::filesystem::path shot_;
};

std::unique_ptr<testing_support::XvfbDisplay> WindowTest::display_;

// A widget stretched over a band of its parent.
RectTransform& AddRect(GameObject& object, Vec2 anchorMin, Vec2 anchorMax, Vec2 sizeDelta = {},
                       Vec2 position = {}) {
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetAnchorMin(anchorMin);
    rect.SetAnchorMax(anchorMax);
    rect.SetSizeDelta(sizeDelta);
    rect.SetAnchoredPosition(position);
    return rect;
}

UiText& AddLabel(Scene& scene, GameObject& parent, const std::string& text, float size) {
    GameObject& label = scene.CreateObject("Label", parent.SelfRef());
    AddRect(label, {0, 0}, {1, 1});
    auto& ui = label.AddComponent<UiText>();
    ui.text = text;
    ui.fontSize = size;
    ui.color = Color::White();
    return ui;
}

// A small stand-in for a game screen: a field of numbered blocks under a camera fitted to the
// window, a top bar with the money and an upgrade panel of six buy buttons.
void BuildSampleScene(Scene& scene) {
    GameObject& camera = scene.CreateObject("Main Camera");
    camera.AddComponent<CameraScaler>().adaptPosition = 1;

    GameObject& background = scene.CreateObject("Background");
    auto& picture = background.AddComponent<SpriteRenderer>();
    picture.sprite = "background0";
    picture.size = {5.625f, 10.0f};
    picture.sortingOrder = -100;

    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 6; ++column) {
            GameObject& block = scene.CreateObject("Block");
            block.SetPosition({-2.25f + 0.9f * column, 3.6f - 0.9f * row});
            auto& tile = block.AddComponent<SpriteRenderer>();
            tile.sprite = "rounded";
            tile.size = {0.8f, 0.8f};
            tile.color = kBlockTint;
            auto& number = block.AddComponent<WorldText>();
            number.text = std::to_string(12 + row * 6 + column);
            number.fontSize = 0.36f;
            number.color = Color::White();
            number.sortingOrder = 1;
        }
    }
    GameObject& guide = scene.CreateObject("Guide");
    auto& line = guide.AddComponent<LineRenderer>();
    line.points = {Vec2{0, -2.5f}, Vec2{1.5f, 0.5f}};
    line.color = {1, 1, 1, 0.8f};
    GameObject& burst = scene.CreateObject("Burst");
    burst.SetPosition({0, 0.5f});
    burst.AddComponent<ParticleEffect>().color = {1.0f, 0.85f, 0.3f, 1.0f};

    GameObject& topBar = scene.CreateObject("TopBar");
    AddRect(topBar, {0, 1}, {1, 1}, {0, 200}).SetPivot({0.5f, 1});
    topBar.AddComponent<UiImage>().color = kTopBarColor;
    AddLabel(scene, topBar, "12,345", 90);

    GameObject& panel = scene.CreateObject("UpgradePanel");
    AddRect(panel, {0, 0}, {1, 0}, {0, 384}).SetPivot({0.5f, 0});
    auto& panelImage = panel.AddComponent<UiImage>();
    panelImage.sprite = "rounded";
    panelImage.color = kPanelColor;
    for (int i = 0; i < 6; ++i) {
        GameObject& button = scene.CreateObject("Buy" + std::to_string(i), panel.SelfRef());
        const float x = 0.05f + 0.31f * static_cast<float>(i % 3);
        const float y = i < 3 ? 0.55f : 0.08f;
        AddRect(button, {x, y}, {x + 0.28f, y + 0.37f});
        auto& image = button.AddComponent<UiImage>();
        image.sprite = "rounded";
        image.color = kBuyColor;
        button.AddComponent<Button>();
        AddLabel(scene, button, "1.2K", 48).color = {0.3f, 0.18f, 0.0f, 1.0f};
    }
}

// Pixels of the rows [top, bottom) near a colour.
int CountRows(const Image& image, int top, int bottom, Color color, int tolerance = 24) {
    return testing_support::CountNear(image, {0, top, image.width, bottom}, color, tolerance);
}

// Acts as a user at the window: runs `script` every frame, and records what the game was told.
class ScriptedUser : public Component {
public:
    std::function<void(std::int64_t frame, Scene& scene)> script;
    bool sawBack = false;
    std::vector<bool> pauses;
    int quits = 0;

    void OnFrame() override {
        sawBack = sawBack || GetScene().input.BackPressed();
        script(GetScene().time.frameCount, GetScene());
    }
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
    void OnApplicationQuit() override { ++quits; }
};

void PushMouse(Uint32 type, Vec2 enginePixels, Vec2 window) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = static_cast<Sint32>(enginePixels.x);
    event.button.y = static_cast<Sint32>(window.y - enginePixels.y);
    SDL_PushEvent(&event);
}

// The one window the front end has open; window ids grow with each window the process opened.
SDL_Window* TheWindow() {
    for (Uint32 id = 1; id < 10000; ++id) {
        if (SDL_Window* window = SDL_GetWindowFromID(id)) {
            return window;
        }
    }
    return nullptr;
}

TEST_F(WindowTest, ScreenshotShowsTheFieldTheMoneyAndTheUpgradePanel) {
    Scene scene;
    BuildSampleScene(scene);
    const std::optional<Image> shot = testing_support::PlayAndShoot(scene, 0.3f, shot_);
    ASSERT_TRUE(shot);
    const Image& image = *shot;
    ASSERT_EQ(image.width, 540);
    ASSERT_EQ(image.height, 960);

    // The field: 18 tiles of 0.8 units at 96 pixels per unit, each with a white number.
    const testing_support::PixelBox field{0, 80, 540, 400};
    EXPECT_GT(CountRows(image, 80, 400, kBlockTint), 18 * 60 * 60);
    EXPECT_GT(testing_support::CountIn(image, field, testing_support::IsWhite), 18 * 30);
    // The top bar (100 pixels at half the reference canvas) with the money in white.
    EXPECT_GT(CountRows(image, 0, 100, kTopBarColor), 540 * 40);
    EXPECT_GT(testing_support::CountIn(image, {0, 0, 540, 100}, testing_support::IsWhite), 400);
    // The upgrade panel in the bottom 192 pixels: the panel, six gold buttons with dark prices.
    EXPECT_GT(CountRows(image, 768, 960, kPanelColor), 540 * 40);
    EXPECT_GT(CountRows(image, 768, 960, kBuyColor), 6 * 120 * 50);
    EXPECT_GT(CountRows(image, 768, 960, {0.3f, 0.18f, 0.0f, 1}, 40), 6 * 40);
}

TEST_F(WindowTest, AScreenshotIsTakenEvenWhileTheGameIsFrozen) {
    // A level-up panel sets the time scale to 0 until the player goes on: game time stands still.
    Scene scene;
    BuildSampleScene(scene);
    scene.time.timeScale = 0;
    const std::optional<Image> shot = testing_support::PlayAndShoot(scene, 0.2f, shot_);
    ASSERT_TRUE(shot);
    EXPECT_EQ(scene.time.time, 0.0);
    EXPECT_GE(scene.time.unscaledTime, 0.2);
}

TEST_F(WindowTest, AResizedWindowIsDrawnAtItsNewSize) {
    Scene scene;
    BuildSampleScene(scene);
    auto& user = scene.CreateObject("User").AddComponent<ScriptedUser>();
    user.script = [](std::int64_t frame, Scene&) {
        if (frame == 2) {
            SDL_SetWindowSize(TheWindow(), 432, 960);
        }
    };
    const std::optional<Image> shot = testing_support::PlayAndShoot(scene, 0.3f, shot_);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width, 432);
    EXPECT_EQ(shot->height, 960);
    // The camera keeps the field's width: the six columns of tiles still fit side by side, and
    // the top bar still spans the window.
    EXPECT_NEAR(scene.camera.HalfWidth(), 2.8125f, 1e-3f);
    EXPECT_GT(CountRows(*shot, 0, 60, kTopBarColor), 432 * 50);
    EXPECT_GT(testing_support::CountNear(*shot, {0, 80, 60, 400}, kBlockTint, 24), 500);
    EXPECT_GT(testing_support::CountNear(*shot, {372, 80, 432, 400}, kBlockTint, 24), 500);
}

TEST_F(WindowTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
    Scene scene;
    BuildSampleScene(scene);
    WindowOptions options;
    options.screenshotPath = "/nonexistent-folder/shot.png";
    options.screenshotAtSeconds = 0;
    EXPECT_EQ(RunWindow(scene, options), 1);
}

TEST_F(WindowTest, TheScenePreparedWhileTheWindowOpensIsWhatTheFirstFrameShows) {
    Scene scene;
    std::thread::id preparedOn;
    WindowOptions options;
    options.screenshotPath = shot_.string();
    options.screenshotAtSeconds = 0;
    options.prepareScene = [&] {
        preparedOn = std::this_thread::get_id();
        BuildSampleScene(scene);
    };
    ASSERT_EQ(RunWindow(scene, options), 0);
    const Image image = testing_support::ReadPng(shot_);
    std::filesystem::remove(shot_);
    EXPECT_NE(preparedOn, std::this_thread::get_id());
    EXPECT_GT(CountRows(image, 0, 100, kTopBarColor), 540 * 40);
    EXPECT_GT(CountRows(image, 80, 400, kBlockTint), 18 * 60 * 60);

    // A preparation that fails ends the run with its error, as it would before the window.
    Scene failing;
    options.prepareScene = [] { throw std::runtime_error("the saved progress cannot be opened"); };
    EXPECT_THROW(RunWindow(failing, options), std::runtime_error);
}

TEST_F(WindowTest, ADisplayIsAvailableOnlyWhenTheServerCanBeReached) {
    EXPECT_TRUE(DisplayAvailable());
    // The suite's own server runs from :90 up; :89 is free unless this machine runs one there.
    if (!std::filesystem::exists("/tmp/.X11-unix/X89")) {
        setenv("DISPLAY", ":89", 1);
        EXPECT_FALSE(DisplayAvailable());
    }
    // Without a driver asked for, the session's display decides; with none, there is no display
    // (SDL's invisible offscreen window does not count).
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("WAYLAND_DISPLAY");
    setenv("DISPLAY", display_->Name().c_str(), 1);
    EXPECT_TRUE(DisplayAvailable());
    unsetenv("DISPLAY");
    EXPECT_FALSE(DisplayAvailable());
}

TEST_F(WindowTest, ClicksBackKeyFocusAndQuitReachTheScene) {
    struct Case {
        const char* name;
        std::function<void()> quit;
    };
    const std::vector<Case> cases = {
        {"close button",
         [] {
             SDL_Event event{};
             event.type = SDL_QUIT;
             SDL_PushEvent(&event);
         }},
        {"SIGTERM", [] { std::raise(SIGTERM); }},
    };
    for (const Case& c : cases) {
        Scene scene;
        BuildSampleScene(scene);
        int clicks = 0;
        GameObject* buy = scene.FindObject("Buy4").Get();
        ASSERT_NE(buy, nullptr);
        buy->GetComponent<Button>()->AddClickHandler([&clicks] { ++clicks; });
        auto& user = scene.CreateObject("User").AddComponent<ScriptedUser>();
        user.script = [&](std::int64_t frame, Scene& s) {
            const Vec2 window = s.input.ScreenSize();
            const Vec2 button =
                s.ui.CanvasToScreen(buy->GetComponent<RectTransform>()->CanvasRect().Center());
            switch (frame) {
            case 3:
                PushMouse(SDL_MOUSEBUTTONDOWN, button, window);
                break;
            case 4:
                PushMouse(SDL_MOUSEBUTTONUP, button, window);
                break;
            case 6: {
                SDL_Event key{};
                key.type = SDL_KEYDOWN;
                key.key.keysym.sym = SDLK_ESCAPE;
                SDL_PushEvent(&key);
                break;
            }
            case 8: {
                SDL_Event focus{};
                focus.type = SDL_WINDOWEVENT;
                focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
                SDL_PushEvent(&focus);
                s.audio.Play("ballHit");
                break;
            }
            case 10:
                c.quit();
                break;
            default:
                break;
            }
        };
        EXPECT_EQ(RunWindow(scene, WindowOptions{}), 0) << c.name;
        EXPECT_EQ(clicks, 1) << c.name;
        EXPECT_TRUE(user.sawBack) << c.name;
        // The X server may report focus changes of its own; the pushed loss comes first.
        ASSERT_FALSE(user.pauses.empty()) << c.name;
        EXPECT_TRUE(user.pauses.front()) << c.name;
        EXPECT_EQ(user.quits, 1) << c.name;
        EXPECT_TRUE(scene.audio.PendingRequests().empty()) << c.name;
    }
}

} // namespace
} // namespace hailstone
