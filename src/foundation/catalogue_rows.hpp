// The texts of the message catalogue, one row per message, each in the three languages.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace hailstone {

struct CatalogueRow {
    std::string_view korean;
    std::string_view japanese;
    std::string_view english;
};

inline constexpr std::size_t kCatalogueRowCount = 62;

// Indexed by row. Rows quoted by the game's design are kept to the byte, odd ones included: row 15
// writes "7.500" in English, row 19 reads 3 in Korean but 5 elsewhere, row 28's English closing
// tag has spaces inside, row 54 has two spaces and row 61 starts with one (it follows an amount).
extern const std::array<CatalogueRow, kCatalogueRowCount> kCatalogueRows;

} // namespace hailstone
