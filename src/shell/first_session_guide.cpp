#include "shell/first_session_guide.hpp"

#include "economy/level_bar.hpp"
#include "economy/statistics.hpp"
#include "engine/graphics/camera.hpp"
#include "engine/scene.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_image.hpp"
#include "foundation/saved_keys.hpp"
#include "foundation/saved_values.hpp"
#include "playfield/game_manager.hpp"
#include "shooter/player.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace hailstone {

namespace {

constexpr float kAimToLearn = 0.8f;       // seconds of aiming
constexpr int32_t kTapsToLearn = 2;       // taps on blocks
constexpr float kReadSeconds = 7.0f;      // a lesson that is read, not done
constexpr float kPassOverSeconds = 20.0f; // a lesson not done by then waits for the next session
constexpr float kBetweenLessons = 1.5f;
constexpr int32_t kBlocksBeforeTheBar = 10;
// A block this close above the bottom zone (world units) is worth a warning.
constexpr float kNearTheBottom = 3.0f;
// Half a block's height and a little room, in world units.
constexpr float kBlockHalfHeight = 0.42f;
constexpr float kCardMargin = 12.0f; // canvas units kept free around the card

int32_t Bit(FirstSessionGuide::Lesson lesson) {
    return 1 << static_cast<int>(lesson);
}

// World heights to canvas heights, as the camera and the canvas turn a point, with the canvas's
// scale read once for a frame's many blocks rather than once a point.
class CanvasHeights {
public:
    explicit CanvasHeights(const Scene& scene)
        : camera_(scene.camera), scale_(scene.ui.CanvasScale()) {}
    float operator()(float worldY) const {
        return camera_.WorldToScreen({0.0f, worldY}).y / scale_;
    }

private:
    const Camera& camera_;
    float scale_;
};

// The live listed blocks' world heights, into `heights` (kept from frame to frame, so its room
// is reused).
void BlockHeights(const GameManager& director, std::vector<float>& heights) {
    heights.clear();
    for (const Ref<GameObject>& entry : director.blocks) {
        if (const GameObject* block = entry.Get()) {
            heights.push_back(block->Position().y);
        }
    }
}

// The height of the lowest live listed block, if any.
std::optional<float> LowestBlock(const GameManager& director) {
    std::optional<float> lowest;
    for (const Ref<GameObject>& entry : director.blocks) {
        if (const GameObject* block = entry.Get()) {
            lowest = std::min(lowest.value_or(block->Position().y), block->Position().y);
        }
    }
    return lowest;
}

struct Track {
    const Decimal* price;
    const Ref<UiText>* label;
};

// The buy button of the cheapest track the money covers now, as the affordability tint shows it.
UiImage* CheapestAffordable(Statistics& wallet) {
    const Track tracks[] = {
        {&wallet.priceBallNum, &wallet.maxBallPrice},
        {&wallet.priceBallDamage, &wallet.ballDamagePrice},
        {&wallet.priceTapDamage, &wallet.tapDamagePrice},
        {&wallet.priceBallSpeed, &wallet.ballSpeedPrice},
        {&wallet.priceOfflineEarning, &wallet.offlinePrice},
        {&wallet.priceFireRate, &wallet.fireRatePrice},
    };
    UiImage* best = nullptr;
    const Decimal* bestPrice = nullptr;
    for (const Track& track : tracks) {
        UiText* label = track.label->Get();
        if (label == nullptr || !label->Object().ActiveInHierarchy()) {
            continue;
        }
        UiImage* button = label->Object().GetComponentInParent<UiImage>(true);
        if (button == nullptr || !(button->color == Statistics::kAffordableTint)) {
            continue;
        }
        if (bestPrice == nullptr || *track.price < *bestPrice) {
            best = button;
            bestPrice = track.price;
        }
    }
    return best;
}

} // namespace

void FirstSessionGuide::OnStart() {
    learned_ = LoadSavedInt(GetScene().preferences, saved_keys::kGuideLearned);
    Show(std::nullopt);
}

int32_t FirstSessionGuide::UpgradesBought() const {
    const Statistics* wallet = Statistics::_instance.Get();
    if (wallet == nullptr) {
        return 0;
    }
    return wallet->maxBallNumLevel + wallet->damageLevel + wallet->tapDamageLevel +
           wallet->ballSpeedLevel + wallet->offlineLevel + wallet->fireRateLevel;
}

bool FirstSessionGuide::Due(Lesson lesson) const {
    switch (lesson) {
    case Lesson::Aim:
    case Lesson::Tap:
        return true;
    case Lesson::Bottom: {
        const std::optional<float> lowest = LowestBlock(*GameManager::_instance);
        return lowest && *lowest < bottomWorldY + kNearTheBottom;
    }
    case Lesson::Upgrade: {
        Statistics* wallet = Statistics::_instance.Get();
        return wallet != nullptr && CheapestAffordable(*wallet) != nullptr;
    }
    case Lesson::Bar: {
        const LevelBar* bar = LevelBar::_instance.Get();
        return bar != nullptr && (bar->destroyedBlocks >= kBlocksBeforeTheBar || bar->level > 0);
    }
    }
    return false;
}

bool FirstSessionGuide::Done(Lesson lesson, float dt) {
    switch (lesson) {
    case Lesson::Aim: {
        const Player* cannon = Player::_instance.Get();
        if (cannon != nullptr && cannon->trajectories && cannon->trajectories->ActiveSelf()) {
            aimedFor_ += dt;
        }
        return aimedFor_ >= kAimToLearn;
    }
    case Lesson::Tap: {
        const GameManager* director = GameManager::_instance.Get();
        return director != nullptr && director->blockTaps - tapsWhenShown_ >= kTapsToLearn;
    }
    case Lesson::Upgrade:
        return UpgradesBought() > upgradesWhenShown_;
    case Lesson::Bottom:
    case Lesson::Bar:
        return shownFor_ >= kReadSeconds;
    }
    return false;
}

void FirstSessionGuide::Show(std::optional<Lesson> lesson) {
    showing_ = lesson;
    shownFor_ = 0.0f;
    aimedFor_ = 0.0f;
    if (const GameManager* director = GameManager::_instance.Get()) {
        tapsWhenShown_ = director->blockTaps;
    }
    upgradesWhenShown_ = UpgradesBought();
    if (lesson) {
        if (LanguaageSettext* text = cardText.Get()) {
            text->label = std::string(kLabels[static_cast<std::size_t>(*lesson)]);
            text->Apply();
        }
    }
    if (GameObject* shown = card.Get()) {
        shown->SetActive(false); // placed, and so shown, by the next Place
    }
    if (GameObject* shown = highlight.Get()) {
        shown->SetActive(false);
    }
}

namespace {

bool Shown(const Ref<GameObject>& cover) {
    const GameObject* shown = cover.Get();
    return shown != nullptr && shown->ActiveInHierarchy();
}

bool AnyShown(const std::vector<Ref<GameObject>>& covers) {
    return std::any_of(covers.begin(), covers.end(), Shown);
}

// The level-up and game-over panels take every press while play goes on behind them: a hint would
// be drawn over a panel it cannot be followed through. Asked at every frame, so no list is made.
bool PanelShown() {
    const LevelBar* bar = LevelBar::_instance.Get();
    return bar != nullptr && (Shown(bar->upgradePanel) || Shown(bar->gameOverPanel));
}

} // namespace

void FirstSessionGuide::OnFrame() {
    Scene& scene = GetScene();
    const GameManager* director = GameManager::_instance.Get();
    const bool held = director == nullptr || director->firstLaunch || director->isPaused ||
                      scene.time.timeScale <= 0.0f || PanelShown() || AnyShown(waitsBehind);
    if (held) {
        // Waits, out of sight, while the first-launch message, a panel or the settings are up.
        for (GameObject* shown : {card.Get(), highlight.Get()}) {
            if (shown != nullptr) {
                shown->SetActive(false);
            }
        }
        return;
    }
    const float dt = scene.time.deltaTime;
    // A block about to reach the bottom cannot wait: that lesson goes first, and the one it
    // interrupts comes back after it.
    constexpr int32_t kBottom = 1 << static_cast<int>(Lesson::Bottom);
    if (showing_ != Lesson::Bottom && (learned_ & kBottom) == 0 && Due(Lesson::Bottom)) {
        Show(Lesson::Bottom);
    }
    if (showing_) {
        shownFor_ += dt;
        const int32_t bit = Bit(*showing_);
        if (Done(*showing_, dt)) {
            learned_ |= bit;
            scene.preferences.SetInt(saved_keys::kGuideLearned, learned_);
            Show(std::nullopt);
            pause_ = kBetweenLessons;
        } else if (shownFor_ >= kPassOverSeconds && *showing_ != Lesson::Bottom &&
                   *showing_ != Lesson::Bar) {
            deferred_ |= bit;
            Show(std::nullopt);
            pause_ = kBetweenLessons;
        }
    } else if ((pause_ -= dt) <= 0.0f) {
        for (int i = 0; i < kLessons; ++i) {
            const auto lesson = static_cast<Lesson>(i);
            if (((learned_ | deferred_) & Bit(lesson)) == 0 && Due(lesson)) {
                Show(lesson);
                break;
            }
        }
    }
    if (showing_) {
        Place();
        Highlight();
    }
}

bool CardSpans::operator==(const CardSpans& other) const = default;

void CardSpans::Clear() {
    bottoms.clear();
    tops.clear();
}

void CardSpans::Add(float bottom, float top) {
    bottoms.push_back(bottom);
    tops.push_back(top);
}

int CardSpans::Covered(float bottom, float height) const {
    // A span the card misses begins at or above its top or ends at or under its bottom, never
    // both (a span is never empty): so those it meets are the ones beginning under its top, less
    // those ending at or under its bottom.
    const auto beginUnderTop = std::lower_bound(bottoms.begin(), bottoms.end(), bottom + height);
    const auto endUnderBottom = std::upper_bound(tops.begin(), tops.end(), bottom);
    return static_cast<int>((beginUnderTop - bottoms.begin()) - (endUnderBottom - tops.begin()));
}

bool FirstSessionGuide::Placing::SameAs(const Placing& other) const {
    return lesson == other.lesson && height == other.height && lowest == other.lowest &&
           highest == other.highest && others == other.others && talkedAbout == other.talkedAbout;
}

void FirstSessionGuide::Place() {
    GameObject* shown = card.Get();
    const GameManager* director = GameManager::_instance.Get();
    if (shown == nullptr || director == nullptr) {
        return;
    }
    auto* rect = shown->GetComponent<RectTransform>();
    const Scene& scene = GetScene();
    // Filled in the other of the two records, whose room is kept from frame to frame.
    Placing& now = nextPlacing_;
    now.lesson = showing_;
    now.height = rect->SizeDelta().y;
    const CanvasHeights canvasY(scene);
    now.lowest = canvasY(bottomWorldY) + kCardMargin;
    now.highest = scene.ui.CanvasSize().y - fieldTopInset - now.height - kCardMargin;
    // What the blocks take up, bottom and top, in canvas units; the ones the lesson talks about
    // (the lowest, to tap or to mind) the card must leave free, the others it avoids if it can.
    now.others.Clear();
    now.talkedAbout.Clear();
    // From the lowest block up: the canvas height grows with the world height, so the spans come
    // out sorted too.
    BlockHeights(*director, heights_);
    std::sort(heights_.begin(), heights_.end());
    const float lowestBlock = heights_.empty() ? 0.0f : heights_.front();
    const bool lowOnesTalkedAbout = showing_ == Lesson::Tap || showing_ == Lesson::Bottom;
    for (const float y : heights_) {
        const bool low = y < lowestBlock + kBlockHalfHeight * 2.5f;
        CardSpans& spans = lowOnesTalkedAbout && low ? now.talkedAbout : now.others;
        spans.Add(canvasY(y - kBlockHalfHeight) - kCardMargin,
                  canvasY(y + kBlockHalfHeight) + kCardMargin);
    }
    // The place is looked for again only when something it depends on changed: in a frame
    // without a physics step, or while the field stands still, the blocks have not moved.
    now.bottom = now.SameAs(placing_) ? placing_.bottom : BestBottom(now);
    std::swap(placing_, nextPlacing_);
    shown->SetActive(placing_.bottom.has_value());
    if (placing_.bottom) {
        rect->SetAnchoredPosition({0.0f, *placing_.bottom});
    }
}

std::optional<float> FirstSessionGuide::BestBottom(const Placing& placing) {
    const float lowest = placing.lowest;
    const float highest = placing.highest;
    // How many blocks the card would cover with its bottom edge there; none of those it talks
    // about, ever.
    const auto covered = [&](float bottom) -> std::optional<int> {
        if (placing.talkedAbout.Covered(bottom, placing.height) > 0) {
            return std::nullopt;
        }
        return placing.others.Covered(bottom, placing.height);
    };
    // Each lesson has its place (by what it points at) and moves from there as little as the
    // blocks need.
    float wanted = lowest + (highest - lowest) * 0.3f;
    if (placing.lesson == Lesson::Upgrade) {
        wanted = lowest;
    } else if (placing.lesson == Lesson::Bar) {
        wanted = highest;
    }
    std::optional<float> best;
    int bestCount = 0;
    constexpr float kStep = 16.0f;
    for (float offset = 0.0f; offset <= highest - lowest + kStep; offset += kStep) {
        for (const float bottom : {wanted - offset, wanted + offset}) {
            if (bottom < lowest || bottom > highest) {
                continue;
            }
            const std::optional<int> count = covered(bottom);
            if (count && (!best || *count < bestCount)) {
                best = bottom;
                bestCount = *count;
            }
        }
        if (best && bestCount == 0) {
            break;
        }
    }
    return best;
}

void FirstSessionGuide::Highlight() {
    GameObject* shown = highlight.Get();
    if (shown == nullptr) {
        return;
    }
    Statistics* wallet = Statistics::_instance.Get();
    UiImage* button =
        showing_ == Lesson::Upgrade && wallet != nullptr ? CheapestAffordable(*wallet) : nullptr;
    shown->SetActive(button != nullptr);
    if (button == nullptr) {
        return;
    }
    const Rect area = button->Object().GetComponent<RectTransform>()->CanvasRect();
    auto* rect = shown->GetComponent<RectTransform>();
    constexpr float kPad = 6.0f;
    rect->SetAnchoredPosition(area.min - Vec2{kPad, kPad});
    rect->SetSizeDelta(area.size + Vec2{2 * kPad, 2 * kPad});
    // It shines: a slow pulse in game time.
    if (auto* image = shown->GetComponent<UiImage>()) {
        const auto t = static_cast<float>(GetScene().time.time);
        image->color.a = 0.35f + 0.25f * std::sin(t * 5.0f);
    }
}

} // namespace hailstone
