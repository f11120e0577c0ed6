/*
 * Plays the game through the scene's pointer input, starting at most one action in a frame.
 * BeforeFrame works down a fixed order: finish a click already begun, press a panel button, go on
 * with a boosters visit, start whatever timed action is due, and otherwise aim. A click is spread
 * over frames by `pendingPress_` and `releaseNext_`, and nothing else runs while either is set.
 * Widgets are found by name in lists that grow only by the objects made since the last look.
 */
#include "app/bot.hpp"

#include "economy/statistics.hpp"
#include "economy/upgrade_tracks.hpp"
#include "engine/scene.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "offers/ads.hpp"
#include "playfield/game_manager.hpp"
#include "scene/shell_scene.hpp"
#include "scene/widget_names.hpp"
#include "shooter/player.hpp"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace hailstone {

namespace {

// The offline income panel comes first: it lies over the others.
constexpr std::array<std::string_view, 3> kPanelButtons{widget_names::kOfflineIncomeCloseButton,
                                                        widget_names::kLevelUpContinueButton,
                                                        widget_names::kGameOverTryAgainButton};

// How far from the cannon, along the aim, the bot holds the pointer: close enough to the cannon
// that the press rarely starts on a block, far enough to stay out of the interface band.
constexpr float kAimReach = 1.0f;

// Worth a video: more than a tenth of the money held.
bool MoneyOfferWorthWatching(const Decimal& offer, const Decimal& money) {
    // The offer is multiplied rather than the money divided. With 1000 held, an offer of 100 gives
    // 1000 > 1000 and is passed over, while 101 is taken.
    try {
        return offer * Decimal(10) > money;
    } catch (const std::overflow_error&) {
        // Ten times the offer is too large for a Decimal, so a positive offer is more than a tenth
        // of any money that can be held; only its sign is left to check.
        return offer > Decimal(0);
    }
}

} // namespace

void Bot::BeforeFrame() {
    Scene& scene = *scene_;
    Input& input = scene.input;
    clock_ += scene.time.unscaledDeltaTime;

    // The press was made in the frame before, so the scene has had one frame with the pointer
    // down. Releasing where the pointer already is keeps both ends of the click on one point.
    if (releaseNext_) {
        input.ReleasePointer(input.PointerPosition());
        releaseNext_ = false;
        return;
    }
    if (pendingPress_) {
        input.PressPointer(*pendingPress_);
        pendingPress_.reset();
        releaseNext_ = true;
        return;
    }
    // A boosters visit goes ahead of the timed actions, so no shop press or block tap falls
    // between its steps; a panel button still can.
    if (PressPanelButton() || TakeBoostersStep()) {
        return;
    }
    // TakeBoostersStep has just returned false, which it does only with no steps left, so a new
    // plan is never added to an unfinished one. The next time counts from now: a visit due at 60
    // but reached at 75 is followed by one at 135, not by a burst to catch up.
    if (clock_ >= nextBoosters_) {
        nextBoosters_ = clock_ + kBoostersInterval;
        PlanBoostersVisit();
        if (TakeBoostersStep()) {
            return;
        }
    }
    if (clock_ >= nextShop_) {
        // Set before the attempt, so a failed one also waits a whole interval, and the frame goes
        // on to the tap or the aim.
        nextShop_ = clock_ + kShopInterval;
        if (PressCheapestUpgrade()) {
            return;
        }
    }
    if (clock_ >= nextTap_) {
        nextTap_ = clock_ + kTapInterval;
        if (TapLowestBlock()) {
            return;
        }
    }
    Aim();
}

void Bot::Click(Vec2 screenPoint) {
    Input& input = scene_->input;
    // With the aim held, the click takes three frames: release, press at the stored point,
    // release. With the pointer up it takes two.
    if (input.PointerHeld()) {
        input.ReleasePointer(input.PointerPosition());
        pendingPress_ = screenPoint;
        return;
    }
    input.PressPointer(screenPoint);
    releaseNext_ = true;
}

std::optional<Vec2> Bot::WidgetCentre(const GameObject& widget) const {
    const auto* rect = widget.GetComponent<RectTransform>();
    if (rect == nullptr) {
        return std::nullopt;
    }
    return scene_->ui.CanvasToScreen(rect->CanvasRect().Center());
}

bool Bot::PressPanelButton() {
    // Both counts are read before the search, so the remembered pair describes the scene that was
    // searched.
    const std::pair seen{scene_->ObjectsMade(), scene_->WidgetActivationVersion()};
    if (seen == noPanelSince_) {
        return false;
    }
    if (panelButtons_.empty()) {
        for (std::string_view name : kPanelButtons) {
            panelButtons_.push_back(&Named(name));
        }
    }
    for (NamedWidgets* named : panelButtons_) {
        if (ClickWidget(*named)) {
            // Forgotten after a click, so that the next search is not skipped on the strength of
            // an older result.
            noPanelSince_ = {};
            return true;
        }
    }
    // Neither button can come up before an object is made or a button switched on or off.
    const bool buttonsOnly =
        std::all_of(panelButtons_.begin(), panelButtons_.end(),
                    [](const NamedWidgets* named) { return named->allButtons; });
    // If some object of these names is not a button, its switching on may go uncounted, so nothing
    // is remembered and the search runs every frame.
    noPanelSince_ = buttonsOnly ? seen : std::pair<std::uint64_t, std::uint64_t>{};
    return false;
}

void Bot::PlanBoostersVisit() {
    const Statistics* wallet = Statistics::_instance.Get();
    const GameManager* director = GameManager::_instance.Get();
    // Without either object the visit is dropped until the next interval.
    if (wallet == nullptr || director == nullptr) {
        return;
    }
    std::vector<std::string> watch;
    if (MoneyOfferWorthWatching(ADs::CurrentMoneyOffer(), wallet->money)) {
        watch.push_back(widget_names::WatchButton(widget_names::kMoneyOffer));
    }
    if (director->boostTime <= 0) {
        watch.push_back(widget_names::WatchButton(widget_names::kBoostOffer));
    }
    if (director->tapBoostTime <= 0) {
        watch.push_back(widget_names::WatchButton(widget_names::kTapOffer));
    }
    // With nothing to watch, the screen is not opened at all.
    if (watch.empty()) {
        return;
    }
    steps_.push_back({Step::Kind::Open, {}});
    for (std::string& button : watch) {
        steps_.push_back({Step::Kind::Watch, std::move(button)});
    }
    steps_.push_back({Step::Kind::Close, {}});
}

// Works through the queue until a step clicks something, and returns true for that frame. A step
// with nothing to do, or whose widget cannot be clicked, is dropped and not tried again. If the
// screen is already open, for example, Open is passed over and the first Watch is tried in the
// same call.
bool Bot::TakeBoostersStep() {
    while (!steps_.empty()) {
        const Step step = std::move(steps_.front());
        steps_.pop_front();
        const bool open = FindWidget(scene_names::kBoostersPanel) != nullptr;
        switch (step.kind) {
        case Step::Kind::Open:
            if (!open && ClickWidget(widget_names::TabButton(widget_names::kBoostersTab))) {
                return true;
            }
            break;
        case Step::Kind::Close:
            if (open && ClickWidget(widget_names::TabButton(widget_names::kUpgradesTab))) {
                return true;
            }
            break;
        case Step::Kind::Watch:
            if (ClickWidget(step.button)) {
                // Counts presses of a watch button, whatever comes of them.
                ++videosAsked_;
                return true;
            }
            break;
        }
    }
    return false;
}

Bot::NamedWidgets& Bot::Named(std::string_view name) {
    auto found = widgetsByName_.find(name);
    if (found == widgetsByName_.end()) {
        found = widgetsByName_.emplace(std::string(name), NamedWidgets{}).first;
        // The view must point at the map's own key, because the text behind the `name` argument
        // may be gone after the call.
        found->second.name = found->first;
    }
    return found->second;
}

GameObject* Bot::FindWidget(std::string_view name) {
    return FindWidget(Named(name));
}

GameObject* Bot::FindWidget(NamedWidgets& named) {
    // Only the objects made since the last look can be new ones of the name.
    if (named.listedAt != scene_->ObjectsMade()) {
        // Dead references are cleared only when new objects have appeared; until then the loop
        // below passes over them.
        std::erase_if(named.objects, [](const Ref<GameObject>& widget) { return !widget; });
        // `listedAt` starts at zero, so the first look covers the whole scene. It is moved forward
        // only after this walk, which needs the old value.
        scene_->ForEachObjectMadeAfter(named.listedAt, [&](GameObject& object) {
            if (object.name == named.name) {
                named.objects.push_back(object.SelfRef());
            }
        });
        named.listedAt = scene_->ObjectsMade();
        // True for an empty list as well: a name without objects can only gain one by an object
        // being made, which changes the count compared here.
        named.allButtons = std::all_of(
            named.objects.begin(), named.objects.end(), [](const Ref<GameObject>& widget) {
                const GameObject* object = widget.Get();
                return object != nullptr && object->GetComponent<Button>() != nullptr;
            });
    }
    // The first active one in creation order, as Scene::FindObject gives.
    for (const Ref<GameObject>& widget : named.objects) {
        if (GameObject* object = widget.Get(); object != nullptr && object->ActiveInHierarchy()) {
            return object;
        }
    }
    return nullptr;
}

bool Bot::ClickWidget(std::string_view name) {
    return ClickWidget(Named(name));
}

// True means a click has begun, perhaps only with the release of the aim; false means the input
// was left alone and the caller may try something else.
bool Bot::ClickWidget(NamedWidgets& named) {
    const GameObject* widget = FindWidget(named);
    if (widget == nullptr) {
        return false;
    }
    const auto centre = WidgetCentre(*widget);
    if (!centre) {
        return false;
    }
    Click(*centre);
    return true;
}

bool Bot::PressCheapestUpgrade() {
    const Statistics* wallet = Statistics::_instance.Get();
    if (wallet == nullptr) {
        return false;
    }
    const UpgradeTrack* cheapest = nullptr;
    for (const UpgradeTrack& track : kUpgradeTracks) {
        const Decimal& price = wallet->*track.price;
        // A price equal to the money held is affordable.
        if (wallet->*track.level >= track.topLevel || price > wallet->money) {
            continue;
        }
        // The strict comparison keeps the earlier track on a tie. With 100 held and prices 80, 50,
        // 50 and 120, the first 50 is chosen.
        if (cheapest == nullptr || price < wallet->*cheapest->price) {
            cheapest = &track;
        }
    }
    if (cheapest == nullptr) {
        return false;
    }
    // If this button cannot be clicked, no dearer upgrade is tried in its place.
    if (!ClickWidget(widget_names::BuyButton(*cheapest))) {
        return false;
    }
    ++upgradesPressed_;
    return true;
}

std::optional<LowestBlockFinder::Target> Bot::LowestBlock() {
    const GameManager* director = GameManager::_instance.Get();
    if (director == nullptr) {
        return std::nullopt;
    }
    return lowestBlock_.Find(director->blocks, director->blocksChanges,
                             scene_->camera.position.y + scene_->camera.size);
}

bool Bot::TapLowestBlock() {
    const std::optional<LowestBlockFinder::Target> block = LowestBlock();
    if (!block) {
        return false;
    }
    const Vec2 point = scene_->camera.WorldToScreen(block->position);
    const Vec2 screen = scene_->input.ScreenSize();
    // A block behind the interface is left alone, as a press there would land on the interface.
    // Points exactly on the screen's edge still count as inside.
    if (point.x < 0 || point.y < 0 || point.x > screen.x || point.y > screen.y ||
        scene_->ui.IsOverInterface(point)) {
        return false;
    }
    Click(point);
    return true;
}

void Bot::Aim() {
    const Player* cannon = Player::_instance.Get();
    const std::optional<LowestBlockFinder::Target> target = LowestBlock();
    Input& input = scene_->input;
    if (cannon == nullptr || !target) {
        // With nothing to aim at, the pointer is let go rather than left holding the last aim.
        if (input.PointerHeld()) {
            input.ReleasePointer(input.PointerPosition());
        }
        return;
    }
    const Vec2 from = cannon->Object().Position();
    const Vec2 toward = target->position - from;
    // One length for the test and the division, as Normalized divides by the same length.
    const float length = toward.Length();
    // A block almost on top of the cannon gives no usable direction, so the aim goes straight up
    // and a division by zero is avoided. Otherwise an offset of (3, 4) has length 5 and becomes
    // (0.6, 0.8).
    const Vec2 direction =
        length > 0.0001f ? Vec2{toward.x / length, toward.y / length} : Vec2{0.0f, 1.0f};
    const Vec2 point = scene_->camera.WorldToScreen(from + direction * kAimReach);
    // The press is made once and then dragged from frame to frame; a new one is needed only after
    // a click or a loss of target.
    if (input.PointerHeld()) {
        input.MovePointer(point);
    } else {
        input.PressPointer(point);
    }
}

} // namespace hailstone
