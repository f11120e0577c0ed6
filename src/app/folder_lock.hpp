// A simulation folder held while it is being written: a merge that finds it held knows the
// folder's games are still running. The lock is the kernel's (flock on the folder itself), so it
// goes when the process ends however it ends.
#pragma once

#include <filesystem>

namespace hailstone {

class FolderLock {
public:
    // Tries to take the lock; Held() tells whether it was got.
    explicit FolderLock(const std::filesystem::path& folder);
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

} // namespace hailstone
