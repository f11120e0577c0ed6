// What a player must make out on the field keeps a contrast ratio of at least 3:1 against every
// background the field can show, at its darkest and at its lightest pixel: the balls, the cannon,
// each dot of the aiming guide, the texts shown over the field, and the block numbers against the
// inside of their block at every tint a block takes while it loses hit points.
#include "engine/graphics/sprite_renderer.hpp"
#include "engine/graphics/world_text.hpp"
#include "engine/scene.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"
#include "foundation/saved_keys.hpp"
#include "frontend/generated_pictures.hpp"
#include "playfield/block.hpp"
#include "playfield/game_manager.hpp"
#include "scene/art_names.hpp"
#include "scene/game_scene.hpp"
#include "shooter/player.hpp"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace hailstone {
namespace {

constexpr float kLeast = 3.0f;

// The darkest and the lightest pixel of a background picture.
std::pair<Color, Color> Extremes(std::string_view name) {
    std::optional<GeneratedPicture> picture = GeneratePicture(name);
    EXPECT_TRUE(picture.has_value()) << name;
    SDL_Surface& surface = *picture->surface;
    std::pair<Color, Color> found{Color::White(), Color::Black()};
    for (int y = 0; y < surface.h; ++y) {
        const auto* row = static_cast<const uint8_t*>(surface.pixels) + y * surface.pitch;
        for (int x = 0; x < surface.w; ++x) {
            const Color pixel{row[x * 4] / 255.0f, row[x * 4 + 1] / 255.0f, row[x * 4 + 2] / 255.0f,
                              1.0f};
            if (RelativeLuminance(pixel) < RelativeLuminance(found.first)) {
                found.first = pixel;
            }
            if (RelativeLuminance(pixel) > RelativeLuminance(found.second)) {
                found.second = pixel;
            }
        }
    }
    return found;
}

GameObject* Named(const Scene& scene, std::string_view name) {
    GameObject* found = nullptr;
    scene.ForEachObject([&](GameObject& object) {
        if (found == nullptr && object.name == name) {
            found = &object;
        }
    });
    return found;
}

GameObject* ChildNamed(GameObject& parent, std::string_view name) {
    for (const Ref<GameObject>& child : parent.Children()) {
        if (child->name == name) {
            return child.Get();
        }
    }
    return nullptr;
}

struct Shown {
    std::string what;
    Color color;
};

class ContrastTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene_.preferences.SetInt(saved_keys::kFirstLaunch, 1);
        scene_.random.Seed(3);
        BuildGameScene(scene_);
        for (int i = 0; i < 240; ++i) {
            scene_.Frame(1.0f / 60.0f);
        }
    }

    // Every colour drawn straight on the field, as it looks over the opaque `ground`.
    std::vector<Shown> OnTheField(Color ground) {
        std::vector<Shown> shown;
        const auto sprite = [&](const std::string& what, GameObject* object) {
            ASSERT_NE(object, nullptr) << what;
            shown.push_back({what, Over(object->GetComponent<SpriteRenderer>()->color, ground)});
        };
        const auto uiText = [&](const std::string& what, GameObject* object) {
            ASSERT_NE(object, nullptr) << what;
            shown.push_back({what, Over(object->GetComponent<UiText>()->color, ground)});
        };
        Player& cannon = *Player::_instance;
        GameObject& ball = scene_.Instantiate(cannon.ballPrefab);
        sprite("ball", &ball);
        sprite("cannon", Named(scene_, "Cannon"));
        sprite("barrel", Named(scene_, "Barrel"));
        for (const Ref<GameObject>& dot : cannon.trajectoryDots) {
            sprite("guide " + dot->name, dot.Get());
        }
        GameManager& director = *GameManager::_instance;
        GameObject& penalty = scene_.Instantiate(director.minusText);
        uiText("penalty text", &penalty);
        for (int i = 0; i < 3; ++i) {
            const std::string name = "perfectWave" + std::to_string(i);
            GameObject& wave = scene_.Instantiate(scene_.FindTemplate(name));
            for (const char* part : {"Title", "Amount"}) {
                GameObject* text = ChildNamed(wave, part);
                EXPECT_NE(text, nullptr) << name << " " << part;
                if (text != nullptr) {
                    shown.push_back(
                        {name + " " + part, Over(text->GetComponent<WorldText>()->color, ground)});
                }
            }
        }
        return shown;
    }

    Scene scene_;
};

TEST_F(ContrastTest, WhatThePlayerWatchesStandsOutOnEveryBackground) {
    for (std::string_view background : art::kBackgrounds) {
        const auto [darkest, lightest] = Extremes(background);
        for (const Color ground : {darkest, lightest}) {
            for (const Shown& shown : OnTheField(ground)) {
                EXPECT_GE(ContrastRatio(shown.color, ground), kLeast)
                    << shown.what << " on " << background << " at luminance "
                    << RelativeLuminance(ground);
            }
        }
    }
}

TEST_F(ContrastTest, TheBossTitleStandsOutOnItsStrip) {
    const Color strip = Named(scene_, "BossBar")->GetComponent<UiImage>()->color;
    ASSERT_EQ(strip.a, 1.0f) << "the strip hides the field behind it";
    const Color title = Named(scene_, "BossLabel")->GetComponent<UiText>()->color;
    EXPECT_GE(ContrastRatio(title, strip), kLeast);
}

// The first-launch message and the guide's lessons sit on cards that hide the field, whatever the
// background, and their words stand out on the card.
TEST_F(ContrastTest, TheHintCardsHideTheFieldAndTheirWordsStandOut) {
    for (const std::string card : {"TutorialMessage", "GuideCard"}) {
        GameObject* inside = Named(scene_, card + "Inside");
        GameObject* words = Named(scene_, card + "Text");
        ASSERT_NE(inside, nullptr) << card;
        ASSERT_NE(words, nullptr) << card;
        const Color ground = inside->GetComponent<UiImage>()->color;
        EXPECT_EQ(Named(scene_, card)->GetComponent<UiImage>()->color.a, 1.0f) << card;
        EXPECT_EQ(ground.a, 1.0f) << card << " lets the field show through";
        EXPECT_GE(ContrastRatio(words->GetComponent<UiText>()->color, ground), kLeast) << card;
    }
}

TEST_F(ContrastTest, BlockNumbersStandOutInsideTheirBlockAtEveryTint) {
    GameManager& director = *GameManager::_instance;
    std::vector<Scene::Template> kinds = director.blocksToSpawn;
    kinds.push_back(director.laser);
    std::vector<GameObject*> blocks;
    for (const Scene::Template& kind : kinds) {
        blocks.push_back(&scene_.Instantiate(kind));
    }
    for (const Scene::Template& map : director.blockMaps) {
        blocks.push_back(scene_.Instantiate(map).Children().front().Get());
    }
    int checked = 0;
    for (GameObject* block : blocks) {
        GameObject* number = ChildNamed(*block, "Number");
        GameObject* panel = ChildNamed(*block, "Panel");
        if (number == nullptr || panel == nullptr) {
            continue; // a block without a number of its own (the laser shows none)
        }
        ++checked;
        const Color start = block->GetComponent<SpriteRenderer>()->color;
        const Block* rules = block->GetComponent<Block>();
        const Color fade = rules != nullptr && rules->coloring ? rules->fadeColor : start;
        const Color inside = panel->GetComponent<SpriteRenderer>()->color;
        for (int step = 0; step <= 10; ++step) {
            const float t = static_cast<float>(step) / 10.0f;
            const Color tint{start.r + (fade.r - start.r) * t, start.g + (fade.g - start.g) * t,
                             start.b + (fade.b - start.b) * t, 1.0f};
            // The wash over the inside takes the block's tint at its own alpha.
            const Color ground = Over({tint.r, tint.g, tint.b, Block::kSecondaryAlpha}, inside);
            EXPECT_GE(ContrastRatio(tint, ground), kLeast)
                << block->name << " number at tint step " << step;
        }
    }
    EXPECT_GE(checked, 4);
}

} // namespace
} // namespace hailstone
