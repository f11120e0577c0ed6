// Filling the places a catalogue text leaves for values: "{0} minutes credited".
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace hailstone {

// `text` with each "{i}" replaced by values[i]; a place without a value, and every other brace,
// stays as written. Values are not searched again, so a value holding "{1}" is shown as it is.
std::string FillIn(std::string_view text, std::initializer_list<std::string_view> values);

} // namespace hailstone
