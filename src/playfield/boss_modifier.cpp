#include "playfield/boss_modifier.hpp"

#include "engine/core/game_object.hpp"
#include "foundation/number_style.hpp"
#include "playfield/block.hpp"

namespace hailstone {

void BossModifier::OnStart() {
    StartRoutine(Multiply());
}

Routine BossModifier::Multiply() {
    // Either component may start first: wait until the block has copied its hit points.
    while (true) {
        Block* block = Object().GetComponent<Block>();
        if (block == nullptr) {
            co_return;
        }
        if (block->maxHp != Decimal(0)) {
            break;
        }
        co_await WaitNextFrame{};
    }
    Block& block = *Object().GetComponent<Block>();
    block.maxHp = block.maxHp * Decimal(multiplier);
    block.hp = block.maxHp;
    if (auto* text = block.hpText.Get()) {
        text->text = ShowNumber(block.hp);
    }
}

} // namespace hailstone
