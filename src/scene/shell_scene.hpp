// The shell's part of the scene: the tab row over the three bottom panels, the settings button and
// panel, the exit dialog behind the back key, the sound switch and the toast box.
#pragma once

#include "scene/widget_builders.hpp"

#include <functional>
#include <string>
#include <string_view>

namespace hailstone {

class GameObject;
class Scene;
class buttonGroup;

namespace scene_names {
// The three panels the tab row switches between, each an empty container the size of the area
// above the tabs; the upgrades, quests and boosters parts of the scene fill them.
inline constexpr std::string_view kUpgradesPanel = "UpgradesPanel";
inline constexpr std::string_view kQuestsPanel = "QuestsPanel";
inline constexpr std::string_view kBoostersPanel = "BoostersPanel";
inline constexpr std::string_view kSettingsPanel = "SettingsPanel";
// Money and level along the top; the settings gear sits in it, under every panel and dialog.
inline constexpr std::string_view kTopBar = "TopBar";
} // namespace scene_names

struct TabPanels {
    GameObject& upgrades;
    GameObject& quests;
    GameObject& boosters;
    buttonGroup& tabs; // the row's looks: tab 0 upgrades, 1 quests, 2 boosters
    // The empty areas under the quests and boosters panels' titles, for their parts to fill.
    GameObject& questsBody;
    GameObject& boostersBody;
};

// The tab row (UPGRADES / QUESTS / BOOSTERS) at the bottom of the canvas and its three panel
// containers above it; upgrades shown, the others hidden.
TabPanels BuildTabRow(Scene& scene, GameObject& canvas);

// The settings panel is a column of rows; each row is one call on this builder, made in
// BuildSettingsRows (shell_scene.cpp). A row's caption is a catalogue row or a label of our own.
class SettingsRows {
public:
    SettingsRows(Scene& scene, GameObject& box, float top, float width);

    // A row with its caption on the left; returns the area on its right for the row's controls
    // (its own width: ControlsWidth()).
    GameObject& Row(const std::string& name, TextSource caption, float height = kRowHeight);
    // A row with its caption over its controls; returns the area below the caption, the row's
    // whole width.
    GameObject& TallRow(const std::string& name, TextSource caption, float controlsHeight);
    // A row that is one wide button.
    GameObject& ButtonRow(const std::string& name, TextSource caption,
                          std::function<void()> onClick, float height = kRowHeight);
    float ControlsWidth() const;
    // Where the next row would end; the panel is shortened to its rows by this.
    float Bottom() const;

    static constexpr float kRowHeight = 104.0f;
    static constexpr float kGap = 18.0f;

private:
    Scene& scene_;
    GameObject& box_;
    float next_; // the top of the next row
    float width_;
};

// Everything else of the shell, built into the game's object and the canvas. Call after the
// economy and play field parts, so the settings panel and the dialog cover them.
void BuildShellScene(Scene& scene, GameObject& game, GameObject& canvas, const TabPanels& tabs);

} // namespace hailstone
