// The geometry every part of the scene agrees on: the play field in world units and the interface
// in reference-canvas pixels. Change a value here, not in the part that uses it.
#pragma once

#include "engine/ui/rect_transform.hpp"
#include "shooter/player.hpp"

namespace hailstone::layout {

// The camera: orthographic size 5 (half the view height) on a 9:16 portrait screen.
inline constexpr float kCameraSize = 5.0f;
inline constexpr float kFieldWidth = 5.625f; // 10 units tall at 9:16
inline constexpr float kFieldLeft = -kFieldWidth / 2;
inline constexpr float kFieldRight = kFieldWidth / 2;
inline constexpr float kFieldTop = kCameraSize;
inline constexpr float kFieldBottom = -kCameraSize;

// The cannon's interface band: the lowest tenths of the screen, where presses never aim.
inline constexpr float kInterfaceBandTop =
    kFieldBottom + 2.0f * kCameraSize / 10.0f * Player::kInterfaceBandTenths; // y = -3

// The bottom zone ("Boundary") lies just above the interface band, so a block that reaches it has
// visibly got past the cannon; the fire point sits a little above it.
inline constexpr float kBottomZoneY = kInterfaceBandTop;
inline constexpr float kFirePointY = kInterfaceBandTop + 0.45f;
inline constexpr float kWallThickness = 1.0f; // thick, so no ball tunnels through at top speed

// The interface is laid out in a 1080 x 1920 reference canvas, origin bottom-left; the canvas
// takes its size from here.
inline constexpr float kCanvasWidth = 1080.0f;
inline constexpr float kCanvasHeight = 1920.0f;
// The upgrade panel fills the interface band: 384 units.
inline constexpr float kUpgradePanelHeight = kCanvasHeight / 10.0f * Player::kInterfaceBandTenths;
inline constexpr float kTopBarHeight = 236.0f; // money, level and the settings gear
// The right end of the top bar, where the settings gear sits.
inline constexpr float kGearArea = 150.0f;
// The smallest text a player reads: at 360 x 640 (a third of a pixel per unit) still 11 pixels
// to the em, at 540 x 960 about 18.
inline constexpr float kSmallFont = 42.0f;

// The boss bar's strip just under the top bar, shown in boss waves.
inline constexpr float kBossStripHeight = 76.0f;

// Where blocks are seen and tapped, in canvas units, on a canvas of `canvasSize`: from the
// interface band up to the boss strip under the top bar. No control lies over it.
inline Rect PlayArea(Vec2 canvasSize) {
    return {{0.0f, kUpgradePanelHeight},
            {canvasSize.x, canvasSize.y - kUpgradePanelHeight - kTopBarHeight - kBossStripHeight}};
}

} // namespace hailstone::layout
