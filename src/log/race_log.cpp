#include "log/race_log.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "log/archive_lines.h"
#include "platform/font.h"
#include "platform/windows1252.h"

namespace zanto {

RaceLog::RaceLog(platform::Window& window, int logBox, int archiveList,
                 std::filesystem::path archivePath)
    : window_(window),
      logBox_(logBox),
      archiveList_(archiveList),
      archivePath_(std::move(archivePath)),
      journal_(journalPathFor(archivePath_)) {}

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
            journal_.markSaving(size);
        }
    });
    if (saved.ok) {
        journal_.remove();
        journalExists_ = false;
        journalClosed_ = true;
    } else if (text.empty()) {
        // An empty log has nothing to put back: no journal says the same and leaves no litter.
        discardJournal();
    } else {
        journal(text);
    }
    return saved;
}

void RaceLog::journalTyping() {
    if (!journalClosed_) {
        std::string text = window_.text(logBox_);
        if (text != journaled_) {
            journal(std::move(text));
        }
    }
}

void RaceLog::discardJournal() {
    journal_.remove();
    journalExists_ = false;
    journalClosed_ = true;
}

void RaceLog::journalAdded(const std::string& added) {
    if (journalClosed_) {
        return;
    }
    if (journalExists_ && journal_.add(added).ok) {
        journaled_ += added;
        return;
    }
    journal(window_.text(logBox_));
}

void RaceLog::journal(std::string text) {
    if (journalClosed_) {
        return;
    }
    const FileResult written = journal_.write(text);
    journalExists_ = written.ok;
    if (!written.ok && !journalFailed_) {
        std::fprintf(stderr, "zanto: the journal %s cannot be written (%s).\n",
                     platform::pathText(journal_.path()).c_str(),
                     platform::describe(written.error));
    }
    journalFailed_ = !written.ok;
    journaled_ = std::move(text);
}

bool RaceLog::recoverJournal() {
    const std::optional<Journal::Contents> left = journal_.read();
    const bool recovered =
        left && !left->log.empty() &&
        !(left->savingAt &&
          settleAppend(archivePath_, *left->savingAt, left->log + "\r\n") == AppendOutcome::Whole);
    if (recovered) {
        window_.setText(logBox_, left->log);
        scrollToEnd();
    }
    // The journal is made now, before any race: the lines of a race then only add to it.
    journal(window_.text(logBox_));
    return recovered;
}

}  // namespace zanto
