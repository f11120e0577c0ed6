// The hailstone executable: reads the command line and starts the game.
#include <cstdio>
#include <string_view>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        if (argument == "--version") {
            std::printf("hailstone %s\n", HAILSTONE_VERSION);
            return 0;
        }
    }
    std::printf("usage: hailstone [--help] [--version]\n");
    return 0;
}
