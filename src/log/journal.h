#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "log/archive_file.h"

namespace zanto {

// The session's log kept on disk beside the archive while the program runs, so that whatever
// ends it (a crash, a signal, a lost display, a failed save with no one to answer) the log can
// be put back at the next start.
//
// The file is a header and a run of records, each its kind, its length and its bytes: the whole
// log, a part added at its end, or the archive's size when a save began. A line the program
// adds is one small record appended, cheap enough for every stop of a burst; a record that a
// crash cut short is left out when the file is read, so what came before it stands. The whole
// log is written to a side file and renamed over the journal, so a crash while writing leaves
// the previous version as it was.
class Journal {
  public:
    explicit Journal(std::filesystem::path path) : path_(std::move(path)) {}

    // What a journal holds: the log text and, while the log is being appended to the archive,
    // the archive's size when that append began.
    struct Contents {
        std::string log;
        std::optional<std::uint64_t> savingAt;

        friend bool operator==(const Contents&, const Contents&) = default;
    };

    // The whole log, replacing whatever the journal held.
    FileResult write(std::string_view log);
    // Text added at the end of the log the journal holds. Fails when there is no journal yet.
    FileResult add(std::string_view text);
    // A save of the log to the archive begins, the archive holding `size` bytes.
    FileResult markSaving(std::uint64_t size);
    // The journal left behind, if any; nullopt also for a file that is not a journal.
    std::optional<Contents> read() const;
    void remove();

    const std::filesystem::path& path() const { return path_; }

    static std::string encode(const Contents& contents);
    static std::optional<Contents> decode(std::string_view bytes);

  private:
    FileResult appendRecord(std::string_view kind, std::string_view bytes);

    std::filesystem::path path_;
};

}  // namespace zanto
