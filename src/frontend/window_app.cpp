#include "frontend/window_app.hpp"

#include "engine/core/log.hpp"
#include "engine/graphics/shape_names.hpp"
#include "frontend/font_set.hpp"
#include "frontend/frame_log.hpp"
#include "frontend/frame_pacer.hpp"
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

// Runs `work` on a thread of its own from construction until Finish, which throws again what it
// threw. Leaving early waits for it too, so nothing outlives what it works on.
class Overlapped {
public:
    explicit Overlapped(const std::function<void()>& work) {
        if (work) {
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
    SponsorBreakInstall(Scene& scene, std::shared_ptr<SponsorBreak> sponsor)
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

int RunWindow(Scene& scene, const WindowOptions& options) {
    // Vsync would tie the loop to the monitor; the scene's own target frame rate paces it.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    // The software renderer (for pixel checks, or a machine without OpenGL) would otherwise hand
    // each finished frame to OpenGL to show it, which on a machine without a GPU costs more than
    // drawing the frame; the plain X11 framebuffer shows the same pixels.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A missing font is found out before a window flashes up and closes again.
    std::optional<FontSet> fonts;
    try {
        fonts.emplace();
    } catch (const FontMissing& error) {
        Log::Error(error.what());
        return 1;
    }
    if (!ChooseVideoDriver()) {
        Log::Error("no display: neither DISPLAY nor WAYLAND_DISPLAY is set");
        return 1;
    }
    Overlapped preparation(options.prepareScene);
    VideoSession video;
    if (!video.Ok()) {
        Log::Error(std::string("cannot open a display: ") + SDL_GetError());
        return 1;
    }
    // The window's own session now holds video; the check's may go without stopping it.
    if (Kept().open) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        Kept().open = false;
    }
    const Uint32 flags =
        SDL_WINDOW_RESIZABLE | (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    const auto open = [&](Uint32 extra) {
        return WindowPtr(SDL_CreateWindow("Hailstone", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, std::max(1, options.width),
                                          std::max(1, options.height), flags | extra));
    };
    // The renderer draws with OpenGL where it can; a window made for OpenGL from the start is not
    // made a second time when the renderer starts (about 4 ms). A renderer named in
    // SDL_RENDER_DRIVER gets the plain window it would get anyway, and so does a machine without
    // OpenGL.
    WindowPtr window = WantsOpenGlWindow() ? open(SDL_WINDOW_OPENGL) : nullptr;
    if (!window) {
        window = open(0);
    }
    if (!window) {
        Log::Error(std::string("cannot open the window: ") + SDL_GetError());
        return 1;
    }
    RendererPtr renderer(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED));
    if (!renderer) {
        renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
    }
    if (!renderer) {
        Log::Error(std::string("cannot draw in the window: ") + SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawBlendMode(renderer.get(), SDL_BLENDMODE_BLEND);
    preparation.Finish();

    // Opened once the first frame is shown: finding a device can take longer than that frame.
    std::optional<SoundPlayer> sound;
    PictureBook pictures(renderer.get());
    TextCache texts(renderer.get(), *fonts);
    QuadPainter quads(renderer.get());
    WorldPainter world(quads, pictures, texts);
    WidgetPainter widgets(quads, pictures, texts);
    InputFeeder feeder;
    feeder.SetRecording(static_cast<bool>(options.recordFrame));
    FramePacer pacer;
    StopSignalWatch signals;
    const auto sponsor = std::make_shared<SponsorBreak>(options.sponsorBreakSeconds);
    const SponsorBreakInstall install(scene, sponsor);
    bool inBreak = false;
    double loopSeconds = 0; // real time, also while the game gets no frames
    const bool wantsScreenshot = !options.screenshotPath.empty();
    const float screenshotAt = std::max(0.0f, options.screenshotAtSeconds);
    std::optional<FrameLog> frameLog;
    if (!options.profilePath.empty()) {
        frameLog.emplace(options.profilePath, std::cerr);
    }

    while (true) {
        const float sinceLastFrame = pacer.BeginFrame(FramePacer::Clock::now());
        const float realDelta = std::min(sinceLastFrame, kLongestFrameSeconds);
        loopSeconds += realDelta;

        const Vec2 windowSize = WindowSize(window.get());
        bool quit = false;
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            if (sponsor->Handle(event, windowSize)) {
                continue;
            }
            const WindowSignal signal = feeder.Handle(event, scene.input, windowSize);
            if (signal.paused) {
                scene.SendApplicationPause(*signal.paused);
            }
            quit = quit || signal.quit;
        }
        if (quit || signals.Signalled()) {
            Close(scene, feeder, options);
            return 0;
        }
        feeder.FeedScreenSize(scene.input, WindowSize(window.get()));
        feeder.FlushTouches(scene.input);

        FrameTimes times;
        const std::size_t missesBefore = texts.Misses();
        double mark = frameLog ? ThreadCpuSeconds() : 0.0;
        // The CPU time since the last mark, in milliseconds, when the frames are logged.
        const auto lap = [&] {
            if (!frameLog) {
                return 0.0;
            }
            const double now = ThreadCpuSeconds();
            const double milliseconds = (now - mark) * 1e3;
            mark = now;
            return milliseconds;
        };
        if (sponsor->Visible()) {
            if (!inBreak) {
                inBreak = true;
                scene.SendApplicationPause(true);
            }
            sponsor->Update(sinceLastFrame);
        }
        if (!sponsor->Visible()) {
            if (inBreak) {
                inBreak = false;
                // The release of the press that asked for the video went to the break.
                if (scene.input.PointerHeld()) {
                    scene.input.ReleasePointer(scene.input.PointerPosition());
                }
                scene.SendApplicationPause(false);
            }
            // Only frames the scene runs are recorded: a replay runs each of them.
            if (options.recordFrame) {
                options.recordFrame({.realDelta = realDelta, .events = feeder.TakeFedEvents()});
            }
            scene.Frame(realDelta);
        }
        times.sceneMs = lap();
        if (scene.QuitRequested()) {
            scene.SendApplicationQuit();
            return 0;
        }

        if (sound) {
            sound->SetPaused(scene.audio.paused || inBreak);
            for (const PlayRequest& request : scene.audio.TakePlayRequests()) {
                sound->Play(request.clip, request.volume * scene.display.VolumeFactor());
            }
        }

        const bool minimised = (SDL_GetWindowFlags(window.get()) & SDL_WINDOW_MINIMIZED) != 0;
        if (!minimised || wantsScreenshot) {
            const Vec2 output = OutputSize(renderer.get());
            const SDL_Color clear = ToSdlColor(kClearColor);
            SDL_SetRenderDrawColor(renderer.get(), clear.r, clear.g, clear.b, clear.a);
            SDL_RenderClear(renderer.get());
            world.Draw(scene, output);
            widgets.Draw(scene, output);
            DrawSponsorBreak(*sponsor, quads, pictures, texts, output);
            if (options.showFps) {
                DrawFrameTime(quads, pictures, texts, pacer.SmoothedFrameMilliseconds(), output);
            }
            times.drawMs = lap();
            // Game time stands still while the game is frozen (a level-up panel waits for the
            // player, a sponsor break shows); a screenshot due then would never come, so real
            // time counts instead.
            const bool frozen = scene.time.timeScale <= 0 || inBreak;
            const double clock = frozen ? std::max(scene.time.time, loopSeconds) : scene.time.time;
            if (wantsScreenshot && clock >= screenshotAt) {
                const bool written = WriteScreenshot(renderer.get(), options.screenshotPath);
                Close(scene, feeder, options);
                return written ? 0 : 1;
            }
            SDL_RenderPresent(renderer.get());
            times.presentMs = lap();
            texts.EndFrame();
        }
        if (frameLog) {
            times.textMisses = texts.Misses() - missesBefore;
            frameLog->Add(times);
        }
        if (!sound) {
            sound.emplace();
            if (!sound->HasDevice()) {
                Log::Debug("no sound device: playing silently");
            }
        }
        // A minimised window needs no frames at full speed; the game goes on at a calm pace. A
        // sponsor break is a countdown over a still picture: a calm pace shows it as well.
        const int target = scene.display.CappedFrameRate(scene.targetFrameRate);
        const int calm = minimised ? 30 : inBreak ? kSponsorBreakFrameRate : 0;
        pacer.SetTargetFrameRate(calm > 0 ? std::min(target, calm) : target);
        pacer.Wait();
    }
}

} // namespace hailstone
