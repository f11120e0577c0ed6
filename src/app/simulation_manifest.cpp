/*
 * Turns a SimulationManifest into the JSON record of a simulation folder and back. Writing goes to
 * a second file that is then renamed over the record, so a failed write leaves the earlier record
 * in place. Reading limits the size, parses the text and checks each field's type and range; the
 * caller gets either a full manifest or a message, not a partly filled one.
 */
#include "app/simulation_manifest.hpp"

#include <array>
#include <charconv>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string_view>

namespace hailstone {

namespace {

constexpr const char* kManifestFile = "simulation.json";
constexpr std::size_t kLargestManifest = 64 * 1024; // bytes; the simulator writes a few hundred

// Serves both directions, writing through StateName and reading through StateNamed. A state
// without a row here would be written as "unfinished", which a merge refuses.
constexpr std::array<std::pair<SimulationState, std::string_view>, 4> kStateNames = {{
    {SimulationState::Unfinished, "unfinished"},
    {SimulationState::Stopped, "stopped"},
    {SimulationState::Failed, "failed"},
    {SimulationState::Complete, "complete"},
}};

std::string_view StateName(SimulationState state) {
    for (const auto& [known, name] : kStateNames) {
        if (known == state) {
            return name;
        }
    }
    return "unfinished";
}

std::optional<SimulationState> StateNamed(std::string_view text) {
    for (const auto& [state, name] : kStateNames) {
        if (name == text) {
            return state;
        }
    }
    return std::nullopt;
}

nlohmann::ordered_json RangeJson(const SeedRange& range) {
    return {{"first", range.first}, {"last", range.last}};
}

// Seeds in the simulator's range, first to last.
std::optional<SeedRange> RangeFrom(const nlohmann::json& json) {
    // Each key is looked for before it is read, because operator[] on a const json must not be
    // given a missing key. Numbers such as -1 or 1.5 are not unsigned and are refused as well.
    if (!json.is_object() || !json.contains("first") || !json.contains("last") ||
        !json["first"].is_number_unsigned() || !json["last"].is_number_unsigned()) {
        return std::nullopt;
    }
    const SeedRange range{json["first"].get<uint64_t>(), json["last"].get<uint64_t>()};
    // A reversed range needs its own test: Count() gives 0 for it, which would pass the limit on
    // seeds. Seeds 1 to 10'000 pass, 1 to 10'001 do not.
    if (range.first < 1 || range.last < range.first || range.last > kSimulateMaxSeed ||
        range.Count() > kSimulateMaxSeeds) {
        return std::nullopt;
    }
    return range;
}

// A figure of processor time or game time: finite and not negative.
std::optional<double> AmountFrom(const nlohmann::json& json, const char* key) {
    if (!json.contains(key) || !json[key].is_number()) {
        return std::nullopt;
    }
    const double amount = json[key].get<double>();
    return amount >= 0.0 && amount <= 1e15 ? std::optional<double>(amount) : std::nullopt;
}

std::optional<SimulationManifest> ManifestFrom(const nlohmann::json& json) {
    if (!json.is_object()) {
        return std::nullopt;
    }
    for (const char* key : {"version", "hours", "start", "state"}) {
        if (!json.contains(key) || !json[key].is_string()) {
            return std::nullopt;
        }
    }
    SimulationManifest manifest;
    manifest.version = json["version"].get<std::string>();
    manifest.hours = json["hours"].get<std::string>();
    manifest.startName = json["start"].get<std::string>();
    const std::optional<SimulationState> state = StateNamed(json["state"].get<std::string>());
    // A missing range becomes a null value, which RangeFrom refuses because it is not an object.
    const std::optional<SeedRange> all = RangeFrom(json.value("allSeeds", nlohmann::json()));
    const std::optional<SeedRange> played = RangeFrom(json.value("playedSeeds", nlohmann::json()));
    const std::optional<double> cpu = AmountFrom(json, "cpuSeconds");
    const std::optional<double> gameHours = AmountFrom(json, "gameHours");
    // The played seeds must lie within the run: with a run of 1 to 16, played seeds 9 to 20 are
    // refused.
    if (!state || !all || !played || !cpu || !gameHours || played->first < all->first ||
        played->last > all->last) {
        return std::nullopt;
    }
    manifest.state = *state;
    manifest.allSeeds = *all;
    manifest.playedSeeds = *played;
    manifest.cpuSeconds = *cpu;
    manifest.gameHours = *gameHours;
    return manifest;
}

} // namespace

// Gives 2.0 as "2" and 0.25 as "0.25". Equal hours give equal text, so a merge can compare them as
// strings. to_chars writes no terminator, so the length comes from its end pointer.
std::string HoursText(double hours) {
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, hours);
    return std::string(text, written.ptr);
}

bool WriteManifest(const std::filesystem::path& folder, const SimulationManifest& manifest) {
    nlohmann::ordered_json json;
    json["version"] = manifest.version;
    json["hours"] = manifest.hours;
    json["allSeeds"] = RangeJson(manifest.allSeeds);
    json["playedSeeds"] = RangeJson(manifest.playedSeeds);
    json["start"] = manifest.startName;
    json["state"] = StateName(manifest.state);
    json["cpuSeconds"] = manifest.cpuSeconds;
    json["gameHours"] = manifest.gameHours;
    const std::filesystem::path written = folder / (std::string(kManifestFile) + ".new");
    {
        std::ofstream file(written, std::ios::binary | std::ios::trunc);
        file << json.dump(2) << "\n";
        // Closing flushes what is buffered, so a full disk shows in the stream's state before the
        // rename can replace the old record.
        file.close();
        if (!file) {
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(written, folder / kManifestFile, error);
    return !error;
}

ManifestReading ReadManifest(const std::filesystem::path& folder) {
    const std::filesystem::path path = folder / kManifestFile;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return {std::nullopt,
                folder.string() + " holds no " + kManifestFile + ": it is not a simulation folder"};
    }
    // One byte more than the limit, so that a file of 65'536 bytes can be told from a longer one
    // without reading the longer one whole.
    std::string text(kLargestManifest + 1, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(file.gcount()));
    nlohmann::json json;
    // Text refused here leaves `json` null, and with exceptions turned off a syntax error gives a
    // discarded value. ManifestFrom returns nothing for either, so they end in the same message
    // below.
    if (text.size() <= kLargestManifest && text.find('\0') == std::string::npos) {
        try {
            json = nlohmann::json::parse(text, nullptr, false);
        } catch (const nlohmann::json::exception&) {
            // a number out of range: not a record the simulator wrote
        }
    }
    std::optional<SimulationManifest> manifest = ManifestFrom(json);
    if (!manifest) {
        return {std::nullopt, path.string() + " is not a simulation's record"};
    }
    return {std::move(manifest), {}};
}

} // namespace hailstone
