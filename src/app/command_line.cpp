/*
 * Turns the program's arguments into one CommandLine value, or into a message saying why they are
 * refused. ParseCommandLine makes a Parser for a single pass: Run walks the arguments, ReadOption
 * stores option values in result_ and notes in flags which groups of options were given, and the
 * remaining words wait for ReadWords, which picks the command. Combinations are judged after that,
 * because options may stand on either side of the command. A helper that refuses something leaves
 * its message in error_ through Fail and returns false, which ends the parse at the first refusal.
 */
#include "app/command_line.hpp"

#include "app/headless_run.hpp"
#include "engine/core/log.hpp"
#include "engine/services/http_client.hpp"
#include "engine/services/scripted_ad_service.hpp"

#include <charconv>
#include <limits>
#include <sstream>
#include <string_view>

namespace hailstone {

namespace {

// Reads the whole text as one number. from_chars skips no leading space, takes no plus sign and
// reports a number too large for the type as an error. After a false result the value may still
// have been written, so callers must not use it.
template <class Number>
bool ReadNumber(std::string_view text, Number& value) {
    if (text.empty()) {
        return false;
    }
    const char* end = text.data() + text.size();
    auto [last, error] = std::from_chars(text.data(), end, value);
    // With "60s" from_chars reads 60 and stops at the s; last is then not the end, and the text is
    // refused.
    return error == std::errc() && last == end;
}

// Walks the arguments; options may come before or after the subcommand.
class Parser {
public:
    explicit Parser(const std::vector<std::string>& arguments) : arguments_(arguments) {}

    // Works in three steps whose order matters: read the options, let ReadWords choose the
    // command, then check how the two go together. The checks need the final flags and command, so
    // none of them can move into the loop.
    ParseResult Run() {
        std::vector<std::string> words;
        while (index_ < arguments_.size()) {
            const std::string& argument = arguments_[index_++];
            // A lone "-" and an empty argument count as words. An option's value does not come
            // through here, since NextValue has already moved index_ past it: in "--seconds -5"
            // the -5 is refused by its range, not as an unknown option.
            if (argument.size() > 1 && argument[0] == '-') {
                if (!ReadOption(argument)) {
                    return {std::nullopt, error_};
                }
            } else {
                words.push_back(argument);
            }
        }
        if (!ReadWords(words)) {
            return {std::nullopt, error_};
        }
        // A request for help or the version is answered even beside options that would need
        // another command, so most of the checks below leave it out.
        const bool helpOrVersion =
            result_.command == Command::Help || result_.command == Command::Version;
        const bool saveCommand =
            result_.command == Command::SaveExport || result_.command == Command::SaveImport ||
            result_.command == Command::SaveBackups || result_.command == Command::SaveRestore;
        // The flags record that an option was given, not that its value differs from the default:
        // "--seed 1" without --headless is refused too, though 1 is the default seed.
        if (!helpOrVersion && headlessOnly_ && !headless_) {
            return {std::nullopt, "--seconds, --seed, --fps, --json and --no-bot need --headless"};
        }
        if (!helpOrVersion && adsGiven_ && !headless_) {
            return {std::nullopt, "--ads needs --headless (the window shows the sponsor break)"};
        }
        if (!helpOrVersion && (simulateOnly_ || outGiven_) &&
            result_.command != Command::Simulate) {
            return {std::nullopt,
                    "--hours, --seeds, --shard, --jobs, --from and --out need simulate"};
        }
        if (!helpOrVersion && result_.command == Command::Simulate) {
            if (const std::optional<std::string> refusal = SimulateRefusal()) {
                return {std::nullopt, *refusal};
            }
        }
        // For simulate the two options must come together or not at all: --game needs --data-dir,
        // and without --game a data folder is refused.
        if (result_.command == Command::Simulate &&
            result_.dataDir.has_value() != result_.simulate.game.has_value()) {
            return {std::nullopt, "simulate keeps each game's data in its output folder; leave "
                                  "out --data-dir"};
        }
        // A headless run still has the command Play here, as it changes to Headless further down,
        // so headless_ has to be tested beside the command.
        if (!helpOrVersion && !result_.recordFile.empty() &&
            (headless_ || result_.command != Command::Play)) {
            return {std::nullopt, "--record records a session in the window; leave --headless out"};
        }
        if (!result_.replayFile.empty() && !headless_) {
            return {std::nullopt, "--replay needs --headless"};
        }
        if (!helpOrVersion && headless_ && saveCommand) {
            return {std::nullopt, "--headless plays a game and does not go with a save command; "
                                  "run them one after the other"};
        }
        // --seconds has no practical upper limit of its own, and --fps may follow it, so their
        // product can be checked only now. For example, --seconds 1e300 passes NumberValue and is
        // refused here; the defaults make 60 x 60 = 3600 frames.
        if (headless_ && !HeadlessFrameCount(result_.seconds, result_.fps)) {
            std::ostringstream message;
            message << "--seconds " << result_.seconds << " at --fps " << result_.fps
                    << " is more frames than a run can count; ask for fewer seconds";
            return {std::nullopt, message.str()};
        }
        if (result_.command == Command::CheckLayout && headless_) {
            return {std::nullopt, "--check-layout needs no --headless: it opens no window anyway"};
        }
        // Comes after the checks that compare the command with Play, which would misjudge a
        // headless run if it were renamed earlier. A replay file without --headless has been
        // refused by now, so Replay is set nowhere else.
        if (headless_ && result_.command == Command::Play) {
            result_.command = result_.replayFile.empty() ? Command::Headless : Command::Replay;
        }
        return {result_, {}};
    }

private:
    // Returns false so that a reader can store its message and give up in one statement, "return
    // Fail(...)". Run then hands error_ to the caller.
    bool Fail(std::string message) {
        error_ = std::move(message);
        return false;
    }

    // Takes the next argument whatever it looks like, even one that starts with a dash: "--out
    // --json" names a folder called --json. An empty value passes as well, so a caller that cannot
    // use one has to refuse it itself.
    bool NextValue(const std::string& option, std::string& value) {
        if (index_ >= arguments_.size()) {
            return Fail(option + " needs a value");
        }
        value = arguments_[index_++];
        return true;
    }

    // Reads a finite number from `least` to `most` (inclusive).
    template <class Number>
    bool NumberValue(const std::string& option, Number& target, Number least,
                     Number most = std::numeric_limits<Number>::max()) {
        std::string value;
        if (!NextValue(option, value)) {
            return false;
        }
        // A float's largest value also keeps out infinity; NaN fails both comparisons.
        Number number{};
        // The comparisons are written as "not at least" and "not at most" because NaN makes both
        // false; turned round to number < least, they would let NaN through. For an int a fraction
        // fails in ReadNumber: "64.5" stops at the dot.
        if (!ReadNumber(value, number) || !(number >= least) || !(number <= most)) {
            std::ostringstream message;
            message << option << " needs a number ";
            // An upper limit equal to the type's largest value means that the caller set none, so
            // the message leaves it out: --width 10 is told "of at least 64", --fps 0 is told
            // "from 1 to 1000".
            if (most == std::numeric_limits<Number>::max()) {
                message << "of at least " << least;
            } else {
                message << "from " << least << " to " << most;
            }
            message << ", not \"" << value << "\"";
            return Fail(message.str());
        }
        // Written only after the checks, so a refused value leaves the target as it was.
        target = number;
        return true;
    }

    bool PathValue(const std::string& option, std::optional<std::filesystem::path>& target) {
        std::string value;
        if (!NextValue(option, value)) {
            return false;
        }
        // An optional holding an empty path would still count as given, so an empty value is
        // refused instead of stored.
        if (value.empty()) {
            return Fail(option + " needs a path");
        }
        target = std::filesystem::path(value);
        return true;
    }

    // `--seeds N` (seeds 1 to N) or `--seeds FIRST-LAST`.
    bool SeedsValue(const std::string& option, SimulateOptions& simulate) {
        std::string value;
        if (!NextValue(option, value)) {
            return false;
        }
        // "16" has no dash and becomes seeds 1 to 16, as first keeps its starting value; "5-8"
        // becomes 5 to 8. With "-5" or "3-" one side is empty, which ReadNumber refuses.
        const size_t dash = value.find('-');
        uint64_t first = 1;
        uint64_t last = 0;
        const bool read = dash == std::string::npos
                              ? ReadNumber(value, last)
                              : ReadNumber(std::string_view(value).substr(0, dash), first) &&
                                    ReadNumber(std::string_view(value).substr(dash + 1), last);
        // last < first is tested before the subtraction, which would wrap round for unsigned
        // numbers. The range includes both ends, so it holds last - first + 1 seeds: 5-8 has a
        // difference of 3 and holds 4. That is why a difference equal to the limit is already too
        // many.
        if (!read || first < 1 || last < first || last > kSimulateMaxSeed ||
            last - first >= kSimulateMaxSeeds) {
            std::ostringstream message;
            message << option << " needs N (seeds 1 to N) or FIRST-LAST, with seeds from 1 to "
                    << kSimulateMaxSeed << " and from 1 to " << kSimulateMaxSeeds
                    << " of them, not \"" << value << "\"";
            return Fail(message.str());
        }
        simulate.firstSeed = first;
        simulate.lastSeed = last;
        return true;
    }

    // `--shard K/N`: the K-th of N parts of the seeds.
    bool ShardValue(const std::string& option, SimulateOptions& simulate) {
        std::string value;
        if (!NextValue(option, value)) {
            return false;
        }
        // The test for a missing slash has to come first. Without it "3" would be read as 3/3,
        // because npos + 1 wraps to 0 and both halves would be the whole text. "2/4" gives index 2
        // and count 4; "0/4" and "5/4" are out of range.
        const size_t slash = value.find('/');
        SeedShard shard;
        if (slash == std::string::npos ||
            !ReadNumber(std::string_view(value).substr(0, slash), shard.index) ||
            !ReadNumber(std::string_view(value).substr(slash + 1), shard.count) ||
            shard.count < 1 || shard.count > static_cast<int>(kSimulateMaxSeeds) ||
            shard.index < 1 || shard.index > shard.count) {
            return Fail(option + " needs K/N, the K-th of N parts (K from 1 to N), not \"" + value +
                        "\"");
        }
        simulate.shard = shard;
        return true;
    }

    // What one value cannot tell: the seeds, their parts and their hours taken together.
    std::optional<std::string> SimulateRefusal() const {
        // Run calls this after the last option, since --shard may come before the --seeds it
        // depends on. The result is the message to show, or nothing when the options fit together.
        const SimulateOptions& simulate = result_.simulate;
        // Both ends count: seeds 5 to 8 are 4. SeedsValue accepts no range whose last seed is
        // below its first, so a given range cannot wrap here.
        const uint64_t seeds = simulate.lastSeed - simulate.firstSeed + 1;
        if (!simulate.merge.empty() && simulateOnly_) {
            return "simulate merge takes the hours, seeds and start from the folders it merges; "
                   "give it only the folders and --out";
        }
        // With more parts than seeds some parts would have nothing to play: --seeds 4 --shard 1/5
        // is refused, --shard 1/4 is not.
        if (simulate.shard && static_cast<uint64_t>(simulate.shard->count) > seeds) {
            return "--shard " + std::to_string(simulate.shard->index) + "/" +
                   std::to_string(simulate.shard->count) + " makes more parts than the " +
                   std::to_string(seeds) + " seeds; ask for fewer parts";
        }
        // Counts the hours of the whole seed range even when --shard picks one part, so the limit
        // holds for the simulation and not per shard: 100 seeds of 2 hours count as 200 in each
        // shard.
        if (simulate.hours * static_cast<double>(seeds) > kSimulateMaxGameHours) {
            std::ostringstream message;
            message << seeds << " seeds of " << simulate.hours << " hours are more than the "
                    << kSimulateMaxGameHours << " game hours one simulation holds; ask for fewer";
            return message.str();
        }
        return std::nullopt;
    }

    bool ReadSimulateOption(const std::string& option) {
        SimulateOptions& simulate = result_.simulate;
        if (option != "--out") {
            simulateOnly_ = true; // --out is the one option a merge takes too
        }
        // Noted apart from simulateOnly_, so that Run can refuse --out for other commands while
        // SimulateRefusal still lets a merge have it.
        outGiven_ = outGiven_ || option == "--out";
        if (option == "--hours") {
            return NumberValue(option, simulate.hours, kSimulateMinHours, kSimulateMaxHours);
        }
        if (option == "--seeds") {
            return SeedsValue(option, simulate);
        }
        if (option == "--shard") {
            return ShardValue(option, simulate);
        }
        if (option == "--jobs") {
            return NumberValue(option, simulate.jobs, 1, kSimulateMaxJobs);
        }
        if (option == "--game") {
            // NumberValue fills a plain number, so the seed goes through a local one.
            // simulate.game becomes set only after a valid seed, and Run relies on that to tell
            // whether --game was given.
            uint64_t seed = 0;
            if (!NumberValue(option, seed, uint64_t{1})) {
                return false;
            }
            simulate.game = seed;
            return true;
        }
        // Only --from and --out are left at this point; ReadOption sends no other names here. A
        // new simulate option needs its own branch above, or it would be stored as the output
        // folder.
        return PathValue(option, option == "--from" ? simulate.from : simulate.out);
    }

    // Handles one option and, through index_, takes the value that follows it. Nothing here
    // decides the command; --help, --version, --headless and --check-layout only set flags. When
    // an option is repeated, the last value stays.
    bool ReadOption(const std::string& option) {
        std::string value;
        if (option == "--help" || option == "-h") {
            wantHelp_ = true;
        } else if (option == "--version") {
            wantVersion_ = true;
        } else if (option == "--headless") {
            headless_ = true;
        } else if (option == "--check-layout") {
            checkLayout_ = true;
        } else if (option == "--screen") {
            return NextValue(option, result_.screen);
        } else if (option == "--fullscreen") {
            result_.fullscreen = true;
        } else if (option == "--show-fps") {
            result_.showFps = true;
        } else if (option == "--json") {
            // Setting headlessOnly_ beside the value is what makes Run refuse the option without
            // --headless. A new option for headless runs has to do the same.
            result_.json = headlessOnly_ = true;
        } else if (option == "--no-bot") {
            result_.bot = false;
            headlessOnly_ = true;
        } else if (option == "--width") {
            return NumberValue(option, result_.width, 64);
        } else if (option == "--height") {
            return NumberValue(option, result_.height, 64);
        } else if (option == "--seconds") {
            headlessOnly_ = true;
            return NumberValue(option, result_.seconds, 0.0);
        } else if (option == "--seed") {
            headlessOnly_ = true;
            // The limit is spelled as uint64_t because NumberValue deduces one type from the
            // target and the limits; a plain 0 is an int and would not compile. The 0.0 and 0.0f
            // of the other options are there for the same reason.
            return NumberValue(option, result_.seed, uint64_t{0});
        } else if (option == "--fps") {
            headlessOnly_ = true;
            return NumberValue(option, result_.fps, CommandLine::kLeastFps, CommandLine::kMostFps);
        } else if (option == "--ads") {
            return AdsValue(option);
        } else if (option == "--screenshot") {
            if (!NextValue(option, value)) {
                return false;
            }
            result_.screenshotPath = value;
        } else if (option == "--screenshot-at") {
            // A negative time stands for no screenshot, so a given one starts at 0.
            return NumberValue(option, result_.screenshotAtSeconds, 0.0f);
        } else if (option == "--profile") {
            if (!NextValue(option, value)) {
                return false;
            }
            // An empty path means that nothing is measured, so an empty value would quietly switch
            // off what was asked for.
            if (value.empty()) {
                return Fail("--profile needs a file");
            }
            result_.profilePath = value;
        } else if (option == "--record" || option == "--replay") {
            if (!NextValue(option, value)) {
                return false;
            }
            // Run takes an empty recordFile or replayFile as "not given"; letting an empty value
            // through would start an ordinary game instead of recording or replaying.
            if (value.empty()) {
                return Fail(option + " needs a file");
            }
            (option == "--record" ? result_.recordFile : result_.replayFile) = value;
        } else if (option == "--data-dir") {
            if (!NextValue(option, value)) {
                return false;
            }
            if (value.empty()) {
                return Fail("--data-dir needs a folder");
            }
            result_.dataDir = std::filesystem::path(value);
        } else if (option == "--hours" || option == "--seeds" || option == "--shard" ||
                   option == "--jobs" || option == "--from" || option == "--out" ||
                   option == "--game") {
            return ReadSimulateOption(option);
        } else if (option == "--lang") {
            if (!NextValue(option, value)) {
                return false;
            }
            result_.language = ParseLanguageCode(value);
            if (!result_.language) {
                return Fail("--lang needs ko, ja or en, not \"" + Log::Excerpt(value) + "\"");
            }
        } else if (option == "--time-server") {
            if (!NextValue(option, value)) {
                return false;
            }
            // UseTimeServer writes this address into the saved preferences, so a refused one must
            // stop the parse before it can be kept for later runs.
            if (const auto refusal = UrlRefusal(value)) {
                return Fail("--time-server " + Log::Excerpt(value) + ": " + *refusal);
            }
            result_.timeServer = value;
        } else {
            return Fail("unknown option " + Log::Excerpt(option));
        }
        return true;
    }

    bool AdsValue(const std::string& option) {
        std::string value;
        if (!NextValue(option, value)) {
            return false;
        }
        const std::optional<AdOutcome> outcome = ScriptedAdService::ParseOutcome(value);
        if (!outcome) {
            return Fail(option + " needs finish, skip or fail, not \"" + Log::Excerpt(value) +
                        "\"");
        }
        // result_.ads has a default and cannot show whether the option was given, so adsGiven_
        // remembers it for the check in Run.
        result_.ads = *outcome;
        adsGiven_ = true;
        return true;
    }

    // Chooses the command from the flags first and the words second. Help wins over version, and
    // version over the layout check; for help and version the words are not looked at, so "save
    // --help" shows the help and not the usage line of save.
    bool ReadWords(const std::vector<std::string>& words) {
        if (wantHelp_) {
            result_.command = Command::Help;
            return true;
        }
        if (wantVersion_) {
            result_.command = Command::Version;
            return true;
        }
        if (checkLayout_) {
            result_.command = Command::CheckLayout;
            return words.empty() || Fail("--check-layout goes with no command");
        }
        // The command stays Play, its default; Run changes it when --headless was given.
        if (words.empty()) {
            return true;
        }
        if (words[0] == "simulate") {
            result_.command = Command::Simulate;
            if (words.size() > 1 && words[1] == "merge") {
                if (words.size() == 2) {
                    return Fail("simulate merge needs the folders to merge");
                }
                // Skips the two words "simulate" and "merge": of "simulate merge a b" the folders
                // a and b are kept. At least one is there, as the case of exactly two words was
                // refused above.
                result_.simulate.merge.assign(words.begin() + 2, words.end());
                return true;
            }
            return words.size() == 1 ||
                   Fail("simulate takes options only, or merge DIR..., not \"" +
                        Log::Excerpt(words[1]) + "\"");
        }
        if (words[0] != "save") {
            return Fail("unknown command " + Log::Excerpt(words[0]));
        }
        if (words.size() == 2 && words[1] == "backups") {
            result_.command = Command::SaveBackups;
            return true;
        }
        if (words.size() == 3 && words[1] == "restore") {
            result_.command = Command::SaveRestore;
            result_.backupName = words[2];
            return true;
        }
        // Whatever did not match above ends here with the forms save accepts, such as "save
        // restore" without a name or "save export" with two files.
        if (words.size() != 3 || (words[1] != "export" && words[1] != "import")) {
            return Fail("use: hailstone save export FILE | hailstone save import FILE | "
                        "hailstone save backups | hailstone save restore NAME");
        }
        result_.command = words[1] == "export" ? Command::SaveExport : Command::SaveImport;
        result_.saveFile = words[2];
        return true;
    }

    // A reference, not a copy: the caller's vector has to outlive the parser.
    const std::vector<std::string>& arguments_;
    // The next argument to read. Run and NextValue both move it, which is how a value is kept from
    // being read again as an option or a word.
    size_t index_ = 0;
    CommandLine result_;
    std::string error_;
    // The flags are kept until the words are read, so the order of the options does not decide
    // which command wins.
    bool wantHelp_ = false;
    bool wantVersion_ = false;
    bool headless_ = false;
    bool checkLayout_ = false;
    bool headlessOnly_ = false;
    bool adsGiven_ = false;
    bool simulateOnly_ = false; // an option of simulate's own games was given
    bool outGiven_ = false;
};

} // namespace

// The parser lives for this one call, so flags and position start fresh each time.
ParseResult ParseCommandLine(const std::vector<std::string>& arguments) {
    return Parser(arguments).Run();
}

// The defaults and limits in this text are written by hand. Changing one in CommandLine, such as
// 540 x 960 or the 1 to 1000 of --fps, means changing it here too.
std::string UsageText() {
    return "usage: hailstone [OPTIONS]                 play in a window\n"
           "       hailstone --headless [OPTIONS]      play without a window, as fast as it goes\n"
           "       hailstone --record FILE [OPTIONS]   play in a window and record the session\n"
           "       hailstone --headless --replay FILE  play a recorded session again and check it\n"
           "                                           ends as recorded (exit 1 when not)\n"
           "       hailstone save export FILE          write the saved progress as JSON\n"
           "       hailstone save import FILE          check a JSON file and make it the progress\n"
           "       hailstone save backups              list the backups of the progress\n"
           "       hailstone save restore NAME         make a backup the progress (after backing\n"
           "                                           up the progress as it is)\n"
           "       hailstone simulate [OPTIONS]        play many seeded games, write CSV and "
           "plots\n"
           "       hailstone simulate merge DIR... --out OUT\n"
           "                                           put the shards of one simulation together\n"
           "       hailstone --check-layout            open every screen in each language at each\n"
           "                                           size without a window and check its layout\n"
           "                                           (exit 1 on any problem)\n"
           "\n"
           "window:\n"
           "  --width N, --height N    window size in pixels (default 540 x 960)\n"
           "  --fullscreen             fill the screen\n"
           "  --show-fps               draw the measured frame time\n"
           "  --screenshot FILE.png    write what the window shows to FILE.png and quit,\n"
           "  --screenshot-at SECONDS  after this many seconds of game time\n"
           "  --screen NAME            open a screen the layout check names (\"settings\")\n"
           "                           once the game is awake\n"
           "headless:\n"
           "  --seconds N              game seconds to play (default 60)\n"
           "  --seed S                 seed of the random source (default 1)\n"
           "  --fps F                  frames per game second, 1 to 1000 (default 60)\n"
           "  --json                   print the summary as one JSON object on stdout\n"
           "  --no-bot                 leave the built-in player out\n"
           "  --ads finish|skip|fail   how every rewarded video ends (default finish)\n"
           "window and headless:\n"
           "  --profile FILE           write where the frame time goes to FILE (CSV) and print\n"
           "                           a summary at the end\n"
           "simulate:\n"
           "  --hours H                game hours per seed (default 2)\n"
           "  --seeds N | FIRST-LAST   play seeds 1 to N, or FIRST to LAST (default 16)\n"
           "  --shard K/N              play only the K-th of N equal parts of the seeds\n"
           "  --jobs J                 games played at once (default: one per core)\n"
           "  --from SAVE.json         start every game from this export\n"
           "  --out DIR                where the results go (default ./simulation-<UTC time>)\n"
           "every command:\n"
           "  --data-dir DIR           keep the saved progress and the log in DIR\n"
           "                           (default $XDG_DATA_HOME/hailstone or "
           "~/.local/share/hailstone)\n"
           "  --lang ko|ja|en          show the texts in Korean, Japanese or English\n"
           "                           (default: the language setting, else LC_ALL, "
           "LC_MESSAGES, LANG)\n"
           "  --time-server URL        the web server whose clock measures offline time,\n"
           "                           kept for later runs (https://, or http:// to this\n"
           "                           machine); a headless run asks one only when given\n"
           "  --help, --version\n";
}

} // namespace hailstone
