// What the preferences store costs the frame: reads come from memory, a write of an unchanged
// value touches nothing, and a changed value is handed to the store's own thread, which commits
// it to the write-ahead log. The worst save is shown beside plain SQLite committing on the
// calling thread, whose commits copy the log back into the database (with a flush to disk)
// whenever it has grown long, and beside the time the store's thread takes to commit a save.
#include "engine/store/preferences.hpp"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

using hailstone::Preferences;

// A store on a file in a fresh temporary folder, removed afterwards.
class FileStore {
public:
    FileStore() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "hailstone-bench-XXXXXX").string();
        folder_ = mkdtemp(pattern.data()) != nullptr ? pattern : "";
        store_ = Preferences::OpenFile(std::filesystem::path(folder_) / "preferences.sqlite3");
        for (int i = 0; i < 40; ++i) {
            store_.SetInt("QUEST_PROGRESSION_" + std::to_string(i), i);
        }
        store_.SetString("MONEY", "123456789");
    }
    ~FileStore() {
        store_ = Preferences(); // commits and closes before its files go
        std::filesystem::remove_all(folder_);
    }
    Preferences& Store() { return store_; }
    const std::filesystem::path& Folder() const { return folder_; }

private:
    std::filesystem::path folder_;
    Preferences store_;
};

void BM_GetInt(benchmark::State& state) {
    FileStore file;
    for (auto _ : state) {
        benchmark::DoNotOptimize(file.Store().GetInt("QUEST_PROGRESSION_17"));
    }
}
BENCHMARK(BM_GetInt);

void BM_GetString(benchmark::State& state) {
    FileStore file;
    for (auto _ : state) {
        benchmark::DoNotOptimize(file.Store().GetString("MONEY", "0"));
    }
}
BENCHMARK(BM_GetString);

void BM_SetIntUnchanged(benchmark::State& state) {
    FileStore file;
    for (auto _ : state) {
        file.Store().SetInt("QUEST_PROGRESSION_17", 17);
    }
}
BENCHMARK(BM_SetIntUnchanged);

// Each write stores a new value, so each one is a real commit.
void BM_SetIntChanged(benchmark::State& state) {
    FileStore file;
    int value = 0;
    for (auto _ : state) {
        file.Store().SetInt("QUEST_PROGRESSION_17", ++value);
    }
}
BENCHMARK(BM_SetIntChanged);

// The periodic save: money and the block count together.
void BM_WriteAtomicallyTwoChanged(benchmark::State& state) {
    FileStore file;
    Preferences& store = file.Store();
    int value = 0;
    for (auto _ : state) {
        ++value;
        store.WriteAtomically([&] {
            store.SetString("MONEY", std::to_string(value));
            store.SetInt("DESTROYEDBLOCKS", value);
        });
    }
}
BENCHMARK(BM_WriteAtomicallyTwoChanged);

// Times every save of a long run one by one: enough of them that the log is copied back many
// times. Reports the slowest, the 99th percentile and the median in microseconds, and how many
// saves took a millisecond or more: at 300 frames a second, a third of a frame. `between`, when
// given, runs after each save, untimed.
void TimeEverySave(benchmark::State& state, const std::function<void(int)>& save,
                   const std::function<void()>& between = {}) {
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(state.max_iterations));
    int value = 0;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        save(++value);
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started)
                .count());
        if (between) {
            between();
        }
    }
    std::sort(micros.begin(), micros.end());
    const auto at = [&](double share) {
        return micros[std::min(micros.size() - 1, static_cast<std::size_t>(share * micros.size()))];
    };
    state.counters["worst_us"] = micros.back();
    state.counters["p99_us"] = at(0.99);
    state.counters["median_us"] = at(0.5);
    state.counters["over_1ms"] =
        static_cast<double>(micros.end() - std::lower_bound(micros.begin(), micros.end(), 1000.0));
}

constexpr int kSaves = 20000;

// Work on the calling thread alone for `duration`: no lock, no other thread, no allocation.
void Spin(std::chrono::microseconds duration) {
    const auto until = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < until) {
    }
}

// The periodic save as the game makes it: money and the block count together.
void SaveTwo(Preferences& store, int value) {
    store.WriteAtomically([&] {
        store.SetString("MONEY", std::to_string(value));
        store.SetInt("DESTROYEDBLOCKS", value);
    });
}

// What a save costs the main thread, the saves following each other as fast as they can, so the
// store's thread is committing all the while. The wait for the last commits after the run is
// reported apart (flush_ms).
void BM_SaveWorstCase(benchmark::State& state) {
    FileStore file;
    Preferences& store = file.Store();
    store.Flush();
    TimeEverySave(state, [&](int value) { SaveTwo(store, value); });
    const auto started = std::chrono::steady_clock::now();
    store.Flush();
    state.counters["flush_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
}
BENCHMARK(BM_SaveWorstCase)->Iterations(kSaves)->Unit(benchmark::kMicrosecond);

// The same saves with 100 µs of other work on the main thread between them (still a hundred
// times the game's rate), so the store's thread keeps up as it does in play.
void BM_SaveWorstCasePaced(benchmark::State& state) {
    FileStore file;
    Preferences& store = file.Store();
    store.Flush();
    TimeEverySave(
        state, [&](int value) { SaveTwo(store, value); },
        [] { Spin(std::chrono::microseconds(100)); });
}
BENCHMARK(BM_SaveWorstCasePaced)->Iterations(kSaves)->Unit(benchmark::kMicrosecond);

// The work has not vanished: each save followed by a Flush, timed together, is the time from a
// save until the store's thread has committed it (waking it included).
void BM_SaveUntilCommitted(benchmark::State& state) {
    FileStore file;
    Preferences& store = file.Store();
    TimeEverySave(state, [&](int value) {
        SaveTwo(store, value);
        store.Flush();
    });
}
BENCHMARK(BM_SaveUntilCommitted)->Iterations(kSaves)->Unit(benchmark::kMicrosecond);

// The floor of what this machine lets such a measure see: a microsecond of work on the main
// thread alone (no lock, no other thread, no allocation) timed the same way. Whatever it shows
// beyond its microsecond is the thread waiting for a core of the busy machine.
void BM_SaveWorstCaseFloor(benchmark::State& state) {
    TimeEverySave(state, [](int) { Spin(std::chrono::microseconds(1)); });
}
BENCHMARK(BM_SaveWorstCaseFloor)->Iterations(kSaves)->Unit(benchmark::kMicrosecond);

// The reference: the same saves committed on the calling thread through one plain SQLite
// connection in the same mode (WAL, synchronous=NORMAL), which checkpoints inside the commits.
void BM_SaveWorstCasePlainSqlite(benchmark::State& state) {
    FileStore file;
    sqlite3* db = nullptr;
    sqlite3_open((file.Folder() / "plain.sqlite3").c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                 "CREATE TABLE p (key TEXT PRIMARY KEY, value ANY) STRICT, WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO p VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = "
                       "excluded.value",
                       -1, &upsert, nullptr);
    const auto put = [&](const char* key, const std::string& value) {
        sqlite3_bind_text(upsert, 1, key, -1, SQLITE_STATIC);
        sqlite3_bind_text(upsert, 2, value.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(upsert);
        sqlite3_reset(upsert);
    };
    TimeEverySave(state, [&](int value) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        put("MONEY", std::to_string(value));
        put("DESTROYEDBLOCKS", std::to_string(value));
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    });
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}
BENCHMARK(BM_SaveWorstCasePlainSqlite)->Iterations(kSaves)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
