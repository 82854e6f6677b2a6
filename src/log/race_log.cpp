#include "log/race_log.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "log/archive_lines.h"
#include "log/file_error_text.h"
#include "platform/font.h"
#include "platform/windows1252.h"

namespace zanto {

RaceLog::RaceLog(platform::Window& window, int logBox, int archiveList,
                 std::filesystem::path archivePath, std::filesystem::path fallbackJournal)
    : window_(window),
      logBox_(logBox),
      archiveList_(archiveList),
      archivePath_(std::move(archivePath)),
      journal_(journalPathFor(archivePath_), std::move(fallbackJournal)) {}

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
    const std::string shown = platform::toUpper1252(added);
    journal_.add(shown, [this] { return window_.text(logBox_); });
    if (afterLine_) {
        afterLine_(shown);
    }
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
        std::fprintf(stderr,
                     "zanto: l'archivio %s non si pu\xC3\xB2 leggere (%s): la sua lista resta "
                     "vuota.\n",
                     platform::pathText(archivePath_).c_str(),
                     platform::utf8From1252(fileErrorText(read.result.error)).c_str());
        items = std::make_shared<platform::ItemList>(archiveItemWidth);
    } else if (!read.fromStart) {
        std::fprintf(stderr,
                     "zanto: l'archivio %s \xC3\xA8 molto grande: la lista mostra solo le sue "
                     "ultime righe.\n",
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
    report_ = {};
    const std::string text = window_.text(logBox_);
    journalTyping();
    // The journal learns where the block goes before any of it does, so that after a crash in
    // the middle the next start can tell whether the block got in.
    FileResult saved = appendToFile(archivePath_, text + "\r\n",
                                    [&](std::uint64_t size) { journal_.markSaving(size); });
    if (saved.ok) {
        journal_.close();
        const std::string block = text + "\r\n";
        const std::vector<FinisherRow> finishers = finishersOf(block);
        if (afterSave_) {
            afterSave_(block, finishers, report_);
        }
    } else if (text.empty()) {
        // An empty log has nothing to put back: no journal says the same and leaves no litter.
        journal_.removeAll();
    } else {
        // The log stays in the journal, wherever it can live, however the program then ends.
        journal_.write(text);
    }
    return saved;
}

std::vector<FinisherRow> RaceLog::finishersOf(std::string_view block) {
    std::vector<FinisherRow> rows;
    const auto sink = [&rows](const FinisherRow& row) { rows.push_back(row); };
    const std::size_t before = results_.lines();
    results_.onDamaged([&](const DamagedLine& damaged) {
        DamagedLine inLog = damaged;
        inLog.line -= before;
        report_.damagedLines.push_back(std::move(inLog));
    });
    results_.feed(block, sink);
    results_.finish(sink);
    results_.onDamaged({});
    return rows;
}

void RaceLog::journalTyping() {
    // Once the window is gone its box reads empty: what the journal holds is the last word.
    if (window_.exists()) {
        journal_.follow(window_.text(logBox_));
    }
}

bool RaceLog::recoverJournal() {
    const std::optional<std::string> log = journal_.leftBehind(archivePath_);
    const bool recovered = log && !log->empty();
    if (recovered) {
        window_.setText(logBox_, *log);
        scrollToEnd();
    }
    // The journal is made now, before any race: the lines of a race then only add to it. Where
    // it is written, the copy elsewhere goes; where it cannot be, both stay.
    journal_.write(window_.text(logBox_));
    return recovered;
}

}  // namespace zanto
