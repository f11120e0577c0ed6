// The two save commands: files in and out, the store in between.
#include "app/save_commands.hpp"

#include "app/save_file.hpp"
#include "engine/data_dir.hpp"
#include "engine/preferences.hpp"

#include <cerrno>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

namespace hailstone {

int RunSaveExport(const std::filesystem::path& dataDir, const std::filesystem::path& file,
                  std::ostream& out, std::ostream& err) {
    std::string text;
    std::size_t count = 0;
    try {
        const std::filesystem::path storePath = PreferencesFilePath(dataDir);
        std::vector<PreferenceEntry> entries;
        if (std::filesystem::exists(storePath)) {
            entries = Preferences::OpenFile(storePath).AllEntries();
        }
        text = WriteSaveFile(entries);
        count = entries.size();
    } catch (const std::exception& error) {
        err << "save export: " << error.what() << "\n";
        return 1;
    }

    // Writing the export over the store itself (or its log) would lose the progress it exports.
    std::error_code ignored;
    for (const std::filesystem::path& kept : {PreferencesFilePath(dataDir), LogFilePath(dataDir)}) {
        if (std::filesystem::equivalent(file, kept, ignored)) {
            err << "save export: " << file.string()
                << " is the game's own data file; choose another file to export to\n";
            return 1;
        }
    }

    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    if (!stream) {
        err << "save export: cannot write " << file.string() << ": " << std::strerror(errno)
            << "\n";
        return 1;
    }
    stream << text;
    stream.close();
    if (!stream) {
        err << "save export: writing " << file.string() << " failed: " << std::strerror(errno)
            << "\n";
        return 1;
    }
    out << "Exported " << count << " saved values to " << file.string() << "\n";
    return 0;
}

int RunSaveImport(const std::filesystem::path& dataDir, const std::filesystem::path& file,
                  std::ostream& out, std::ostream& err) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        err << "save import: cannot read " << file.string() << ": " << std::strerror(errno) << "\n";
        return 1;
    }
    const std::string text{std::istreambuf_iterator<char>(stream),
                           std::istreambuf_iterator<char>()};
    if (stream.bad()) {
        err << "save import: reading " << file.string() << " failed\n";
        return 1;
    }

    const SaveFileContents contents = ReadSaveFile(text);
    if (!contents.problems.empty()) {
        err << "save import: refused " << file.string() << "; the saved progress is unchanged:\n";
        for (const std::string& problem : contents.problems) {
            err << "  " << problem << "\n";
        }
        return 1;
    }

    try {
        Preferences store = Preferences::OpenFile(PreferencesFilePath(PrepareDataDir(dataDir)));
        store.WriteAtomically([&store, &contents] {
            store.DeleteAll();
            for (const PreferenceEntry& entry : contents.entries) {
                if (const auto* number = std::get_if<std::int32_t>(&entry.value)) {
                    store.SetInt(entry.key, *number);
                } else {
                    store.SetString(entry.key, std::get<std::string>(entry.value));
                }
            }
        });
    } catch (const std::exception& error) {
        err << "save import: " << error.what() << "; nothing was imported\n";
        return 1;
    }
    out << "Imported " << contents.entries.size() << " saved values from " << file.string() << "\n";
    return 0;
}

} // namespace hailstone
