// The advertising service's contract: one outcome per request, handed over by the scene's frame,
// and a request while a video shows fails at once.
#include "engine/scene.hpp"
#include "engine/services/scripted_ad_service.hpp"
#include "log_capture.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <vector>

namespace hailstone {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A service whose video ends when the test says so, as the sponsor break's does.
class HeldAdService : public AdService {
public:
    using AdService::Report;
    // Counts calls to Begin, so a test can tell that a refused request did not start another
    // video.
    int begun = 0;

protected:
    // Reports nothing by itself: the video stays on until the test calls Report, which the using
    // declaration above makes callable from the tests.
    void Begin(const std::string& /*placement*/) override { ++begun; }
};

// The handler captures `this`, so the object must stay in place until its outcome has been
// delivered; moving or copying it would leave the handler filling the old one.
struct Outcomes {
    std::vector<AdOutcome> seen;
    AdService::ResultHandler Handler() {
        return [this](AdOutcome outcome) { seen.push_back(outcome); };
    }
};

TEST(AdService, TheOutcomeArrivesOnceInTheNextFrameNotInsideTheRequest) {
    // A new scene and service for each outcome, so VideosShown starts from zero on every pass.
    for (const AdOutcome outcome : {AdOutcome::Finished, AdOutcome::Skipped, AdOutcome::Failed}) {
        Scene scene;
        auto service = std::make_shared<ScriptedAdService>(outcome);
        scene.ads = service;
        Outcomes outcomes;
        scene.ads->Show("rewardedVideo", outcomes.Handler());
        // Still inside the frame of the request: the video counts as showing and its placement can
        // be read, but the handler has not run.
        EXPECT_TRUE(outcomes.seen.empty()) << AdOutcomeName(outcome);
        EXPECT_TRUE(scene.ads->Showing());
        EXPECT_EQ(scene.ads->Placement(), "rewardedVideo");

        scene.Frame(kFrame);
        // The second frame would bring a repeated delivery to light: the list would then hold two
        // outcomes instead of one.
        scene.Frame(kFrame);
        EXPECT_EQ(outcomes.seen, std::vector<AdOutcome>{outcome});
        EXPECT_FALSE(scene.ads->Showing());
        EXPECT_EQ(service->VideosShown(), 1);
    }
}

TEST(AdService, ASecondRequestWhileOneShowsFailsAtOnceAndLeavesTheFirstAlone) {
    Scene scene;
    auto service = std::make_shared<HeldAdService>();
    scene.ads = service;
    Outcomes first;
    Outcomes second;
    service->Show("rewardedVideo", first.Handler());
    service->Show("rewardedVideo", second.Handler());
    // The refusal is delivered inside Show itself, with no frame in between, and Begin is not
    // called a second time.
    EXPECT_EQ(second.seen, std::vector<AdOutcome>{AdOutcome::Failed});
    EXPECT_EQ(service->begun, 1);

    scene.Frame(kFrame);
    EXPECT_TRUE(first.seen.empty()) << "the first video is still showing";
    service->Report(AdOutcome::Finished);
    scene.Frame(kFrame);
    EXPECT_EQ(first.seen, std::vector<AdOutcome>{AdOutcome::Finished});
    // Still the single Failed from its own request: the end of the first video is not passed to
    // the refused handler.
    EXPECT_EQ(second.seen.size(), 1u);
}

TEST(AdService, ASecondReportIsIgnoredAndLogged) {
    testing_support::LogCapture log;
    Scene scene;
    auto service = std::make_shared<HeldAdService>();
    scene.ads = service;
    Outcomes outcomes;
    service->Show("rewardedVideo", outcomes.Handler());
    service->Report(AdOutcome::Skipped);
    // The first report wins: Skipped is waiting for the frame when Finished comes in, and Skipped
    // is what the handler gets.
    service->Report(AdOutcome::Finished);
    scene.Frame(kFrame);
    service->Report(AdOutcome::Finished); // after delivery: nothing is showing
    scene.Frame(kFrame);
    EXPECT_EQ(outcomes.seen, std::vector<AdOutcome>{AdOutcome::Skipped});
    EXPECT_NE(log.Text().find("reported a video twice"), std::string::npos);
}

TEST(AdService, AHandlerMayAskForTheNextVideo) {
    Scene scene;
    auto service = std::make_shared<ScriptedAdService>();
    scene.ads = service;
    std::vector<AdOutcome> seen;
    scene.ads->Show("rewardedVideo", [&](AdOutcome outcome) {
        seen.push_back(outcome);
        // This works only if the service is already free when it calls the handler. Otherwise the
        // inner request would fail at once and `seen` would hold two outcomes after the first
        // frame.
        scene.ads->Show("rewardedVideo", [&](AdOutcome next) { seen.push_back(next); });
    });
    scene.Frame(kFrame);
    EXPECT_EQ(seen.size(), 1u);
    scene.Frame(kFrame);
    EXPECT_EQ(seen.size(), 2u) << "the second video was not refused as a double request";
    EXPECT_EQ(service->VideosShown(), 2);
}

TEST(AdService, AThrowingHandlerIsLoggedAndFreesTheService) {
    testing_support::LogCapture log;
    Scene scene;
    // No service is set here, so the request goes to the one a new scene comes with, which also
    // delivers by the next frame.
    scene.ads->Show("rewardedVideo", [](AdOutcome) { throw std::runtime_error("no wallet"); });
    scene.Frame(kFrame);
    EXPECT_FALSE(scene.ads->Showing());
    EXPECT_NE(log.Text().find("no wallet"), std::string::npos);
}

TEST(AdService, TheCommandLineWordsNameTheOutcomes) {
    EXPECT_EQ(ScriptedAdService::ParseOutcome("finish"), AdOutcome::Finished);
    EXPECT_EQ(ScriptedAdService::ParseOutcome("skip"), AdOutcome::Skipped);
    EXPECT_EQ(ScriptedAdService::ParseOutcome("fail"), AdOutcome::Failed);
    // A near miss or an empty word gives no outcome at all rather than a default one.
    EXPECT_EQ(ScriptedAdService::ParseOutcome("finished"), std::nullopt);
    EXPECT_EQ(ScriptedAdService::ParseOutcome(""), std::nullopt);
}

} // namespace
} // namespace hailstone
