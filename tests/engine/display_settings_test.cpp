// The display settings: remembered across a restart of the store, refused or clamped with a log
// line when the store holds something else, and the frame cap holding the window's pacing.
#include "engine/log_capture.hpp"
#include "engine/store/display_settings.hpp"
#include "engine/store/preferences.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

namespace hailstone {
namespace {

using testing_support::LogCapture;
using testing_support::TempFolder;

TEST(DisplaySettingsTest, AnEmptyStoreGivesTheDefaults) {
    // The defaults come from Load finding no keys, not from values written to the store
    // beforehand.
    const DisplaySettings settings = DisplaySettings::Load(Preferences::OpenInMemory());
    EXPECT_EQ(settings.frameCap, 300);
    EXPECT_FALSE(settings.reducedEffects);
    EXPECT_EQ(settings.volumePercent, 100);
    EXPECT_EQ(settings.numberFormat, 0);
}

TEST(DisplaySettingsTest, SettingsAreRememberedAcrossARestart) {
    TempFolder folder;
    {
        // The scope closes the store before it is opened again, so the values read below must come
        // from the file.
        Preferences store = Preferences::OpenFile(folder / "store.sqlite3");
        DisplaySettings settings = DisplaySettings::Load(store);
        // Each setter takes the store as well, since it changes the field and writes the value in
        // one call.
        settings.SetFrameCap(store, 60);
        settings.SetReducedEffects(store, true);
        settings.SetVolumePercent(store, 35);
        settings.SetNumberFormat(store, 2);
    }
    const DisplaySettings again =
        DisplaySettings::Load(Preferences::OpenFile(folder / "store.sqlite3"));
    EXPECT_EQ(again.frameCap, 60);
    EXPECT_TRUE(again.reducedEffects);
    EXPECT_EQ(again.volumePercent, 35);
    EXPECT_EQ(again.numberFormat, 2);
}

TEST(DisplaySettingsTest, StoredValuesOutOfRangeOrOfTheWrongTypeAreNotUsed) {
    LogCapture log;
    Preferences store = Preferences::OpenInMemory();
    // Numbers out of range move to the nearest limit: 5000 becomes 300, -7 becomes 0 and 900
    // becomes 100. Text where a number belongs gives the default instead.
    store.SetInt(display_keys::kFrameCap.key, 5000);
    store.SetInt(display_keys::kVolume.key, -7);
    store.SetString(display_keys::kNumberFormat.key, "scientific");
    // Switches are stored as integers, and 1 reads back as on.
    store.SetInt(display_keys::kReducedEffects.key, 1);
    store.SetInt(display_keys::kMusicVolume.key, 900);
    const DisplaySettings settings = DisplaySettings::Load(store);
    EXPECT_EQ(settings.musicVolumePercent, 100);
    EXPECT_TRUE(settings.musicOn) << "absent: the music plays";
    EXPECT_EQ(settings.frameCap, 300);
    // The default is 100, so the 0 shows that the value was clamped and not replaced by the
    // default.
    EXPECT_EQ(settings.volumePercent, 0);
    EXPECT_EQ(settings.numberFormat, 0);
    EXPECT_TRUE(settings.reducedEffects);
    const std::string text = log.Text();
    // The log line names the key, the stored value, the allowed range and the value used in its
    // place.
    EXPECT_NE(text.find("FRAME_CAP = 5000 is out of range 30..300; using 300"), std::string::npos);
    EXPECT_NE(text.find("VOLUME = -7 is out of range 0..100; using 0"), std::string::npos);
    EXPECT_NE(text.find("NUMBER_FORMAT = \"scientific\" is not a number; using 0"),
              std::string::npos);
}

TEST(DisplaySettingsTest, SettersClampIntoTheRange) {
    Preferences store = Preferences::OpenInMemory();
    DisplaySettings settings;
    settings.SetVolumePercent(store, 250);
    settings.SetFrameCap(store, 1);
    EXPECT_EQ(settings.volumePercent, 100);
    // The store gets the clamped 100, not the 250 asked for, so the next Load has nothing to
    // correct.
    EXPECT_EQ(store.GetInt(display_keys::kVolume.key), 100);
    EXPECT_EQ(settings.frameCap, 30);
    settings.SetMusicVolumePercent(store, -3);
    EXPECT_EQ(store.GetInt(display_keys::kMusicVolume.key), 0);
    EXPECT_FLOAT_EQ(settings.MusicVolumeFactor(), 0.0f);
}

// The lower of cap and target wins: 300 is held to 60, while 30 is already below the cap and
// stays. A target of 0 needs its own case, as a plain minimum would return 0.
TEST(DisplaySettingsTest, TheFrameCapHoldsTheTargetDown) {
    DisplaySettings settings;
    settings.frameCap = 60;
    EXPECT_EQ(settings.CappedFrameRate(300), 60);
    EXPECT_EQ(settings.CappedFrameRate(30), 30);
    EXPECT_EQ(settings.CappedFrameRate(0), 60); // "as fast as possible" is capped too
}

TEST(DisplaySettingsTest, ChoicesCycleAndAStrangeValueStartsAgain) {
    EXPECT_EQ(NextChoice(kFrameCaps, 30), 60);
    EXPECT_EQ(NextChoice(kFrameCaps, 120), 300);
    // After the last choice the list starts again at its first.
    EXPECT_EQ(NextChoice(kFrameCaps, 300), 30);
    // 90 is not one of the choices, so the answer is the first one and not the next higher, 120.
    EXPECT_EQ(NextChoice(kFrameCaps, 90), 30);
}

} // namespace
} // namespace hailstone
