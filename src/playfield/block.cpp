#include "playfield/block.hpp"

#include "economy/level.hpp"
#include "economy/level_bar.hpp"
#include "economy/statistics.hpp"
#include "engine/ui/rect_transform.hpp"
#include "foundation/lifetime_stats.hpp"
#include "foundation/number_style.hpp"
#include "foundation/play_record.hpp"
#include "foundation/saturating.hpp"
#include "foundation/tags.hpp"
#include "playfield/float_away.hpp"
#include "playfield/game_manager.hpp"
#include "shooter/ball.hpp"
#include "shooter/player.hpp"

#include <algorithm>

namespace hailstone {

namespace {

void Credit(const Decimal& amount, int times = 1) {
    if (auto* wallet = Statistics::_instance.Get()) {
        wallet->AddMoney(amount, times);
    }
}

// A hit pays what it took off, at most `cap`, and never less than nothing: a block without hit
// points left pays nothing, so no hit takes money away.
Decimal Payable(const Decimal& hp, const Decimal& cap) {
    return DMax(DMin(hp, cap), Decimal::Zero);
}

void Unlist(const GameObject& object) {
    GameManager* director = GameManager::_instance.Get();
    if (director == nullptr) {
        return;
    }
    auto& listed = director->blocks;
    const auto entry = std::find_if(listed.begin(), listed.end(), [&](const Ref<GameObject>& ref) {
        return ref.Get() == &object;
    });
    if (entry != listed.end()) {
        listed.erase(entry);
        ++director->blocksChanges;
    }
}

void SetBlockTapped(bool tapped) {
    if (auto* player = Player::_instance.Get()) {
        player->isBlockTapped = tapped;
    }
}

Color Blend(const Color& from, const Color& to, float weight) {
    return Color{from.r + (to.r - from.r) * weight, from.g + (to.g - from.g) * weight,
                 from.b + (to.b - from.b) * weight, from.a + (to.a - from.a) * weight};
}

Vec2 BlendScale(Vec2 from, Vec2 to, float t) {
    const float weight = std::clamp(t, 0.0f, 1.0f);
    return Vec2{from.x + (to.x - from.x) * weight, from.y + (to.y - from.y) * weight};
}

// The wallet's value of `member`; 0 in a scene without a wallet.
Decimal WalletValue(Decimal Statistics::*member) {
    const Statistics* wallet = Statistics::_instance.Get();
    return wallet != nullptr ? wallet->*member : Decimal(0);
}

} // namespace

void Block::OnStart() {
    gm = GameManager::_instance;
    rb = Object().GetComponentRef<RigidBody>();
    if (auto* text = Object().GetComponentInChildren<WorldText>()) {
        hpText = text->RefTo<WorldText>();
        text->text = ShowNumber(hp);
    }
    if (auto* sprite = Object().GetComponent<SpriteRenderer>()) {
        sr = sprite->RefTo<SpriteRenderer>();
        startColor = sprite->color;
    }
    maxHp = hp;
    SetFontSize();
    baseScale = Object().LocalScale();
}

void Block::OnCollisionBegin(const Contact& contact) {
    const GameObject* other = contact.other.Get();
    if (other == nullptr || other->tag != tags::kBall) {
        return;
    }
    if (const auto* ball = other->GetComponent<Ball>()) {
        HitByBallOf(*ball);
    }
}

void Block::OnTriggerBegin(const Contact& contact) {
    const GameObject* other = contact.other.Get();
    if (other == nullptr) {
        return;
    }
    if (other->tag == tags::kMerge) {
        HitByLaser();
    } else if (other->tag == tags::kBoundary) {
        TouchBottom();
    }
}

void Block::OnPointerDown() {
    Tap();
}

void Block::OnPointerExit() {
    SetBlockTapped(false);
}

void Block::OnRemoved() {
    SetBlockTapped(false);
}

void Block::HitByBallOf(const Ball& ball) {
    const Decimal before = hp;
    const Decimal d = ball.damage;
    // Both credits are taken from the hit points before the hit.
    Credit(Payable(hp, d), 2);
    hp = hp - d;
    const GameManager* director = GameManager::_instance.Get();
    if (director != nullptr && director->boostTime > 0.0f) {
        Credit(Decimal(3) * d);
        hp = hp - d;
    }
    FinishHit(BlockHit::Ball, before);
}

void Block::HitByLaser() {
    const Decimal before = hp;
    const Decimal d(TruncateSaturated32(WalletValue(&Statistics::ballDamage)));
    Credit(Payable(hp, d), 2);
    hp = hp - d;
    if (hp <= Decimal(0)) {
        AdvanceQuests(Type::laserDestroy, 1);
    }
    FinishHit(BlockHit::Laser, before);
}

void Block::TouchBottom() {
    Unlist(Object());
    LevelBar* levelBar = LevelBar::_instance.Get();
    if (levelBar == nullptr || levelBar->destroyedBlocks < 0) {
        return;
    }
    float penalty = static_cast<float>(levelBar->allBlocksToUpgrade);
    penalty = penalty * 0.1f;
    levelBar->destroyedBlocks -= static_cast<int32_t>(penalty);

    const GameManager* director = GameManager::_instance.Get();
    if (director == nullptr || !director->minusText) {
        return;
    }
    Scene& scene = GetScene();
    GameObject& text = scene.Instantiate(director->minusText, director->minusTextParent);
    const int x = scene.random.Range(-250, 250);
    const int y = scene.random.Range(140, 167);
    const Vec2 at{static_cast<float>(x), static_cast<float>(y)};
    // A widget is placed by its rectangle in the interface layer.
    if (auto* rect = text.GetComponent<RectTransform>()) {
        rect->SetAnchoredPosition(at);
        StackAboveOthers(text);
    } else {
        text.SetLocalPosition(at);
    }
    text.SetLocalScale({1.0f, 1.0f});
    text.SetActive(true);
}

void Block::Tap() {
    const GameManager* director = GameManager::_instance.Get();
    if (director != nullptr && director->isPaused) {
        return;
    }
    // A block destroyed earlier in this frame (by a ball in the physics step) still answers the
    // pointer until the removal flush; tapping it would credit its negative hit points and count
    // it a second time.
    if (Object().IsRemoved()) {
        return;
    }
    SetBlockTapped(true);
    if (GameManager* counting = GameManager::_instance.Get()) {
        ++counting->blockTaps;
    }
    // The tap shows on the block at once, beside the pulse every hit gives.
    if (tapFlash) {
        GetScene().Instantiate(tapFlash, Object().SelfRef());
    }
    const Decimal before = hp;
    const Decimal tapDamage = WalletValue(&Statistics::tapDamage);
    AdvanceQuests(Type::tapDamage, TruncateSaturated32(tapDamage));
    const int32_t m = director != nullptr && director->tapBoostTime > 0.0f ? 5 : 1;
    const Decimal d = tapDamage * Decimal(m);
    // The credit cap is five times the tap damage whether or not the boost runs.
    Credit(Payable(hp, Decimal(5) * tapDamage));
    hp = hp - d;
    FinishHit(BlockHit::Tap, before);
}

void Block::FinishHit(BlockHit hit, const Decimal& hpBefore) {
    const bool destroyed = hp <= Decimal(0);
    // The damage dealt is what the hit took off, down to zero and no further.
    LifetimeStats::Add(StatAmount::DamageDealt, hpBefore - DMax(hp, Decimal(0)));
    HitByBall(kHitPulse);
    if (destroyed) {
        PlayRecord::CountBlockDestroyed(hit);
    }
}

void Block::HitByBall(float scaleDif) {
    SetFontSize();
    if (hp <= Decimal(0)) {
        Unlist(Object());
        if (auto* levelBar = LevelBar::_instance.Get()) {
            levelBar->destroyedBlocks += 1;
        }
        AdvanceQuests(Type::destroyBlock, 1);
        DestroyBlock();
    }
    if (auto* text = hpText.Get()) {
        text->text = ShowNumber(hp);
    }
    // A block that started without hit points has no fraction to show; it keeps its tint.
    SpriteRenderer* main = sr.Get();
    if (coloring && main != nullptr && maxHp != Decimal(0)) {
        const float f = (hp / maxHp).ToFloat();
        main->color = Blend(startColor, fadeColor, std::clamp(1.0f - f, 0.0f, 1.0f));
        if (auto* text = hpText.Get()) {
            text->color = main->color;
        }
        if (auto* secondary = sp.Get()) {
            secondary->color = Color{main->color.r, main->color.g, main->color.b, kSecondaryAlpha};
        }
    }
    StopAllRoutines();
    StartRoutine(Scale(scaleDif));
}

void Block::DestroyBlock() {
    Scene& scene = GetScene();
    const GameManager* director = GameManager::_instance.Get();
    // The index comes from scene data: anything outside the list, at either end, shows nothing.
    if (director != nullptr && ParticleNum >= 0 &&
        static_cast<std::size_t>(ParticleNum) < director->explosionPrefab.size()) {
        // Not kept: the block is going, and a kept position would make the next move of its
        // wave group reach all the other blocks again.
        GameObject& effect =
            scene.Instantiate(director->explosionPrefab[static_cast<std::size_t>(ParticleNum)], {},
                              Object().PositionUnkept());
        scene.Remove(effect, 1.0f);
    }
    scene.Remove(Object());
}

void Block::SetFontSize() {
    auto* text = hpText.Get();
    if (text == nullptr) {
        return;
    }
    int32_t size = font3;
    if (hp < Decimal(10)) {
        size = font1;
    } else if (hp < Decimal(100)) {
        size = font2;
    }
    text->fontSize = static_cast<float>(size);
}

Decimal Block::DMin(const Decimal& d1, const Decimal& d2) {
    return hailstone::DMin(d1, d2); // the one shared minimum
}

Routine Block::Scale(float scaleDif) {
    return PulseHalf(baseScale, baseScale - Vec2{scaleDif, scaleDif}, -scaleDif);
}

Routine Block::ScaleBack(float scaleDif) {
    return PulseHalf(baseScale - Vec2{scaleDif, scaleDif}, baseScale, std::nullopt);
}

Routine Block::PulseHalf(Vec2 from, Vec2 to, std::optional<float> scaleBackBy) {
    float t = 0.0f;
    bool running = true;
    while (running) {
        t = t + kPulseRate * GetScene().time.deltaTime;
        Object().SetLocalScale(BlendScale(from, to, t));
        running = t < 1.0f;
        co_await WaitNextFrame{};
    }
    if (scaleBackBy) {
        StartRoutine(ScaleBack(*scaleBackBy));
    }
}

} // namespace hailstone
