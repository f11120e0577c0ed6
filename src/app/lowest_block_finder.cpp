#include "app/lowest_block_finder.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/same_bits.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace hailstone {

namespace {

constexpr std::uint32_t kNoEntry = std::numeric_limits<std::uint32_t>::max();

// Whether a block's world height never falls as its height in `parent` rises. Below an unturned
// root with an upright scale the height is scale * y + offset, plus a zero for the x: each step
// rounds a rising value to a value that does not fall, so the order of heights in the parent is
// the order in the world, but for blocks that come out exactly as high.
bool HeightFollowsPlace(const GameObject* parent) {
    if (parent == nullptr) {
        return true;
    }
    const float scale = parent->LocalScale().y;
    return parent->ParentObject() == nullptr && parent->LocalRotation() == 0.0f && scale > 0.0f &&
           std::isfinite(scale);
}

// The world height of a block at `place` in `parent`, to the bit what the block's own position
// gives.
float HeightIn(const GameObject* parent, Vec2 place) {
    return parent != nullptr ? parent->TransformPoint(place).y : place.y;
}

bool IsNumber(Vec2 place) {
    return std::isfinite(place.x) && std::isfinite(place.y);
}

} // namespace

void LowestBlockFinder::Best::Offer(const GameObject& candidate, Vec2 at, std::uint32_t rank) {
    if (block == nullptr || at.y < position.y || (at.y == position.y && rank < order)) {
        block = &candidate;
        position = at;
        order = rank;
    }
}

std::optional<LowestBlockFinder::Target>
LowestBlockFinder::Find(const std::vector<Ref<GameObject>>& listed, std::uint64_t changes,
                        float top) {
    Follow(listed, changes);
    Best best;
    if (Search(top, best) == Outcome::Moved) {
        // A block left its place: read them all again; nothing moves while this frame's search
        // goes on, so the second search finds what it reads where it was read.
        Read(listed);
        best = Best{};
        Search(top, best);
    }
    if (best.block == nullptr) {
        return std::nullopt;
    }
    return Target{best.block, best.position};
}

void LowestBlockFinder::Follow(const std::vector<Ref<GameObject>>& listed, std::uint64_t changes) {
    if (changes == followedChanges_ && listed.size() == listed_.size()) {
        return;
    }
    followedChanges_ = changes;
    // The entries hold their blocks' handles, which keeps each handle's identity from being given
    // to a new object: comparing handles tells a changed list from the one that was read.
    const std::size_t shorter = std::min(listed.size(), listed_.size());
    std::size_t same = 0;
    while (same < shorter && listed[same] == listed_[same]) {
        ++same;
    }
    if (same == listed.size() && same == listed_.size()) {
        return;
    }
    // One entry taken out: everything after it moved up by one.
    if (listed.size() + 1 == listed_.size() &&
        std::equal(listed.begin() + static_cast<std::ptrdiff_t>(same), listed.end(),
                   listed_.begin() + static_cast<std::ptrdiff_t>(same) + 1)) {
        if (const std::uint32_t entry = entryOf_[same]; entry != kNoEntry) {
            entries_[entry].gone = true;
        }
        listed_.erase(listed_.begin() + static_cast<std::ptrdiff_t>(same));
        entryOf_.erase(entryOf_.begin() + static_cast<std::ptrdiff_t>(same));
        return;
    }
    Read(listed);
}

void LowestBlockFinder::Read(const std::vector<Ref<GameObject>>& listed) {
    listed_ = listed;
    entryOf_.assign(listed.size(), kNoEntry);
    entries_.clear();
    waves_.clear();
    for (std::size_t i = 0; i < listed.size(); ++i) {
        if (const GameObject* block = listed[i].Get()) {
            entries_.push_back(Entry{.block = listed[i],
                                     .parent = block->ParentObject(),
                                     .local = block->LocalPosition(),
                                     .order = static_cast<std::uint32_t>(i)});
        }
    }
    // Which wave comes first does not matter; within a wave the list's order is kept.
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        return std::less<const GameObject*>{}(a.parent, b.parent);
    });
    for (std::size_t begin = 0; begin < entries_.size();) {
        std::size_t end = begin + 1;
        while (end < entries_.size() && entries_[end].parent == entries_[begin].parent) {
            ++end;
        }
        const auto first = entries_.begin() + static_cast<std::ptrdiff_t>(begin);
        const auto last = entries_.begin() + static_cast<std::ptrdiff_t>(end);
        Wave wave{
            static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(end),
            std::all_of(first, last, [](const Entry& entry) { return IsNumber(entry.local); })};
        if (wave.sorted) {
            std::sort(first, last, [](const Entry& a, const Entry& b) {
                return a.local.y < b.local.y || (a.local.y == b.local.y && a.order < b.order);
            });
            for (std::size_t i = end; i-- > begin;) {
                const bool rowGoesOn =
                    i + 1 < end && entries_[i + 1].local.y == entries_[i].local.y;
                entries_[i].rowEnd =
                    rowGoesOn ? entries_[i + 1].rowEnd : static_cast<std::uint32_t>(i + 1);
            }
        }
        waves_.push_back(wave);
        begin = end;
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        entryOf_[entries_[i].order] = static_cast<std::uint32_t>(i);
    }
}

LowestBlockFinder::Outcome LowestBlockFinder::Search(float top, Best& best) {
    for (Wave& wave : waves_) {
        if (SearchWave(wave, top, best) == Outcome::Moved) {
            return Outcome::Moved;
        }
    }
    return Outcome::Read;
}

LowestBlockFinder::Outcome LowestBlockFinder::SearchWave(Wave& wave, float top, Best& best) {
    // The player aims at the lowest blocks, so those go first: the wave's run starts after them.
    while (wave.begin < wave.end && entries_[wave.begin].gone) {
        ++wave.begin;
    }
    const GameObject* parent = nullptr;
    bool parentLooked = false;
    bool sorted = wave.sorted;
    std::optional<float> lowestRow;
    for (std::uint32_t i = wave.begin; i < wave.end;) {
        Entry& entry = entries_[i];
        // The first block read is the lowest of the wave; a row above can only tie with it, and
        // whether it does is worked out from the wave, without reading the row's blocks.
        if (lowestRow && !(HeightIn(parent, entry.local) <= *lowestRow)) {
            return Outcome::Read;
        }
        const GameObject* block = entry.gone ? nullptr : entry.block.Get();
        if (block == nullptr) {
            entry.gone = true;
            ++i;
            continue;
        }
        if (block->ParentObject() != entry.parent ||
            !SameBits(block->LocalPosition(), entry.local)) {
            return Outcome::Moved;
        }
        if (!block->ActiveSelf()) {
            ++i;
            continue;
        }
        // A live block's parent is alive, and every block of the wave shares it.
        if (!parentLooked) {
            parentLooked = true;
            parent = block->ParentObject();
            if (parent != nullptr && !parent->ActiveInHierarchy()) {
                return Outcome::Read;
            }
            sorted = sorted && HeightFollowsPlace(parent);
        }
        // Read, not kept: the wave moves at every step.
        const Vec2 position = block->PositionUnkept();
        if (!sorted) {
            if (position.y < top) {
                best.Offer(*block, position, entry.order);
            }
            ++i;
            continue;
        }
        if (!lowestRow) {
            if (!(position.y < top)) {
                return Outcome::Read;
            }
            lowestRow = position.y;
        }
        // A row's first block is its first listed.
        best.Offer(*block, position, entry.order);
        i = entry.rowEnd;
    }
    return Outcome::Read;
}

} // namespace hailstone
