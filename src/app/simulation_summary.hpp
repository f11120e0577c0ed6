// summary.txt of the balance simulator: the figures a designer asks first, in words.
#pragma once

#include "app/simulation_statistics.hpp"

#include <string>

namespace hailstone {

// Holds nothing that depends on the machine or the number of jobs: the same games give the same
// text. `origin` says where the games started ("an empty data folder", an export's name).
std::string SimulationSummary(const SimulationResults& results, const SimulationFigures& figures,
                              const std::string& origin);

} // namespace hailstone
