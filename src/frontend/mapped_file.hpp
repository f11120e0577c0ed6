// A file read straight from memory: mapped read-only for as long as this lives, so a reader that
// seeks about in it (the font library does, for every face and glyph) makes no system calls.
#pragma once

#include <cstddef>
#include <filesystem>

namespace hailstone {

class MappedFile {
public:
    // Empty (Data() null) when the file cannot be opened or mapped.
    explicit MappedFile(const std::filesystem::path& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const void* Data() const { return data_; }
    std::size_t Size() const { return size_; }

private:
    void* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace hailstone
