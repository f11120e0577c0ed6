// A file named on the command line (a save to import, a recorded session to replay), opened so
// that nothing it turns out to be can hold the program up: a named pipe, a device, a socket or a
// folder is refused at once, before anything waits on it, and reading stops at a limit.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace hailstone {

class OutsideFile {
public:
    // Opens `path` for reading when it is a regular file (links followed); otherwise nothing, and
    // `problem` says why in a sentence that names the file ("... is a named pipe, not a file").
    static std::optional<OutsideFile> Open(const std::filesystem::path& path, std::string& problem);

    OutsideFile(OutsideFile&& other) noexcept;
    OutsideFile& operator=(OutsideFile&& other) noexcept;
    OutsideFile(const OutsideFile&) = delete;
    OutsideFile& operator=(const OutsideFile&) = delete;
    ~OutsideFile();

    // The next `most` bytes, or fewer at the end. Throws std::runtime_error when reading fails.
    std::string Read(std::size_t most);
    // The next line without its '\n' (the last one may lack it); false at the end. Throws
    // std::runtime_error when reading fails or the line is longer than `longest` bytes, having read
    // no more of it than that.
    bool ReadLine(std::string& line, std::size_t longest);

private:
    OutsideFile(int descriptor, std::filesystem::path path);
    // Reads more into the buffer; false at the end of the file.
    bool Fill();

    int descriptor_ = -1;
    std::filesystem::path path_;
    std::string buffer_; // read but not yet handed out, from buffer_[start_] on
    std::size_t start_ = 0;
};

} // namespace hailstone
