// How the player wants the game shown and heard, apart from the rules: the frame cap, reduced
// effects, the sound volume and the number format. Kept in the preferences store, each under its
// key with its range; the front end and the game read them here.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace hailstone {

class Preferences;

// A stored integer setting: its key, the values it may hold and the value used when it is absent.
struct IntSetting {
    std::string_view key;
    int32_t least;
    int32_t most;
    int32_t fallback;
};

namespace display_keys {
// Frames per second the window aims for at most; the game asks for 300.
inline constexpr IntSetting kFrameCap{"FRAME_CAP", 30, 300, 300};
// 1: no ball trails and fewer particles.
inline constexpr IntSetting kReducedEffects{"REDUCED_EFFECTS", 0, 1, 0};
// Percent of the synthesised loudness; the sound switch mutes apart from it.
inline constexpr IntSetting kVolume{"VOLUME", 0, 100, 100};
// 0 short (suffix) form, 1 scientific, 2 local units (Korean and Japanese only).
inline constexpr IntSetting kNumberFormat{"NUMBER_FORMAT", 0, 2, 0};
// 1: the music plays (under the sound switch, which mutes it with everything else).
inline constexpr IntSetting kMusic{"MUSIC", 0, 1, 1};
// Percent of the music's synthesised loudness, apart from the other sounds' volume.
inline constexpr IntSetting kMusicVolume{"MUSIC_VOLUME", 0, 100, 50};
} // namespace display_keys

// The frame caps the settings offer, lowest first.
inline constexpr int32_t kFrameCaps[] = {30, 60, 120, 300};

// The value stored under `setting.key`: the fallback when absent; a value of the wrong type or out
// of range is not used: the fallback (wrong type) or the nearest end of the range (out of range)
// is, with a log line naming the key, the value and what was used.
int32_t ReadSetting(const Preferences& store, const IntSetting& setting);

// The next of `choices` after `current` (the first after the last, or when `current` is none of
// them): what one press on a setting that cycles through its values gives.
int32_t NextChoice(std::span<const int32_t> choices, int32_t current);

struct DisplaySettings {
    int32_t frameCap = display_keys::kFrameCap.fallback;
    bool reducedEffects = false;
    int32_t volumePercent = display_keys::kVolume.fallback;
    int32_t numberFormat = display_keys::kNumberFormat.fallback;
    bool musicOn = display_keys::kMusic.fallback != 0;
    int32_t musicVolumePercent = display_keys::kMusicVolume.fallback;

    // Reads every setting from `store` (see ReadSetting).
    static DisplaySettings Load(const Preferences& store);

    // Set one setting and store it at once; values outside their range are clamped into it.
    void SetFrameCap(Preferences& store, int32_t framesPerSecond);
    void SetReducedEffects(Preferences& store, bool reduced);
    void SetVolumePercent(Preferences& store, int32_t percent);
    void SetNumberFormat(Preferences& store, int32_t format);
    void SetMusicOn(Preferences& store, bool on);
    void SetMusicVolumePercent(Preferences& store, int32_t percent);

    // The frame rate to pace to: the scene's target, held under the cap (a target of 0 or less,
    // "as fast as possible", becomes the cap).
    int32_t CappedFrameRate(int32_t target) const;
    // The factor every sound's volume is multiplied by, 0 to 1.
    float VolumeFactor() const { return static_cast<float>(volumePercent) / 100.0f; }
    // The music's volume, 0 to 1.
    float MusicVolumeFactor() const { return static_cast<float>(musicVolumePercent) / 100.0f; }
};

} // namespace hailstone
