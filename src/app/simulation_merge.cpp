/*
 * Joins the folders of a run's shards into one folder that stands for the whole run. Each folder
 * is locked and its record checked, then the shards are compared with the first one and sorted, so
 * that their seeds can be shown to cover the run exactly once. After that the CSV rows are read
 * back into one SimulationResults, from which the merged files are written. The out folder is
 * prepared only when every shard has been read, so a bad shard is found before anything is
 * written. The shards keep their locks until the merge returns.
 */
#include "app/simulation_merge.hpp"

#include "app/folder_lock.hpp"
#include "app/simulation_manifest.hpp"
#include "app/simulation_output.hpp"
#include "app/simulation_results.hpp"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

namespace hailstone {

namespace {

// Can be moved but not copied, because of the lock. The lock sits behind a pointer, so it stays at
// one address while shards move into the vector and are sorted.
struct Shard {
    std::filesystem::path folder;
    SimulationManifest manifest;
    std::unique_ptr<FolderLock> lock; // held while merging, so no simulation starts in it
};

std::string Name(const Shard& shard) {
    return shard.folder.string();
}

// Gives "seed 5" for a single seed and "seeds 1 to 8" for a longer range.
std::string SeedsText(const SeedRange& seeds) {
    return seeds.first == seeds.last
               ? "seed " + std::to_string(seeds.first)
               : "seeds " + std::to_string(seeds.first) + " to " + std::to_string(seeds.last);
}

std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A folder whose simulation is complete and that no simulation is writing.
std::optional<Shard> OpenShard(const std::filesystem::path& folder, std::ostream& err) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        err << "simulate merge: " << folder.string() << " is not a folder\n";
        return std::nullopt;
    }
    // Taken before the record is read, so that the state judged below cannot be changed by a
    // simulation starting in between. On success the lock moves into the Shard; on the other paths
    // it goes when this function returns.
    auto lock = std::make_unique<FolderLock>(folder);
    if (!lock->Held()) {
        err << "simulate merge: " << folder.string()
            << " is still being written: its simulation is running\n";
        return std::nullopt;
    }
    ManifestReading reading = ReadManifest(folder);
    if (!reading.manifest) {
        err << "simulate merge: " << reading.problem << "\n";
        return std::nullopt;
    }
    const char* unfinished = nullptr;
    switch (reading.manifest->state) {
    case SimulationState::Complete:
        return Shard{folder, *reading.manifest, std::move(lock)};
    case SimulationState::Unfinished:
        unfinished = " is unfinished: its simulation was cut off before its games ended";
        break;
    case SimulationState::Stopped:
        unfinished = " is unfinished: its simulation was stopped before its games ended";
        break;
    case SimulationState::Failed:
        unfinished = " is unfinished: a game of it failed or a file was not written";
        break;
    }
    err << "simulate merge: " << folder.string() << unfinished << "; play its seeds again\n";
    return std::nullopt;
}

// Whether `shard` was played like `first`: the same version, hours, start and run of seeds.
bool Belongs(const Shard& shard, const Shard& first, std::ostream& err) {
    const SimulationManifest& one = shard.manifest;
    const SimulationManifest& other = first.manifest;
    const std::string against = "simulate merge: " + Name(shard) + " ";
    // Each difference is reported before the result is returned, so one attempt shows all the ways
    // a shard does not fit.
    bool sound = true;
    if (one.version != other.version) {
        err << against << "was played by hailstone " << one.version << ", " << Name(first) << " by "
            << other.version << "\n";
        sound = false;
    }
    // Comparing text is enough, since HoursText writes the same number in the same way.
    if (one.hours != other.hours) {
        err << against << "holds games of " << one.hours << " hours, " << Name(first) << " of "
            << other.hours << "\n";
        sound = false;
    }
    if (one.startName != other.startName) {
        err << against << "started from " << StartOrigin(one.startName) << ", " << Name(first)
            << " from " << StartOrigin(other.startName) << "\n";
        // The same name does not prove the same export, so the copies kept in the two folders are
        // compared byte by byte. An empty name means the games started from an empty data folder,
        // and there is no copy to compare.
        sound = false;
    } else if (!one.startName.empty() && ReadWhole(shard.folder / kSimulationStartFile) !=
                                             ReadWhole(first.folder / kSimulationStartFile)) {
        err << against << "started from another export named " << one.startName << " than "
            << Name(first) << "\n";
        sound = false;
    }
    if (one.allSeeds != other.allSeeds) {
        err << against << "is a part of " << SeedsText(one.allSeeds) << ", " << Name(first)
            << " of " << SeedsText(other.allSeeds) << "\n";
        sound = false;
    }
    return sound;
}

// Every seed of the run in exactly one shard; `shards` sorted by their first seed.
bool CoverEachSeedOnce(const std::vector<Shard>& shards, std::ostream& err) {
    // Any shard's allSeeds would do: the caller gets here only when Belongs has found them all
    // alike.
    const SeedRange all = shards.front().manifest.allSeeds;
    bool sound = true;
    uint64_t next = all.first; // the first seed no shard before has played
    for (size_t at = 0; at < shards.size(); ++at) {
        const SeedRange played = shards[at].manifest.playedSeeds;
        // In a run of 1 to 16 with shards 1 to 8 and 11 to 16, `next` is 9 when the second shard
        // is reached, so seeds 9 to 10 are reported as missing.
        if (played.first > next) {
            err << "simulate merge: " << SeedsText({next, played.first - 1})
                << " of the run are in none of the folders\n";
            sound = false;
        }
        // Comparing neighbours finds every faulty set: in order of first seed, a shard that
        // reaches into a later one also reaches into the one right after it. Shards 1 to 8 and 6
        // to 16 share seeds 6 to 8.
        if (at > 0 && played.first <= shards[at - 1].manifest.playedSeeds.last) {
            const SeedRange doubled{
                played.first, std::min(played.last, shards[at - 1].manifest.playedSeeds.last)};
            err << "simulate merge: " << SeedsText(doubled) << " are in both "
                << Name(shards[at - 1]) << " and " << Name(shards[at]) << "\n";
            sound = false;
        }
        // The larger value is kept because a shard can lie inside an earlier one: after 1 to 10, a
        // shard of 2 to 3 must leave `next` at 11 and not set it back to 4.
        next = std::max(next, played.last + 1);
    }
    // The loop sees only gaps before a shard, so seeds missing after the last one are found here.
    if (next <= all.last) {
        err << "simulate merge: " << SeedsText({next, all.last})
            << " of the run are in none of the folders\n";
        sound = false;
    }
    return sound;
}

// The header line one of the two CSV files starts with.
std::string HeaderOf(void (*write)(const SimulationResults&, std::ostream&)) {
    std::ostringstream text;
    write(SimulationResults{}, text);
    return text.str().substr(0, text.str().find('\n'));
}

// Reads one CSV file of a shard: each row's seed and the record the rest of it is, with `tag`.
class CsvReader {
public:
    CsvReader(const Shard& shard, const char* name, std::ostream& err)
        : path_(shard.folder / name), in_(path_, std::ios::binary), err_(err) {}

    // Must be called once before Next, as it takes the first line off the stream.
    bool Header(const std::string& expected) {
        std::string line;
        if (!std::getline(in_, line) || line != expected) {
            return Problem("does not start with the columns of a simulation's " +
                           path_.filename().string());
        }
        return true;
    }

    // False at the end or on a broken row (then `Failed()`).
    bool Next(char tag, uint64_t& seed, GameRecord& record) {
        std::string line;
        if (!std::getline(in_, line)) {
            return false;
        }
        // The header counts as row 1, so the first row of data is reported as row 2, matching the
        // line number in a text editor.
        ++row_;
        const size_t comma = line.find(',');
        // The seed must fill the whole field up to the comma: for "12x," from_chars stops at the
        // x, before `end`, and the row is refused.
        const char* end = line.data() + (comma == std::string::npos ? line.size() : comma);
        const auto [last, error] = std::from_chars(line.data(), end, seed);
        std::optional<GameRecord> parsed;
        if (comma != std::string::npos && error == std::errc() && last == end) {
            // Puts the tag in place of the seed and keeps the comma: with tag 's', a row starting
            // "7,1," is parsed as a record starting "s,1,".
            parsed = ParseRecord(std::string(1, tag) + line.substr(comma));
        }
        if (!parsed) {
            return Problem("row " + std::to_string(row_) + " is not a row the simulator writes");
        }
        record = *parsed;
        return true;
    }

    // Returns false so that callers can report and give up in one statement. It also sets the flag
    // that tells a broken file from one that simply ended.
    bool Problem(const std::string& what) {
        err_ << "simulate merge: " << path_.string() << " " << what << "\n";
        failed_ = true;
        return false;
    }
    bool Failed() const { return failed_; }

private:
    // Declared before `in_`, which is opened from it: members are initialised in the order of
    // their declaration.
    std::filesystem::path path_;
    std::ifstream in_;
    std::ostream& err_;
    int64_t row_ = 1;
    bool failed_ = false;
};

// Adds the records of one CSV file to the shard's seeds; each row's seed must be one of them.
bool ReadRecords(const Shard& shard, const char* name, char tag, const std::string& header,
                 std::vector<SeedRun>& runs, std::ostream& err) {
    CsvReader reader(shard, name, err);
    if (!reader.Header(header)) {
        return false;
    }
    const SeedRange played = shard.manifest.playedSeeds;
    uint64_t seed = 0;
    GameRecord record;
    while (reader.Next(tag, seed, record)) {
        // This test must come before the indexing below, where a seed outside the range would
        // point past the shard's runs. In a shard of seeds 9 to 16, seed 11 belongs to runs[2].
        if (seed < played.first || seed > played.last) {
            return reader.Problem("holds seed " + std::to_string(seed) + ", which its " +
                                  "simulation did not play");
        }
        runs[seed - played.first].Add(record);
    }
    // Next returns false both at the end of the file and on a broken row; only the flag tells them
    // apart.
    return !reader.Failed();
}

// The shard's games as they were played, each to its end.
bool ReadShard(const Shard& shard, SimulationResults& results, std::ostream& err) {
    const SeedRange played = shard.manifest.playedSeeds;
    std::vector<SeedRun> runs;
    // One run for each played seed, in seed order, is what lets ReadRecords find a run by
    // subtraction. It also means a seed without any rows is still there to fail the count of
    // minutes below. The end is filled in as that of a full game, with no wall time, since only
    // samples and levels are read back.
    for (uint64_t seed = played.first; seed <= played.last; ++seed) {
        runs.push_back({seed, {}, {}, GameEnd{results.FramesPerGame(), 0.0}});
    }
    if (!ReadRecords(shard, "samples.csv", 's', HeaderOf(WriteSamplesCsv), runs, err) ||
        !ReadRecords(shard, "levels.csv", 'l', HeaderOf(WriteLevelsCsv), runs, err)) {
        return false;
    }
    for (const SeedRun& run : runs) {
        if (static_cast<int64_t>(run.samples.size()) != results.MinutesPerGame()) {
            err << "simulate merge: " << (shard.folder / "samples.csv").string() << " holds "
                << run.samples.size() << " game minutes of seed " << run.seed << ", not "
                << results.MinutesPerGame() << "\n";
            return false;
        }
    }
    // Appended only after the whole shard has passed. The caller goes through the shards in order
    // of first seed, so the merged runs are in seed order too.
    std::move(runs.begin(), runs.end(), std::back_inserter(results.runs));
    return true;
}

bool WriteMerged(const std::vector<Shard>& shards, const SimulationResults& results,
                 const std::filesystem::path& out, std::ostream& err) {
    const FolderLock lock(out); // the folder is new: no one else holds it
    // Version, hours, start and run of seeds can be taken from any shard, as Belongs has found
    // them equal. The played seeds become the whole run, and the two amounts are summed over the
    // shards.
    SimulationManifest manifest = shards.front().manifest;
    manifest.playedSeeds = manifest.allSeeds;
    manifest.state = SimulationState::Unfinished;
    manifest.cpuSeconds = 0.0;
    manifest.gameHours = 0.0;
    for (const Shard& shard : shards) {
        manifest.cpuSeconds += shard.manifest.cpuSeconds;
        manifest.gameHours += shard.manifest.gameHours;
    }
    std::error_code error;
    // The unfinished record goes in first, so a merge cut off during the following steps leaves a
    // folder that OpenShard would refuse.
    if (!WriteManifest(out, manifest) ||
        (!manifest.startName.empty() &&
         !std::filesystem::copy_file(shards.front().folder / kSimulationStartFile,
                                     out / kSimulationStartFile, error))) {
        err << "simulate merge: cannot write into " << out.string() << "\n";
        return false;
    }
    if (!WriteSimulationFiles(results, StartOrigin(manifest.startName), out, err)) {
        return false; // the record says unfinished
    }
    // Set only after the other files have been written, since this state is what lets a folder be
    // accepted as finished.
    manifest.state = SimulationState::Complete;
    if (!WriteManifest(out, manifest)) {
        err << "simulate merge: cannot write the record of the simulation into " << out.string()
            << "\n";
        return false;
    }
    err << "Merged " << shards.size() << " folders, " << SeedsText(manifest.allSeeds) << ", into "
        << out.string() << "\n";
    ReportThroughput(manifest, err);
    return true;
}

} // namespace

// Returns 0 when the merged folder is complete and 1 on any problem, which is described on `err`.
// Expects at least one folder, because the run, hours and start are taken from the first shard.
int RunSimulateMerge(const std::vector<std::filesystem::path>& folders,
                     const std::filesystem::path& out, std::ostream& err) {
    std::vector<Shard> shards;
    bool sound = true;
    for (size_t at = 0; at < folders.size(); ++at) {
        const std::filesystem::path& folder = folders[at];
        std::error_code error;
        // Compares the folders themselves, so "a" and "./a" count as the same. With the error
        // argument a folder that does not exist gives false instead of throwing, and is left for
        // OpenShard to report.
        const auto same = [&](const std::filesystem::path& other) {
            return std::filesystem::equivalent(folder, other, error);
        };
        // Comes before OpenShard, so a repeated folder is reported as such before a second lock on
        // it is tried.
        if (std::any_of(folders.begin(), folders.begin() + static_cast<std::ptrdiff_t>(at), same)) {
            err << "simulate merge: " << folder.string() << " is given twice\n";
            return 1;
        }
        if (std::optional<Shard> shard = OpenShard(folder, err)) {
            shards.push_back(std::move(*shard));
        } else {
            // The loop goes on, so that every folder that cannot be used is named in one attempt.
            sound = false;
        }
    }
    if (!sound) {
        return 1;
    }
    for (const Shard& shard : shards) {
        // The call stands on the left of && so that it runs for each shard, even after an earlier
        // one did not fit.
        sound = Belongs(shard, shards.front(), err) && sound;
    }
    // Sorted after the comparison, so the messages above measure each shard against the folder
    // given first. CoverEachSeedOnce and the order of the merged runs both depend on this sort.
    std::sort(shards.begin(), shards.end(), [](const Shard& a, const Shard& b) {
        return a.manifest.playedSeeds.first < b.manifest.playedSeeds.first;
    });
    if (!sound || !CoverEachSeedOnce(shards, err)) {
        return 1;
    }

    SimulationResults results;
    const std::string& hours = shards.front().manifest.hours;
    std::from_chars(hours.data(), hours.data() + hours.size(), results.hours);
    results.fromSave = !shards.front().manifest.startName.empty();
    const auto seeds = static_cast<double>(shards.front().manifest.allSeeds.Count());
    // The record's reader checks only that hours is text, so its range is checked here, before the
    // samples are loaded. The negated form also refuses NaN, for which both comparisons are false.
    // At 100 hours, 2'500 seeds just fit the limit of 250'000 game hours and 2'501 do not.
    if (!(results.hours >= kSimulateMinHours && results.hours <= kSimulateMaxHours) ||
        results.hours * seeds > kSimulateMaxGameHours) {
        err << "simulate merge: " << Name(shards.front()) << " holds games of " << hours
            << " hours, outside the simulator's range\n";
        return 1;
    }
    for (const Shard& shard : shards) {
        if (!ReadShard(shard, results, err)) {
            return 1;
        }
    }
    if (!PrepareOutFolder(out, err)) {
        return 1;
    }
    return WriteMerged(shards, results, out, err) ? 0 : 1;
}

} // namespace hailstone
