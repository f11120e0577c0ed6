/*
 * Builds forty blocks in one scene, each with a face child that picks a random sprite and leaves
 * the index of its pick in the parent block's ParticleNum. The test reads that index back and
 * checks that it names the sprite shown.
 */
#include "engine/graphics/sprite_renderer.hpp"
#include "engine/scene.hpp"
#include "playfield/block.hpp"
#include "shell/rand_block.hpp"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace hailstone {
namespace {

TEST(RandBlockTest, TheFaceDrawnAndTheExplosionEffectShareTheirIndex) {
    const std::vector<std::string> faces{"block-face-0", "block-face-1", "block-face-2",
                                         "block-face-3"};
    Scene scene;
    std::set<int32_t> drawn;
    for (int i = 0; i < 40; ++i) {
        GameObject& blockObject = scene.CreateObject("Block");
        blockObject.SetActive(false);
        auto& block = blockObject.AddComponent<Block>();
        block.enabled = false; // only its ParticleNum matters here
        // 99 lies outside 0 to 3, so the range checks below fail if the face never writes its
        // index.
        block.ParticleNum = 99;
        GameObject& face = scene.CreateObject("Face", blockObject.SelfRef());
        auto& sprite = face.AddComponent<SpriteRenderer>();
        face.AddComponent<RandBlock>().imageArray = faces;
        blockObject.SetActive(true);
        scene.Frame(1.0f / 60.0f);
        ASSERT_GE(block.ParticleNum, 0);
        // Stops the test before an index past the end is used on the list of faces.
        ASSERT_LT(block.ParticleNum, 4);
        EXPECT_EQ(sprite.sprite, faces[static_cast<std::size_t>(block.ParticleNum)]);
        drawn.insert(block.ParticleNum);
    }
    // With even, independent draws, forty blocks miss some face only about 4 times in 100000.
    EXPECT_EQ(drawn.size(), 4u); // every face comes up
}

} // namespace
} // namespace hailstone
