#include "frontend/window_app.hpp"

#include "engine/core/log.hpp"
#include "engine/graphics/shape_names.hpp"
#include "frontend/font_set.hpp"
#include "frontend/frame_log.hpp"
#include "frontend/frame_pacer.hpp"
#include "frontend/game_viewport.hpp"
#include "frontend/input_feeder.hpp"
#include "frontend/picture_book.hpp"
#include "frontend/png_writer.hpp"
#include "frontend/quad_painter.hpp"
#include "frontend/sdl_handles.hpp"
#include "frontend/sound_player.hpp"
#include "frontend/sponsor_break.hpp"
#include "frontend/sponsor_break_painter.hpp"
#include "frontend/text_cache.hpp"
#include "frontend/widget_painter.hpp"
#include "frontend/world_painter.hpp"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace hailstone {

namespace {

constexpr float kLongestFrameSeconds = 0.1f;
constexpr int kSponsorBreakFrameRate = 60;
// Behind everything, where no background picture covers: the backgrounds' midnight.
constexpr Color kClearColor{0.07f, 0.08f, 0.16f, 1.0f};

// SDL's video subsystem for the life of the window.
class VideoSession {
public:
    VideoSession() { ok_ = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0; }
    ~VideoSession() {
        if (ok_) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        }
    }
    VideoSession(const VideoSession&) = delete;
    VideoSession& operator=(const VideoSession&) = delete;
    bool Ok() const { return ok_; }

private:
    bool ok_ = false;
};

// SIGTERM and SIGINT close the window like its close button. SDL leaves the signals alone when
// the program set handlers of its own, so the window watches them itself while it is open, and
// still passes each signal on to the handler that was there before.
std::atomic<bool> stopSignalled{false};
using SignalHandler = void (*)(int);
SignalHandler previousTerm = SIG_DFL;
SignalHandler previousInt = SIG_DFL;

extern "C" void OnStopSignal(int signal) {
    stopSignalled.store(true);
    const SignalHandler previous = signal == SIGTERM ? previousTerm : previousInt;
    if (previous != SIG_DFL && previous != SIG_IGN && previous != SIG_ERR) {
        previous(signal);
    }
}

class StopSignalWatch {
public:
    StopSignalWatch() {
        stopSignalled.store(false);
        previousTerm = std::signal(SIGTERM, OnStopSignal);
        previousInt = std::signal(SIGINT, OnStopSignal);
    }
    ~StopSignalWatch() {
        std::signal(SIGTERM, previousTerm == SIG_ERR ? SIG_DFL : previousTerm);
        std::signal(SIGINT, previousInt == SIG_ERR ? SIG_DFL : previousInt);
    }
    StopSignalWatch(const StopSignalWatch&) = delete;
    StopSignalWatch& operator=(const StopSignalWatch&) = delete;
    bool Signalled() const { return stopSignalled.load(); }
};

// The video driver for the session's display. A driver named in SDL_VIDEODRIVER is taken as asked;
// otherwise X11 when DISPLAY names a server, else Wayland when WAYLAND_DISPLAY does. Without either
// there is no display: SDL would fall back to its invisible offscreen driver (a window nobody sees)
// and its Wayland probe prints errors of its own.
bool ChooseVideoDriver() {
#ifdef __EMSCRIPTEN__
    return true; // the page's canvas
#endif
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != 0;
    };
    if (set("SDL_VIDEODRIVER")) {
        return true;
    }
    if (set("DISPLAY")) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        return true;
    }
    if (set("WAYLAND_DISPLAY")) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
        return true;
    }
    return false;
}

bool WantsOpenGlWindow() {
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    return driver == nullptr || *driver == 0 || SDL_strcasecmp(driver, "opengl") == 0;
}

Vec2 OutputSize(SDL_Renderer* renderer) {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

Vec2 WindowSize(SDL_Window* window) {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

// The frame time at the left edge, below where a top bar would be, on a dark pill so it reads over
// any background.
void DrawFrameTime(QuadPainter& quads, PictureBook& pictures, TextCache& texts, float milliseconds,
                   Vec2 output) {
    char label[48];
    const float fps = milliseconds > 0 ? 1000.0f / milliseconds : 0;
    std::snprintf(label, sizeof label, "%.1f ms  %.0f fps", milliseconds, fps);
    const float em = std::max(12.0f, output.y / 60.0f);
    const TextImage& image = texts.Get(label, em, LineAlignment::Left, 0);
    if (image.texture == nullptr) {
        return;
    }
    const float shrink = em / static_cast<float>(image.pixelSize);
    const Vec2 size{image.width * shrink, image.height * shrink};
    const float pad = em * 0.4f;
    const Vec2 at{pad, output.y * 0.11f};
    quads.Draw(pictures.Get(shapes::kPill),
               {at + Vec2{0, size.y + pad}, {size.x + 2 * pad, 0}, {0, -(size.y + pad)}},
               {0.05f, 0.08f, 0.2f, 0.65f});
    quads.DrawTexture(image.texture, {at + Vec2{pad, size.y + pad / 2}, {size.x, 0}, {0, -size.y}},
                      Color::White());
}

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreadsAvailable = false;
#else
constexpr bool kThreadsAvailable = true;
#endif

// In a browser every draw call goes through WebGL's checks and the browser's command buffer, so
// the page draws its pictures from one shared texture, in far fewer calls; a desktop's OpenGL
// draws each from its own.
#ifdef __EMSCRIPTEN__
constexpr bool kPicturesShareOneTexture = true;
#else
constexpr bool kPicturesShareOneTexture = false;
#endif

// The browser shows what a frame drew once the call for the frame has returned.
#ifdef __EMSCRIPTEN__
constexpr bool kShownAfterTheFrameReturns = true;
#else
constexpr bool kShownAfterTheFrameReturns = false;
#endif

// The page times every frame's phases for its benchmark; a window only with a profile.
#ifdef __EMSCRIPTEN__
constexpr bool kTimedAlways = true;
#else
constexpr bool kTimedAlways = false;
#endif

// Runs `work` on a thread of its own (at once, where there are no threads) from construction until
// Finish, which throws again what it threw. Leaving early waits for it too, so nothing outlives
// what it works on.
class Overlapped {
public:
    explicit Overlapped(const std::function<void()>& work) {
        if (work && !kThreadsAvailable) {
            try {
                work();
            } catch (...) {
                failure_ = std::current_exception();
            }
        } else if (work) {
            thread_ = std::thread([this, &work] {
                try {
                    work();
                } catch (...) {
                    failure_ = std::current_exception();
                }
            });
        }
    }
    ~Overlapped() {
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    Overlapped(const Overlapped&) = delete;
    Overlapped& operator=(const Overlapped&) = delete;

    void Finish() {
        if (thread_.joinable()) {
            thread_.join();
        }
        if (failure_) {
            std::rethrow_exception(std::exchange(failure_, nullptr));
        }
    }

private:
    std::exception_ptr failure_;
    std::thread thread_;
};

// The sponsor break is the scene's advertising service while the window is open; the scene gets
// its own back afterwards.
class SponsorBreakInstall {
public:
    SponsorBreakInstall(Scene& scene, const std::shared_ptr<SponsorBreak>& sponsor)
        : scene_(scene), sponsor_(sponsor), previous_(std::exchange(scene.ads, sponsor)) {}
    ~SponsorBreakInstall() {
        sponsor_->Abandon();
        scene_.ads = std::move(previous_);
    }
    SponsorBreakInstall(const SponsorBreakInstall&) = delete;
    SponsorBreakInstall& operator=(const SponsorBreakInstall&) = delete;

private:
    Scene& scene_;
    std::shared_ptr<SponsorBreak> sponsor_;
    std::shared_ptr<AdService> previous_;
};

bool WriteScreenshot(SDL_Renderer* renderer, const std::string& path) {
    const Vec2 output = OutputSize(renderer);
    const int width = static_cast<int>(output.x);
    const int height = static_cast<int>(output.y);
    std::vector<uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), width * 4) !=
        0) {
        Log::Error(std::string("cannot read the window's pixels: ") + SDL_GetError());
        return false;
    }
    try {
        WritePng(path, width, height, pixels);
    } catch (const PngError& error) {
        Log::Error(error.what());
        return false;
    }
    Log::Debug("screenshot written to " + path);
    return true;
}

// Closes the game as its close button does; a recording ends with the quit and what came with it.
void Close(Scene& scene, InputFeeder& feeder, const WindowOptions& options) {
    if (options.recordFrame) {
        options.recordFrame({.realDelta = 0, .events = feeder.TakeFedEvents(), .quit = true});
    }
    scene.SendApplicationQuit();
}

} // namespace

namespace {

// The video subsystem a successful display check opened, kept for the window that follows so
// that video does not start twice; `forDisplay` names what it was opened for.
struct KeptVideo {
    bool open = false;
    std::string forDisplay;
};

KeptVideo& Kept() {
    static KeptVideo kept;
    return kept;
}

std::string DisplayIdentity() {
    std::string identity;
    for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        identity += value != nullptr ? value : "";
        identity += '\n';
    }
    return identity;
}

} // namespace

bool DisplayAvailable() {
    KeptVideo& kept = Kept();
    if (kept.open) {
        if (kept.forDisplay == DisplayIdentity()) {
            return true;
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        kept.open = false;
    }
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        return true;
    }
    if (!ChooseVideoDriver()) {
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    if (SDL_GetNumVideoDisplays() <= 0) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    kept.open = true;
    kept.forDisplay = DisplayIdentity();
    return true;
}

namespace {

// One open window playing a scene, in the steps of a frame. Every step that can end the session
// gives the process exit code; nullopt goes on.
class WindowSession {
public:
    WindowSession(Scene& scene, const WindowOptions& options)
        : scene_(scene), options_(options),
          sponsor_(std::make_shared<SponsorBreak>(options.sponsorBreakSeconds)) {}

    // The fonts, the display, the window and its renderer; the scene's preparation meanwhile.
    std::optional<int> Open();

    // One frame: input, the scene's frame (or the sponsor break's), its sounds and its picture.
    std::optional<int> Frame();

    // Sleeps until the next frame is due.
    void Pace();
    // The target frame rate for the next frame.
    int TargetFrameRate() const;
    // Where the last frame's time went, when frames are timed (a profile, or the page).
    const FrameTimes& LastFrameTimes() const { return times_; }

private:
    std::optional<int> PumpInput();
    void RunSponsorBreakOrScene();
    void PlaySounds();
    std::optional<int> Draw();
    std::optional<int> TakeScreenshotWhenDue();
    void OpenSoundOnce();
    // The time since the last mark, in milliseconds, when the frames are timed: CPU time in a
    // window, the page's clock in a browser (which has no CPU clock of its own).
    double Lap();
    bool Timed() const { return frameLog_.has_value() || kTimedAlways; }
    static double LapClockSeconds();

    Scene& scene_;
    const WindowOptions& options_;
    std::shared_ptr<SponsorBreak> sponsor_;

    std::optional<FontSet> fonts_;
    std::optional<VideoSession> video_;
    WindowPtr window_;
    RendererPtr renderer_;
    std::optional<PictureBook> pictures_;
    std::optional<TextCache> texts_;
    std::optional<QuadPainter> quads_;
    std::optional<WorldPainter> world_;
    std::optional<WidgetPainter> widgets_;
    // Opened once the first frame is shown: finding a device can take longer than that frame.
    std::optional<SoundPlayer> sound_;
    InputFeeder feeder_;
    FramePacer pacer_;
    std::optional<StopSignalWatch> signals_;
    std::optional<SponsorBreakInstall> install_;
    std::optional<FrameLog> frameLog_;

    std::uint64_t framesRun_ = 0;
    bool inBreak_ = false;
    double loopSeconds_ = 0; // real time, also while the game gets no frames
    float sinceLastFrame_ = 0;
    bool minimised_ = false;
    FrameTimes times_;
    double mark_ = 0;
};

std::optional<int> WindowSession::Open() {
    // Watched before anything slow, so a signal during the start closes the window at its first
    // frame.
    signals_.emplace();
    // Vsync would tie the loop to the monitor; the scene's own target frame rate paces it.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    // The software renderer (for pixel checks, or a machine without OpenGL) would otherwise hand
    // each finished frame to OpenGL to show it, which on a machine without a GPU costs more than
    // drawing the frame; the plain X11 framebuffer shows the same pixels.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A missing font is found out before a window flashes up and closes again.
    try {
        fonts_.emplace();
    } catch (const FontMissing& error) {
        Log::Error(error.what());
        return 1;
    }
    if (!ChooseVideoDriver()) {
        Log::Error("no display: neither DISPLAY nor WAYLAND_DISPLAY is set");
        return 1;
    }
    Overlapped preparation(options_.prepareScene);
    video_.emplace();
    if (!video_->Ok()) {
        Log::Error(std::string("cannot open a display: ") + SDL_GetError());
        return 1;
    }
    // The window's own session now holds video; the check's may go without stopping it.
    if (Kept().open) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        Kept().open = false;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | (options_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
#ifdef __EMSCRIPTEN__
    // The page sizes the canvas; it draws at the device's own pixels.
    flags |= SDL_WINDOW_ALLOW_HIGHDPI;
#endif
    const auto open = [&](Uint32 extra) {
        return WindowPtr(SDL_CreateWindow("Hailstone", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, std::max(1, options_.width),
                                          std::max(1, options_.height), flags | extra));
    };
    // The renderer draws with OpenGL where it can; a window made for OpenGL from the start is not
    // made a second time when the renderer starts (about 4 ms). A renderer named in
    // SDL_RENDER_DRIVER gets the plain window it would get anyway, and so does a machine without
    // OpenGL.
    window_ = WantsOpenGlWindow() ? open(SDL_WINDOW_OPENGL) : nullptr;
    if (!window_) {
        window_ = open(0);
    }
    if (!window_) {
        Log::Error(std::string("cannot open the window: ") + SDL_GetError());
        return 1;
    }
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED));
    if (!renderer_) {
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    }
    if (!renderer_) {
        Log::Error(std::string("cannot draw in the window: ") + SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
    preparation.Finish();

    pictures_.emplace(renderer_.get(), kPicturesShareOneTexture);
    texts_.emplace(renderer_.get(), *fonts_);
    quads_.emplace(renderer_.get());
    quads_->DrawLinesWith(pictures_->Get(shapes::kSquare));
    world_.emplace(*quads_, *pictures_, *texts_);
    widgets_.emplace(*quads_, *pictures_, *texts_);
    feeder_.SetRecording(static_cast<bool>(options_.recordFrame));
    install_.emplace(scene_, sponsor_);
    if (!options_.profilePath.empty()) {
        frameLog_.emplace(options_.profilePath, std::cerr);
    }
    return std::nullopt;
}

std::optional<int> WindowSession::Frame() {
    sinceLastFrame_ = pacer_.BeginFrame(FramePacer::Clock::now());
    loopSeconds_ += std::min(sinceLastFrame_, kLongestFrameSeconds);
    if (const std::optional<int> closed = PumpInput()) {
        return closed;
    }
    times_ = {};
    const std::size_t missesBefore = texts_->Misses();
    mark_ = Timed() ? LapClockSeconds() : 0.0;
    RunSponsorBreakOrScene();
    times_.sceneMs = Lap();
    // The exit dialog's "Yes": the same end as the close button, quit frame and all.
    if (scene_.QuitRequested()) {
        Close(scene_, feeder_, options_);
        return 0;
    }
    PlaySounds();
    minimised_ = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_MINIMIZED) != 0;
    if (const std::optional<int> done = Draw()) {
        return done;
    }
    times_.textMisses = texts_->Misses() - missesBefore;
    if (frameLog_) {
        frameLog_->Add(times_);
    }
    // A window has shown the frame by now; a browser shows it only once the frame's call has
    // returned, so there the sound opens in the frame after the first.
    if (!kShownAfterTheFrameReturns || framesRun_ > 0) {
        OpenSoundOnce();
    }
    ++framesRun_;
    return std::nullopt;
}

std::optional<int> WindowSession::PumpInput() {
    const Vec2 windowSize = WindowSize(window_.get());
    bool quit = false;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (sponsor_->Handle(event, windowSize)) {
            continue;
        }
        const WindowSignal signal = feeder_.Handle(event, scene_.input, windowSize);
        if (signal.paused) {
            scene_.SendApplicationPause(*signal.paused);
        }
        quit = quit || signal.quit;
    }
    if (quit || signals_->Signalled() || (options_.stop != nullptr && options_.stop->load())) {
        Close(scene_, feeder_, options_);
        return 0;
    }
    feeder_.FeedScreenSize(scene_.input, WindowSize(window_.get()));
    feeder_.FlushTouches(scene_.input);
    return std::nullopt;
}

void WindowSession::RunSponsorBreakOrScene() {
    const float realDelta = std::min(sinceLastFrame_, kLongestFrameSeconds);
    if (sponsor_->Visible()) {
        if (!inBreak_) {
            inBreak_ = true;
            scene_.SendApplicationPause(true);
        }
        sponsor_->Update(sinceLastFrame_);
    }
    if (sponsor_->Visible()) {
        return;
    }
    if (inBreak_) {
        inBreak_ = false;
        // The release of the press that asked for the video went to the break.
        if (scene_.input.PointerHeld()) {
            scene_.input.ReleasePointer(scene_.input.PointerPosition());
        }
        scene_.SendApplicationPause(false);
    }
    // Only frames the scene runs are recorded: a replay runs each of them.
    if (options_.recordFrame) {
        options_.recordFrame({.realDelta = realDelta, .events = feeder_.TakeFedEvents()});
    }
    scene_.Frame(realDelta);
}

void WindowSession::PlaySounds() {
    if (!sound_) {
        return;
    }
    sound_->SetPaused(scene_.audio.paused || inBreak_);
    sound_->SetMusic(scene_.display.musicOn, scene_.display.MusicVolumeFactor());
    for (const PlayRequest& request : scene_.audio.TakePlayRequests()) {
        sound_->Play(request.clip, request.volume * scene_.display.VolumeFactor());
    }
}

std::optional<int> WindowSession::Draw() {
    const bool wantsScreenshot = !options_.screenshotPath.empty();
    if (minimised_ && !wantsScreenshot) {
        return std::nullopt;
    }
    const Vec2 output = OutputSize(renderer_.get());
    const SDL_Color clear = ToSdlColor(kClearColor);
    SDL_SetRenderDrawColor(renderer_.get(), clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_.get());
    // A wide window shows the portrait game whole in its middle.
    const GameViewport game = GameViewport::For(output);
    const SDL_Rect gameRect{static_cast<int>(game.origin.x), static_cast<int>(game.origin.y),
                            static_cast<int>(game.size.x), static_cast<int>(game.size.y)};
    SDL_RenderSetViewport(renderer_.get(), &gameRect);
    world_->Draw(scene_, game.size);
    widgets_->Draw(scene_, game.size);
    SDL_RenderSetViewport(renderer_.get(), nullptr);
    DrawSponsorBreak(*sponsor_, *quads_, *pictures_, *texts_, output);
    if (options_.showFps) {
        DrawFrameTime(*quads_, *pictures_, *texts_, pacer_.SmoothedFrameMilliseconds(), output);
    }
    times_.drawMs = Lap();
    if (const std::optional<int> done = TakeScreenshotWhenDue()) {
        return done;
    }
    SDL_RenderPresent(renderer_.get());
    times_.presentMs = Lap();
    texts_->EndFrame();
    return std::nullopt;
}

std::optional<int> WindowSession::TakeScreenshotWhenDue() {
    if (options_.screenshotPath.empty()) {
        return std::nullopt;
    }
    // Game time stands still while the game is frozen (a level-up panel waits for the player, a
    // sponsor break shows); a screenshot due then would never come, so real time counts instead.
    const bool frozen = scene_.time.timeScale <= 0 || inBreak_;
    const double clock = frozen ? std::max(scene_.time.time, loopSeconds_) : scene_.time.time;
    if (clock < std::max(0.0f, options_.screenshotAtSeconds)) {
        return std::nullopt;
    }
    const bool written = WriteScreenshot(renderer_.get(), options_.screenshotPath);
    Close(scene_, feeder_, options_);
    return written ? 0 : 1;
}

void WindowSession::OpenSoundOnce() {
    if (sound_) {
        return;
    }
    sound_.emplace();
    if (!sound_->HasDevice()) {
        Log::Debug("no sound device: playing silently");
    }
}

int WindowSession::TargetFrameRate() const {
    // A minimised window needs no frames at full speed; the game goes on at a calm pace. A
    // sponsor break is a countdown over a still picture: a calm pace shows it as well.
    const int target = scene_.display.CappedFrameRate(scene_.targetFrameRate);
    const int calm = minimised_ ? 30 : inBreak_ ? kSponsorBreakFrameRate : 0;
    return calm > 0 ? std::min(target, calm) : target;
}

void WindowSession::Pace() {
    pacer_.SetTargetFrameRate(TargetFrameRate());
    pacer_.Wait();
}

double WindowSession::LapClockSeconds() {
#ifdef __EMSCRIPTEN__
    return emscripten_get_now() * 1e-3;
#else
    return ThreadCpuSeconds();
#endif
}

double WindowSession::Lap() {
    if (!Timed()) {
        return 0.0;
    }
    const double now = LapClockSeconds();
    const double milliseconds = (now - mark_) * 1e3;
    mark_ = now;
    return milliseconds;
}

} // namespace

#ifdef __EMSCRIPTEN__

namespace {

// The page's side of a game in a browser: the browser calls for each frame, and the page's
// storage gets a copy of the save folder after every frame that committed to it.
struct PageGame {
    PageGame(Scene& playing, const WindowOptions& options)
        : scene(playing), session(playing, options) {}
    Scene& scene;
    WindowSession session;
    std::int64_t copiedCommits = 0;
    int frameInterval = 0; // in the browser's animation frames
};
PageGame* page = nullptr;

// clang-format off
// Starts a copy at once: a tab may be reloaded or closed right after the frame that committed.
EM_JS(void, hailstone_page_copy_saves, (), {
    if (Module.hailstoneCopySaves) Module.hailstoneCopySaves();
});
// Where each frame's time went, for the page's benchmark: a ring of the last minute's frames,
// kept in one typed array so that keeping them makes no garbage. The first frame drawn (the
// loading screen) is marked twice: when its drawing calls end, and when the browser's next
// animation frame begins, after it has shown that one.
EM_JS(void, hailstone_page_frame_took, (double startedAt, double inputMs, double sceneMs,
                                        double drawMs, double presentMs, double copyMs,
                                        double totalMs, int textMisses, int committed), {
    if (!Module.hailstoneFirstFrameAt) {
        Module.hailstoneFirstFrameAt = performance.now();
        performance.mark("hailstone-first-frame-drawn");
        requestAnimationFrame(() => { Module.hailstoneFirstFrameShownAt = performance.now(); });
    }
    const log = Module.hailstoneFrames || (Module.hailstoneFrames = {
        fields: ["startedAt", "inputMs", "sceneMs", "drawMs", "presentMs", "copyMs", "totalMs",
                 "textMisses", "committed"],
        length: 3600, next: 0, count: 0, values: new Float64Array(3600 * 9)});
    const at = log.next * 9;
    const values = log.values;
    values[at] = startedAt;
    values[at + 1] = inputMs;
    values[at + 2] = sceneMs;
    values[at + 3] = drawMs;
    values[at + 4] = presentMs;
    values[at + 5] = copyMs;
    values[at + 6] = totalMs;
    values[at + 7] = textMisses;
    values[at + 8] = committed;
    log.next = (log.next + 1) % log.length;
    log.count = Math.min(log.count + 1, log.length);
});
EM_JS(void, hailstone_page_ended, (int status), {
    if (Module.hailstoneEnded) Module.hailstoneEnded(status);
});
// clang-format on

void CopySavesWhenCommitted() {
    const std::int64_t commits = page->scene.preferences.Commits();
    if (commits != page->copiedCommits) {
        page->copiedCommits = commits;
        hailstone_page_copy_saves();
    }
}

// The frame's own work, all of it: input, the scene, the drawing calls, and the start of the
// save's copy to the browser's storage after a frame that committed (its walk of the files; the
// browser's storage then writes on its own).
void PageFrame(void*) {
    const double start = emscripten_get_now();
    const std::int64_t commitsBefore = page->scene.preferences.Commits();
    const std::optional<int> done = page->session.Frame();
    const double framed = emscripten_get_now();
    if (done) {
        emscripten_cancel_main_loop();
        page->scene.preferences.Flush();
        CopySavesWhenCommitted();
        hailstone_page_ended(*done);
        return;
    }
    const bool committed = page->scene.preferences.Commits() != commitsBefore;
    CopySavesWhenCommitted();
    const double end = emscripten_get_now();
    const FrameTimes& times = page->session.LastFrameTimes();
    const double phases = times.sceneMs + times.drawMs + times.presentMs;
    hailstone_page_frame_took(start, std::max(0.0, framed - start - phases), times.sceneMs,
                              times.drawMs, times.presentMs, end - framed, end - start,
                              static_cast<int>(times.textMisses), committed ? 1 : 0);
    // The browser draws at the display's rate (60 a second on a phone); a lower target skips
    // animation frames.
    const int target = page->session.TargetFrameRate();
    const int interval = target > 0 ? std::max(1, 60 / target) : 1;
    if (interval != page->frameInterval) {
        page->frameInterval = interval;
        emscripten_set_main_loop_timing(EM_TIMING_RAF, interval);
    }
}

} // namespace

extern "C" {

// The page was hidden (another tab, the home screen, the phone locked) or shown again: the game
// saves as on an application pause, and the storage gets the save at once, as a hidden page may
// be closed without another word.
EMSCRIPTEN_KEEPALIVE void hailstone_page_hidden(int hidden) {
    if (page == nullptr) {
        return;
    }
    page->scene.SendApplicationPause(hidden != 0);
    page->scene.preferences.Flush();
    CopySavesWhenCommitted();
}

// The browser's back gesture: the back key, as on a phone.
EMSCRIPTEN_KEEPALIVE void hailstone_page_back() {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_AC_BACK;
    event.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    SDL_PushEvent(&event);
    event.type = SDL_KEYUP;
    SDL_PushEvent(&event);
}

} // extern "C"

// The browser runs the frames: this returns at once, and the page lives on.
int RunWindow(Scene& scene, const WindowOptions& options) {
    page = new PageGame(scene, options);
    if (const std::optional<int> failed = page->session.Open()) {
        return *failed;
    }
    EM_ASM(performance.mark("hailstone-window-open"););
    emscripten_set_main_loop_arg(PageFrame, nullptr, 0, false);
    return 0;
}

#else

int RunWindow(Scene& scene, const WindowOptions& options) {
    WindowSession session(scene, options);
    if (const std::optional<int> failed = session.Open()) {
        return *failed;
    }
    while (true) {
        if (const std::optional<int> done = session.Frame()) {
            return *done;
        }
        session.Pace();
    }
}

#endif

} // namespace hailstone
