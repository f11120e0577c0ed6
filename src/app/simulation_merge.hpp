// `hailstone simulate merge DIR... --out OUT`: puts the shards of one simulation together. The
// shards must all be complete and belong together (the same version, hours, start and run of
// seeds, each seed in exactly one of them); OUT then gets the same files, byte for byte, as one
// run of all the seeds would have written.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <vector>

namespace hailstone {

// Returns 0 when merged; 1 when a folder was refused (each reason on `err`, naming the folder and
// what differs) or a file could not be written. A refused merge leaves no OUT behind.
int RunSimulateMerge(const std::vector<std::filesystem::path>& folders,
                     const std::filesystem::path& out, std::ostream& err);

} // namespace hailstone
