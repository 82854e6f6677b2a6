#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "log/archive_file.h"
#include "log/race_results.h"

namespace zanto {

// What a save of the log left undone besides the archive itself: the files made from the log
// that could not be written, the lines whose finishers are missing from the results, and the
// finishers of the saved races that the rankings leave out or may give to the wrong runner. The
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

    // A finisher of a race just saved that the rankings leave out, or whose runner is in doubt,
    // so that the operator mends its bib in the archive.
    struct StopToCheck {
        enum class Why {
            UnknownBib,     // a bib that is not in the start list
            NoRunner,       // no bib (or a name of no runner) in a race whose others have bibs
            Twice,          // the same runner given to several finishers of the race
            OtherCategory,  // a runner of another category than the race's
        };
        struct Finish {
            int number = 0;  // the finisher's, as its stop line has it
            std::int64_t hundredths = 0;
        };
        Why why = Why::NoRunner;
        int race = 0;           // its number within the day; 0 for a race without a start line
        std::string startTime;  // "10:25:07"; empty likewise
        std::vector<Finish> finishes;  // one, or for Twice every finisher given the runner
        int bib = 0;
        std::string typed;           // a name typed of no runner of the list (1252)
        std::string runnerCategory;  // for OtherCategory, the runner's and the race's (1252)
        std::string raceCategory;
    };

    std::vector<UnwrittenFile> files;
    std::vector<DamagedLine> damagedLines;  // numbered as the archive's lines
    std::vector<StopToCheck> stopsToCheck;  // in the order of the races and their finishers

    void fileNotWritten(std::filesystem::path file, FileError error, bool kept) {
        files.push_back({std::move(file), error, kept});
    }
    bool empty() const { return files.empty() && damagedLines.empty() && stopsToCheck.empty(); }
};

}  // namespace zanto
