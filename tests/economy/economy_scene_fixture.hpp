// A real scene holding the economy's part of the game, run frame by frame at 60 frames a second.
#pragma once

#include "economy/level_bar.hpp"
#include "economy/statistics.hpp"
#include "engine/scene.hpp"
#include "engine/store/preferences.hpp"
#include "engine/ui/widgets.hpp"
#include "foundation/language_mgr.hpp"
#include "scene/economy_scene.hpp"
#include "scene/offers_scene.hpp"
#include "scene/widget_builders.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace hailstone::testing_support {

class EconomyScene {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    // The store is the scene's own from here on; fill it before the first frame to start from
    // saved progress.
    explicit EconomyScene(Preferences store = Preferences::OpenInMemory()) {
        scene.preferences = std::move(store);
        scene.random.Seed(1234);
        scene.CreateObject("LanguageMgr").AddComponent<LanguageMgr>();
        GameObject& gameRoot = scene.CreateObject("Game");
        GameObject& canvas = MakeCanvas(scene);
        BuildEconomyScene(scene, gameRoot, canvas);
        // The boosters screen in a hidden container of its own, as the tab row would hold it.
        GameObject& boosters =
            CornerWidget(scene, "BoostersPanel", canvas, {0.0f, 0.0f}, {1080.0f, 300.0f});
        boosters.SetActive(false);
        BuildOffersScene(scene, gameRoot, boosters);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            scene.Frame(kFrame);
        }
    }
    // Runs whole frames until `seconds` of real time have passed.
    void Seconds(float seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }

    Statistics& Wallet() { return *Statistics::_instance; }
    LevelBar& Bar() { return *LevelBar::_instance; }
    Preferences& Store() { return scene.preferences; }

    GameObject& Object(const std::string& name) {
        GameObject* found = FindAny(name);
        if (found == nullptr) {
            ADD_FAILURE() << "no object named " << name;
            throw std::runtime_error("missing object " + name);
        }
        return *found;
    }
    // Presses a button as a player would: only a shown, interactable button reacts.
    void Press(const std::string& buttonName) {
        Ref<GameObject> shown = scene.FindObject(buttonName);
        ASSERT_TRUE(shown) << buttonName << " is not shown";
        shown->GetComponent<Button>()->Click();
    }
    std::string TextOf(const std::string& name) {
        return Object(name).GetComponent<UiText>()->text;
    }
    bool Shown(const std::string& name) { return Object(name).ActiveInHierarchy(); }

    Scene scene;

private:
    GameObject* FindAny(const std::string& name) {
        GameObject* found = nullptr;
        scene.ForEachObject([&](GameObject& object) {
            if (found == nullptr && object.name == name) {
                found = &object;
            }
        });
        return found;
    }
};

} // namespace hailstone::testing_support
