/*
 * Moves the display and sound settings between the preferences store and the fields of
 * DisplaySettings. Load reads them through ReadSetting, which replaces unusable values and logs
 * them; the setters go through Store, which clamps a value before it reaches field and store
 * alike. Either way in, a field ends up within the range its IntSetting gives.
 */
#include "engine/store/display_settings.hpp"

#include "engine/core/log.hpp"
#include "engine/store/preferences.hpp"

#include <algorithm>
#include <limits>
#include <string>

namespace hailstone {

namespace {

int32_t Clamped(const IntSetting& setting, int32_t value) {
    return std::clamp(value, setting.least, setting.most);
}

// The field takes the clamped value, not the one asked for, so it agrees with what is handed to
// the store: a frame cap of 20 becomes 30 in both.
void Store(Preferences& store, const IntSetting& setting, int32_t value, int32_t& field) {
    field = Clamped(setting, value);
    store.SetInt(setting.key, field);
}

// A switch kept as 0 or 1.
void StoreSwitch(Preferences& store, const IntSetting& setting, bool on, bool& field) {
    int32_t stored = 0;
    Store(store, setting, on ? 1 : 0, stored);
    field = stored != 0;
}

} // namespace

// Corrects only the value returned; the store is const here and keeps what it held, so the log
// line comes again at the next read.
int32_t ReadSetting(const Preferences& store, const IntSetting& setting) {
    if (!store.HasKey(setting.key)) {
        return setting.fallback;
    }
    const std::string key(setting.key);
    constexpr int32_t kLowest = std::numeric_limits<int32_t>::min();
    constexpr int32_t kHighest = std::numeric_limits<int32_t>::max();
    // GetInt answers with the given default when the key holds no number, so two different
    // defaults tell that apart from a real one. A stored lowest integer answers the same to both
    // calls and goes on to be clamped.
    const int32_t number = store.GetInt(key, kLowest);
    // A key that answers both defaults holds a string.
    if (number == kLowest && store.GetInt(key, kHighest) == kHighest) {
        Log::Error("stored " + key + " = \"" + Log::Excerpt(store.GetString(key)) +
                   "\" is not a number; using " + std::to_string(setting.fallback));
        return setting.fallback;
    }
    // For the frame cap, a stored 500 gives 300 and a stored 7 gives 30.
    const int32_t used = Clamped(setting, number);
    if (used != number) {
        Log::Error("stored " + key + " = " + std::to_string(number) + " is out of range " +
                   std::to_string(setting.least) + ".." + std::to_string(setting.most) +
                   "; using " + std::to_string(used));
    }
    return used;
}

// `choices` must not be empty, as front() needs an element. With the frame caps, 60 gives 120,
// while 300 and an unlisted 45 both give 30.
int32_t NextChoice(std::span<const int32_t> choices, int32_t current) {
    const auto found = std::find(choices.begin(), choices.end(), current);
    if (found == choices.end() || found + 1 == choices.end()) {
        return choices.front();
    }
    return *(found + 1);
}

DisplaySettings DisplaySettings::Load(const Preferences& store) {
    DisplaySettings settings;
    settings.frameCap = ReadSetting(store, display_keys::kFrameCap);
    settings.reducedEffects = ReadSetting(store, display_keys::kReducedEffects) != 0;
    settings.volumePercent = ReadSetting(store, display_keys::kVolume);
    settings.numberFormat = ReadSetting(store, display_keys::kNumberFormat);
    settings.musicOn = ReadSetting(store, display_keys::kMusic) != 0;
    settings.musicVolumePercent = ReadSetting(store, display_keys::kMusicVolume);
    return settings;
}

void DisplaySettings::SetFrameCap(Preferences& store, int32_t framesPerSecond) {
    Store(store, display_keys::kFrameCap, framesPerSecond, frameCap);
}

void DisplaySettings::SetReducedEffects(Preferences& store, bool reduced) {
    StoreSwitch(store, display_keys::kReducedEffects, reduced, reducedEffects);
}

void DisplaySettings::SetVolumePercent(Preferences& store, int32_t percent) {
    Store(store, display_keys::kVolume, percent, volumePercent);
}

void DisplaySettings::SetNumberFormat(Preferences& store, int32_t format) {
    Store(store, display_keys::kNumberFormat, format, numberFormat);
}

void DisplaySettings::SetMusicOn(Preferences& store, bool on) {
    StoreSwitch(store, display_keys::kMusic, on, musicOn);
}

void DisplaySettings::SetMusicVolumePercent(Preferences& store, int32_t percent) {
    Store(store, display_keys::kMusicVolume, percent, musicVolumePercent);
}

// With a cap of 60, a target of 300 gives 60, a target of 30 stays 30 and a target of 0 gives 60.
int32_t DisplaySettings::CappedFrameRate(int32_t target) const {
    return target > 0 ? std::min(target, frameCap) : frameCap;
}

} // namespace hailstone
