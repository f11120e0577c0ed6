// Reading the "Date" header of an HTTP response.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace hailstone {

// Seconds since 1970-01-01T00:00:00Z of an HTTP date in one of its three forms:
//   "Sun, 06 Nov 1994 08:49:37 GMT"   the preferred form
//   "Sunday, 06-Nov-94 08:49:37 GMT"  the obsolete one with a two-digit year: 70 .. 99 are read
//                                     as 1970 .. 1999, 00 .. 69 as 2000 .. 2069
//   "Sun Nov  6 08:49:37 1994"        the C library's asctime form
// Names are matched as written (case-sensitive), spaces exactly, and the date must exist; the day
// name is not checked against the date. Anything else, leading or trailing blanks included, gives
// an empty result. Never throws, for any input.
std::optional<int64_t> ParseHttpDate(std::string_view text);

} // namespace hailstone
