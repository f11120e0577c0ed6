// The page's program: plays the game in the page's canvas from a save folder that the page keeps
// in the browser's storage, and answers the page's calls: export and import of the save.
#include "app/game_setup.hpp"
#include "app/save_commands.hpp"
#include "app/save_file.hpp"
#include "engine/core/log.hpp"
#include "engine/scene.hpp"
#include "engine/store/data_dir.hpp"
#include "foundation/tags.hpp"
#include "frontend/window_app.hpp"
#include "shooter/player.hpp"

#include <chrono>
#include <emscripten.h>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace {

// Where the page mounts the browser's storage before the program starts (web/page/shell.js).
const std::filesystem::path kSaveFolder = "/save";
// An import the page accepted, applied at the next start before the store opens.
const std::filesystem::path kPendingImport = "/save/import-pending.json";

hailstone::Scene* playing = nullptr;
std::string answer; // what the last call gave the page, kept until the next

// clang-format off
EM_JS(void, hailstone_page_notice, (const char* text), {
    if (Module.hailstoneNotice) Module.hailstoneNotice(UTF8ToString(text));
});
// clang-format on

// The same command as `hailstone save import`: its checks, the backup first, its messages.
void ApplyPendingImport() {
    std::error_code missing;
    if (!std::filesystem::exists(kPendingImport, missing)) {
        return;
    }
    std::ostringstream out;
    std::ostringstream err;
    const int status = hailstone::RunSaveImport(kSaveFolder, kPendingImport, out, err);
    std::filesystem::remove(kPendingImport, missing);
    hailstone_page_notice((status == 0 ? out : err).str().c_str());
}

} // namespace

extern "C" {

// The saved progress as `hailstone save export` writes it, or "" before the game has started.
EMSCRIPTEN_KEEPALIVE const char* hailstone_export_save() {
    answer.clear();
    if (playing == nullptr) {
        return answer.c_str();
    }
    try {
        playing->preferences.Flush();
        answer = hailstone::WriteSaveFile(
            hailstone::Preferences::ReadSnapshot(hailstone::PreferencesFilePath(kSaveFolder)));
    } catch (const std::exception& error) {
        hailstone::Log::Error(std::string("save export: ") + error.what());
    }
    return answer.c_str();
}

// "" when `text` (of `length` bytes) passes the checks of `hailstone save import`; the page then
// reloads and the import is made at the start. Otherwise the refusal, as the command gives it.
EMSCRIPTEN_KEEPALIVE const char* hailstone_import_save(const char* text, int length) {
    const std::string_view input(text, length > 0 ? static_cast<std::size_t>(length) : 0);
    const hailstone::SaveFileContents contents = hailstone::ReadSaveFile(input);
    std::ostringstream refusal;
    if (!contents.problems.empty()) {
        hailstone::ReportRefusal(refusal, "save import", "the file", contents.problems);
        answer = refusal.str();
        return answer.c_str();
    }
    std::ofstream pending(kPendingImport, std::ios::binary | std::ios::trunc);
    pending.write(input.data(), static_cast<std::streamsize>(input.size()));
    pending.close();
    answer = pending ? ""
                     : "save import: the browser's storage refused the file; nothing was "
                       "imported\n";
    return answer.c_str();
}

// What the field holds now, for the page's benchmark: balls in play, blocks, laser blocks and
// the time scale (0 while a panel stops play), as JSON.
EMSCRIPTEN_KEEPALIVE const char* hailstone_field() {
    answer.clear();
    if (playing == nullptr) {
        return answer.c_str();
    }
    const int balls = hailstone::Player::_instance ? hailstone::Player::_instance->ballsInGame : 0;
    const std::size_t blocks = playing->FindObjectsWithTag(hailstone::tags::kBlock).size();
    const std::size_t lasers = playing->FindObjectsWithTag(hailstone::tags::kLaser).size();
    answer = "{\"balls\":" + std::to_string(balls) + ",\"blocks\":" + std::to_string(blocks) +
             ",\"laserBlocks\":" + std::to_string(lasers) +
             ",\"timeScale\":" + std::to_string(playing->time.timeScale) + "}";
    return answer.c_str();
}

} // extern "C"

// argv[1]: the page's own address, the clock the offline earnings trust.
int main(int argc, char** argv) {
    static hailstone::Scene scene;
    static std::optional<hailstone::GameFolder> folder;
    static hailstone::WindowOptions window;
    static std::optional<std::string> pageAddress;
    if (argc > 1) {
        pageAddress = argv[1];
    }
    try {
        ApplyPendingImport();
        folder = hailstone::OpenGameFolder(kSaveFolder);
        EM_ASM(performance.mark("hailstone-folder-open"););
    } catch (const std::exception& failure) {
        hailstone_page_notice(failure.what());
        return 1;
    }
    const auto seed =
        static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    window.prepareScene = [seed] {
        // The settings panel's save-file buttons: the page's download and file picker.
        scene.playerFiles = {
            .offerExport = [] { EM_ASM(window.hailstone.downloadExport();); },
            .pickImport = [] { EM_ASM(window.hailstone.chooseImport();); },
        };
        hailstone::LoadGame(scene, *folder, seed);
        hailstone::UseTimeServer(scene, pageAddress, false);
        playing = &scene;
        EM_ASM(performance.mark("hailstone-scene-built"););
    };
    return hailstone::RunWindow(scene, window);
}
