/*
 * Checks the back key's dialog toggle, the quit request and the settings toggle on bare scenes. A
 * key press is handed to the scene's input and takes effect in the next frame, while Quit and
 * ChangeState are called directly and act at once.
 */
#include "engine/scene.hpp"
#include "shell/back_button.hpp"
#include "shell/settings_button.hpp"

#include <gtest/gtest.h>

namespace hailstone {
namespace {

TEST(BackButtonTest, TwoPressesOpenAndCloseTheExitDialogWhileTheGameRuns) {
    Scene scene;
    GameObject& dialog = scene.CreateObject("ExitDialog");
    dialog.SetActive(false);
    scene.CreateObject("BackButton").AddComponent<BackButton>().OpenWindow = dialog.SelfRef();
    scene.Frame(0.1f);

    scene.input.PressBack();
    scene.Frame(0.1f);
    EXPECT_TRUE(dialog.ActiveSelf());
    scene.Frame(0.1f); // a held key is one press
    EXPECT_TRUE(dialog.ActiveSelf());
    scene.input.PressBack();
    scene.Frame(0.1f);
    EXPECT_FALSE(dialog.ActiveSelf());
    // Four frames of 0.1 s have run, so a clock at 0.4 shows that the open dialog did not stop
    // time.
    EXPECT_NEAR(scene.time.time, 0.4, 1e-6);
    EXPECT_FALSE(scene.QuitRequested());
}

TEST(BackButtonTest, QuitAsksTheApplicationToEndLikeClosingTheWindow) {
    Scene scene;
    auto& back = scene.CreateObject("BackButton").AddComponent<BackButton>();
    back.Quit();
    EXPECT_TRUE(scene.QuitRequested());
}

TEST(SettingsButtonTest, ChangeStateTogglesThePanel) {
    Scene scene;
    GameObject& panel = scene.CreateObject("Settings");
    panel.SetActive(false);
    auto& button = scene.CreateObject("SettingsButton").AddComponent<SettingsButton>();
    // ChangeState flips whatever object this refers to, so it is set before the first call.
    button.holder = panel.SelfRef();
    button.ChangeState();
    EXPECT_TRUE(panel.ActiveSelf());
    button.ChangeState();
    EXPECT_FALSE(panel.ActiveSelf());
}

} // namespace
} // namespace hailstone
