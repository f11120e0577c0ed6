// The headless runner built for WebAssembly and run under node: the same game with the same seed
// as natively, for comparing the summaries of the two (their maths libraries differ).
//   node headless.js SECONDS SEED DATA_DIR
#include "app/headless_run.hpp"

#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: headless.js SECONDS SEED DATA_DIR\n";
        return 2;
    }
    hailstone::HeadlessOptions options;
    options.seconds = std::strtod(argv[1], nullptr);
    options.seed = std::strtoull(argv[2], nullptr, 10);
    options.dataDir = std::string(argv[3]);
    const hailstone::RunSummary summary = hailstone::RunHeadless(options, std::cerr);
    std::cout << hailstone::SummaryJson(summary) << "\n";
    return summary.saved ? 0 : 1;
}
