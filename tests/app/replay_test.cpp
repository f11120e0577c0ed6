// Recorded sessions: the file keeps every input exactly, a replay of a session ends in the state
// the session ended in, a changed input shows as a mismatch, a bad file is refused with its line,
// and the session shipped beside this test ends in its known state.
#include "app/game_setup.hpp"
#include "app/replay_file.hpp"
#include "app/replay_run.hpp"
#include "engine/core/log.hpp"
#include "engine/scene.hpp"
#include "engine/store/data_dir.hpp"
#include "foundation/decimal.hpp"
#include "support/date_server.hpp"
#include "support/temp_folder.hpp"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace hailstone {
namespace {

using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;

using Kind = InputEvent::Kind;

InputEvent At(Kind kind, float x = 0, float y = 0) {
    return {.kind = kind, .position = {x, y}, .touches = {}};
}

// What a player might do in the window, frame by frame, at an uneven real frame time: aim and
// hold, tap blocks, press the upgrade row, lose and regain focus, turn the wheel, touch with two
// fingers, press back; then close.
std::vector<FrameInput> ScriptedSession(int frames) {
    std::vector<FrameInput> session;
    for (int frame = 1; frame <= frames; ++frame) {
        FrameInput input{.realDelta = (frame % 3 == 0 ? 0.0041f : 0.0173f), .events = {}};
        if (frame == 1) {
            input.events.push_back(At(Kind::ScreenSize, 540, 960));
        }
        if (frame == 200) {
            input.events.push_back(At(Kind::PointerDown, 270, 500));
        }
        if (frame > 200 && frame < 900 && frame % 10 == 0) {
            input.events.push_back(At(Kind::PointerMove, 150.0f + frame % 240, 450));
        }
        if (frame == 900) {
            input.events.push_back(At(Kind::PointerUp, 300, 450));
        }
        if (frame > 900 && frame % 40 == 0) {
            input.events.push_back(At(Kind::PointerDown, 100.0f + frame % 340, 700));
            input.events.push_back(At(Kind::PointerUp, 100.0f + frame % 340, 700));
        }
        if (frame % 500 == 0) {
            input.events.push_back(At(Kind::PointerDown, 90, 60));
            input.events.push_back(At(Kind::PointerUp, 90, 60));
        }
        if (frame == 1200) {
            input.events.push_back(At(Kind::Pause));
        }
        if (frame == 1260) {
            input.events.push_back(At(Kind::Resume));
        }
        if (frame == 1280) {
            input.events.push_back(At(Kind::Wheel, 0, -2));
        }
        if (frame == 1300 || frame == 1301) {
            InputEvent touches = At(Kind::Touches);
            touches.touches = {{.fingerId = 0,
                                .phase = frame == 1300 ? TouchPhase::Began : TouchPhase::Ended,
                                .position = {200, 600}},
                               {.fingerId = 1, .phase = TouchPhase::Moved, .position = {40, 9}}};
            input.events.push_back(touches);
        }
        if (frame == frames - 5) {
            input.events.push_back(At(Kind::Back));
        }
        session.push_back(std::move(input));
    }
    session.push_back({.realDelta = 0, .events = {}, .quit = true});
    return session;
}

// Plays `session` as the window would, from the progress in `dataDir`, recording it to `file`.
void RecordSession(const std::filesystem::path& dataDir, const std::filesystem::path& file,
                   const std::vector<FrameInput>& session, uint64_t seed,
                   const std::optional<std::string>& timeServer = std::nullopt) {
    const auto progress = ProgressBeforePlay(dataDir);
    ReplayRecorder recorder(file, seed, StartingLanguage(progress), progress, timeServer);
    {
        Scene scene;
        const GameFolder folder = SetUpGame(scene, dataDir, seed);
        if (timeServer) {
            UseTimeServer(scene, timeServer, false); // as the window does
        }
        bool answered = false;
        scene.http.onAnswer = [&recorder, &answered](const RecordedAnswer& answer) {
            recorder.Answer(answer);
            answered = true;
        };
        for (const FrameInput& frame : session) {
            recorder.Frame(frame);
            PlayFrame(scene, frame);
            // Frames run far faster than a real window's: give the time server the wall-clock
            // time a session would, so a busy machine does not end it before the answer (the
            // replay keeps the frame the answer came in, whenever that is).
            if (timeServer && !answered) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        recorder.Finish(scene);
    }
    Log::SetFile({});
}

class ReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        Preferences store = Preferences::OpenFile(PreferencesFilePath(data_.Path()));
        store.SetString("MONEY", "5000");
        store.SetInt("BALLDAMAGE", 4);
        store.SetInt("FIRST_LAUNCH", 1);
    }

    Replay Read(const std::filesystem::path& file) {
        ReplayReading reading = ReadReplay(file);
        EXPECT_EQ(reading.problem, "");
        return reading.replay.value_or(Replay{});
    }

    TempFolder data_;
    TempFolder files_;
};

TEST_F(ReplayTest, TheFileKeepsTheSeedTheProgressAndEveryInputExactly) {
    const std::vector<FrameInput> session = ScriptedSession(1400);
    RecordSession(data_.Path(), files_ / "session.replay", session, 77);
    const Replay replay = Read(files_ / "session.replay");
    EXPECT_EQ(replay.seed, 77u);
    EXPECT_EQ(replay.progress,
              (std::vector<PreferenceEntry>{
                  {"BALLDAMAGE", 4}, {"FIRST_LAUNCH", 1}, {"MONEY", std::string("5000")}}));
    EXPECT_EQ(replay.frames, session);
    // No time server: the exchange failed at once, and the replay fails it the same way.
    ASSERT_EQ(replay.httpAnswers.size(), 1u);
    EXPECT_FALSE(replay.httpAnswers[0].answer.ok);
    EXPECT_EQ(replay.httpAnswers[0].polls, 1);
    EXPECT_TRUE(replay.stateHash.has_value());
}

TEST_F(ReplayTest, AReplayEndsAsTheSessionDidAndLeavesTheProgressAlone) {
    RecordSession(data_.Path(), files_ / "session.replay", ScriptedSession(2400), 5);
    const std::string storeAfterSession = ReadFile(PreferencesFilePath(data_.Path()));
    const ReplayResult result = RunReplay(Read(files_ / "session.replay"));
    EXPECT_TRUE(result.matched) << result.stateHash << " vs " << result.recordedStateHash;
    EXPECT_EQ(result.frames, 2400);
    EXPECT_EQ(ReadFile(PreferencesFilePath(data_.Path())), storeAfterSession);
}

TEST_F(ReplayTest, AChangedInputOrSeedEndsElsewhere) {
    RecordSession(data_.Path(), files_ / "session.replay", ScriptedSession(1400), 5);
    Replay unaimed = Read(files_ / "session.replay");
    unaimed.frames[199].events.clear(); // the cannon is never held, so it aims elsewhere
    EXPECT_FALSE(RunReplay(unaimed).matched);

    Replay reseeded = Read(files_ / "session.replay");
    reseeded.seed = 6;
    EXPECT_FALSE(RunReplay(reseeded).matched);
}

TEST_F(ReplayTest, TheTimeServersAnswerIsReplayedWithoutAskingIt) {
    constexpr int64_t kDecember23 = 1798042282; // 2026-12-23T16:11:22Z
    {
        Preferences store = Preferences::OpenFile(PreferencesFilePath(data_.Path()));
        store.SetInt("OFFLINE", 3);
        store.SetString("OLD_LOGIN_TIME", "2026-12-23T16:11:22Z");
    }
    {
        testing_support::DateServer server;
        server.AnswerWithTime(kDecember23 + 2 * 3600);
        RecordSession(data_.Path(), files_ / "session.replay", ScriptedSession(900), 5,
                      server.Url());
        EXPECT_EQ(server.Requests(), 1);
    }
    const Replay replay = Read(files_ / "session.replay");
    ASSERT_EQ(replay.httpAnswers.size(), 1u);
    EXPECT_TRUE(replay.httpAnswers[0].answer.ok);
    const ReplayResult result = RunReplay(replay); // the server is gone by now
    EXPECT_TRUE(result.matched);
    EXPECT_GT(Decimal::Parse(result.money), Decimal(5000)) << "two hours away were paid for";
}

TEST_F(ReplayTest, ARecordingCutShortReplaysButCannotMatch) {
    RecordSession(data_.Path(), files_ / "session.replay", ScriptedSession(300), 5);
    std::string text = ReadFile(files_ / "session.replay");
    text.resize(text.find("{\"f\":200,"));
    WriteFile(files_ / "cut.replay", text);
    const ReplayResult result = RunReplay(Read(files_ / "cut.replay"));
    EXPECT_FALSE(result.matched);
    EXPECT_EQ(result.recordedStateHash, "");
    EXPECT_EQ(result.frames, 199);
}

TEST_F(ReplayTest, ABadFileIsRefusedWithItsLine) {
    const std::string header = "{\"hailstoneReplay\":1,\"seed\":3,\"progress\":{}}\n";
    const struct {
        std::string text;
        std::string problem;
    } cases[] = {
        {"", "is empty"},
        {"{\"seed\":3}\n", "line 1: not a replay"},
        {"{\"hailstoneReplay\":1,\"seed\":-3}\n", "line 1: \"seed\""},
        {"{\"hailstoneReplay\":1,\"seed\":3,\"progress\":{\"MONEY\":1.5}}\n", "progress \"MONEY\""},
        {header + "{\"f\":2,\"dt\":0.01}\n", "line 2: frame 1 expected"},
        {header + "{\"f\":1,\"dt\":5}\n", "line 2: \"dt\" is 0 to 1"},
        {header + "{\"f\":1,\"dt\":0.01,\"e\":[[\"jump\"]]}\n", "unknown event \"jump\""},
        {header + "{\"f\":1,\"dt\":0.01,\"e\":[[\"down\",1e9,0]]}\n", "outside +-1e6"},
        {header + "{\"f\":1,\"dt\":0.01,\"e\":[[\"touches\",[[40,0,1,1]]]]}\n", "finger id"},
        {header + "{\"f\":1,\"quit\":true}\n{\"f\":2,\"dt\":0.01}\n",
         "line 3: no frame may follow"},
        {header + "{\"end\":0,\"stateHash\":\"00\"}\n", "line 2: the end line comes after"},
        {header + "{\"f\":1,\"dt\":0.01,\"e\":[[\"back\"]]\n", "line 2: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        WriteFile(files_ / "bad.replay", c.text);
        const ReplayReading reading = ReadReplay(files_ / "bad.replay");
        EXPECT_FALSE(reading.replay.has_value());
        EXPECT_NE(reading.problem.find(c.problem), std::string::npos) << reading.problem;
    }
}

// A session played in the window under Xvfb and recorded with --record (data/record_session.sh
// records it again): aiming, taps on blocks,
// upgrade presses and the back key. A change of the rules that changes where it ends changes this
// value; then set it (and the file's end line) to the new hash in the same commit, saying why.
// The upgrade panel, top bar and tab panels were laid out anew for phone-sized text: the recorded
// clicks now land on the new layout. The boost badges, the quest reward mark and the music row
// of the settings are objects of the end state too (the play, and the money it ends with, are
// the same). The guide card hides behind the exit dialog the session opens. The first-launch
// message has a card of its own (its objects are in the end state; the money is the same).
constexpr std::string_view kGoldenSessionHash = "3b9152c7d74fa159";

TEST(GoldenReplayTest, TheShippedSessionEndsInItsKnownState) {
    const auto file = std::filesystem::path(__FILE__).parent_path() / "data" / "session.replay";
    ReplayReading reading = ReadReplay(file);
    ASSERT_TRUE(reading.replay.has_value()) << reading.problem;
    const ReplayResult result = RunReplay(*reading.replay);
    EXPECT_EQ(result.stateHash, kGoldenSessionHash);
    EXPECT_EQ(result.recordedStateHash, kGoldenSessionHash) << "the file's end line is stale";
}

} // namespace
} // namespace hailstone
