// The save-file checker: whatever it accepts must write back as a file it accepts unchanged, and
// nothing it is given may crash it or take it beyond its limits.
#include "app/save_file.hpp"
#include "fuzz/fuzz_check.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const hailstone::SaveFileContents read = hailstone::ReadSaveFile(text);
    if (!read.problems.empty()) {
        return 0;
    }
    FUZZ_CHECK(!read.entries.empty());
    const std::string written = hailstone::WriteSaveFile(read.entries);
    const hailstone::SaveFileContents again = hailstone::ReadSaveFile(written);
    FUZZ_CHECK(again.problems.empty());
    FUZZ_CHECK(again.entries == read.entries);
    FUZZ_CHECK(hailstone::WriteSaveFile(again.entries) == written);
    return 0;
}
