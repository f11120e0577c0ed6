/*
 * Builds the game scene afresh for each combination of screen, language and size, opens the screen
 * by name and gathers its layout problems. CheckScreen prepares the saves, wakes the game, calls
 * the opener that Screens() lists under the name, lets the game run on and hands the scene to
 * LayoutCheck, or the sponsor break to CheckSponsorBreak. OpenScreenWhenAwake uses the same
 * openers in a running game, through a component that waits for the waking time. The language goes
 * through a global, LanguageMgr::commandLineLanguage, which CheckScreen puts back.
 */
#include "frontend/layout_screens.hpp"

#include "economy/level_bar.hpp"
#include "economy/offline_panel.hpp"
#include "economy/statistics.hpp"
#include "engine/scene.hpp"
#include "engine/ui/widgets.hpp"
#include "foundation/language_mgr.hpp"
#include "foundation/saved_keys.hpp"
#include "foundation/shown.hpp"
#include "foundation/system_language.hpp"
#include "frontend/game_viewport.hpp"
#include "frontend/layout_check.hpp"
#include "frontend/sponsor_break.hpp"
#include "frontend/sponsor_break_painter.hpp"
#include "offers/ads.hpp"
#include "playfield/game_manager.hpp"
#include "scene/game_scene.hpp"
#include "scene/layout.hpp"
#include "shell/back_button.hpp"
#include "shell/toast.hpp"

#include <functional>
#include <map>

namespace hailstone {

namespace {

// A fixed step, so a run does not depend on the machine's speed: the 3.2 seconds of waking are
// about 192 frames.
constexpr float kFrame = 1.0f / 60.0f;
// Named once because Screens() and the save data in CheckScreen must agree on it; under a
// differing name the screen would open with an ordinary save.
constexpr std::string_view kLongGame = "a long game's field";
// The loading screen has handed over by then.
constexpr float kAwakeAfter = 3.2f;

void RunFor(Scene& scene, float seconds) {
    for (float t = 0; t < seconds; t += kFrame) {
        scene.Frame(kFrame);
    }
}

// Presses the button without a pointer event. A name that is not found, or an object without a
// Button, leaves the scene as it was.
void Click(Scene& scene, std::string_view name) {
    if (GameObject* object = scene.FindObject(name).Get()) {
        if (auto* button = object->GetComponent<Button>()) {
            button->Click();
        }
    }
}

// Moves every active scroll view, not one picked by name, so the quest tab must be open before
// this is called.
void ScrollQuestsToTheEnd(Scene& scene) {
    scene.ForEachObject([](GameObject& object) {
        if (auto* view = object.GetComponent<ScrollView>(); view && object.ActiveInHierarchy()) {
            view->ScrollTo(view->MaxOffset());
        }
    });
}

// The panel is found from its amount text, two parents up: text, box, panel. If a link is missing,
// nothing is opened.
void ShowOfflinePanel(Scene& scene) {
    Statistics* wallet = Statistics::_instance.Get();
    UiText* amount = wallet != nullptr ? wallet->offlineIncomeText.Get() : nullptr;
    GameObject* box = amount != nullptr ? amount->Object().Parent().Get() : nullptr;
    GameObject* panel = box != nullptr ? box->Parent().Get() : nullptr;
    if (panel == nullptr) {
        return;
    }
    panel->SetActive(true);
    amount->text = "1.23M";
    if (auto* account = panel->GetComponent<OfflinePanel>()) {
        account->Show(600, 600, true);
    }
    (void)scene;
}

void OpenGameOver(Scene&) {
    if (LevelBar* bar = LevelBar::_instance.Get()) {
        bar->OnGameOver();
    }
}

// As the back key does, but at once, also from inside a frame.
void OpenExitDialog(Scene& scene) {
    scene.ForEachObject([](GameObject& object) {
        if (auto* back = object.GetComponent<BackButton>()) {
            SetShown(back->OpenWindow, true);
        }
    });
}

// How each screen is opened in a game just woken behind its loading screen.
const std::vector<std::pair<std::string, std::function<void(Scene&)>>>& Screens() {
    // A list of pairs rather than a map, since CheckedScreens reports the names in this order. It
    // is built on the first call and kept, so the reference stays valid. A new row here serves
    // both the check and OpenScreenWhenAwake.
    static const std::vector<std::pair<std::string, std::function<void(Scene&)>>> screens{
        {"first launch", [](Scene&) {}},
        {"field with upgrades", [](Scene& scene) { Click(scene, "Tab0"); }},
        // The longest texts a long game brings: money in the trillions, blocks of a high level
        // with suffixed hit points, upgrades far along.
        {std::string(kLongGame), [](Scene& scene) { Click(scene, "Tab0"); }},
        {"field with quests", [](Scene& scene) { Click(scene, "Tab1"); }},
        {"quests scrolled to the end",
         [](Scene& scene) {
             Click(scene, "Tab1");
             ScrollQuestsToTheEnd(scene);
         }},
        {"field with boosters", [](Scene& scene) { Click(scene, "Tab2"); }},
        {"boss wave",
         [](Scene&) {
             if (GameManager* director = GameManager::_instance.Get()) {
                 if (GameObject* bar = director->bossProgress.Get()) {
                     bar->SetActive(true);
                 }
             }
         }},
        {"toast",
         [](Scene&) {
             if (Toast* toast = Toast::instance.Get()) {
                 toast->ShowMessage(LanguageMgr::current->GetMsg(30), 5.0f);
             }
         }},
        {"settings", [](Scene& scene) { Click(scene, "SettingsButton"); }},
        {"statistics",
         [](Scene& scene) {
             Click(scene, "SettingsButton");
             Click(scene, "StatisticsButton");
         }},
        {"exit dialog", OpenExitDialog},
        {"level-up",
         [](Scene&) {
             if (LevelBar* bar = LevelBar::_instance.Get()) {
                 bar->OnUpgrade();
             }
         }},
        {"game over", OpenGameOver},
        {"exit dialog over game over",
         [](Scene& scene) {
             OpenGameOver(scene);
             OpenExitDialog(scene);
         }},
        {"offline panel", ShowOfflinePanel},
        // The window shows it; the check looks at its layout alone.
        {"sponsor break",
         [](Scene&) {
             if (ADs* offers = ADs::_instance.Get()) {
                 offers->BuyMoneyByAd();
             }
         }},
    };
    return screens;
}

void Open(Scene& scene, const std::string& screen) {
    for (const auto& [name, open] : Screens()) {
        if (name == screen) {
            open(scene);
        }
    }
}

// Opens a screen in the first frame after the game woke.
class ScreenOpener : public Component {
public:
    std::string screen;

    void OnFrame() override {
        // The name is cleared once used; otherwise the screen would be opened again on every later
        // frame.
        if (!screen.empty() && GetScene().time.time >= kAwakeAfter) {
            Open(GetScene(), screen);
            screen.clear();
        }
    }
};

// The sponsor break is drawn by the window, not the scene: its number and close control.
std::vector<LayoutProblem> CheckSponsorBreak(Vec2 size, float floor) {
    std::vector<LayoutProblem> problems;
    const SponsorBreakLayout layout = SponsorBreakLayout::For(size);
    if (SponsorBreakNumberEm(layout) < floor) {
        problems.push_back({"SponsorBreak/Seconds", "the seconds are below the size floor"});
    }
    const float reach = layout.closeDiameter / 2;
    // The right and top edges are tested, then the distance to the ring. With a close control 60
    // across, reach is 30: on a screen 540 wide a centre at x = 515 ends at 545 and is reported.
    // Beside a ring 200 across, centres 130 apart just touch and pass; 129 is reported.
    if (layout.closeCentre.x + reach > size.x || layout.closeCentre.y - reach < 0 ||
        Distance(layout.closeCentre, layout.centre) < reach + layout.ringDiameter / 2) {
        problems.push_back({"SponsorBreak/Close", "the close control is cut off or on the ring"});
    }
    if (kSponsorBreakCover.a < 1.0f) {
        problems.push_back({"SponsorBreak/Cover", "the game shows through the cover"});
    }
    return problems;
}

std::vector<LayoutProblem> CheckScreen(FontSet& fonts, const std::string& screen, Language language,
                                       Vec2 size) {
    // The scene is laid out in the viewport's size, while CheckSponsorBreak gets the whole `size`.
    const GameViewport viewport = GameViewport::For(size);
    Scene scene;
    // A fixed seed, so that the scene's random choices repeat and a reported problem can be
    // brought up again.
    scene.random.Seed(7);
    // Saved values go in before the scene is built, so they are there for whatever reads them
    // while building or waking. "first launch" is the one screen that leaves this key out.
    if (screen != "first launch") {
        scene.preferences.SetInt(saved_keys::kFirstLaunch, 1);
    }
    if (screen == kLongGame) {
        Preferences& store = scene.preferences;
        store.SetString(saved_keys::kMoney, "987654321098765");
        store.SetInt(saved_keys::kCurrentLevel, 40);
        for (std::string_view key : {saved_keys::kBallDamage, saved_keys::kTapDamage}) {
            store.SetInt(key, 2500);
        }
        store.SetInt(saved_keys::kMaxBallNum, 44);
        store.SetInt(saved_keys::kBallSpeed, 14);
        store.SetInt(saved_keys::kOffline, 14);
        store.SetInt(saved_keys::kFireRate, 20);
    }
    const auto before = LanguageMgr::commandLineLanguage;
    // Must be set before BuildGameScene and stay through the frames: the toast, for one, fetches
    // its message only when it is opened. The old value comes back once the last frame has run.
    LanguageMgr::commandLineLanguage = language;
    scene.input.SetScreenSize(viewport.size);
    // The settings panel as the page has it, with its save-file row, the fuller of the two.
    scene.playerFiles = {.offerExport = [] {}, .pickImport = [] {}};
    BuildGameScene(scene);
    RunFor(scene, kAwakeAfter);
    Open(scene, screen);
    // About 30 more frames, so that the opened screen is measured after it has been updated, not
    // in the state the opener left.
    RunFor(scene, 0.5f);
    LanguageMgr::commandLineLanguage = before;
    // By the rule in layout_check.hpp, 360 x 640 would give 16 * 360 / 540 = 10.67 in proportion,
    // so the floor there is 11.
    const float floor = SmallestEmPixels(scene.ui.CanvasScale());
    if (screen == "sponsor break") {
        return CheckSponsorBreak(size, floor);
    }
    LayoutRules rules;
    rules.smallestEmPixels = floor;
    rules.playArea = layout::PlayArea(scene.ui.CanvasSize());
    return LayoutCheck(fonts).Check(scene, rules);
}

} // namespace

void OpenScreenWhenAwake(Scene& scene, const std::string& name) {
    scene.CreateObject("ScreenOpener").AddComponent<ScreenOpener>().screen = name;
}

std::vector<ScreenSize> CheckedScreenSizes() {
    return {{540, 960}, {360, 640}, {1080, 2340}, {1280, 720}};
}

std::vector<Language> CheckedLanguages() {
    return {Language::English, Language::Korean, Language::Japanese};
}

std::vector<std::string> CheckedScreens() {
    std::vector<std::string> names;
    for (const auto& screen : Screens()) {
        names.push_back(screen.first);
    }
    return names;
}

// The default options make 4 sizes times 3 languages times 16 screens: 192 scenes and as many
// result lines. A screen with two problems adds 2 to the total, so 0 means that nothing was found.
int CheckLayout(FontSet& fonts, const LayoutCheckOptions& options, std::ostream& out) {
    int problems = 0;
    for (const ScreenSize& size : options.sizes) {
        for (Language language : options.languages) {
            for (const std::string& screen : options.screens) {
                const auto found =
                    CheckScreen(fonts, screen, language,
                                {static_cast<float>(size.width), static_cast<float>(size.height)});
                out << (found.empty() ? "ok   " : "FAIL ") << screen << ", "
                    << LanguageCode(language) << ", " << size.width << " x " << size.height;
                if (!found.empty()) {
                    out << ": " << found.size() << " problem" << (found.size() > 1 ? "s" : "");
                }
                out << "\n";
                for (const LayoutProblem& problem : found) {
                    out << "     " << problem.widget << ": " << problem.what << "\n";
                }
                problems += static_cast<int>(found.size());
            }
        }
    }
    return problems;
}

} // namespace hailstone
