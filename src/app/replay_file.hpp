// A recorded session on disk: the seed, the progress it started from, and every frame's input,
// one JSON object a line, so a session cut short still reads up to where it stopped.
//
//   {"hailstoneReplay":1,"version":"0.1.0","seed":42,"language":"ko","progress":{"MONEY":"120"}}
//   {"f":1,"dt":0.0166,"e":[["screen",540,960],["down",100,200],["move",110,210]]}
//   {"f":2,"dt":0.0170}
//   ...
//   {"httpAnswer":{"polls":3,"ok":true,"status":200,"date":"Wed, 23 Dec 2026 ...","failure":""}}
//   {"f":901,"quit":true}
//   {"end":901,"stateHash":"9f3c..."}
//
// Events: ["down"|"move"|"up", x, y], ["back"], ["screen", width, height], ["pause"], ["resume"],
// ["touches", [[finger, phase, x, y], ...]] (phase: 0 began, 1 moved, 2 stationary, 3 ended,
// 4 cancelled). Positions are pixels from the bottom-left corner. An "httpAnswer" line records how
// an exchange with the time server ended, in the order the exchanges began.
#pragma once

#include "engine/services/http_client.hpp"
#include "engine/store/preferences.hpp"
#include "engine/ui/input_event.hpp"
#include "foundation/system_language.hpp"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace hailstone {

class Scene;

struct Replay {
    uint64_t seed = 0;
    // The language the session started in; the replay plays in it whatever its own device says.
    Language language = Language::English;
    std::vector<PreferenceEntry> progress;
    std::vector<FrameInput> frames; // the last one is the quit frame when the session closed
    std::deque<RecordedAnswer> httpAnswers;
    // The time server the session's command line named (it is stored at the start); the
    // replay stores it too, and asks it nothing.
    std::optional<std::string> timeServer;
    // The state hash the recording ended in; empty when it was cut short.
    std::optional<std::string> stateHash;
};

// Limits of what a replay file may hold; anything outside them is refused.
inline constexpr float kLongestReplayFrame = 1.0f;         // seconds
inline constexpr float kFarthestReplayPosition = 1.0e6f;   // pixels from the origin
inline constexpr int kMostReplayFingers = 32;              // finger ids 0 .. 31
inline constexpr std::size_t kLongestReplayLine = 1 << 20; // bytes

// Writes a session as it is played. Every line is complete on its own; the file is flushed now
// and then and at the end, so a crash loses at most the last second.
class ReplayRecorder {
public:
    // Starts `path` afresh with the header. Throws std::runtime_error when it cannot be written.
    ReplayRecorder(const std::filesystem::path& path, uint64_t seed, Language language,
                   const std::vector<PreferenceEntry>& progress,
                   const std::optional<std::string>& timeServer = std::nullopt);

    void Frame(const FrameInput& frame);
    void Answer(const RecordedAnswer& answer);
    // Writes the end line with the scene's state hash, after the quit frame.
    void Finish(const Scene& scene);

private:
    void WriteLine(const std::string& line);

    std::filesystem::path path_;
    std::ofstream out_;
    int64_t frames_ = 0;
};

// The saved progress in the data folder as it is before a game starts on it (empty for a folder
// without a store yet), read without changing anything.
std::vector<PreferenceEntry>
ProgressBeforePlay(const std::optional<std::filesystem::path>& dataDir);

// The language a game started on `progress` plays in: the command line's, else the player's
// stored choice, else the device's.
Language StartingLanguage(const std::vector<PreferenceEntry>& progress);

struct ReplayReading {
    std::optional<Replay> replay;
    std::string problem; // set when replay is empty: the line and what is wrong with it
};

// Reads and checks a replay file: the header first, frame numbers counting up from 1 without a
// gap, nothing after the quit frame but the end line, every value in its range.
ReplayReading ReadReplay(const std::filesystem::path& path);

} // namespace hailstone
