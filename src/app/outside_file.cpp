/*
 * Opens a path, keeps it only if the descriptor turns out to be a regular file, then serves its
 * bytes as blocks or as lines. Open hands back an object that owns the descriptor until it is
 * moved from or destroyed. Read and ReadLine draw on one shared buffer, with start_ marking the
 * first byte not yet handed out, so calls to the two can be mixed. Both go to Fill for more bytes,
 * and Fill shifts the buffer, so an offset into it is stale after that call.
 */
#include "app/outside_file.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace hailstone {

namespace {

constexpr std::size_t kChunk = 64 * 1024;

// What a file that is not a regular one is, for the refusal.
const char* KindName(mode_t mode) {
    if (S_ISFIFO(mode)) {
        return "a named pipe";
    }
    if (S_ISCHR(mode)) {
        return "a character device";
    }
    if (S_ISBLK(mode)) {
        return "a block device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    return "not a regular file";
}

std::string NotAFile(const std::filesystem::path& path, mode_t mode) {
    return path.string() + " is " + KindName(mode) + ", not a file; name a regular file";
}

} // namespace

std::optional<OutsideFile> OutsideFile::Open(const std::filesystem::path& path,
                                             std::string& problem) {
    // Without O_NONBLOCK, opening a named pipe waits for a writer, for good if none comes; with
    // it the open returns at once and the kind of file is known before anything reads.
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        // Saved first, because the stat below may overwrite errno.
        const int error = errno;
        struct stat status {};
        // A socket cannot be opened at all; say what it is rather than "no such device".
        if (stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
            problem = NotAFile(path, status.st_mode);
        } else {
            problem = "cannot read " + path.string() + ": " + std::strerror(error);
        }
        return std::nullopt;
    }
    // The kind is asked of the open descriptor, not the path, so the answer holds for the very
    // file that will be read, even if the path is replaced meanwhile.
    struct stat status {};
    if (fstat(descriptor, &status) != 0) {
        problem = "cannot read " + path.string() + ": " + std::strerror(errno);
        close(descriptor);
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
        problem = NotAFile(path, status.st_mode);
        close(descriptor);
        return std::nullopt;
    }
    fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    return OutsideFile(descriptor, path);
}

OutsideFile::OutsideFile(int descriptor, std::filesystem::path path)
    : descriptor_(descriptor), path_(std::move(path)) {}

// The source gets -1, so its destructor closes nothing and the descriptor has one owner.
OutsideFile::OutsideFile(OutsideFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), path_(std::move(other.path_)),
      buffer_(std::move(other.buffer_)), start_(other.start_) {}

OutsideFile& OutsideFile::operator=(OutsideFile&& other) noexcept {
    if (this != &other) {
        if (descriptor_ >= 0) {
            close(descriptor_);
        }
        descriptor_ = std::exchange(other.descriptor_, -1);
        path_ = std::move(other.path_);
        buffer_ = std::move(other.buffer_);
        start_ = other.start_;
    }
    return *this;
}

OutsideFile::~OutsideFile() {
    if (descriptor_ >= 0) {
        close(descriptor_);
    }
}

bool OutsideFile::Fill() {
    // With 70000 bytes held and start_ at 65000, 5000 stay and the new ones land at offset 5000.
    buffer_.erase(0, start_);
    start_ = 0;
    const std::size_t before = buffer_.size();
    // read writes straight into the string, so room is made first and cut back below to what
    // arrived.
    buffer_.resize(before + kChunk);
    ssize_t got = 0;
    do {
        got = read(descriptor_, buffer_.data() + before, kChunk);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        const int error = errno;
        // Drops the unused room, which would otherwise count as zero bytes read from the file.
        buffer_.resize(before);
        throw std::runtime_error("reading " + path_.string() + " failed: " + std::strerror(error));
    }
    buffer_.resize(before + static_cast<std::size_t>(got));
    return got > 0;
}

std::string OutsideFile::Read(std::size_t most) {
    // Stops at `most` bytes or at the end of the file: with 30 bytes left, asking for 100 gives
    // 30, and asking again gives an empty string.
    while (buffer_.size() - start_ < most && Fill()) {
    }
    const std::size_t taken = std::min(most, buffer_.size() - start_);
    std::string text = buffer_.substr(start_, taken);
    start_ += taken;
    return text;
}

bool OutsideFile::ReadLine(std::string& line, std::size_t longest) {
    std::size_t searched = start_;
    while (true) {
        const std::size_t end = buffer_.find('\n', searched);
        if (end != std::string::npos) {
            // The '\n' is not counted, so a line of exactly `longest` bytes passes.
            if (end - start_ > longest) {
                break;
            }
            line.assign(buffer_, start_, end - start_);
            start_ = end + 1;
            return true;
        }
        if (buffer_.size() - start_ > longest) {
            break;
        }
        const std::size_t kept = buffer_.size() - start_;
        if (!Fill()) {
            // Nothing was left over, so a file ending in '\n' gives no extra empty line.
            if (kept == 0) {
                return false;
            }
            line.assign(buffer_, start_, kept);
            start_ = buffer_.size();
            return true;
        }
        searched = kept; // Fill moved what was kept to the front
    }
    throw std::runtime_error("the line is longer than " + std::to_string(longest) + " bytes");
}

} // namespace hailstone
