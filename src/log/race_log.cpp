#include "log/race_log.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "log/archive_lines.h"
#include "platform/font.h"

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
    std::string text = window_.text(logBox_);
    const std::size_t before = text.size();
    const bool journalCurrent = journalExists_ && text == journaled_;
    text.append(line);
    text.append("\r\n");
    window_.setText(logBox_, text);
    scrollToEnd();
    std::string shown = window_.text(logBox_);
    // Only the new line goes to the journal when it holds the rest already.
    if (journalCurrent && !journalClosed_ && shown.size() >= before &&
        std::string_view(shown).substr(0, before) == journaled_ &&
        journal_.add(std::string_view(shown).substr(before)).ok) {
        journaled_ = std::move(shown);
        return;
    }
    journal(std::move(shown));
}

void RaceLog::scrollToEnd() {
    const int lines = window_.lineCount(logBox_);
    if (lines > visibleLines) {
        window_.scrollLines(logBox_, lines - visibleLines);
    }
}

void RaceLog::loadArchive() {
    // Creates the archive on the first run. A file that cannot be appended to (read-only,
    // shared from another machine) is still listed.
    appendToFile(archivePath_, "");

    ArchiveRead read = readArchiveLines(archivePath_, archiveItemWidth);
    auto items = std::make_shared<platform::ItemList>(std::move(read.lines));
    if (!read.result.ok) {
        std::fprintf(stderr, "zanto: the archive %s cannot be read (%s); its list stays empty.\n",
                     archivePath_.c_str(), read.result.reason.c_str());
        items = std::make_shared<platform::ItemList>(archiveItemWidth);
    } else if (!read.fromStart) {
        std::fprintf(stderr,
                     "zanto: the archive %s is very large; only its latest lines are listed.\n",
                     archivePath_.c_str());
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

void RaceLog::journal(std::string text) {
    if (journalClosed_) {
        return;
    }
    const FileResult written = journal_.write(text);
    journalExists_ = written.ok;
    if (!written.ok && !journalFailed_) {
        std::fprintf(stderr, "zanto: the journal %s cannot be written (%s).\n",
                     journal_.path().c_str(), written.reason.c_str());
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
