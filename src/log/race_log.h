#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "log/archive_digest.h"
#include "log/archive_file.h"
#include "log/journal_place.h"
#include "log/race_results.h"
#include "log/save_report.h"
#include "log/saved_record.h"
#include "platform/window.h"

namespace zanto {

// The editable log of the current session (an edit control of the main window) and the
// archive file it is appended to when the program ends.
class RaceLog {
  public:
    static constexpr int visibleLines = 17;
    static constexpr std::size_t archiveItemWidth = 60;

    // `fallbackJournal`, when given, is where the journal lives while it cannot be written
    // beside the archive (a read-only folder, a full disk, its name taken).
    RaceLog(platform::Window& window, int logBox, int archiveList,
            std::filesystem::path archivePath, std::filesystem::path fallbackJournal = {});

    // Adds one line (CR LF after it) and scrolls so that the newest line is in view.
    void appendLogLine(std::string_view line);
    // The log's last `count` lines (logLines), the whole log when it has fewer: reads those
    // lines, not the whole box.
    std::vector<std::string> lastLines(int count) const;
    // The log's lines from its last line for which `isFirst` holds to its end, read from the end
    // in growing pieces, so that the cost follows those lines and not the log; the whole log
    // when no line is one.
    std::vector<std::string> linesFromLast(
        const std::function<bool(std::string_view line)>& isFirst) const;
    // Sets the log's last lines, which read `before` (as lastLines gave them), to `after` (as many
    // lines; a finish order written on its stop lines): only the lines that differ are set, one
    // change of the box for each run of them, scrolled to its end as after setting the whole text.
    // The journal takes it as it takes the operator's typing, within a second.
    void replaceLastLines(const std::vector<std::string>& before,
                          const std::vector<std::string>& after);
    // Fills the archive list from the archive file, one 60-character item per line, and
    // selects the last item. A file that cannot be read leaves the list empty.
    void loadArchive();
    // Appends the whole log text and CR LF to the archive file, all or nothing. Says why when
    // it could not; the journal then keeps the log. After a save the journal is gone, the
    // block's stop lines that cannot be read are in the save's report, and the hook gets the
    // block's finishers.
    FileResult saveArchive();
    // What the last save left undone (files not written, stop lines not read), for the
    // operator. Whatever else is written at the same save adds its own failures here.
    const SaveReport& saveReport() const { return report_; }
    SaveReport& saveReport() { return report_; }
    // What else is made from the log at every save that put it into the archive, whatever
    // route the save took (end button, window closed, end request): it gets the saved block and
    // its finishers, numbered within their days across the archive as listed, and adds to the
    // save's report what it could not write.
    using SavedHook = std::function<void(
        std::string_view block, const std::vector<FinisherRow>& finishers, SaveReport& report)>;
    void afterEachSave(SavedHook hook) { afterSave_ = std::move(hook); }
    // Told of every line the program adds, as the box then holds it (capitals, CR LF), so that
    // a copy of the log can follow it without reading the box again.
    using LineHook = std::function<void(std::string_view added)>;
    void afterEachLine(LineHook hook) { afterLine_ = std::move(hook); }
    // Told of each change replaceLastLines made: the `removed` characters of the box's text that
    // began `fromEnd` characters before its end (CR LF line ends) became `inserted`, as the box
    // then holds it, so that a copy of the log can follow in what the change costs.
    using ReplacedHook =
        std::function<void(std::size_t fromEnd, std::size_t removed, std::string_view inserted)>;
    void afterEachReplace(ReplacedHook hook) { afterReplace_ = std::move(hook); }
    // Once the log is in the archive for good: no line is added any more and the box takes no
    // typing, while it still shows what was saved.
    void seal();

    // The journal beside the archive: every line the program adds reaches it at once; the
    // operator's typing reaches it when this is called (once a second). A journal that could
    // not be written is written whole again here, so protection comes back as soon as it can.
    void journalTyping();
    // At start-up, before the archive is read: a log left by a run that did not end cleanly goes
    // back into the log box, unless it reached the archive before that run ended. Both places
    // of the journal are looked at. True when a log was put back. From here on the journal
    // follows the log box.
    bool recoverJournal();

    // The journal holds the log as the box shows it (or the log is in the archive).
    bool isProtected() const { return journal_.isProtected(); }
    // Where the journal lives now.
    const std::filesystem::path& journalPath() const { return journal_.path(); }

    static std::filesystem::path journalPathFor(const std::filesystem::path& archive);

    const std::filesystem::path& archivePath() const { return archivePath_; }

    // Whether the archive, as loadArchive() read it, is not what the last save left (it was
    // mended in an editor since), or files of the last save are still to be made: the files
    // made from it are due again. False without a record of the last save.
    bool mendDue() const;
    // Only the first of those: zanto.dat differs from what the last save left.
    bool archiveMended() const;
    // What the last save recorded, if anything.
    const std::optional<SavedRecord>& savedRecord() const { return record_; }
    // The record of the archive as it is now, once the files made from it have been made again.
    void adoptRecord(SavedRecord record);

  private:
    void scrollToEnd();
    // The block's finishers, each added to the days' digests; its damaged lines reported.
    std::vector<FinisherRow> finishersOf(std::string_view block, DayDigests& days);
    // What this save left in the archive, for the next start to compare.
    void recordSave(bool recordHolds, const DayDigests& days, std::string_view block);
    static DayDigests::Map blockDays(std::string_view block);
    // The results reader, from a fresh start, over the archive's first `size` bytes.
    void readArchiveUpTo(std::uint64_t size);

    platform::Window& window_;
    int logBox_;
    int archiveList_;
    std::filesystem::path archivePath_;
    bool sealed_ = false;
    JournalPlace journal_;
    SaveReport report_;
    SavedHook afterSave_;
    LineHook afterLine_;
    ReplacedHook afterReplace_;
    // Has read the archive as listed, so that races are numbered within their day across it.
    RaceResultsReader results_;
    // The archive's size as the results reader last saw it; none when it did not see it whole.
    std::optional<std::uint64_t> archiveBytes_;
    Crc32 crc_;  // of those bytes
    std::optional<SavedRecord> record_;
};

}  // namespace zanto
