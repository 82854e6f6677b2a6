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
// be put back at the next start. Each version replaces the previous one whole: it is written
// to a side file and renamed over the journal, so a crash while writing leaves the previous
// version as it was.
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

    FileResult write(const Contents& contents);
    // The journal left behind, if any; nullopt also for a file that is not a journal.
    std::optional<Contents> read() const;
    void remove();

    const std::filesystem::path& path() const { return path_; }

    static std::string encode(const Contents& contents);
    static std::optional<Contents> decode(std::string_view bytes);

  private:
    std::filesystem::path path_;
};

}  // namespace zanto
