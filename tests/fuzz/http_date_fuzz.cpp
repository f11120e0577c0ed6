// Reading the "Date" header: whatever reads is a moment the stored ISO 8601 form writes and reads
// back unchanged, and the preferred HTTP form of that moment reads as the same moment.
#include "engine/core/utc_time.hpp"
#include "engine/services/http_date.hpp"
#include "fuzz/fuzz_check.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

// The preferred HTTP form of a moment, built from its ISO 8601 text ("2026-12-23T16:11:22Z"). The
// reader does not check the day name against the date, so any will do.
std::string PreferredForm(const std::string& iso) {
    static constexpr std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const int month = std::stoi(iso.substr(5, 2));
    return "Mon, " + iso.substr(8, 2) + " " + kMonths.at(static_cast<std::size_t>(month - 1)) +
           " " + iso.substr(0, 4) + " " + iso.substr(11, 8) + " GMT";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int64_t> seconds = hailstone::ParseHttpDate(text);
    if (!seconds) {
        return 0;
    }
    const std::string iso = hailstone::FormatIso8601Utc(*seconds);
    FUZZ_CHECK(hailstone::ParseIso8601Utc(iso) == seconds);
    FUZZ_CHECK(hailstone::ParseHttpDate(PreferredForm(iso)) == seconds);
    return 0;
}
