/*
 * Copies the text left to right in one pass, swapping numbered places for their values and
 * everything else byte by byte.
 */
#include "foundation/fill_in.hpp"

#include <cstddef>

namespace hailstone {

std::string FillIn(std::string_view text, std::initializer_list<std::string_view> values) {
    std::string filled;
    filled.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t close = text.find('}', at);
        const bool isPlace = text[at] == '{' && close != std::string_view::npos && close > at + 1 &&
                             close - at <= 3; // one or two digits
        if (isPlace) {
            std::size_t index = 0;
            bool digits = true;
            for (std::size_t i = at + 1; i < close; ++i) {
                digits = digits && text[i] >= '0' && text[i] <= '9';
                // A non-digit can wrap this unsigned index, but digits is then false and the index
                // goes unused.
                index = index * 10 + static_cast<std::size_t>(text[i] - '0');
            }
            if (digits && index < values.size()) {
                filled += values.begin()[index];
                at = close + 1;
                continue;
            }
        }
        // A failed place gives up only its "{", so "{{0}" still has its "{0}" filled.
        filled += text[at];
        ++at;
    }
    return filled;
}

} // namespace hailstone
