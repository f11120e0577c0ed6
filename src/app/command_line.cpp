#include "app/command_line.hpp"

#include <charconv>
#include <sstream>
#include <string_view>

namespace hailstone {

namespace {

template <class Number>
bool ReadNumber(std::string_view text, Number& value) {
    if (text.empty()) {
        return false;
    }
    const char* end = text.data() + text.size();
    auto [last, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && last == end;
}

// Walks the arguments; options may come before or after the subcommand.
class Parser {
public:
    explicit Parser(const std::vector<std::string>& arguments) : arguments_(arguments) {}

    ParseResult Run() {
        std::vector<std::string> words;
        while (index_ < arguments_.size()) {
            const std::string& argument = arguments_[index_++];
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
        if (result_.command == Command::Play && headlessOnly_ && !headless_) {
            return {std::nullopt, "--seconds, --seed, --fps, --json and --no-bot need --headless"};
        }
        if (headless_ && result_.command == Command::Play) {
            result_.command = Command::Headless;
        }
        return {result_, {}};
    }

private:
    bool Fail(std::string message) {
        error_ = std::move(message);
        return false;
    }

    bool NextValue(const std::string& option, std::string& value) {
        if (index_ >= arguments_.size()) {
            return Fail(option + " needs a value");
        }
        value = arguments_[index_++];
        return true;
    }

    template <class Number>
    bool NumberValue(const std::string& option, Number& target, Number least) {
        std::string value;
        if (!NextValue(option, value)) {
            return false;
        }
        Number number{};
        if (!ReadNumber(value, number) || !(number >= least)) {
            std::ostringstream message;
            message << option << " needs a number of at least " << least << ", not \"" << value
                    << "\"";
            return Fail(message.str());
        }
        target = number;
        return true;
    }

    bool ReadOption(const std::string& option) {
        std::string value;
        if (option == "--help" || option == "-h") {
            wantHelp_ = true;
        } else if (option == "--version") {
            wantVersion_ = true;
        } else if (option == "--headless") {
            headless_ = true;
        } else if (option == "--fullscreen") {
            result_.fullscreen = true;
        } else if (option == "--show-fps") {
            result_.showFps = true;
        } else if (option == "--json") {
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
            return NumberValue(option, result_.seed, uint64_t{0});
        } else if (option == "--fps") {
            headlessOnly_ = true;
            return NumberValue(option, result_.fps, 1);
        } else if (option == "--screenshot") {
            if (!NextValue(option, value)) {
                return false;
            }
            result_.screenshotPath = value;
        } else if (option == "--screenshot-at") {
            return NumberValue(option, result_.screenshotAtSeconds, 0.0f);
        } else if (option == "--profile") {
            if (!NextValue(option, value)) {
                return false;
            }
            if (value.empty()) {
                return Fail("--profile needs a file");
            }
            result_.profilePath = value;
        } else if (option == "--data-dir") {
            if (!NextValue(option, value)) {
                return false;
            }
            if (value.empty()) {
                return Fail("--data-dir needs a folder");
            }
            result_.dataDir = std::filesystem::path(value);
        } else {
            return Fail("unknown option " + option);
        }
        return true;
    }

    bool ReadWords(const std::vector<std::string>& words) {
        if (wantHelp_) {
            result_.command = Command::Help;
            return true;
        }
        if (wantVersion_) {
            result_.command = Command::Version;
            return true;
        }
        if (words.empty()) {
            return true;
        }
        if (words[0] != "save") {
            return Fail("unknown command " + words[0]);
        }
        if (words.size() != 3 || (words[1] != "export" && words[1] != "import")) {
            return Fail("use: hailstone save export FILE | hailstone save import FILE");
        }
        result_.command = words[1] == "export" ? Command::SaveExport : Command::SaveImport;
        result_.saveFile = words[2];
        return true;
    }

    const std::vector<std::string>& arguments_;
    size_t index_ = 0;
    CommandLine result_;
    std::string error_;
    bool wantHelp_ = false;
    bool wantVersion_ = false;
    bool headless_ = false;
    bool headlessOnly_ = false;
};

} // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& arguments) {
    return Parser(arguments).Run();
}

std::string UsageText() {
    return "usage: hailstone [OPTIONS]                 play in a window\n"
           "       hailstone --headless [OPTIONS]      play without a window, as fast as it goes\n"
           "       hailstone save export FILE          write the saved progress as JSON\n"
           "       hailstone save import FILE          check a JSON file and make it the progress\n"
           "\n"
           "window:\n"
           "  --width N, --height N    window size in pixels (default 540 x 960)\n"
           "  --fullscreen             fill the screen\n"
           "  --show-fps               draw the measured frame time\n"
           "  --screenshot FILE.png    write what the window shows to FILE.png and quit,\n"
           "  --screenshot-at SECONDS  after this many seconds of game time\n"
           "headless:\n"
           "  --seconds N              game seconds to play (default 60)\n"
           "  --seed S                 seed of the random source (default 1)\n"
           "  --fps F                  frames per game second (default 60)\n"
           "  --json                   print the summary as one JSON object on stdout\n"
           "  --no-bot                 leave the built-in player out\n"
           "window and headless:\n"
           "  --profile FILE           write where the frame time goes to FILE (CSV) and print\n"
           "                           a summary at the end\n"
           "every command:\n"
           "  --data-dir DIR           keep the saved progress and the log in DIR\n"
           "                           (default $XDG_DATA_HOME/hailstone or "
           "~/.local/share/hailstone)\n"
           "  --help, --version\n";
}

} // namespace hailstone
