// `hailstone save backups` and `hailstone save restore NAME`: the copies of the progress kept in
// the data folder's backups, listed and put back.
#pragma once

#include <filesystem>
#include <iostream>
#include <string>

namespace hailstone {

// Lists every backup, oldest first: its name, the UTC time it was made, and the level and money
// it holds. Returns 0, or 1 after telling `err` why.
int RunSaveBackups(const std::filesystem::path& dataDir, std::ostream& out = std::cout,
                   std::ostream& err = std::cerr);

// Makes the backup called `name` (a file name as the list shows it) the saved progress, after
// copying the current progress into a "restore" backup. The backup's contents are checked as an
// import is; a name that is not a backup of this folder, or a backup that fails the check, is
// refused and nothing changes. Returns 0, or 1 when refused or failed.
int RunSaveRestore(const std::filesystem::path& dataDir, const std::string& name,
                   std::ostream& out = std::cout, std::ostream& err = std::cerr);

} // namespace hailstone
