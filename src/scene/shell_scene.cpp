/*
 * Builds the interface around play: the tab row with its three panels, the settings panel and its
 * rows, the statistics screen, the exit dialog, the toast and the reward badge. BuildTabRow comes
 * first, because BuildShellScene takes the TabPanels it returns and hangs the badge and the jump
 * to the quests tab on them. Panels and dialogs are built once, and presses then show or hide
 * them. Handlers keep a Ref to their target, or look up a global instance, and test it on each
 * press, so a press after the target is gone does nothing. SettingsRows stacks the settings from
 * the top down, and BuildSettings then trims the box to the height they used.
 */
#include "scene/shell_scene.hpp"

#include "economy/statistics.hpp"
#include "engine/scene.hpp"
#include "engine/ui/widgets.hpp"
#include "foundation/languaage_settext.hpp"
#include "playfield/game_manager.hpp"
#include "scene/art_names.hpp"
#include "scene/layout.hpp"
#include "scene/panel_builders.hpp"
#include "scene/widget_builders.hpp"
#include "scene/widget_names.hpp"
#include "shell/back_button.hpp"
#include "shell/button_group.hpp"
#include "shell/display_choice.hpp"
#include "shell/language_choice.hpp"
#include "shell/pause_while_shown.hpp"
#include "shell/resolve_bug.hpp"
#include "shell/reward_badge.hpp"
#include "shell/settings_button.hpp"
#include "shell/sound_manager.hpp"
#include "shell/statistics_screen.hpp"
#include "shell/toast.hpp"

#include <array>
#include <utility>

namespace hailstone {

namespace {

using layout::kCanvasWidth;
using layout::kTopBarHeight;
using layout::kUpgradePanelHeight;
using panel_colors::kCalmButton;
using panel_colors::kDimText;
using panel_colors::kGold;
using panel_colors::kInk;
using panel_colors::kOverlay;
constexpr Color kPanelColor = panel_colors::kPanel;
constexpr Color kCellColor = panel_colors::kCell;
constexpr Color kTabRowColor = panel_colors::kTabRow;

// The tab row sits on top of the interface band, like folder tabs over their panels, which fill
// the rest of the band.
constexpr float kTabRowHeight = 72.0f;
// The row's lower edge lies at this height, so panels and row together fill kUpgradePanelHeight
// exactly; changing kTabRowHeight moves both.
constexpr float kTabPanelHeight = kUpgradePanelHeight - kTabRowHeight;

// Catalogue rows and labels the shell shows.
constexpr int kUpgradesRow = 0;
// These numbers index the text catalogue, so they must follow it if its rows move. Captions
// without a row are given as {-1, label} instead.
constexpr int kQuestsRow = 1;
constexpr int kBoostersRow = 2;
constexpr int kSettingsRow = 35;
constexpr int kSoundOnRow = 36;
constexpr int kLanguageRow = 38;
constexpr int kPauseRow = 39;
constexpr int kChangeBackgroundRow = 40;
constexpr int kNextWaveRow = 41;
constexpr int kExitQuestionRow = 48;
constexpr int kYesRow = 49;
constexpr int kNoRow = 50;
constexpr int kCloseRow = 60;

// A button filled with `color` and a caption over all of it.
GameObject& CaptionedButton(Scene& scene, const std::string& name, GameObject& parent, Vec2 min,
                            Vec2 size, TextSource caption, Color color,
                            std::function<void()> onClick, float fontSize = 0.0f) {
    GameObject& button = CornerWidget(scene, name, parent, min, size);
    AddImage(button, color);
    // The handler is moved into the button, so `onClick` is empty from here on.
    button.AddComponent<Button>().AddClickHandler(std::move(onClick));
    GameObject& label =
        CornerWidget(scene, name + "Caption", button, {10.0f, 0.0f}, {size.x - 20.0f, size.y});
    // A font size of 0, the default, means "fit the height": 42 % of it, but not below the small
    // font. A button 110 high asks for 46.2. Tabs and language buttons pass the small font
    // outright.
    AddCatalogueText(label, caption,
                     fontSize > 0 ? fontSize : std::max(layout::kSmallFont, size.y * 0.42f), kInk);
    return button;
}

// A dimmed full-screen cover that takes every press, holding a centred rounded box; hidden.
// A dialog that may open over another one hides it whole: its cover is opaque.
std::pair<GameObject&, GameObject&> Dialog(Scene& scene, GameObject& canvas,
                                           const std::string& name, Vec2 boxSize,
                                           bool overAnother = false) {
    GameObject& overlay = StretchedWidget(scene, name, canvas);
    // The cover is square and spans the canvas; only its colour differs between the two kinds of
    // dialog.
    AddImage(overlay, overAnother ? panel_colors::kBackdrop : kOverlay, shapes::kSquare);
    GameObject& box =
        AnchoredWidget(scene, name + "Box", overlay, {0.5f, 0.5f}, {0.0f, 0.0f}, boxSize);
    AddImage(box, kPanelColor, art::kPanel);
    // Hidden before the caller fills the box, so what a caller adds is built under an inactive
    // parent.
    overlay.SetActive(false);
    return {overlay, box};
}

// Calls `operation` on the wave director, if there is one by then.
std::function<void()> OnWaveDirector(void (GameManager::*operation)()) {
    // The director is looked up at each press, not captured here, so the settings can be built
    // before it exists and still reach it later.
    return [operation] {
        if (GameManager* director = GameManager::_instance.Get()) {
            (director->*operation)();
        }
    };
}

} // namespace

// Lays out the tabs and their panels and returns references to them for the code that fills the
// panels. The group and the panels are made first, because the tab buttons' handlers need the
// panels and the buttons are entered in the group.
TabPanels BuildTabRow(Scene& scene, GameObject& canvas) {
    GameObject& row = CornerWidget(scene, "TabRow", canvas, {0.0f, kTabPanelHeight},
                                   {kCanvasWidth, kTabRowHeight});
    AddImage(row, kTabRowColor, shapes::kSquare);
    // All three panels get the same rectangle from the canvas's lower-left corner up to the tab
    // row, so they overlap and only one may be active at a time.
    auto panelAt = [&](std::string_view name) -> GameObject& {
        return CornerWidget(scene, std::string(name), canvas, {0.0f, 0.0f},
                            {kCanvasWidth, kTabPanelHeight});
    };
    auto& group = row.AddComponent<buttonGroup>();
    GameObject& upgrades = panelAt(scene_names::kUpgradesPanel);
    GameObject& quests = panelAt(scene_names::kQuestsPanel);
    GameObject& boosters = panelAt(scene_names::kBoostersPanel);
    // The quests and boosters panels give their whole height to a body their parts fill: the
    // highlighted tab above names them.
    auto titled = [&](GameObject& panel) -> GameObject& {
        // Applied to quests and boosters only. The upgrades panel gets no background here and
        // stays active, which makes it the panel seen at the start.
        AddImage(panel, kPanelColor, shapes::kSquare);
        panel.SetActive(false);
        // The body takes its name from the panel, so renaming a panel renames its body too.
        return CornerWidget(scene, panel.name + "Body", panel, {0.0f, 0.0f},
                            {kCanvasWidth, kTabPanelHeight});
    };
    GameObject& questsBody = titled(quests);
    GameObject& boostersBody = titled(boosters);
    TabPanels panels{upgrades, quests, boosters, group, questsBody, boostersBody};

    group.colorChange = true;
    group.color1 = kCalmButton;
    group.sizeChange = true;
    constexpr float kGap = 8.0f;
    // Three tabs and four gaps, one at each end and two between. On a canvas 1080 wide that is
    // (1080 - 32) / 3, about 349.3.
    const float width = (kCanvasWidth - 4 * kGap) / 3;
    group.smallWidth = width;
    // The selected tab stands taller, out of the row.
    group.smallHeight = kTabRowHeight - 2 * kGap;
    group.bigWidth = width;
    // 72 - 4 = 68 for the selected tab, against 72 - 16 = 56 for the others; the width is the same
    // for both, so selecting a tab moves no neighbour sideways.
    group.bigHeight = kTabRowHeight - kGap / 2;
    // The order here fixes each tab's index, in the button names and in `group.buttons`. The
    // reward badge and the quests jump in BuildShellScene both count on quests being 1.
    const std::array<std::pair<GameObject*, int>, 3> tabs{{{&panels.upgrades, kUpgradesRow},
                                                           {&panels.quests, kQuestsRow},
                                                           {&panels.boosters, kBoostersRow}}};
    // Refs rather than the references in `panels`, because the click handlers outlive this call.
    std::vector<Ref<GameObject>> all{panels.upgrades.SelfRef(), panels.quests.SelfRef(),
                                     panels.boosters.SelfRef()};
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        // Each handler owns a copy of the whole list and the one panel it shows. A press therefore
        // needs no record of the tab shown before: it switches every panel, on if it matches and
        // off if not.
        auto show = [all, shows = tabs[i].first->SelfRef()] {
            for (const Ref<GameObject>& panel : all) {
                if (panel) {
                    panel->SetActive(panel == shows);
                }
            }
        };
        // With a canvas 1080 wide the tabs start at 8, about 365.3 and about 722.7, and the last
        // ends at 1072, one gap from the edge.
        GameObject& tab = CaptionedButton(scene, widget_names::TabButton(static_cast<int>(i)), row,
                                          {kGap + static_cast<float>(i) * (width + kGap), 0.0f},
                                          {width, group.smallHeight}, {tabs[i].second}, kCalmButton,
                                          std::move(show), layout::kSmallFont);
        group.buttons.push_back(tab.SelfRef());
    }
    return panels;
}

// `top` is the y of the first row's upper edge, measured from the box's lower edge. `next_` starts
// there and only goes down, so the order of calls is the order of the rows.
SettingsRows::SettingsRows(Scene& scene, GameObject& box, float top, float width)
    : scene_(scene), box_(box), next_(top), width_(width) {}

// Lies one gap below the last row, or at the starting `top` if no row was added. BuildSettings
// reads it after the last row to find the unused height.
float SettingsRows::Bottom() const {
    return next_;
}

// Half the row. Callers size their controls by it, so it must agree with the width Row gives the
// controls area.
float SettingsRows::ControlsWidth() const {
    return width_ * 0.5f;
}

// Moves the cursor down by `height` first, since a widget is placed by its lower-left corner, and
// by a further gap afterwards. Returns the empty controls area on the right, which the caller
// fills in coordinates of its own.
GameObject& SettingsRows::Row(const std::string& name, TextSource caption, float height) {
    next_ -= height;
    GameObject& row = CornerWidget(scene_, name, box_, {kGap * 2, next_}, {width_, height});
    AddImage(row, kCellColor);
    // The caption gets the other half less two gaps, so a long translation has less than half the
    // row to fit in.
    const float captionWidth = width_ - ControlsWidth() - kGap * 2;
    GameObject& label =
        CornerWidget(scene_, name + "Caption", row, {kGap * 1.5f, 0.0f}, {captionWidth, height});
    AddCatalogueText(label, caption, layout::kSmallFont, Color::White(), TextAlignment::Left);
    GameObject& controls =
        CornerWidget(scene_, name + "Controls", row, {width_ - ControlsWidth() - kGap, 0.0f},
                     {ControlsWidth(), height});
    next_ -= kGap;
    return controls;
}

// For controls that need the whole width: the caption goes above them instead of beside them. The
// language row asks for 96 and so takes 64 + 96 = 160, plus the gap.
GameObject& SettingsRows::TallRow(const std::string& name, TextSource caption,
                                  float controlsHeight) {
    constexpr float kCaptionHeight = 64.0f;
    const float height = kCaptionHeight + controlsHeight;
    next_ -= height;
    GameObject& row = CornerWidget(scene_, name, box_, {kGap * 2, next_}, {width_, height});
    AddImage(row, kCellColor);
    GameObject& label = CornerWidget(scene_, name + "Caption", row, {kGap * 1.5f, controlsHeight},
                                     {width_ - kGap * 3, kCaptionHeight});
    AddCatalogueText(label, caption, layout::kSmallFont, Color::White(), TextAlignment::Left);
    // This area is the row's width less one gap at each side, not ControlsWidth(); callers should
    // measure it, as the language row does.
    GameObject& controls = CornerWidget(scene_, name + "Controls", row, {kGap, 0.0f},
                                        {width_ - 2 * kGap, controlsHeight});
    next_ -= kGap;
    return controls;
}

// The row is itself the button, with no caption area beside it. It returns the button, not a
// controls area as the other two do.
GameObject& SettingsRows::ButtonRow(const std::string& name, TextSource caption,
                                    std::function<void()> onClick, float height) {
    next_ -= height;
    GameObject& button = CaptionedButton(scene_, name, box_, {kGap * 2, next_}, {width_, height},
                                         caption, kCalmButton, std::move(onClick));
    next_ -= kGap;
    return button;
}

namespace {

// The sound switch: an icon and "SOUND ON" / "SOUND OFF" on one button.
void AddSoundRow(Scene& scene, SettingsRows& rows, SoundManager& sound) {
    GameObject& controls = rows.Row("SoundRow", {-1, "settings.sound"});
    // Ten units are left free above and below the button.
    const float height = SettingsRows::kRowHeight - 20.0f;
    GameObject& button =
        CornerWidget(scene, "SoundButton", controls, {0.0f, 10.0f}, {rows.ControlsWidth(), height});
    AddImage(button, kCalmButton);
    const Ref<SoundManager> switchRef = sound.RefTo<SoundManager>();
    button.AddComponent<Button>().AddClickHandler([switchRef] {
        if (switchRef) {
            switchRef->TurnOnOffSound();
        }
    });
    // A square icon as high as the button less 16. Its right edge is at 18 + height - 16 = height
    // + 2, so the caption, starting at height + 10, clears it by 8 at whatever height the row has.
    GameObject& icon =
        CornerWidget(scene, "SoundIcon", button, {18.0f, 8.0f}, {height - 16.0f, height - 16.0f});
    UiImage& iconImage = AddImage(icon, kInk, art::kSoundOnIcon);
    // The icon lies over the button and must not take the press meant for it.
    iconImage.raycastTarget = false;
    GameObject& label = CornerWidget(scene, "SoundCaption", button, {height + 10.0f, 0.0f},
                                     {rows.ControlsWidth() - height - 30.0f, height});
    AddCatalogueText(label, {kSoundOnRow}, layout::kSmallFont, kInk, TextAlignment::Left);
    // The manager gets the image, both icon names and the caption's text component, so that the
    // switch can change what the button shows. The widgets start in the "on" state.
    sound.soundImage = iconImage.RefTo<UiImage>();
    sound.spSound = std::string(art::kSoundOnIcon);
    sound.spNoSound = std::string(art::kSoundOffIcon);
    sound.soundLabel = label.GetComponentRef<LanguaageSettext>();
}

// Device, Korean, Japanese, English; the current one highlighted.
void AddLanguageRow(Scene& scene, SettingsRows& rows) {
    constexpr float kButtonsHeight = 96.0f;
    GameObject& controls = rows.TallRow("LanguageRow", {kLanguageRow}, kButtonsHeight);
    struct Option {
        std::string_view label;
        std::optional<Language> language;
    };
    // An empty language stands for following the device. The array's order is the order on screen
    // and numbers the button names.
    const std::array<Option, 4> options{{{"settings.language.device", std::nullopt},
                                         {"settings.language.korean", Language::Korean},
                                         {"settings.language.japanese", Language::Japanese},
                                         {"settings.language.english", Language::English}}};
    auto& group = controls.AddComponent<buttonGroup>();
    group.colorChange = true;
    group.color1 = kCalmButton;
    auto& choice = controls.AddComponent<LanguageChoice>();
    choice.group = group.RefTo<buttonGroup>();
    constexpr float kGap = 8.0f;
    // Measured from the area itself, because TallRow's controls are wider than ControlsWidth().
    // Three gaps of 8 separate the four buttons.
    const float controlsWidth = controls.GetComponent<RectTransform>()->Size().x;
    const float width = (controlsWidth - 3 * kGap) / 4;
    for (std::size_t i = 0; i < options.size(); ++i) {
        // The button's own handler is empty: the choice of language is left to the group and the
        // LanguageChoice, which both receive the button below.
        GameObject& button = CaptionedButton(
            scene, "Language" + std::to_string(i), controls,
            {static_cast<float>(i) * (width + kGap), 12.0f}, {width, kButtonsHeight - 24.0f},
            {-1, options[i].label}, kCalmButton, [] {}, layout::kSmallFont);
        group.buttons.push_back(button.SelfRef());
        // Pairs each button with its language, in the same order as `group.buttons`; a new option
        // belongs in both lists.
        choice.choices.push_back({button.SelfRef(), options[i].language});
    }
}

// The display rows are a little lower than the others, so that all of them fit the panel.
constexpr float kDisplayRowHeight = 86.0f;

// A row whose one button steps through the values of a display setting and shows the value.
// A button of `size` at `min` of `parent` that steps `setting` and shows its value ("<name>Value").
void ChoiceButton(Scene& scene, const std::string& name, GameObject& parent, Vec2 min, Vec2 size,
                  DisplayChoice::Setting setting) {
    GameObject& button = CornerWidget(scene, name + "Button", parent, min, size);
    AddImage(button, kCalmButton);
    GameObject& label =
        CornerWidget(scene, name + "Value", button, {8.0f, 0.0f}, {size.x - 16.0f, size.y});
    // Plain text with nothing in it yet, not a catalogue text: the DisplayChoice is handed it to
    // show the setting's current value.
    auto& text = label.AddComponent<UiText>();
    text.fontSize = layout::kSmallFont;
    text.color = kInk;
    auto& choice = button.AddComponent<DisplayChoice>();
    choice.setting = setting;
    choice.valueText = text.RefTo<UiText>();
    // The handler steps the choice through a Ref, so the button needs no knowledge of which
    // setting it changes.
    const Ref<DisplayChoice> stepped = choice.RefTo<DisplayChoice>();
    button.AddComponent<Button>().AddClickHandler([stepped] {
        if (stepped) {
            stepped->Next();
        }
    });
}

void AddDisplayChoiceRow(Scene& scene, SettingsRows& rows, const std::string& name,
                         std::string_view caption, DisplayChoice::Setting setting) {
    // Caption by label, with the row's name passed on to the button: "NumbersRow" gives
    // "NumbersRowButton" and "NumbersRowValue".
    GameObject& controls = rows.Row(name, {-1, caption}, kDisplayRowHeight);
    ChoiceButton(scene, name, controls, {0.0f, 10.0f},
                 {rows.ControlsWidth(), kDisplayRowHeight - 20.0f}, setting);
}

// A gold slider across a display row's controls from `left`, `width` wide, centred in its height.
Slider& RowSlider(Scene& scene, GameObject& controls, const std::string& name, float left,
                  float width) {
    constexpr float kHeight = 36.0f;
    // Centring leaves (86 - 36) / 2 = 25 above and below the bar. The height of a display row is
    // assumed, so `controls` must come from a row of that height.
    GameObject& bar = CornerWidget(scene, name, controls, {left, (kDisplayRowHeight - kHeight) / 2},
                                   {width, kHeight});
    auto& slider = bar.AddComponent<Slider>();
    slider.fillColor = kGold;
    slider.backgroundColor = kCalmButton;
    return slider;
}

// The sound volume, 0 to 100 %; the sound switch above mutes apart from it.
void AddVolumeRow(Scene& scene, SettingsRows& rows) {
    GameObject& controls = rows.Row("VolumeRow", {-1, "settings.volume"}, kDisplayRowHeight);
    Slider& slider = RowSlider(scene, controls, "VolumeSlider", 0.0f, rows.ControlsWidth());
    // `of` keeps its default here; the music row sets it, and that is all that tells the two
    // volume controls apart.
    controls.AddComponent<VolumeControl>().slider = slider.RefTo<Slider>();
}

// The music: its switch (ON / OFF) and its own volume, in one row.
void AddMusicRow(Scene& scene, SettingsRows& rows) {
    GameObject& controls = rows.Row("MusicRow", {-1, "settings.music"}, kDisplayRowHeight);
    // The switch takes 34 % of the controls, then come a gap of 24 and the slider with the rest,
    // so the parts add up to ControlsWidth() exactly.
    const float switchWidth = rows.ControlsWidth() * 0.34f;
    // Passing the row's own name makes the parts "MusicRowButton" and "MusicRowValue", as on the
    // other display rows.
    ChoiceButton(scene, "MusicRow", controls, {0.0f, 10.0f},
                 {switchWidth, kDisplayRowHeight - 20.0f}, DisplayChoice::Setting::Music);
    constexpr float kGap = 24.0f;
    Slider& slider = RowSlider(scene, controls, "MusicVolumeSlider", switchWidth + kGap,
                               rows.ControlsWidth() - switchWidth - kGap);
    auto& volume = controls.AddComponent<VolumeControl>();
    volume.slider = slider.RefTo<Slider>();
    volume.of = VolumeControl::Of::Music;
}

// How fast the waves come down, 0.2 to 0.6 units a second; the wallet keeps the speed.
void AddBlockSpeedRow(Scene& scene, SettingsRows& rows) {
    constexpr int kBlockSpeedRow = 3;
    GameObject& controls = rows.Row("BlockSpeedRow", {kBlockSpeedRow}, kDisplayRowHeight);
    Slider& slider = RowSlider(scene, controls, "BlockSpeedSlider", 0.0f, rows.ControlsWidth());
    // Starts where the wallet's 0.25 units per second lies on the 0.2 .. 0.6 range.
    slider.SetValueWithoutNotify(0.125f);
    // The handler is added after the starting position is set, and that is set without notice, so
    // building the row writes nothing to the wallet. On the slider's scale 0.125 means 0.2 + 0.125
    // * 0.4 = 0.25.
    const Ref<Slider> s = slider.RefTo<Slider>();
    slider.AddChangeHandler([s](float) {
        // The wallet is looked up on each change, so the row can be built before it. The new value
        // passed in is ignored: SetBlockSpeed takes the slider itself.
        Statistics* wallet = Statistics::_instance.Get();
        const Slider* changed = s.Get();
        if (wallet != nullptr && changed != nullptr) {
            wallet->SetBlockSpeed(*changed);
        }
    });
}

// The statistics screen over the settings panel: one line a statistic and a close button.
GameObject& BuildStatisticsScreen(Scene& scene, GameObject& canvas) {
    constexpr Vec2 kBoxSize{960.0f, 1400.0f};
    constexpr float kLineHeight = 70.0f;
    // Opaque, since it opens while the settings panel is still up behind it.
    auto [overlay, box] = Dialog(scene, canvas, "StatisticsScreen", kBoxSize, true);
    auto& screen = overlay.AddComponent<StatisticsScreen>();
    GameObject& title = CornerWidget(scene, "StatisticsTitle", box, {40.0f, kBoxSize.y - 130.0f},
                                     {kBoxSize.x - 80.0f, 100.0f});
    AddCatalogueText(title, {-1, "stats.title"}, 72.0f, kGold, TextAlignment::Left);
    // Line i supplies the label here and the same i picks the text in `screen.values`, so the
    // order of StatisticsLines() must match the order in which the screen fills its values.
    const auto& lines = StatisticsLines();
    for (std::size_t i = 0; i < kStatisticsLines; ++i) {
        // Lines go down in steps of 70 from 1230: the first sits at 1160, the fifteenth at 180.
        // The close button reaches up to 150, so a sixteenth line, at 110, would run into it
        // unless the box grows.
        const float y = kBoxSize.y - 170.0f - static_cast<float>(i + 1) * kLineHeight;
        const std::string name = "StatisticsLine" + std::to_string(i);
        GameObject& line =
            CornerWidget(scene, name, box, {36.0f, y}, {kBoxSize.x - 72.0f, kLineHeight - 8.0f});
        AddImage(line, kCellColor);
        GameObject& label =
            CornerWidget(scene, name + "Label", line, {20.0f, 0.0f}, {560.0f, kLineHeight - 8.0f});
        AddCatalogueText(label, {-1, lines[i].label}, layout::kSmallFont, kDimText,
                         TextAlignment::Left);
        // The label ends at 580, where the value begins. The line is 888 wide and the value 288,
        // which ends at 868 and mirrors the label's margin of 20.
        GameObject& value = CornerWidget(scene, name + "Value", line, {580.0f, 0.0f},
                                         {kBoxSize.x - 72.0f - 600.0f, kLineHeight - 8.0f});
        auto& text = value.AddComponent<UiText>();
        text.fontSize = layout::kSmallFont;
        text.color = Color::White();
        text.alignment = TextAlignment::Right;
        screen.values[i] = text.RefTo<UiText>();
    }
    const Ref<StatisticsScreen> close = screen.RefTo<StatisticsScreen>();
    CaptionedButton(scene, "StatisticsCloseButton", box, {(kBoxSize.x - 420.0f) / 2, 40.0f},
                    {420.0f, 110.0f}, {kCloseRow}, kGold, [close] {
                        if (close) {
                            close->Close();
                        }
                    });
    return overlay;
}

// Export and import of the saved progress as files, where the platform offers them (a page).
void AddSaveFileRow(Scene& scene, SettingsRows& rows) {
    // Without file support no row is made and the cursor does not move, so the next row closes up
    // and BuildSettings trims the height saved.
    if (!scene.playerFiles.Available()) {
        return;
    }
    GameObject& controls = rows.Row("SaveFileRow", {-1, "settings.saveFile"}, kDisplayRowHeight);
    constexpr float kGap = 24.0f;
    const float width = (rows.ControlsWidth() - kGap) / 2;
    const Vec2 size{width, kDisplayRowHeight - 20.0f};
    // The two operations are copied into the buttons now. scene.playerFiles must be set before the
    // settings are built; a later change to it does not reach these buttons.
    const PlayerFiles files = scene.playerFiles;
    CaptionedButton(scene, "ExportSaveButton", controls, {0.0f, 10.0f}, size,
                    {-1, "settings.exportSave"}, kCalmButton, files.offerExport);
    CaptionedButton(scene, "ImportSaveButton", controls, {width + kGap, 10.0f}, size,
                    {-1, "settings.importSave"}, kCalmButton, files.pickImport);
}

// The rows of the settings panel, top to bottom. A new setting is one more call here.
void BuildSettingsRows(Scene& scene, SettingsRows& rows, SoundManager& sound,
                       Ref<GameObject> statistics) {
    // The sound manager is passed to this row alone, which fills in its icon and caption.
    AddSoundRow(scene, rows, sound);
    AddLanguageRow(scene, rows);
    rows.ButtonRow("ChangeBackgroundButton", {kChangeBackgroundRow},
                   OnWaveDirector(&GameManager::ChangeBg));
    rows.ButtonRow("NextWaveButton", {kNextWaveRow},
                   OnWaveDirector(&GameManager::DestroyAllBlocks));
    AddDisplayChoiceRow(scene, rows, "NumbersRow", "settings.numbers",
                        DisplayChoice::Setting::NumberFormat);
    AddDisplayChoiceRow(scene, rows, "FrameCapRow", "settings.frameCap",
                        DisplayChoice::Setting::FrameCap);
    AddDisplayChoiceRow(scene, rows, "EffectsRow", "settings.effects",
                        DisplayChoice::Setting::ReducedEffects);
    AddVolumeRow(scene, rows);
    AddMusicRow(scene, rows);
    AddBlockSpeedRow(scene, rows);
    AddSaveFileRow(scene, rows);
    rows.ButtonRow(
        "StatisticsButton", {-1, "settings.statistics"},
        [statistics] {
            // The settings panel stays active underneath, so its PauseWhileShown stays in place
            // while the statistics are read, and closing them leads back to the settings.
            if (GameObject* screen = statistics.Get()) {
                screen->SetActive(true);
            }
        },
        kDisplayRowHeight);
}

void BuildSettings(Scene& scene, GameObject& game, GameObject& canvas, SoundManager& sound) {
    // Lives on the game object, not on the panel it opens, which starts hidden.
    auto& settings = game.AddComponent<SettingsButton>();
    const Ref<SettingsButton> toggle = settings.RefTo<SettingsButton>();
    // One toggle serves both the gear and the close button below, so the two go through the same
    // path.
    auto changeState = [toggle] {
        if (toggle) {
            toggle->ChangeState();
        }
    };
    // The gear at the top bar's right end, clear of the blocks; part of the bar, so every panel
    // and dialog covers it.
    GameObject* topBar = scene.FindObject(scene_names::kTopBar).Get();
    // The top bar is found by name and must exist by now for the gear to sit in it. If it does
    // not, the gear is anchored to the middle of the canvas's right edge instead.
    GameObject& gear =
        AnchoredWidget(scene, "SettingsButton", topBar ? *topBar : canvas, {1.0f, 0.5f},
                       {-layout::kGearArea / 2, 0.0f}, {128.0f, 128.0f});
    AddImage(gear, kCellColor, shapes::kCircle);
    gear.AddComponent<Button>().AddClickHandler(changeState);
    GameObject& gearIcon =
        AnchoredWidget(scene, "SettingsIcon", gear, {0.5f, 0.5f}, {0.0f, 0.0f}, {88.0f, 88.0f});
    AddImage(gearIcon, Color::White(), art::kSettingsIcon).raycastTarget = false;

    // Room for a dozen rows; what the rows leave unused is taken off at the end.
    constexpr Vec2 kBoxSize{960.0f, 1760.0f};
    constexpr float kCloseArea = 180.0f;
    auto [overlay, box] = Dialog(scene, canvas, std::string(scene_names::kSettingsPanel), kBoxSize);
    // Opened from the panel, so it covers the panel.
    GameObject& statistics = BuildStatisticsScreen(scene, canvas);
    // Play stands still while the panel is open, whichever control closes it.
    overlay.AddComponent<PauseWhileShown>();
    // The holder is the whole cover, so the box, its rows and the dimming come and go together.
    settings.holder = overlay.SelfRef();

    GameObject& title =
        CornerWidget(scene, "SettingsTitle", box, {40.0f, kBoxSize.y - 130.0f}, {560.0f, 100.0f});
    AddCatalogueText(title, {kSettingsRow}, 72.0f, kGold, TextAlignment::Left);
    // Play stands still while the panel is open, and the panel says so: a gold status with the
    // pause sign, not a button.
    constexpr Vec2 kPausedSize{360.0f, 72.0f};
    GameObject& paused =
        CornerWidget(scene, "SettingsPaused", box,
                     {kBoxSize.x - 40.0f - kPausedSize.x, kBoxSize.y - 116.0f}, kPausedSize);
    AddImage(paused, kGold, shapes::kPill).raycastTarget = false;
    // Two bars 10 wide and 30 high form the pause sign; 21 from the bottom centres them in the
    // pill's 72. Both share one name.
    for (const float x : {24.0f, 40.0f}) {
        GameObject& bar =
            CornerWidget(scene, "SettingsPausedSign", paused, {x, 21.0f}, {10.0f, 30.0f});
        AddImage(bar, kInk, shapes::kSquare).raycastTarget = false;
    }
    GameObject& pausedText = CornerWidget(scene, "SettingsPausedText", paused, {60.0f, 0.0f},
                                          {kPausedSize.x - 76.0f, kPausedSize.y});
    AddCatalogueText(pausedText, {kPauseRow}, layout::kSmallFont, kInk);

    // Each row starts two gaps from the left of the box, so taking off four leaves the same margin
    // on the right.
    const float width = kBoxSize.x - 4 * SettingsRows::kGap;
    // Rows start at 1760 - 170 = 1590, just below the title, which reaches down to 1630.
    SettingsRows rows(scene, box, kBoxSize.y - 170.0f, width);
    BuildSettingsRows(scene, rows, sound, statistics.SelfRef());

    // Placed from the bottom of the box, at 40 to 150, so trimming the box leaves it where it is.
    // kCloseArea keeps 30 more free above it.
    CaptionedButton(scene, "SettingsCloseButton", box, {(kBoxSize.x - 420.0f) / 2, 40.0f},
                    {420.0f, 110.0f}, {kCloseRow}, kGold, changeState);

    // The panel is as tall as its rows: the room left between the last row and the close button
    // goes, and the box stays centred.
    const float spare = rows.Bottom() - kCloseArea;
    // Needs all rows in place. If the cursor ended at 420, spare is 420 - 180 = 240 and the box
    // shrinks from 1760 to 1520. With nothing to spare the box keeps its full height.
    if (spare > 0) {
        for (const Ref<GameObject>& child : box.Children()) {
            // Positions count from the lower edge, so everything above the gap must come down by
            // the height removed or it would stick out at the top. Only direct children move;
            // captions and controls follow their rows. The close button is told apart by name, so
            // renaming it means changing this test.
            if (child->name != "SettingsCloseButton") {
                // Used without a test: whatever is put directly into the box must have a
                // RectTransform, as the widgets built above do.
                auto* rect = child->GetComponent<RectTransform>();
                rect->SetAnchoredPosition(rect->AnchoredPosition() - Vec2{0.0f, spare});
            }
        }
        box.GetComponent<RectTransform>()->SetSize({kBoxSize.x, kBoxSize.y - spare});
    }
}

void BuildExitDialog(Scene& scene, GameObject& game, GameObject& canvas) {
    constexpr Vec2 kBoxSize{880.0f, 560.0f};
    // Opaque, because it may come up while another dialog is open.
    auto [overlay, box] = Dialog(scene, canvas, "ExitDialog", kBoxSize, true);
    // Sits on the game object, which stays apart from the hidden dialog, and gets the dialog as
    // the window to open.
    auto& back = game.AddComponent<BackButton>();
    back.OpenWindow = overlay.SelfRef();
    GameObject& question =
        CornerWidget(scene, "ExitQuestion", box, {50.0f, 230.0f}, {kBoxSize.x - 100.0f, 260.0f});
    AddCatalogueText(question, {kExitQuestionRow}, 60.0f, Color::White());
    const Ref<BackButton> backRef = back.RefTo<BackButton>();
    const Ref<GameObject> dialog = overlay.SelfRef();
    // The buttons span 70 to 420 and 460 to 810, which leaves 70 at each side of the box and 40
    // between them. Their tops, at 180, stay below the question, which starts at 230.
    CaptionedButton(scene, "ExitYesButton", box, {70.0f, 60.0f}, {350.0f, 120.0f}, {kYesRow}, kGold,
                    [backRef] {
                        if (backRef) {
                            backRef->Quit();
                        }
                    });
    // Only hides the dialog; whatever was open beneath it is left as it was.
    CaptionedButton(scene, "ExitNoButton", box, {kBoxSize.x - 420.0f, 60.0f}, {350.0f, 120.0f},
                    {kNoRow}, kCalmButton, [dialog] {
                        if (dialog) {
                            dialog->SetActive(false);
                        }
                    });
}

// Readable on a phone, below the top bar and the settings gear, over the field.
void BuildToastBox(Scene& scene, GameObject& canvas) {
    GameObject& box = AnchoredWidget(scene, "Toast", canvas, {0.5f, 1.0f},
                                     {0.0f, -kTopBarHeight - layout::kBossStripHeight - 100.0f},
                                     {900.0f, 110.0f});
    // Switched off while it is put together, so that Toast has both its transforms before the box
    // becomes active.
    box.SetActive(false);
    AddImage(box, Color{0.07f, 0.08f, 0.12f, 1.0f}, shapes::kPill).raycastTarget = false;
    GameObject& message = CornerWidget(scene, "ToastMessage", box, {40.0f, 0.0f}, {820.0f, 110.0f});
    auto& text = message.AddComponent<UiText>();
    text.fontSize = 44.0f;
    text.color = kGold;
    auto& toast = box.AddComponent<Toast>();
    toast.backgroundTransform = box.GetComponentRef<RectTransform>();
    toast.messageTransform = message.GetComponentRef<RectTransform>();
    box.SetActive(true); // created now: it registers and hides its box
    // Every notice tells of a reward (money, a collected quest, a boost).
    PlayWhenShown(box, art::kRewardClip, 0.7f);
}

} // namespace

namespace {

// A red mark with "!" on the quests tab while a reward waits there.
void BuildRewardBadge(Scene& scene, const TabPanels& tabs) {
    // The name comes from the same helper that BuildTabRow used, with the quests tab's index.
    const std::string tabName = widget_names::TabButton(1);
    GameObject* tab = nullptr;
    for (const Ref<GameObject>& button : tabs.tabs.buttons) {
        if (button && button->name == tabName) {
            tab = button.Get();
        }
    }
    // Without a quests tab there is no badge and no RewardBadge component; the rest of the shell
    // is built all the same.
    if (tab == nullptr) {
        return;
    }
    // Anchored to the tab's upper right corner and moved inwards, so it stays in that corner when
    // the group changes the tab's height.
    GameObject& badge = AnchoredWidget(scene, "QuestRewardBadge", *tab, {1.0f, 1.0f},
                                       {-28.0f, -20.0f}, {48.0f, 48.0f});
    AddImage(badge, Color{0.86f, 0.16f, 0.22f, 1.0f}, shapes::kCircle).raycastTarget = false;
    GameObject& mark = AnchoredWidget(scene, "QuestRewardBadgeMark", badge, {0.5f, 0.5f},
                                      {0.0f, 0.0f}, {48.0f, 48.0f});
    auto& text = mark.AddComponent<UiText>();
    text.text = "!";
    text.fontSize = 40.0f;
    text.color = Color::White();
    badge.SetActive(false);
    // The component goes on the tab row, not on the badge, which starts inactive and is the object
    // to be shown and hidden.
    tabs.tabs.Object().AddComponent<RewardBadge>().badge = badge.SelfRef();
}

} // namespace

void BuildShellScene(Scene& scene, GameObject& game, GameObject& canvas, const TabPanels& tabs) {
    // Made first, because the settings' sound row links its widgets to it.
    auto& sound = scene.CreateObject("SoundManager", game.SelfRef()).AddComponent<SoundManager>();
    BuildSettings(scene, game, canvas, sound);
    BuildExitDialog(scene, game, canvas);
    BuildToastBox(scene, canvas);
    BuildRewardBadge(scene, tabs);

    // Each panel is made active once at start, and the quests come up by themselves when they
    // have not been looked at for a while.
    auto& bug = game.AddComponent<ResolveBug>();
    bug.a = tabs.upgrades.SelfRef();
    bug.b = tabs.quests.SelfRef();
    bug.c = tabs.boosters.SelfRef();
    // The quests panel is given twice: as one of the three to be activated at the start, and as
    // the content whose viewing is tracked.
    bug.content = tabs.quests.SelfRef();
    const Ref<buttonGroup> row = tabs.tabs.RefTo<buttonGroup>();
    // Keeps a Ref to the group, since `tabs` is only a parameter here. The jump goes through the
    // group's click, not straight to the panel, and the size test keeps index 1 valid should the
    // row have fewer tabs.
    bug.switched = [row] {
        if (row && row->buttons.size() > 1) {
            row->click(row->buttons[1]); // the quests tab
        }
    };
}

} // namespace hailstone
