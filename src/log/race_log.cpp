#include "log/race_log.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "log/archive_lines.h"
#include "log/file_error_text.h"
#include "log/log_lines.h"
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

std::vector<std::string> RaceLog::lastLines(int count) const {
    return logLines(window_.lastLines(logBox_, count));
}

std::vector<std::string> RaceLog::linesFromLast(
    const std::function<bool(std::string_view line)>& isFirst) const {
    // A race is a few dozen lines: most looks end with the first piece.
    for (int count = 32;; count *= 2) {
        std::vector<std::string> lines = lastLines(count);
        for (std::size_t i = lines.size(); i-- > 0;) {
            if (isFirst(lines[i])) {
                lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(i));
                return lines;
            }
        }
        if (lines.size() < static_cast<std::size_t>(count)) {
            return lines;
        }
    }
}

void RaceLog::replaceLastLines(const std::vector<std::string>& before,
                               const std::vector<std::string>& after) {
    if (sealed_ || before.size() != after.size()) {
        return;
    }
    // Characters from the start of line `i` to the end, as the box holds them before the run
    // being set (the runs are set in order, each as many lines as it was).
    const auto charsFrom = [&](std::size_t i) {
        std::size_t chars = 0;
        for (; i < before.size(); ++i) {
            chars += before[i].size() + (i + 1 < before.size() ? 2 : 0);
        }
        return chars;
    };
    bool changed = false;
    for (std::size_t first = 0; first < before.size(); ++first) {
        if (before[first] == after[first]) {
            continue;
        }
        // Each run of lines that differ is set alone: a line between them that the operator
        // may be typing on keeps its caret.
        std::size_t end = first + 1;
        while (end < before.size() && before[end] != after[end]) {
            ++end;
        }
        std::string text;
        std::size_t removed = 0;
        for (std::size_t i = first; i < end; ++i) {
            text += (i > first ? "\r\n" : "") + after[i];
            removed += before[i].size() + (i > first ? 2 : 0);
        }
        const std::size_t fromEnd = charsFrom(first);
        window_.replaceLines(logBox_, static_cast<int>(before.size() - first),
                             static_cast<int>(end - first), text);
        // Like a bib typed by hand, the change reaches the journal with the next look at the
        // typing, within a second: no file is written on the way of the next stop.
        if (afterReplace_) {
            afterReplace_(fromEnd, removed, platform::toUpper1252(text));
        }
        changed = true;
        first = end;
    }
    if (changed) {
        scrollToEnd();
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

    // The results reader takes the archive's bytes as they are (lines whole, numbered as in the
    // file), so that the saved block's races are numbered and its lines named as a reader of
    // the whole file would.
    results_ = RaceResultsReader{};
    crc_ = Crc32{};
    ArchiveRead read =
        readArchiveLines(archivePath_, archiveItemWidth, {}, [this](std::string_view piece) {
            crc_.update(piece);
            results_.feed(piece, {});
        });
    record_ = SavedRecord::load(archivePath_);
    if (results_.ended()) {
        // After a Ctrl-Z the saved blocks are still the operator's races.
        results_.readOnAfterEnd();
    }
    archiveBytes_ = read.result.ok && read.fromStart ? std::optional(read.bytes) : std::nullopt;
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
    std::uint64_t sizeBefore = 0;
    FileResult saved = appendToFile(archivePath_, text + "\r\n", [&](std::uint64_t size) {
        sizeBefore = size;
        journal_.markSaving(size);
    });
    if (saved.ok) {
        journal_.close();
        const std::string block = text + "\r\n";
        if (archiveBytes_ != sizeBefore) {
            // Changed since it was read (mended in an editor meanwhile): read again up to the
            // block, so that races and lines are counted as the file now has them.
            readArchiveUpTo(sizeBefore);
        }
        // The record goes on from what the archive held before the block only when it
        // described that; otherwise it is made again from the whole archive.
        const bool recordHolds = record_ && record_->describes(sizeBefore, crc_.value());
        DayDigests days(recordHolds ? record_->days : DayDigests::Map{});
        crc_.update(block);
        archiveBytes_ = sizeBefore + block.size();
        const std::vector<FinisherRow> finishers = finishersOf(block, days);
        if (afterSave_) {
            afterSave_(block, finishers, report_);
        }
        recordSave(recordHolds, days, block);
    } else if (text.empty()) {
        // An empty log has nothing to put back: no journal says the same and leaves no litter.
        journal_.removeAll();
    } else {
        // The log stays in the journal, wherever it can live, however the program then ends.
        journal_.write(text);
    }
    return saved;
}

void RaceLog::recordSave(bool recordHolds, const DayDigests& days, std::string_view block) {
    SavedRecord record;
    if (recordHolds) {
        record.size = *archiveBytes_;
        record.crc = crc_.value();
        record.days = days.days();
        record.unwritten = record_->unwritten;
    } else {
        record = surveyArchive(archivePath_).record;
    }
    // A day's files that this save could not write are made at the next start.
    const bool missed =
        std::any_of(report_.files.begin(), report_.files.end(),
                    [](const SaveReport::UnwrittenFile& file) { return !file.kept; });
    if (missed) {
        for (const auto& [day, digest] : blockDays(block)) {
            record.unwritten.insert(day);
        }
    }
    record.save(archivePath_);
    record_ = std::move(record);
}

DayDigests::Map RaceLog::blockDays(std::string_view block) {
    RaceResultsReader reader;
    DayDigests days;
    const RaceResultsReader::RowSink sink = [&days](const FinisherRow& row) { days.add(row); };
    reader.feed(block, sink);
    reader.finish(sink);
    DayDigests::Map found = days.days();
    found.erase(std::string());
    return found;
}

bool RaceLog::archiveMended() const {
    return archiveBytes_ && record_ && !record_->describes(*archiveBytes_, crc_.value());
}

bool RaceLog::mendDue() const {
    return archiveMended() || (archiveBytes_ && record_ && !record_->unwritten.empty());
}

void RaceLog::adoptRecord(SavedRecord record) {
    if (record.save(archivePath_).ok) {
        record_ = std::move(record);
    }
}

void RaceLog::readArchiveUpTo(std::uint64_t size) {
    results_ = RaceResultsReader{};
    crc_ = Crc32{};
    std::uint64_t left = size;
    bool fromStart = true;
    readFile(
        archivePath_,
        [&](std::string_view piece) {
            piece = piece.substr(
                0, static_cast<std::size_t>(std::min<std::uint64_t>(left, piece.size())));
            left -= piece.size();
            crc_.update(piece);
            results_.feed(piece, {});
            return left > 0;
        },
        fromStart, ReadLimits{UINT64_MAX});
    if (results_.ended()) {
        results_.readOnAfterEnd();
    }
}

std::vector<FinisherRow> RaceLog::finishersOf(std::string_view block, DayDigests& days) {
    std::vector<FinisherRow> rows;
    const auto sink = [&](const FinisherRow& row) {
        days.add(row);
        rows.push_back(row);
    };
    // Numbered as the lines of zanto.dat, the file the operator mends.
    results_.onDamaged(
        [&](const DamagedLine& damaged) { report_.damagedLines.push_back(damaged); });
    // The log's first line begins a line, whatever an editor left at the archive's end.
    results_.endOpenLine();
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
