// The game's own pictures and sounds beyond the plain shapes: the scene names them here and the
// front end makes a picture or a clip for each of these names.
#pragma once

#include <array>
#include <string_view>

namespace hailstone::art {

// Full-screen gradients with a faint pattern, one shown behind the field at a time.
inline constexpr std::array<std::string_view, 5> kBackgrounds{
    "background0", "background1", "background2", "background3", "background4"};

// Block rims a block may wear, each with its own explosion: rounded corners of a quarter, round
// ones, cut corners, nearly square ones.
inline constexpr std::array<std::string_view, 4> kBlockFaces{"face-soft", "face-round", "face-cut",
                                                             "face-sharp"};
// Large panels and dialog boxes: a rounded rectangle whose corners stay small on any size.
inline constexpr std::string_view kPanel = "panel";
// Explosion particles: a four-pointed star and a diamond.
inline constexpr std::string_view kSpark = "spark";
inline constexpr std::string_view kShard = "shard";
// The sound switch's two icons and the settings button's gear.
inline constexpr std::string_view kSoundOnIcon = "icon-sound-on";
inline constexpr std::string_view kSoundOffIcon = "icon-sound-off";
inline constexpr std::string_view kSettingsIcon = "icon-settings";
// Pictures the level-up panel picks from.
inline constexpr std::array<std::string_view, 3> kBadges{"badge-star", "badge-crown", "badge-gem"};

inline constexpr std::string_view kBallHitClip = "ballHit";  // a ball against a block
inline constexpr std::string_view kLaserClip = "laser";      // a laser block's beam
inline constexpr std::string_view kShotClip = "shot";        // a ball leaving the cannon
inline constexpr std::string_view kBreakClip = "blockBreak"; // a block destroyed
inline constexpr std::string_view kLevelUpClip = "levelUp";
inline constexpr std::string_view kGameOverClip = "gameOver";
inline constexpr std::string_view kRewardClip = "reward";    // money or a reward collected
inline constexpr std::string_view kButtonClip = "button";    // any button pressed
inline constexpr std::string_view kBoostClip = "boostStart"; // a boost starting

} // namespace hailstone::art
