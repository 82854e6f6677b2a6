#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "log/journal.h"

namespace zanto {

// Where the session's journal lives: beside the archive, or in a fallback place while it cannot
// be written there (a read-only folder, a full disk, its name taken), and back beside it as soon
// as it can be. One copy only, so that the next start finds the log once; each change of place
// is said once on standard error.
class JournalPlace {
  public:
    // `fallback` is an empty path when there is none.
    JournalPlace(std::filesystem::path beside, std::filesystem::path fallback);

    // The whole log, replacing what the journal held.
    void write(std::string log);
    // The log as it stands now: written whole when it differs from what the journal holds, or
    // when there is no journal yet.
    void follow(std::string log);
    // Text the program added at the end of the log: one record when the journal holds the rest.
    // `wholeLog` gives the log to write whole when that record cannot go in.
    void add(const std::string& added, const std::function<std::string()>& wholeLog);
    // A save of the log to the archive begins, the archive holding `size` bytes.
    void markSaving(std::uint64_t size);
    // The log is in the archive: no journal any more, nothing more is written.
    void close();
    // No journal, but the log goes on (an empty log has nothing to put back).
    void removeAll();

    // The log left behind by a run that did not end cleanly, from both places, unless it reached
    // `archive` before that run ended.
    std::optional<std::string> leftBehind(const std::filesystem::path& archive) const;

    // The journal holds the log as it was last given (or the log is in the archive).
    bool isProtected() const { return closed_ || exists_; }
    const std::filesystem::path& path() const { return current().path(); }

  private:
    Journal& current() { return inFallback_ ? fallback_ : beside_; }
    const Journal& current() const { return inFallback_ ? fallback_ : beside_; }
    void report(const FileResult& beside, const FileResult& fallback);

    Journal beside_;
    Journal fallback_;
    bool inFallback_ = false;
    std::string written_;  // the log as the journal holds it
    bool exists_ = false;
    bool closed_ = false;
    enum class Place { Unknown, Beside, Fallback, Nowhere } reported_ = Place::Unknown;
};

}  // namespace zanto
