#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "log/archive_file.h"
#include "log/race_results.h"

namespace zanto {

// What a save of the log left undone besides the archive itself: the files made from the log
// that could not be written, and the lines whose finishers are missing from the results. The
// operator is told once the save is over: in a box after the end button, on standard error
// where no one may be there to answer one.
struct SaveReport {
    struct UnwrittenFile {
        std::filesystem::path file;
        FileError error = FileError::None;
        // What it should have got waits and goes in at the next save that can write it;
        // otherwise it is missing until the file is made again from the archive.
        bool kept = false;
    };

    std::vector<UnwrittenFile> files;
    std::vector<DamagedLine> damagedLines;  // numbered as the archive's lines

    void fileNotWritten(std::filesystem::path file, FileError error, bool kept) {
        files.push_back({std::move(file), error, kept});
    }
    bool empty() const { return files.empty() && damagedLines.empty(); }
};

}  // namespace zanto
