/*
 * Writes a played session as JSON lines and reads such a file back, checking its values.
 * ReplayRecorder writes the header when built, then a line per Frame or Answer call, then the end
 * line from Finish. ReadReplay passes lines to the Read functions by kind, catches what their
 * checks throw and returns a problem text instead of a replay. Both sides share the name table and
 * HasPosition, so event layouts must change in writer and reader together. Two further functions
 * find the progress and the language a session starts from.
 */
#include "app/replay_file.hpp"

#include "app/game_setup.hpp"
#include "app/outside_file.hpp"
#include "engine/state_hash.hpp"
#include "engine/store/data_dir.hpp"
#include "foundation/language_mgr.hpp"

#include <array>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string_view>
#include <variant>

namespace hailstone {

namespace {

using Json = nlohmann::json;

constexpr int kFormat = 1;
constexpr int64_t kFlushEvery = 300; // frames
// Small enough for ReadAnswer to take the count as an int.
constexpr int64_t kMostPolls = 1'000'000'000;
constexpr std::size_t kLongestAnswerText = 1024;

struct KindName {
    InputEvent::Kind kind;
    std::string_view name;
};

// Used in both directions, so a name changed here makes earlier recordings unreadable. A kind with
// no entry would be written without a name, and ReadEvent refuses such an array.
constexpr std::array<KindName, 9> kKindNames{{
    {InputEvent::Kind::PointerDown, "down"},
    {InputEvent::Kind::PointerMove, "move"},
    {InputEvent::Kind::PointerUp, "up"},
    {InputEvent::Kind::Back, "back"},
    {InputEvent::Kind::ScreenSize, "screen"},
    {InputEvent::Kind::Touches, "touches"},
    {InputEvent::Kind::Pause, "pause"},
    {InputEvent::Kind::Resume, "resume"},
    {InputEvent::Kind::Wheel, "wheel"},
}};

// These kinds are written as name, x, y; for a screen event the pair is its width and height.
bool HasPosition(InputEvent::Kind kind) {
    return kind == InputEvent::Kind::PointerDown || kind == InputEvent::Kind::PointerMove ||
           kind == InputEvent::Kind::PointerUp || kind == InputEvent::Kind::ScreenSize ||
           kind == InputEvent::Kind::Wheel;
}

// Gives ["down",100,200] for a press at 100, 200, and the bare ["back"] for a kind that carries no
// values.
Json EventJson(const InputEvent& event) {
    Json json = Json::array();
    for (const KindName& entry : kKindNames) {
        if (entry.kind == event.kind) {
            json.push_back(entry.name);
        }
    }
    if (HasPosition(event.kind)) {
        json.push_back(event.position.x);
        json.push_back(event.position.y);
    } else if (event.kind == InputEvent::Kind::Touches) {
        Json touches = Json::array();
        for (const Touch& touch : event.touches) {
            touches.push_back({touch.fingerId, static_cast<int>(touch.phase), touch.position.x,
                               touch.position.y});
        }
        json.push_back(std::move(touches));
    }
    return json;
}

Json ProgressJson(const std::vector<PreferenceEntry>& entries) {
    // Starts as an object so that no entries give {}; a null would be refused by ReadProgress.
    Json json = Json::object();
    for (const PreferenceEntry& entry : entries) {
        // Numbers and texts stay apart in the file, since ReadProgress tells them by JSON type: a
        // text "120" must not come back as the number 120.
        if (const auto* number = std::get_if<int32_t>(&entry.value)) {
            json[entry.key] = *number;
        } else {
            json[entry.key] = std::get<std::string>(entry.value);
        }
    }
    return json;
}

// Reading: each check throws Refused with what is wrong; the reader adds the line.
struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The condition is worked out before the call, so within it a type test must stand to the left of
// the get it guards; && stops there when the test fails.
void Require(bool condition, const std::string& what) {
    if (!condition) {
        throw Refused(what);
    }
}

float Coordinate(const Json& value) {
    Require(value.is_number(), "a position needs numbers");
    const double number = value.get<double>();
    // Checked as a double, before narrowing: 1000000.01 is refused here, while as a float it would
    // round to 1000000 and pass.
    Require(std::isfinite(number) && std::abs(number) <= kFarthestReplayPosition,
            "a position lies outside +-1e6 pixels");
    return static_cast<float>(number);
}

Vec2 Position(const Json& x, const Json& y) {
    return {Coordinate(x), Coordinate(y)};
}

Touch ReadTouch(const Json& json) {
    Require(json.is_array() && json.size() == 4, "a touch is [finger, phase, x, y]");
    // Compared as 64 bits so that the get<int> below cannot cut a large number into range:
    // 4294967296 would become finger 0.
    Require(json[0].is_number_integer() && json[0].get<int64_t>() >= 0 &&
                json[0].get<int64_t>() < kMostReplayFingers,
            "a finger id is 0 to 31");
    Require(json[1].is_number_integer() && json[1].get<int64_t>() >= 0 &&
                json[1].get<int64_t>() <= static_cast<int>(TouchPhase::Canceled),
            "a touch phase is 0 to 4");
    return {.fingerId = json[0].get<int>(),
            .phase = static_cast<TouchPhase>(json[1].get<int>()),
            .position = Position(json[2], json[3])};
}

// Looks the name up, then demands the exact number of values for that kind, so ["down",100] and
// ["back",1] are both refused. A name not in the table falls through the loop to the throw.
InputEvent ReadEvent(const Json& json) {
    Require(json.is_array() && !json.empty() && json[0].is_string(),
            "an event is an array that starts with its kind");
    const std::string name = json[0].get<std::string>();
    for (const KindName& entry : kKindNames) {
        if (entry.name != name) {
            continue;
        }
        InputEvent event{.kind = entry.kind, .position = {}, .touches = {}};
        if (HasPosition(entry.kind)) {
            Require(json.size() == 3, "\"" + name + "\" needs x and y");
            event.position = Position(json[1], json[2]);
        } else if (entry.kind == InputEvent::Kind::Touches) {
            Require(json.size() == 2 && json[1].is_array() &&
                        json[1].size() <= static_cast<std::size_t>(kMostReplayFingers),
                    "\"touches\" needs one list of at most 32 touches");
            for (const Json& touch : json[1]) {
                event.touches.push_back(ReadTouch(touch));
            }
        } else {
            Require(json.size() == 1, "\"" + name + "\" takes no values");
        }
        return event;
    }
    throw Refused("unknown event \"" + name + "\"");
}

// Json keeps object keys sorted, so the entries come out in key order, not in the order of the
// file.
std::vector<PreferenceEntry> ReadProgress(const Json& json) {
    Require(json.is_object(), "\"progress\" must be an object");
    std::vector<PreferenceEntry> entries;
    for (const auto& [key, value] : json.items()) {
        Require(!key.empty(), "a progress key is empty");
        if (value.is_string()) {
            entries.push_back({key, value.get<std::string>()});
            continue;
        }
        // A number such as 1.0 is not an integer here, and 2147483648 is refused before the cast
        // could turn it negative.
        Require(value.is_number_integer() &&
                    value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                    value.get<int64_t>() <= std::numeric_limits<int32_t>::max(),
                "progress \"" + key + "\" must be a string or a 32-bit integer");
        entries.push_back({key, static_cast<int32_t>(value.get<int64_t>())});
    }
    return entries;
}

// The seed is required, while a missing language means English and missing progress means none.
// The "version" the recorder writes is not looked at. A field of the wrong type may also throw
// from value(), which ReadReplay catches like a failed check.
void ReadHeader(const Json& json, Replay& replay) {
    Require(json.is_object() && json.value("hailstoneReplay", 0) == kFormat,
            "not a replay: the first line must be {\"hailstoneReplay\":1,...}");
    Require(json.contains("seed") && json["seed"].is_number_unsigned(),
            "\"seed\" must be a whole number of 0 or more");
    replay.seed = json["seed"].get<uint64_t>();
    const std::optional<Language> language =
        ParseLanguageCode(json.value("language", std::string("en")));
    Require(language.has_value(), "\"language\" must be \"ko\", \"ja\" or \"en\"");
    replay.language = *language;
    replay.progress = ReadProgress(json.value("progress", Json::object()));
    if (json.contains("timeServer")) {
        Require(json["timeServer"].is_string() &&
                    json["timeServer"].get<std::string>().size() <= kMaxUrlLength,
                "\"timeServer\" must be a text of at most 2048 bytes");
        replay.timeServer = json["timeServer"].get<std::string>();
    }
}

RecordedAnswer ReadAnswer(const Json& json) {
    Require(json.is_object(), "\"httpAnswer\" must be an object");
    RecordedAnswer recorded;
    Require(json.contains("polls") && json["polls"].is_number_integer() &&
                json["polls"].get<int64_t>() >= 1 && json["polls"].get<int64_t>() <= kMostPolls,
            "\"polls\" is 1 to 10^9");
    recorded.polls = json["polls"].get<int>();
    // A missing key yields null, so absent and mistyped fail in one check.
    Require(json.value("ok", Json()).is_boolean(), "\"ok\" must be true or false");
    recorded.answer.ok = json["ok"].get<bool>();
    const Json status = json.value("status", Json(0));
    Require(status.is_number_integer() && status.get<int64_t>() >= 0 &&
                status.get<int64_t>() <= 999,
            "\"status\" is 0 to 999");
    recorded.answer.status = status.get<long>();
    for (const char* text : {"date", "failure"}) {
        Require(!json.contains(text) ||
                    (json[text].is_string() &&
                     json[text].get<std::string>().size() <= kLongestAnswerText),
                std::string("\"") + text + "\" must be a text of at most 1024 bytes");
    }
    if (json.contains("date")) {
        recorded.answer.date = json["date"].get<std::string>();
    }
    recorded.answer.failure = json.value("failure", std::string());
    return recorded;
}

FrameInput ReadFrame(const Json& json, int64_t expected) {
    Require(json.contains("f") && json["f"].is_number_integer() &&
                json["f"].get<int64_t>() == expected,
            "frame " + std::to_string(expected) + " expected here");
    FrameInput frame;
    frame.quit = json.value("quit", false);
    // The quit frame needs no time, so realDelta keeps its default; events may still come with it.
    if (!frame.quit) {
        Require(json.contains("dt") && json["dt"].is_number(), "a frame needs \"dt\"");
        const double delta = json["dt"].get<double>();
        Require(std::isfinite(delta) && delta >= 0 && delta <= kLongestReplayFrame,
                "\"dt\" is 0 to 1 seconds");
        frame.realDelta = static_cast<float>(delta);
    }
    if (json.contains("e")) {
        Require(json["e"].is_array(), "\"e\" must be a list of events");
        for (const Json& event : json["e"]) {
            frame.events.push_back(ReadEvent(event));
        }
    }
    return frame;
}

} // namespace

std::vector<PreferenceEntry>
ProgressBeforePlay(const std::optional<std::filesystem::path>& dataDir) {
    const std::filesystem::path store = PreferencesFilePath(PrepareDataDir(dataDir));
    if (!std::filesystem::exists(store)) {
        return {};
    }
    return Preferences::ReadSnapshot(store, kGameSnapshot);
}

// A stored value that is not a text or not a known code is passed over, and the device's language
// decides.
Language StartingLanguage(const std::vector<PreferenceEntry>& progress) {
    if (LanguageMgr::commandLineLanguage) {
        return *LanguageMgr::commandLineLanguage;
    }
    for (const PreferenceEntry& entry : progress) {
        if (entry.key != saved_keys::kLanguage) {
            continue;
        }
        if (const auto* code = std::get_if<std::string>(&entry.value)) {
            if (const std::optional<Language> chosen = ParseLanguageCode(*code)) {
                return *chosen;
            }
        }
    }
    return SystemLanguage();
}

// Empties an existing file at once. Later write errors are not checked line by line: the stream
// keeps its failed state and Finish reports it.
ReplayRecorder::ReplayRecorder(const std::filesystem::path& path, uint64_t seed, Language language,
                               const std::vector<PreferenceEntry>& progress,
                               const std::optional<std::string>& timeServer)
    : path_(path), out_(path, std::ios::binary | std::ios::trunc) {
    if (!out_) {
        throw std::runtime_error("cannot write the recording " + path.string());
    }
    nlohmann::ordered_json header;
    header["hailstoneReplay"] = kFormat;
    header["version"] = HAILSTONE_VERSION;
    header["seed"] = seed;
    header["language"] = LanguageCode(language);
    if (timeServer) {
        header["timeServer"] = *timeServer;
    }
    header["progress"] = ProgressJson(progress);
    WriteLine(header.dump());
}

void ReplayRecorder::Frame(const FrameInput& frame) {
    nlohmann::ordered_json line;
    // Counts up before writing, so the first frame is 1, as ReadReplay expects.
    line["f"] = ++frames_;
    if (frame.quit) {
        line["quit"] = true;
    } else {
        // A finite float printed as a double comes back as the same float, so the replay steps by
        // the same times.
        line["dt"] = frame.realDelta;
    }
    if (!frame.events.empty()) {
        Json events = Json::array();
        for (const InputEvent& event : frame.events) {
            events.push_back(EventJson(event));
        }
        line["e"] = events;
    }
    WriteLine(line.dump());
    // Lines since the last flush can be lost in a crash; frames 300, 600 and so on force them out,
    // and so does the quit frame.
    if (frame.quit || frames_ % kFlushEvery == 0) {
        out_.flush();
    }
}

void ReplayRecorder::Answer(const RecordedAnswer& recorded) {
    nlohmann::ordered_json answer;
    answer["polls"] = recorded.polls;
    answer["ok"] = recorded.answer.ok;
    answer["status"] = recorded.answer.status;
    if (recorded.answer.date) {
        answer["date"] = *recorded.answer.date;
    }
    answer["failure"] = recorded.answer.failure;
    nlohmann::ordered_json line;
    line["httpAnswer"] = std::move(answer);
    WriteLine(line.dump());
}

// Needs the quit frame to have gone through Frame already, and must be the last call: ReadReplay
// refuses an end line without a quit frame before it, and any line after it.
void ReplayRecorder::Finish(const Scene& scene) {
    nlohmann::ordered_json line;
    line["end"] = frames_;
    line["stateHash"] = StateHashText(StateHash(scene));
    WriteLine(line.dump());
    out_.flush();
    // Checked after the flush, since a full disk may show only then.
    if (!out_) {
        throw std::runtime_error("cannot write the recording " + path_.string());
    }
}

void ReplayRecorder::WriteLine(const std::string& line) {
    out_ << line << '\n';
}

// After the header, a line is sorted by its keys: "end", then "httpAnswer", else a frame. An
// object with neither key is read as a frame and fails unless it holds the next "f".
ReplayReading ReadReplay(const std::filesystem::path& path) {
    std::string problem;
    std::optional<OutsideFile> in = OutsideFile::Open(path, problem);
    if (!in) {
        return {std::nullopt, problem};
    }
    Replay replay;
    std::string text;
    int64_t lineNumber = 0;
    bool quitSeen = false;
    try {
        while (in->ReadLine(text, kLongestReplayLine)) {
            ++lineNumber;
            // The JSON parser takes a NUL for the end of its input, so text behind one would slip
            // through unread.
            Require(text.find('\0') == std::string::npos, "the line holds a NUL byte");
            const Json json = Json::parse(text);
            if (lineNumber == 1) {
                ReadHeader(json, replay);
                continue;
            }
            // Stands before the tests for each kind so that a second end line or a late answer is
            // refused as well.
            Require(!replay.stateHash, "nothing may follow the end line");
            if (json.is_object() && json.contains("end")) {
                Require(quitSeen, "the end line comes after the quit frame");
                Require(json.contains("stateHash") && json["stateHash"].is_string(),
                        "the end line needs \"stateHash\"");
                replay.stateHash = json["stateHash"].get<std::string>();
                continue;
            }
            // Handled before the quit check, so an answer may still follow the quit frame.
            if (json.is_object() && json.contains("httpAnswer")) {
                replay.httpAnswers.push_back(ReadAnswer(json["httpAnswer"]));
                continue;
            }
            Require(!quitSeen, "no frame may follow the quit frame");
            Require(json.is_object(), "a frame is an object");
            replay.frames.push_back(
                ReadFrame(json, static_cast<int64_t>(replay.frames.size()) + 1));
            quitSeen = replay.frames.back().quit;
        }
    } catch (const std::exception& failure) {
        return {std::nullopt,
                path.string() + ", line " + std::to_string(lineNumber) + ": " + failure.what()};
    }
    if (lineNumber == 0) {
        return {std::nullopt, path.string() + " is empty"};
    }
    // A file without an end line is still a success, with stateHash left empty.
    return {std::move(replay), {}};
}

} // namespace hailstone
