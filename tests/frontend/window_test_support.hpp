// What the window tests share: a window on the test's X server drawn by the software renderer, a
// screenshot run, and pixel counting.
#pragma once

#include "engine/core/color.hpp"
#include "frontend/png_reader.hpp"
#include "frontend/window_app.hpp"
#include "frontend/xvfb_display.hpp"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

namespace hailstone::testing_support {

// Windows open on `display`; the software renderer gives the same pixels on every machine.
inline void UseDisplay(const XvfbDisplay& display) {
    setenv("DISPLAY", display.Name().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// Plays `scene` in a default window until `seconds` of game time and reads the screenshot back;
// nothing when the run failed. HAILSTONE_KEEP_SCREENSHOTS keeps the file for a look.
inline std::optional<Image> PlayAndShoot(Scene& scene, float seconds,
                                         const std::filesystem::path& path) {
    WindowOptions options;
    options.screenshotPath = path.string();
    options.screenshotAtSeconds = seconds;
    if (RunWindow(scene, options) != 0) {
        return std::nullopt;
    }
    Image image = ReadPng(path);
    if (std::getenv("HAILSTONE_KEEP_SCREENSHOTS") == nullptr) {
        std::filesystem::remove(path);
    }
    return image;
}

inline bool Near(const uint8_t* pixel, Color color, int tolerance) {
    const auto channel = [](float value) { return static_cast<int>(std::lround(value * 255)); };
    return std::abs(pixel[0] - channel(color.r)) <= tolerance &&
           std::abs(pixel[1] - channel(color.g)) <= tolerance &&
           std::abs(pixel[2] - channel(color.b)) <= tolerance;
}

inline bool IsWhite(const uint8_t* pixel) {
    return pixel[0] > 235 && pixel[1] > 235 && pixel[2] > 235;
}

struct PixelBox {
    int left, top, right, bottom; // image pixels, y down, right and bottom exclusive

    int Area() const { return (right - left) * (bottom - top); }
};

inline int CountIn(const Image& image, const PixelBox& box,
                   const std::function<bool(const uint8_t*)>& test) {
    int count = 0;
    for (int y = std::max(0, box.top); y < std::min(box.bottom, image.height); ++y) {
        for (int x = std::max(0, box.left); x < std::min(box.right, image.width); ++x) {
            count += test(image.At(x, y)) ? 1 : 0;
        }
    }
    return count;
}

inline int CountNear(const Image& image, const PixelBox& box, Color color, int tolerance) {
    return CountIn(image, box, [&](const uint8_t* p) { return Near(p, color, tolerance); });
}

} // namespace hailstone::testing_support
