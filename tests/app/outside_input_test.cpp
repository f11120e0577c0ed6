// The real executable against what the world outside hands it: files that are not files,
// outputs that cannot be written, a reader of its errors that went away, a stop asked for while a
// window is still opening.
#include "app/save_commands.hpp"
#include "engine/core/log.hpp"
#include "engine/store/data_dir.hpp"
#include "engine/store/preferences.hpp"
#include "frontend/xvfb_display.hpp"
#include "support/temp_folder.hpp"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace hailstone {
namespace {

using testing_support::ReadFile;
using testing_support::TempFolder;
using Clock = std::chrono::steady_clock;

// A port on this machine where nothing listens: a time server that answers at once, with a
// refusal.
constexpr const char* kNoTimeServer = "http://127.0.0.1:9/";

struct Outcome {
    bool endedInTime = false;
    int status = -1; // the exit code, or 128 + the signal that ended it
    std::string err;
};

// Runs the game with `arguments`, its standard output going to `out` and its standard error to a
// pipe read back here (or, with `errReaderGone`, a pipe nobody reads any more). A game still
// running after `seconds` is killed. With `asAnotherUser` the arguments are setpriv's, and name
// the game themselves.
Outcome RunGame(const std::vector<std::string>& arguments, const std::filesystem::path& out,
                bool errReaderGone = false, double seconds = 30, bool asAnotherUser = false) {
    std::vector<std::string> all{asAnotherUser ? "/usr/bin/setpriv" : HAILSTONE_EXECUTABLE};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : all) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    int err[2];
    EXPECT_EQ(pipe(err), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    posix_spawn_file_actions_addclose(&actions, err[1]);
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(err[1]);
    if (errReaderGone) {
        close(err[0]);
    }
    Outcome outcome;
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    int wait = 0;
    while (Clock::now() < deadline) {
        if (!errReaderGone) {
            pollfd readable{err[0], POLLIN, 0};
            if (poll(&readable, 1, 20) > 0) {
                char chunk[4096];
                const ssize_t got = read(err[0], chunk, sizeof chunk);
                if (got > 0) {
                    outcome.err.append(chunk, static_cast<std::size_t>(got));
                    continue;
                }
            }
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (waitpid(pid, &wait, WNOHANG) == pid) {
            outcome.endedInTime = true;
            break;
        }
    }
    if (!outcome.endedInTime) {
        kill(pid, SIGKILL);
        waitpid(pid, &wait, 0);
    }
    if (!errReaderGone) {
        close(err[0]);
    }
    outcome.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : 128 + WTERMSIG(wait);
    return outcome;
}

// What a path that is not a regular file may be, made in `folder`.
std::filesystem::path MakeFifo(const TempFolder& folder) {
    std::filesystem::path path = folder / "pipe";
    EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
    return path;
}

std::filesystem::path MakeSocket(const TempFolder& folder) {
    std::filesystem::path path = folder / "socket";
    const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.string().copy(address.sun_path, sizeof address.sun_path - 1);
    EXPECT_EQ(bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(listening); // the socket file stays
    return path;
}

TEST(OutsideFiles, ASaveThatIsNoRegularFileIsRefusedAtOnceSayingWhatItIs) {
    const TempFolder folder;
    struct Case {
        std::filesystem::path path;
        std::string kind;
    };
    const Case cases[] = {
        {MakeFifo(folder), "is a named pipe, not a file"},
        {"/dev/zero", "is a character device, not a file"},
        {MakeSocket(folder), "is a socket, not a file"},
        {folder.Path(), "is a folder, not a file"},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(RunSaveImport(folder / "data", c.path, out, err), 1);
        EXPECT_NE(err.str().find(c.path.string() + " " + c.kind), std::string::npos) << err.str();
    }
}

// Opening a named pipe to read waits for a writer, for good when none comes: each command that
// reads a file named on its command line ends at once instead, with the reason.
TEST(OutsideFiles, ANamedPipeHoldsNoCommandUp) {
    const TempFolder folder;
    const std::string fifo = MakeFifo(folder).string();
    const std::string data = (folder / "data").string();
    struct Case {
        std::vector<std::string> arguments;
        int status;
    };
    const Case cases[] = {
        {{"--data-dir", data, "save", "import", fifo}, 1},
        {{"simulate", "--from", fifo, "--hours", "0.01", "--out", (folder / "out").string()}, 1},
        {{"--headless", "--replay", fifo}, 2},
    };
    for (const Case& c : cases) {
        const Outcome outcome = RunGame(c.arguments, "/dev/null", false, 10);
        EXPECT_TRUE(outcome.endedInTime) << c.arguments[2];
        EXPECT_EQ(outcome.status, c.status) << outcome.err;
        EXPECT_NE(outcome.err.find(fifo + " is a named pipe, not a file"), std::string::npos)
            << outcome.err;
    }
}

// A summary that could not be written is not a success.
TEST(OutsideOutputs, AFullStandardOutputFailsTheCommand) {
    const TempFolder folder;
    const std::string replay =
        (std::filesystem::path(__FILE__).parent_path() / "data" / "session.replay").string();
    for (const auto& arguments :
         {std::vector<std::string>{"--data-dir", (folder / "data").string(), "--headless",
                                   "--seconds", "5", "--json"},
          std::vector<std::string>{"--headless", "--replay", replay, "--json"}}) {
        const Outcome outcome = RunGame(arguments, "/dev/full");
        EXPECT_TRUE(outcome.endedInTime);
        EXPECT_EQ(outcome.status, 1) << outcome.err;
        EXPECT_NE(outcome.err.find("cannot write to standard output: No space left on device"),
                  std::string::npos)
            << outcome.err;
    }
}

// `hailstone --headless ... 2>&1 >/dev/null | :` once died of SIGPIPE at its first progress line.
TEST(OutsideOutputs, AStandardErrorNobodyReadsCostsItsLinesNotTheGame) {
    const TempFolder folder;
    const Outcome outcome = RunGame(
        {"--data-dir", (folder / "data").string(), "--headless", "--seconds", "600", "--json"},
        folder / "summary.json", true);
    EXPECT_TRUE(outcome.endedInTime);
    EXPECT_EQ(outcome.status, 0);
    const std::string summary = ReadFile(folder / "summary.json");
    EXPECT_NE(summary.find("\"simSeconds\":600.0"), std::string::npos) << summary;
    EXPECT_NE(summary.find("\"saved\":true"), std::string::npos) << summary;
}

// The store of a folder this user may only read (another user's, or a read-only disk) exports
// all the same. Root may write anywhere, so as root the export runs as the user nobody.
TEST(OutsideFolders, AStoreInAFolderThatCannotBeWrittenExports) {
    const TempFolder folder;
    const std::filesystem::path data = folder / "data";
    const std::filesystem::path exports = folder / "exports";
    ASSERT_EQ(
        RunGame({"--data-dir", data.string(), "--headless", "--seconds", "30"}, "/dev/null").status,
        0);
    std::filesystem::create_directory(exports);
    using std::filesystem::perms;
    std::filesystem::permissions(folder.Path(), perms::owner_all | perms::group_read |
                                                    perms::group_exec | perms::others_read |
                                                    perms::others_exec);
    std::filesystem::permissions(exports, perms::all);
    std::filesystem::permissions(data, perms::owner_read | perms::owner_exec | perms::group_read |
                                           perms::group_exec | perms::others_read |
                                           perms::others_exec);
    std::vector<std::string> arguments{"--data-dir", data.string(), "save", "export",
                                       (exports / "save.json").string()};
    if (geteuid() == 0) {
        arguments.insert(arguments.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups",
                                             HAILSTONE_EXECUTABLE});
    }
    const Outcome outcome = RunGame(arguments, "/dev/null", false, 30, geteuid() == 0);
    std::filesystem::permissions(data, perms::owner_all);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(ReadFile(exports / "save.json").find("\"CURRENT_LEVEL\""), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(PreferencesFilePath(data).string() + "-shm"));
}

// An outside tool stored a 60 kB time server, a 10 MB login time and a 3 MB blob where the money
// goes: each is logged as a short line naming its size (the store reads no text past 64 KiB at
// all), and the log keeps the run's start line.
TEST(OutsideValues, HugeStoredValuesAreLoggedCutWithTheirLength) {
    const TempFolder folder;
    const std::filesystem::path data = folder / "data";
    std::filesystem::create_directories(data);
    {
        Preferences store = Preferences::OpenFile(PreferencesFilePath(data));
        store.SetInt("FIRST_LAUNCH", 1);
        store.SetString("TIME_SERVER", "https://" + std::string(60000, 'a') + "/");
        store.SetString("OLD_LOGIN_TIME", std::string(10 * 1024 * 1024, 'a'));
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(PreferencesFilePath(data).c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "INSERT INTO preferences VALUES ('MONEY', zeroblob(3145728))",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    // Without a time server of its own a headless run asks none, but still reads the stored one.
    const Outcome outcome =
        RunGame({"--data-dir", data.string(), "--headless", "--seconds", "5"}, "/dev/null");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_LT(outcome.err.size(), 4096u) << outcome.err.substr(0, 4096);
    const std::string log = ReadFile(LogFilePath(data));
    EXPECT_LT(log.size(), 8192u);
    EXPECT_EQ(log.find(std::string(Log::kLongestValue + 1, 'a')), std::string::npos);
    EXPECT_NE(log.find("\"MONEY\" holds a blob of 3145728 bytes"), std::string::npos) << log;
    EXPECT_NE(log.find("TIME_SERVER \"https://aaa"), std::string::npos) << log;
    EXPECT_NE(log.find("... (60009 bytes)\" is refused"), std::string::npos) << log;
    EXPECT_NE(log.find("\"OLD_LOGIN_TIME\" holds a text of 10485760 bytes, more than the 65536"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find(" started (game,"), std::string::npos) << log;
}

// True once `pid` catches SIGTERM: its own handler is in place.
bool CatchesTerm(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigCgt:", 0) == 0) {
            const unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
            return (caught & (1ull << (SIGTERM - 1))) != 0;
        }
    }
    return false;
}

// A SIGTERM that comes while the window is still opening closes it as its close button would,
// at its first frame.
TEST(OutsideSignals, ATermDuringTheWindowsStartClosesTheGame) {
    if (testing_support::XvfbDisplay::FindBinary().empty()) {
        GTEST_SKIP() << "Xvfb is not installed (./dev installs it)";
    }
    const testing_support::XvfbDisplay display(540, 960);
    ASSERT_TRUE(display.Ok()) << "Xvfb did not start";
    const TempFolder folder;
    const std::string data = (folder / "data").string();
    std::vector<std::string> all{HAILSTONE_EXECUTABLE, "--data-dir", data, "--time-server",
                                 kNoTimeServer};
    std::vector<char*> argv;
    for (std::string& argument : all) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    // The X libraries keep a few allocations to the end, which the sanitizer build would report.
    std::vector<std::string> environment{"DISPLAY=" + display.Name(), "SDL_AUDIODRIVER=dummy",
                                         "SDL_RENDER_DRIVER=software", "HOME=" + data,
                                         "ASAN_OPTIONS=detect_leaks=0"};
    std::vector<char*> envp;
    for (std::string& variable : environment) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()), 0);
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (!CatchesTerm(pid) && Clock::now() < deadline) {
        std::this_thread::yield();
    }
    kill(pid, SIGTERM);
    int wait = 0;
    bool ended = false;
    while (!ended && Clock::now() < deadline) {
        ended = waitpid(pid, &wait, WNOHANG) == pid;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &wait, 0);
    }
    EXPECT_TRUE(ended) << "the game went on after SIGTERM";
    EXPECT_TRUE(WIFEXITED(wait) && WEXITSTATUS(wait) == 0);
}

} // namespace
} // namespace hailstone
