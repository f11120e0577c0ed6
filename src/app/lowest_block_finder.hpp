// Finds the lowest of the wave director's listed blocks for the built-in player, which aims at it
// every frame. Reading the place of every listed block at every frame cost more than the rest of
// the player together; but a wave moves as one and its blocks keep their places in it, so the
// finder keeps each wave's blocks sorted by height and reads only the lowest row or two of each.
#pragma once

#include "engine/core/ref.hpp"
#include "engine/core/vec2.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace hailstone {

class GameObject;

class LowestBlockFinder {
public:
    struct Target {
        const GameObject* block = nullptr; // valid within the frame only
        Vec2 position;                     // its world position
    };

    // Of the listed blocks that are alive, active and below an active parent, the lowest in the
    // world whose height is below `top`; of several as low, the first listed. The same block at
    // the same position, bit for bit, as reading every entry of `listed` in order would give.
    // `changes` is a count that grows whenever the list changes; while it and the list's size
    // stay, the entries are not compared again.
    // The finder relies on listed blocks never changing parent or place within their parent
    // unless the list changes too; it notices such a change only in the rows it reads.
    std::optional<Target> Find(const std::vector<Ref<GameObject>>& listed, std::uint64_t changes,
                               float top);

private:
    // A listed block as it was when the list was last read.
    struct Entry {
        Ref<GameObject> block;
        const GameObject* parent = nullptr; // for identity only: it may be gone
        Vec2 local;                         // its place in its parent
        std::uint32_t order = 0;            // its rank in the list: a tie goes to the first
        std::uint32_t rowEnd = 0;           // one past the last entry of its wave at its height
        bool gone = false;                  // unlisted or removed: never a target again
    };
    // The entries sharing a parent, one run of `entries_`; gone entries at its start are left
    // out as they are found.
    struct Wave {
        std::uint32_t begin = 0;
        std::uint32_t end = 0;
        // Sorted by height (and rank): every place in the wave is a number. Otherwise the run
        // keeps the list's order and is read whole.
        bool sorted = false;
    };
    struct Best {
        const GameObject* block = nullptr;
        Vec2 position;
        std::uint32_t order = 0;
        void Offer(const GameObject& candidate, Vec2 at, std::uint32_t rank);
    };
    enum class Outcome { Read, Moved };

    // Brings the entries up to `listed`: an entry taken out (as a destroyed block does) is marked
    // gone; any other change reads the list again.
    void Follow(const std::vector<Ref<GameObject>>& listed, std::uint64_t changes);
    void Read(const std::vector<Ref<GameObject>>& listed);
    Outcome Search(float top, Best& best);
    Outcome SearchWave(Wave& wave, float top, Best& best);

    // What a search reads at every frame first.
    std::uint64_t followedChanges_ = 0;   // the list's count of changes when last followed
    std::vector<Ref<GameObject>> listed_; // the list then
    std::vector<Wave> waves_;
    std::vector<Entry> entries_;         // grouped by wave
    std::vector<std::uint32_t> entryOf_; // for each of listed_, its entry (or kNoEntry)
};

} // namespace hailstone
