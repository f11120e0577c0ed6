/*
 * Maps a whole file into memory in the constructor and unmaps it in the destructor; a failure to
 * open, measure or map it leaves the object empty instead of throwing.
 */
#include "frontend/mapped_file.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hailstone {

MappedFile::MappedFile(const std::filesystem::path& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    struct stat status {};
    // mmap rejects a length of zero, so an empty file ends up like one that could not be opened.
    if (fstat(fd, &status) == 0 && status.st_size > 0) {
        const auto size = static_cast<std::size_t>(status.st_size);
        void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapped != MAP_FAILED) {
            data_ = mapped;
            size_ = size;
        }
    }
    close(fd); // the mapping keeps the file
}

MappedFile::~MappedFile() {
    if (data_ != nullptr) {
        munmap(data_, size_);
    }
}

} // namespace hailstone
