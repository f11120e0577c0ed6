// The lowest-block finder gives what reading every listed block in order gives: through a game the
// built-in player plays (waves, boss maps, hits, level-ups, a game over, a wave removed whole,
// blocks and waves switched off), and on small fields built for the ties and the waves whose
// heights it cannot sort.
#include "app/headless_run.hpp"
#include "app/lowest_block_finder.hpp"
#include "economy/level_bar.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/same_bits.hpp"
#include "engine/scene.hpp"
#include "playfield/game_manager.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <sstream>
#include <vector>

namespace hailstone {
namespace {

using testing_support::TempFolder;
using Target = LowestBlockFinder::Target;

// Every listed block read in list order: the lowest wins, the first listed of several as low.
std::optional<Target> ReadEveryBlock(const std::vector<Ref<GameObject>>& listed, float top) {
    std::optional<Target> lowest;
    for (const Ref<GameObject>& entry : listed) {
        const GameObject* block = entry.Get();
        if (block == nullptr || !block->ActiveSelf()) {
            continue;
        }
        const GameObject* parent = block->ParentObject();
        if (parent != nullptr && !parent->ActiveInHierarchy()) {
            continue;
        }
        const Vec2 position = block->PositionUnkept();
        if (position.y < top && (!lowest || position.y < lowest->position.y)) {
            lowest = Target{block, position};
        }
    }
    return lowest;
}

// The same block at the same position to the bit.
::testing::AssertionResult SameTarget(const std::optional<Target>& found,
                                      const std::optional<Target>& expected) {
    if (found.has_value() != expected.has_value()) {
        return ::testing::AssertionFailure()
               << (found ? "found a block where none is below" : "found none where one is below");
    }
    if (found &&
        (found->block != expected->block || !SameBits(found->position, expected->position))) {
        return ::testing::AssertionFailure()
               << "found " << found->block->name << " at " << found->position.x << ", "
               << found->position.y << "; expected " << expected->block->name << " at "
               << expected->position.x << ", " << expected->position.y;
    }
    return ::testing::AssertionSuccess();
}

TEST(LowestBlockFinder, FindsWhatReadingEveryListedBlockFindsThroughAPlayedGame) {
    TempFolder folder;
    LowestBlockFinder finder;
    int64_t mismatches = 0;
    int64_t framesWithATarget = 0;
    Ref<GameObject> switchedOff;
    HeadlessOptions options;
    options.seconds = 420.0; // level-ups and the first boss maps come within minutes
    options.seed = 11;
    options.dataDir = folder.Path();
    options.afterFrame = [&](int64_t frame) {
        GameManager* director = GameManager::_instance.Get();
        if (director == nullptr) {
            return;
        }
        Scene& scene = director->GetScene();
        // What the game seldom or never does, at set frames: a lost game, a wave removed with
        // its blocks still listed, a block and then a wave switched off and on again.
        if (frame == 9000) {
            if (LevelBar* bar = LevelBar::_instance.Get()) {
                bar->destroyedBlocks = -1;
            }
        } else if (frame == 12000) {
            if (GameObject* wave = director->prevWaveCenter.Get()) {
                scene.Remove(*wave);
            }
        } else if (frame == 15000 && !director->blocks.empty()) {
            switchedOff = director->blocks.front();
            if (GameObject* block = switchedOff.Get()) {
                block->SetActive(false);
            }
        } else if (frame == 15300 || frame == 16500) {
            if (GameObject* block = switchedOff.Get()) {
                block->SetActive(true);
                if (frame == 15300) {
                    switchedOff = block->Parent();
                    if (GameObject* wave = switchedOff.Get()) {
                        wave->SetActive(false);
                    }
                }
            }
        }
        const float top = scene.camera.position.y + scene.camera.size;
        const std::optional<Target> expected = ReadEveryBlock(director->blocks, top);
        framesWithATarget += expected.has_value() ? 1 : 0;
        const auto found = finder.Find(director->blocks, director->blocksChanges, top);
        if (!SameTarget(found, expected)) {
            ++mismatches;
            ADD_FAILURE() << "frame " << frame << ": " << SameTarget(found, expected).message();
        }
    };
    std::ostringstream progress;
    const RunSummary summary = RunHeadless(options, progress);
    EXPECT_GT(summary.levelUps, 0);
    EXPECT_GT(summary.gameOvers, 0);
    EXPECT_GT(framesWithATarget, summary.frames / 4);
    EXPECT_EQ(mismatches, 0);
}

// A small field: waves are root objects, blocks their children, listed in a test's own order.
class SmallField : public ::testing::Test {
protected:
    GameObject& Wave(Vec2 at, float degrees = 0.0f, Vec2 scale = {1.0f, 1.0f}) {
        GameObject& wave = scene.CreateObject("Wave");
        wave.SetPosition(at);
        wave.SetLocalRotation(degrees);
        wave.SetLocalScale(scale);
        return wave;
    }
    GameObject& Block(GameObject& wave, Vec2 place) {
        GameObject& block =
            scene.CreateObject("Block" + std::to_string(listed.size()), wave.SelfRef());
        block.SetLocalPosition(place);
        listed.push_back(block.SelfRef());
        ++changes;
        return block;
    }
    std::optional<Target> Find(float top = 100.0f) { return finder.Find(listed, changes, top); }
    void ExpectSame(float top = 100.0f) {
        EXPECT_TRUE(SameTarget(Find(top), ReadEveryBlock(listed, top)));
    }

    Scene scene;
    std::vector<Ref<GameObject>> listed;
    std::uint64_t changes = 0; // grows with each change to the list, as the wave director's does
    LowestBlockFinder finder;
};

TEST_F(SmallField, OfBlocksAsLowTheFirstListedWinsWhateverItsWaveOrRow) {
    GameObject& upper = Wave({0.0f, 3.0f});
    GameObject& lower = Wave({0.0f, 1.0f});
    Block(upper, {1.0f, 0.0f});
    Block(lower, {-1.0f, 2.0f}); // as low as the first, listed later
    Block(lower, {2.0f, 2.0f});
    ExpectSame();
    EXPECT_EQ(Find()->block, listed[0].Get());
    // Taken out of the list, the first gives way to the next listed as low.
    listed.erase(listed.begin());
    ++changes;
    ExpectSame();
    EXPECT_EQ(Find()->block, listed[0].Get());
    // A block listed anew lower down wins from then on.
    Block(upper, {0.0f, -1.0f});
    ExpectSame();
    EXPECT_EQ(Find()->block, listed.back().Get());
}

TEST_F(SmallField, RowsThatComeOutAsHighInTheWorldTieToTheFirstListed) {
    // So far up, heights one apart in the wave round to the same height in the world.
    constexpr float kFarUp = 1.0e8f;
    GameObject& wave = Wave({0.0f, kFarUp});
    Block(wave, {0.0f, 2.0f});
    Block(wave, {1.0f, 1.0f});
    ExpectSame(2 * kFarUp);
    EXPECT_EQ(Find(2 * kFarUp)->block, listed[0].Get());
}

TEST_F(SmallField, WavesWhoseHeightsCannotBeSortedAreReadWhole) {
    struct Case {
        const char* what;
        float degrees;
        Vec2 scale;
        Vec2 oddPlace;
    };
    const Case cases[] = {
        {"a turned wave", 30.0f, {1.0f, 1.0f}, {0.5f, 0.5f}},
        {"a wave upside down", 0.0f, {1.0f, -1.0f}, {0.5f, 0.5f}},
        {"a block with no place",
         0.0f,
         {1.0f, 1.0f},
         {0.0f, std::numeric_limits<float>::quiet_NaN()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        listed.clear();
        ++changes;
        GameObject& wave = Wave({0.0f, 2.0f}, c.degrees, c.scale);
        Block(wave, {-2.0f, 1.0f});
        Block(wave, {2.0f, -1.0f});
        Block(wave, c.oddPlace);
        for (float top : {100.0f, 2.5f, -100.0f}) {
            ExpectSame(top);
        }
        scene.Remove(wave);
        scene.Frame(1.0f / 60.0f);
    }
}

TEST_F(SmallField, TheLowestBlockLeavingItsPlaceIsFoundWhereItWent) {
    GameObject& wave = Wave({0.0f, 0.0f});
    GameObject& other = Wave({0.0f, -5.0f});
    GameObject& lowest = Block(wave, {0.0f, 1.0f});
    GameObject& next = Block(wave, {0.0f, 2.0f});
    ExpectSame();
    lowest.SetLocalPosition({0.0f, 3.0f}); // now above the next
    ExpectSame();
    next.SetParent(other.SelfRef(), false);
    ExpectSame();
}

} // namespace
} // namespace hailstone
