// Finds the font files the game draws with through fontconfig, the way every desktop program
// finds its fonts, so no install path is written into the game.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace hailstone {

// What a face must be: a family fontconfig knows it by (empty: any family), bold or regular, and
// characters it must have a glyph for.
struct FontQuery {
    std::string family;
    bool bold = false;
    std::u32string mustHave;
};

// A face inside a font file: `index` picks one of a collection's faces (.ttc).
struct FoundFont {
    std::filesystem::path path;
    int index = 0;
};

// The face fontconfig ranks first among those that are the family asked for (when one is named)
// and have every character asked for; nothing when no installed font is both. Built without
// fontconfig, the face the target ships for the query.
std::optional<FoundFont> FindFont(const FontQuery& query);

} // namespace hailstone
