#include "engine/scene.hpp"
#include "engine/ui/widgets.hpp"
#include "shell/toast.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace hailstone {
namespace {

// A notice as the player saw it: its text and the game times it appeared and went.
struct Seen {
    std::string text;
    double shownAt = 0.0;
    double hiddenAt = -1.0;
};

// A scene holding just the toast box, played at 60 frames a second, watching what the box shows.
class ToastTest : public ::testing::Test {
protected:
    ToastTest() {
        GameObject& box = scene.CreateObject("Toast");
        box.AddComponent<RectTransform>();
        GameObject& message = scene.CreateObject("Message", box.SelfRef());
        auto& rect = message.AddComponent<RectTransform>();
        text = &message.AddComponent<UiText>();
        box.SetActive(false);
        toast = &box.AddComponent<Toast>();
        toast->messageTransform = rect.RefTo<RectTransform>();
        toast->backgroundTransform = box.GetComponentRef<RectTransform>();
        box.SetActive(true); // created now: the toast hides its box at once
    }

    void Play(double seconds) {
        const double until = scene.time.time + seconds;
        while (scene.time.time < until - 1e-9) {
            scene.Frame(1.0f / 60.0f);
            Watch();
        }
    }

    void Watch() {
        const bool shown = toast->Object().ActiveSelf();
        if (shown && (seen.empty() || seen.back().hiddenAt >= 0.0)) {
            seen.push_back({text->text, scene.time.time});
        } else if (!shown && !seen.empty() && seen.back().hiddenAt < 0.0) {
            seen.back().hiddenAt = scene.time.time;
        }
    }

    std::vector<std::string> SeenTexts() const {
        std::vector<std::string> texts;
        for (const Seen& notice : seen) {
            texts.push_back(notice.text);
        }
        return texts;
    }

    Scene scene;
    Toast* toast = nullptr;
    UiText* text = nullptr;
    std::vector<Seen> seen;
};

constexpr double kFrame = 1.0 / 60.0;

TEST_F(ToastTest, TheBoxStartsHiddenAndANoticeStaysForItsDuration) {
    EXPECT_FALSE(toast->Object().ActiveSelf());
    EXPECT_TRUE(Toast::instance.Is(*toast));
    Play(0.5);
    toast->ShowMessage("Boost activated", 2.0f);
    Watch();
    Play(1.0);
    // A second request while the first is up waits its turn.
    toast->ShowMessage("Reward Collected", 1.0f);
    Play(4.0);
    ASSERT_EQ(SeenTexts(), (std::vector<std::string>{"Boost activated", "Reward Collected"}));
    EXPECT_NEAR(seen[0].shownAt, 0.5, kFrame);
    EXPECT_NEAR(seen[0].hiddenAt - seen[0].shownAt, 2.0, kFrame + 1e-6);
    EXPECT_GE(seen[1].shownAt - seen[0].hiddenAt, 0.3 - 1e-6);
    EXPECT_NEAR(seen[1].shownAt - seen[0].hiddenAt, 0.3, kFrame + 1e-6);
    EXPECT_NEAR(seen[1].hiddenAt - seen[1].shownAt, 1.0, kFrame + 1e-6);
    EXPECT_FALSE(toast->isShowing);
}

TEST_F(ToastTest, RequestsMadeTogetherAreDroppedOnceTheyWaitedMoreThanTwoSeconds) {
    struct Case {
        std::vector<float> durations;
        std::vector<std::string> seenTexts;
    };
    const std::vector<Case> cases{
        {{2.0f, 2.0f}, {"0"}},            // the second has waited 2.3 s
        {{1.0f, 1.0f}, {"0", "1"}},       // 1.3 s: still shown
        {{1.0f, 1.0f, 1.0f}, {"0", "1"}}, // the third has waited 2.6 s
        {{0.5f, 0.5f, 0.5f}, {"0", "1", "2"}},
    };
    for (const Case& c : cases) {
        seen.clear();
        for (std::size_t i = 0; i < c.durations.size(); ++i) {
            toast->ShowMessage(std::to_string(i), c.durations[i]);
        }
        Watch();
        Play(8.0);
        EXPECT_EQ(SeenTexts(), c.seenTexts) << c.durations.size() << " of " << c.durations[0];
        EXPECT_TRUE(toast->queue.empty());
    }
}

TEST_F(ToastTest, AtTimeScaleZeroANoticeStaysUntilTimeRunsAgain) {
    Play(1.0);
    scene.time.timeScale = 0.0f;
    toast->ShowMessage("Tap boost activated", 1.0f);
    Watch();
    Play(0.0); // no game time passes, however many frames
    for (int i = 0; i < 600; ++i) {
        scene.Frame(kFrame);
        Watch();
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_LT(seen[0].hiddenAt, 0.0);
    // Queued behind it, a request made while time stands still does not age either: ten real
    // seconds later it has waited only the 1.3 game seconds of the notice and the gap.
    toast->ShowMessage("Reward Collected", 1.0f);
    scene.time.timeScale = 1.0f;
    Play(4.0);
    ASSERT_EQ(SeenTexts(), (std::vector<std::string>{"Tap boost activated", "Reward Collected"}));
    EXPECT_NEAR(seen[0].hiddenAt - seen[0].shownAt, 1.0, kFrame + 1e-6);
}

TEST_F(ToastTest, AnEmptyMessageIsAnEmptyBox) {
    text->text = "old";
    toast->ShowMessage2("");
    EXPECT_TRUE(toast->Object().ActiveSelf());
    EXPECT_EQ(text->text, "");
    Play(1.5);
    EXPECT_FALSE(toast->Object().ActiveSelf());
}

} // namespace
} // namespace hailstone
