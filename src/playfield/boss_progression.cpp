/*
 * Each frame the bar is set from the sums the frame before left behind and tested for empty, and
 * only then are the hit points summed again. Showing the bar starts a routine that takes the
 * blocks of the boss map and fixes the total that later sums are divided by.
 */
#include "playfield/boss_progression.hpp"

#include "economy/level.hpp"
#include "foundation/lifetime_stats.hpp"
#include "playfield/block.hpp"

#include <cmath>

namespace hailstone {

void BossProgression::OnEnable() {
    if (auto* bar = fillImage.Get()) {
        bar->SetValue(1.0f);
    }
    // Hiding the bar ends a running AssignBlocks, so each showing takes the blocks afresh.
    StartRoutine(AssignBlocks());
}

void BossProgression::OnFrame() {
    float ratio = currentHp / allHp;
    // Before the first boss blocks are taken both sums are 0; that bar is full, not empty.
    if (std::isnan(ratio)) {
        ratio = 1.0f;
    }
    Slider* bar = fillImage.Get();
    if (bar != nullptr) {
        bar->SetValue(ratio);
    }
    const float shown = bar != nullptr ? bar->Value() : ratio;
    if (shown < kEmptyBar && !questCounted) {
        questCounted = true;
        AdvanceQuests(Type::destroyBoss, 1);
        LifetimeStats::Add(StatCount::BossesBeaten);
    }
    GetHPs();
}

void BossProgression::GetHPs() {
    if (!blocksAssigned) {
        return;
    }
    float sum = 0.0f;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        // blocks and lastHp run in step: index i must mean the same block in both.
        if (const Block* block = blocks[i].Get()) {
            lastHp[i] = block->hp;
        }
        sum += lastHp[i].ToFloat();
    }
    currentHp = sum;
}

Routine BossProgression::AssignBlocks() {
    while (!bossHolder) {
        co_await WaitNextFrame{};
    }
    co_await WaitSeconds{kAssignDelay};
    blocks.clear();
    lastHp.clear();
    if (GameObject* map = bossHolder.Get()) {
        for (Block* block : map->GetComponentsInChildren<Block>(false)) {
            blocks.push_back(block->RefTo<Block>());
            lastHp.push_back(block->hp);
        }
    }
    blocksAssigned = true;
    // GetHPs returns early until the flag is set, so the flag comes first; allHp then equals the
    // fresh sum and the ratio starts at 1.
    GetHPs();
    allHp = currentHp;
}

} // namespace hailstone
