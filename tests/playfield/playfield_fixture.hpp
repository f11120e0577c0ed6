// A real scene holding the play field with the wallet and the level bar, run frame by frame at 60
// frames a second with a fixed seed.
#pragma once

#include "economy/level.hpp"
#include "economy/level_bar.hpp"
#include "economy/statistics.hpp"
#include "engine/scene.hpp"
#include "engine/store/preferences.hpp"
#include "engine/ui/widgets.hpp"
#include "foundation/language_mgr.hpp"
#include "foundation/play_record.hpp"
#include "foundation/saved_keys.hpp"
#include "playfield/block.hpp"
#include "playfield/game_manager.hpp"
#include "scene/economy_scene.hpp"
#include "scene/playfield_scene.hpp"
#include "scene/shooter_scene.hpp"
#include "scene/widget_builders.hpp"
#include "shooter/player.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace hailstone::testing_support {

class PlayfieldScene {
public:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr std::uint64_t kSeed = 20261222;

    // `firstLaunch` leaves the store empty, so the tutorial runs; otherwise the tutorial is
    // marked as shown before the first frame.
    explicit PlayfieldScene(bool firstLaunch = false) {
        scene.random.Seed(kSeed);
        if (!firstLaunch) {
            scene.preferences.SetInt(saved_keys::kFirstLaunch, 1);
        }
        scene.CreateObject("LanguageMgr").AddComponent<LanguageMgr>();
        gameRoot = &scene.CreateObject("Game");
        canvas = &MakeCanvas(scene);
        BuildEconomyScene(scene, *gameRoot, *canvas);
        BuildPlayfieldScene(scene, *gameRoot, *canvas);
        scene.CreateObject("PlayRecord", gameRoot->SelfRef()).AddComponent<PlayRecord>();
        // The real cannon, switched off: it never aims or fires unless a test says so.
        BuildShooterScene(scene, *gameRoot, *canvas).SetEnabled(false);
        // One quest entry of every kind the field counts, beside the scene's own quests.
        GameObject& quests = scene.CreateObject("TestQuests", gameRoot->SelfRef());
        int32_t id = 900;
        for (Type type : {Type::destroyBlock, Type::tapDamage, Type::laserDestroy,
                          Type::destroyBoss, Type::perfectWave}) {
            auto& quest = quests.AddComponent<Level>();
            quest.id = id++;
            quest.type = type;
            Wallet().levels.push_back(quest.RefTo<Level>());
            testQuests.push_back(quest.RefTo<Level>());
        }
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            scene.Frame(kFrame);
        }
    }
    void Seconds(float seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }
    // The wallet reloads every quest's progress from the store half a second after start; tests
    // that count quest progress over longer spans begin after that.
    void PassQuestSetUp() { Seconds(0.6f); }

    GameManager& Director() { return *GameManager::_instance; }
    Statistics& Wallet() { return *Statistics::_instance; }
    LevelBar& Bar() { return *LevelBar::_instance; }
    Player& Cannon() { return *Player::_instance; }
    PlayRecord& Record() { return *PlayRecord::_instance; }

    // The live listed blocks of the field.
    std::vector<Block*> ListedBlocks() {
        std::vector<Block*> found;
        for (const Ref<GameObject>& entry : Director().blocks) {
            if (GameObject* object = entry.Get()) {
                if (auto* block = object->GetComponent<Block>()) {
                    found.push_back(block);
                }
            }
        }
        return found;
    }

    // Objects with this name anywhere in the scene, active or not, until the removal flush.
    std::vector<GameObject*> ObjectsNamed(const std::string& name) {
        std::vector<GameObject*> found;
        scene.ForEachObject([&](GameObject& object) {
            if (object.name == name) {
                found.push_back(&object);
            }
        });
        return found;
    }

    // The progress of this fixture's quest entry of `type`.
    int32_t QuestProgress(Type type) {
        for (const Ref<Level>& entry : testQuests) {
            if (const Level* quest = entry.Get(); quest != nullptr && quest->type == type) {
                return quest->progression;
            }
        }
        return -1;
    }

    Scene scene;
    std::vector<Ref<Level>> testQuests;
    GameObject* gameRoot = nullptr;
    GameObject* canvas = nullptr;
};

} // namespace hailstone::testing_support
