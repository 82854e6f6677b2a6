#include "log/race_log.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "log/archive_lines.h"
#include "log/results_csv.h"
#include "platform/font.h"
#include "platform/windows1252.h"

namespace zanto {

RaceLog::RaceLog(platform::Window& window, int logBox, int archiveList,
                 std::filesystem::path archivePath, std::filesystem::path fallbackJournal)
    : window_(window),
      logBox_(logBox),
      archiveList_(archiveList),
      archivePath_(std::move(archivePath)),
      beside_(journalPathFor(archivePath_)),
      fallback_(std::move(fallbackJournal)) {}

std::filesystem::path RaceLog::resultsPathFor(const std::filesystem::path& archive) {
    return archive.parent_path() / resultsFileName;
}

std::filesystem::path RaceLog::journalPathFor(const std::filesystem::path& archive) {
    std::filesystem::path path = archive;
    path += ".journal";
    return path;
}

void RaceLog::appendLogLine(std::string_view line) {
    if (sealed_) {
        return;
    }
    // The box grows by the line alone, so a stop costs the same early and late in a day.
    std::string added(line);
    added.append("\r\n");
    window_.appendText(logBox_, added);
    scrollToEnd();
    // The journal takes the line as the box shows it; what the operator typed meanwhile
    // reaches it with the next look at the typing, within a second.
    journalAdded(platform::toUpper1252(added));
}

void RaceLog::scrollToEnd() {
    // The view ends where setting the whole text and scrolling from the top would leave it.
    const int lines = window_.lineCount(logBox_);
    const int firstVisible = std::max(lines - visibleLines, 0);
    window_.scrollLines(logBox_, firstVisible - window_.firstVisibleLine(logBox_));
}

void RaceLog::seal() {
    sealed_ = true;
    window_.setReadOnly(logBox_, true);
}

void RaceLog::loadArchive() {
    // Creates the archive on the first run. A file that cannot be appended to (read-only,
    // shared from another machine) is still listed.
    appendToFile(archivePath_, "");

    ArchiveRead read = readArchiveLines(archivePath_, archiveItemWidth);
    auto items = std::make_shared<platform::ItemList>(std::move(read.lines));
    if (!read.result.ok) {
        std::fprintf(stderr, "zanto: the archive %s cannot be read (%s); its list stays empty.\n",
                     platform::pathText(archivePath_).c_str(),
                     platform::describe(read.result.error));
        items = std::make_shared<platform::ItemList>(archiveItemWidth);
    } else if (!read.fromStart) {
        std::fprintf(stderr,
                     "zanto: the archive %s is very large; only its latest lines are listed.\n",
                     platform::pathText(archivePath_).c_str());
    }
    const int count = static_cast<int>(items->size());
    for (std::size_t i = 0; i < items->size(); ++i) {
        results_.readLine(items->stored(i), {});
    }
    window_.setItems(archiveList_, std::move(items));
    window_.setFont(archiveList_, platform::makeFont("Courier New", 16, "Bold"));
    window_.selectItem(archiveList_, count - 1);
}

FileResult RaceLog::saveArchive() {
    const std::string text = window_.text(logBox_);
    journalTyping();
    // The journal learns where the block goes before any of it does, so that after a crash in
    // the middle the next start can tell whether the block got in.
    FileResult saved = appendToFile(archivePath_, text + "\r\n", [&](std::uint64_t size) {
        if (journalExists_) {
            current().markSaving(size);
        }
    });
    if (saved.ok) {
        removeJournals();
        journalClosed_ = true;
        appendResultsOf(text + "\r\n");
    } else if (text.empty()) {
        // An empty log has nothing to put back: no journal says the same and leaves no litter.
        removeJournals();
    } else {
        // The log stays in the journal, wherever it can live, however the program then ends.
        journal(text);
    }
    return saved;
}

void RaceLog::appendResultsOf(std::string_view block) {
    std::string rows;
    const RaceResultsReader::RowSink sink = [&](const FinisherRow& row) {
        rows += csvRow(row, {}, runnerLookup_ ? runnerLookup_(row) : RunnerColumns{});
    };
    results_.feed(block, sink);
    results_.finish(sink);
    if (rows.empty()) {
        return;
    }
    const std::filesystem::path file = resultsPathFor(archivePath_);
    if (const FileResult added = appendResults(file, rows); !added.ok) {
        std::fprintf(stderr,
                     "zanto: the results could not be added to %s (%s); the log is saved in "
                     "%s, and \"zanto --esporta\" writes them from there.\n",
                     platform::pathText(file).c_str(), platform::describe(added.error),
                     platform::pathText(archivePath_).c_str());
    }
}

void RaceLog::journalTyping() {
    // Once the window is gone its box reads empty: what the journal holds is the last word.
    if (!journalClosed_ && window_.exists()) {
        std::string text = window_.text(logBox_);
        if (text != journaled_ || !journalExists_) {
            journal(std::move(text));
        }
    }
}

void RaceLog::removeJournals() {
    beside_.remove();
    if (!fallback_.path().empty()) {
        fallback_.remove();
    }
    journalExists_ = false;
}

void RaceLog::journalAdded(const std::string& added) {
    if (journalClosed_) {
        return;
    }
    if (journalExists_ && current().add(added).ok) {
        journaled_ += added;
        return;
    }
    if (reported_ == Place::Nowhere) {
        return;  // a stop stays cheap: the once-a-second retry writes the whole log
    }
    // A record that did not go in whole would hide every later one: the whole log goes again.
    journal(window_.text(logBox_));
}

void RaceLog::journal(std::string text) {
    if (journalClosed_) {
        return;
    }
    const FileResult beside = beside_.write(text);
    FileResult fallback = FileResult::failed(FileError::Missing);
    if (beside.ok) {
        inFallback_ = false;
    } else if (!fallback_.path().empty()) {
        std::error_code ignored;
        std::filesystem::create_directories(fallback_.path().parent_path(), ignored);
        fallback = fallback_.write(text);
        inFallback_ = fallback.ok;
    }
    journalExists_ = beside.ok || fallback.ok;
    if (journalExists_ && !fallback_.path().empty()) {
        // One copy only, so that the next start finds the log once.
        (inFallback_ ? beside_ : fallback_).remove();
    }
    reportJournalPlace(beside, fallback);
    journaled_ = std::move(text);
}

void RaceLog::reportJournalPlace(const FileResult& beside, const FileResult& fallback) {
    const Place place = !journalExists_ ? Place::Nowhere
                        : inFallback_   ? Place::Fallback
                                        : Place::Beside;
    if (place == reported_) {
        return;
    }
    const bool first = reported_ == Place::Unknown;
    reported_ = place;
    switch (place) {
        case Place::Nowhere:
            std::fprintf(stderr,
                         "zanto: THE LOG IS NOT PROTECTED: the journal cannot be written beside "
                         "the archive (%s) nor in %s (%s); trying again every second.\n",
                         platform::describe(beside.error),
                         platform::pathText(fallback_.path()).c_str(),
                         platform::describe(fallback.error));
            break;
        case Place::Fallback:
            std::fprintf(stderr,
                         "zanto: the journal cannot be written beside the archive (%s); it is "
                         "kept in %s.\n",
                         platform::describe(beside.error),
                         platform::pathText(fallback_.path()).c_str());
            break;
        case Place::Beside:
            if (!first) {
                std::fprintf(stderr, "zanto: the journal is kept in %s again.\n",
                             platform::pathText(beside_.path()).c_str());
            }
            break;
        case Place::Unknown:
            break;
    }
}

namespace {

// The log of one journal left behind, unless it reached the archive before its run ended.
std::optional<std::string> leftBehind(const Journal& journal,
                                      const std::filesystem::path& archive) {
    if (journal.path().empty()) {
        return std::nullopt;
    }
    const std::optional<Journal::Contents> left = journal.read();
    if (!left || left->log.empty() ||
        (left->savingAt &&
         settleAppend(archive, *left->savingAt, left->log + "\r\n") == AppendOutcome::Whole)) {
        return std::nullopt;
    }
    return left->log;
}

}  // namespace

bool RaceLog::recoverJournal() {
    const std::optional<std::string> beside = leftBehind(beside_, archivePath_);
    const std::optional<std::string> fallback = leftBehind(fallback_, archivePath_);
    std::string log;
    if (beside && fallback) {
        // Only when one of them could not be removed: the longer holds the other when it grew
        // from it; otherwise both are kept, one after the other.
        if (beside->starts_with(*fallback)) {
            log = *beside;
        } else if (fallback->starts_with(*beside)) {
            log = *fallback;
        } else {
            log = *fallback + *beside;
        }
    } else if (beside || fallback) {
        log = beside ? *beside : *fallback;
    }
    const bool recovered = !log.empty();
    if (recovered) {
        window_.setText(logBox_, log);
        scrollToEnd();
    }
    // The journal is made now, before any race: the lines of a race then only add to it. Where
    // it is written, the copy elsewhere goes; where it cannot be, both stay.
    journal(window_.text(logBox_));
    return recovered;
}

std::string RaceLog::stateNameFor(const std::filesystem::path& folder) {
    // FNV-1a over the bytes of the path as the system spells it: the same every run.
    std::uint64_t digest = 0xcbf29ce484222325u;
    const auto& native = folder.native();
    for (const auto unit : native) {
        auto value = static_cast<std::uint64_t>(unit);
        for (std::size_t byte = 0; byte < sizeof unit; ++byte) {
            digest = (digest ^ (value & 0xFF)) * 0x100000001b3u;
            value >>= 8;
        }
    }
    std::string name;
    for (const char c : platform::pathText(folder.filename())) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        name += plain ? c : '_';
        if (name.size() == 40) {
            break;
        }
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(digest));
    return (name.empty() ? std::string("zanto") : name) + "-" + hex;
}

}  // namespace zanto
