// What the preferences store costs the frame: reads come from memory, a write of an unchanged
// value touches nothing, and a changed value is one commit to the write-ahead log.
#include "engine/preferences.hpp"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>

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
    ~FileStore() { std::filesystem::remove_all(folder_); }
    Preferences& Store() { return store_; }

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

} // namespace

BENCHMARK_MAIN();
