/*
 * Plays a recorded session again in a game of its own and reports whether it ends in the recorded
 * state. RunReplay puts the recorded progress in a temporary data folder, sets up a scene on it,
 * feeds in the frames in order and compares the final state hash with the recorded one. Results
 * are copied out while the scene is alive, and the language setting it borrows is put back
 * afterwards. ReplayText and ReplayJson format the result.
 */
#include "app/replay_run.hpp"

#include "app/game_setup.hpp"
#include "app/save_commands.hpp"
#include "economy/level_bar.hpp"
#include "economy/statistics.hpp"
#include "engine/core/log.hpp"
#include "engine/scene.hpp"
#include "engine/state_hash.hpp"
#include "engine/store/data_dir.hpp"
#include "foundation/language_mgr.hpp"

#include <chrono>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace hailstone {

namespace {

// A folder of the replay's own under the system's temporary folder, removed with its contents.
class ScratchFolder {
public:
    ScratchFolder() {
        // mkdtemp writes the name it chose over the X's in this same string, so the string must be
        // writable and holds the real path afterwards.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "hailstone-replay-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a folder to replay in: " +
                                     std::system_category().message(errno));
        }
        path_ = pattern;
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() {
        std::error_code ignored;
        // The error_code form does not throw on a failed removal; the folder then stays behind.
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

void WriteProgress(const std::filesystem::path& dataDir,
                   const std::vector<PreferenceEntry>& progress) {
    // The store is local, so it is gone before RunReplay sets up the game on the same folder.
    Preferences store = Preferences::OpenFile(PreferencesFilePath(dataDir), KeptByTheGame);
    ReplaceProgress(store, progress);
}

} // namespace

ReplayResult RunReplay(const Replay& replay) {
    const auto started = std::chrono::steady_clock::now();
    ScratchFolder folder;
    WriteProgress(folder.Path(), replay.progress);

    ReplayResult result;
    // The command line's language beats the stored one and the device's, as it did for the
    // session, which started in the language its own command line, store or device gave.
    const std::optional<Language> ownLanguage = LanguageMgr::commandLineLanguage;
    LanguageMgr::commandLineLanguage = replay.language;
    {
        // The inner block ends the scene and the lock while the scratch folder still exists.
        Scene scene;
        const GameFolder lock = SetUpGame(scene, folder.Path(), replay.seed);
        UseTimeServer(scene, replay.timeServer, true);
        scene.http.Replay(replay.httpAnswers);
        bool closed = false;
        for (const FrameInput& frame : replay.frames) {
            PlayFrame(scene, frame);
            closed = frame.quit;
        }
        // A recording cut short has no quit frame, so the quit is sent here before the hash is
        // taken.
        if (!closed) {
            scene.SendApplicationQuit();
        }
        result.stateHash = StateHashText(StateHash(scene));
        result.frames = scene.time.frameCount;
        result.simSeconds = scene.time.time;
        // Either object may be absent; level then keeps its default and money reads "0".
        if (const LevelBar* bar = LevelBar::_instance.Get()) {
            result.level = bar->level;
        }
        const Statistics* wallet = Statistics::_instance.Get();
        result.money = wallet != nullptr ? wallet->money.ToString() : "0";
    }
    LanguageMgr::commandLineLanguage = ownLanguage;
    Log::SetFile({});
    result.recordedStateHash = replay.stateHash.value_or("");
    // No recorded hash counts as no match, so a recording cut short gives false however well it
    // played.
    result.matched = replay.stateHash && *replay.stateHash == result.stateHash;
    // Counted from before the folder was made, so setting up and ending the scene are included.
    result.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return result;
}

std::string ReplayText(const ReplayResult& r) {
    std::ostringstream out;
    out << "replay matched    " << (r.matched ? "yes" : "NO") << "\n"
        << "state hash        " << r.stateHash << "\n"
        << "recorded hash     "
        << (r.recordedStateHash.empty() ? "(none: the recording was cut short)"
                                        : r.recordedStateHash)
        << "\n"
        << "level             " << r.level << "\n"
        << "money             " << r.money << "\n"
        << "frames            " << r.frames << "\n"
        << "game seconds      " << r.simSeconds << "\n"
        << "wall seconds      " << r.wallSeconds << "\n";
    return out.str();
}

// The keys print in the order set here, and "recordedStateHash" is empty when the recording held
// none.
std::string ReplayJson(const ReplayResult& r) {
    nlohmann::ordered_json json;
    json["replayMatched"] = r.matched;
    json["stateHash"] = r.stateHash;
    json["recordedStateHash"] = r.recordedStateHash;
    json["level"] = r.level;
    json["money"] = r.money;
    json["frames"] = r.frames;
    json["simSeconds"] = r.simSeconds;
    json["wallSeconds"] = r.wallSeconds;
    return json.dump();
}

} // namespace hailstone
