/*
 * Locks a folder through its own descriptor, kept in fd_ only if the lock was got.
 */
#include "app/folder_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace hailstone {

FolderLock::FolderLock(const std::filesystem::path& folder) {
    // Without O_CLOEXEC a program started from here could inherit the descriptor and keep the
    // lock.
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return;
    }
    fd_ = fd;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) {
        close(fd_); // closing releases the lock
    }
}

} // namespace hailstone
