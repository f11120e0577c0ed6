/*
 * Drives a wave group through two phases. Fixed steps move it by `speed`; a routine started once
 * switches that speed from the entry value to the wallet's, and the frame update keeps it current
 * from then on. The frame update also compares the child count with the laser count taken at the
 * start, to tell when the bonus is due.
 */
#include "playfield/move_down.hpp"

#include "economy/level.hpp"
#include "economy/level_bar.hpp"
#include "economy/statistics.hpp"
#include "engine/core/game_object.hpp"
#include "engine/graphics/world_text.hpp"
#include "engine/scene.hpp"
#include "foundation/lifetime_stats.hpp"
#include "foundation/number_style.hpp"
#include "playfield/game_manager.hpp"
#include "playfield/laser.hpp"

#include <string>

namespace hailstone {

namespace {

bool PlayIsPaused() {
    const GameManager* director = GameManager::_instance.Get();
    return director != nullptr && director->isPaused;
}

// Without a wallet the speed is 0, so the group stands still after its entry.
float WalletBlockSpeed() {
    const Statistics* wallet = Statistics::_instance.Get();
    return wallet != nullptr ? wallet->blockSpeed : 0.0f;
}

} // namespace

std::string MoveDown::PerfectWaveTemplateName(int index) {
    return "perfectWave" + std::to_string(index);
}

void MoveDown::OnStart() {
    StartRoutine(StartGravity());
    laserNum = static_cast<int32_t>(Object().GetComponentsInChildren<Laser>(false).size());
}

void MoveDown::OnFixedStep() {
    if (PlayIsPaused()) {
        return;
    }
    float step = speed * GetScene().time.fixedDeltaTime;
    step = -step;
    const Vec2 at = Object().LocalPosition();
    Object().SetLocalPosition({at.x, at.y + step});
}

void MoveDown::OnFrame() {
    if (PlayIsPaused()) {
        return;
    }
    // `speed` doubles as the entry marker: while it equals kEntrySpeed the wallet is not read;
    // afterwards a changed block speed reaches a group already on its way.
    if (speed != kEntrySpeed) {
        speed = WalletBlockSpeed();
    }
    // Destroyed members stay children until the end of their frame, so the bonus comes in the
    // frame after the last non-laser member went away.
    if (static_cast<int32_t>(Object().ChildCount()) - laserNum <= 0) {
        DestructionBonus();
    }
    if (Object().Position().y < kRemovalHeight) {
        GetScene().Remove(Object());
    }
}

Routine MoveDown::StartGravity() {
    speed = kEntrySpeed;
    co_await WaitSeconds{kEntrySeconds};
    speed = WalletBlockSpeed();
}

void MoveDown::DestructionBonus() {
    Scene& scene = GetScene();
    const int r = scene.random.Range(0, kPerfectWaveTemplates);
    GameObject* effect = nullptr;
    if (const Scene::Template recipe = scene.FindTemplate(PerfectWaveTemplateName(r))) {
        effect = &scene.Instantiate(recipe, {}, Vec2{0.0f, 0.0f});
        effect->SetLocalScale({1.0f, 1.0f});
    }

    Statistics* wallet = Statistics::_instance.Get();
    const LevelBar* levelBar = LevelBar::_instance.Get();
    const int32_t F = wallet != nullptr ? static_cast<int32_t>(wallet->fireRate) : 0;
    const Decimal damage = wallet != nullptr ? wallet->ballDamage : Decimal(0);
    const int32_t level = levelBar != nullptr ? levelBar->level : 0;
    // The fire rate loses its fraction before it is squared. With damage 1, fire rate 5.8 and
    // level 2, base is 1 * 5 * 5 * 2 = 50: the effect shows the minimum, 75, and the wallet gets
    // 100.
    const Decimal base = damage * Decimal(F) * Decimal(F) * Decimal(level);
    const Decimal minimum(75);

    // The effect shows the amount before the doubling; the wallet receives the doubled amount.
    if (effect != nullptr) {
        const auto texts = effect->GetComponentsInChildren<WorldText>(false);
        // The amount goes into the second text; an effect with fewer keeps its texts, and the
        // money is credited all the same.
        if (texts.size() >= 2) {
            texts[1]->text = "+ " + ShowNumber(DMax(minimum, base.Round()));
        }
    }
    if (wallet != nullptr) {
        wallet->AddMoney(DMax(minimum, (base * Decimal(2)).Round()).Round());
    }
    AdvanceQuests(Type::perfectWave, 1);
    LifetimeStats::Add(StatCount::PerfectWaves);
    scene.Remove(Object());
}

} // namespace hailstone
