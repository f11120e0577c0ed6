// Handing the saved progress to the player as a file and taking one back, where the platform has a
// way for it that the game's own commands do not give (a browser page has no command line): a
// download of the export and a file picker for an import. Empty where the platform has none.
#pragma once

#include <functional>

namespace hailstone {

struct PlayerFiles {
    // Offers the saved progress as a file to keep.
    std::function<void()> offerExport;
    // Lets the player pick a save file; it is checked and taken as an import is.
    std::function<void()> pickImport;

    bool Available() const { return offerExport && pickImport; }
};

} // namespace hailstone
