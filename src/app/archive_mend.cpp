/*
 * Makes the results file and the day rankings again from the archive, then words the outcome for
 * the operator. remakeFromArchive reads the archive once: finishers stream into a scratch file
 * while damaged lines and the latest day gather in a Mend. The scratch takes the place of the
 * results only when the read and the appends succeeded, and the rankings come after that. mendText
 * tells from the same Mend how far the work got.
 */
#include "app/archive_mend.h"

#include "app/day_plan_files.h"
#include "app/save_report_text.h"
#include "log/file_error_text.h"
#include "log/race_log.h"
#include "platform/os/exclusive_file.h"
#include "platform/windows1252.h"
#include "results/day_files.h"
#include "results/race_day.h"
#include "results/results_file.h"
#include "results/runner.h"

namespace zanto {

namespace {

constexpr std::size_t pieceBytes = 1 << 20;
// Must not exceed mendDamagedKept: mendText counts the rest as damagedCount minus this, so lines
// beyond the kept ones would go untold.
constexpr std::size_t linesListed = 15;

// 2003-03-14 becomes 14/03/2003; a text of another length comes back unchanged, so substr never
// starts past the end.
std::string dayText(const std::string& date) {
    return date.size() == 10 ? date.substr(8, 2) + "/" + date.substr(5, 2) + "/" + date.substr(0, 4)
                             : date;
}

}  // namespace

Mend remakeFromArchive(const std::filesystem::path& archive, const StartList& list,
                       const std::optional<SavedRecord>& before,
                       const std::set<std::string>& alsoDays, bool latestDay) {
    Mend mend;
    const std::filesystem::path results = resultsPathFor(archive);
    std::filesystem::path scratch = results;
    scratch += ".tmp";
    std::error_code ignored;
    // Pieces are appended, so a scratch left by an interrupted run would end up in front of the
    // new rows.
    std::filesystem::remove(scratch, ignored);
    // Written piece by piece beside the file, then put in its place: memory stays the same
    // for an archive of any size.
    std::string pending(utf8ByteOrderMark);
    pending += csvHeader({});
    FileResult written{true};
    const auto flush = [&] {
        // After a failed append nothing more is written and the first error is kept, but the text
        // is still cleared, so memory stays bounded while the survey goes on.
        if (written.ok) {
            written = appendToFile(scratch, pending);
        }
        pending.clear();
    };
    const ArchiveSurvey survey = surveyArchive(
        archive,
        [&](const FinisherRow& row) {
            pending += csvRow(row, {}, runnerColumnsOf(row, list));
            // Days are written year first, so comparing them as text finds the latest; a row
            // without a day is passed over.
            if (!dayOf(row).empty() && dayOf(row) > mend.latestDay) {
                mend.latestDay = dayOf(row);
            }
            if (pending.size() >= pieceBytes) {
                flush();
            }
        },
        [&](const DamagedLine& line) {
            mend.lineFeedsOnly = mend.lineFeedsOnly || line.fault == StopLineFault::LineFeeds;
            if (++mend.damagedCount <= mendDamagedKept) {
                mend.damagedLines.push_back(line);
            }
        });
    // Writes what is left below a full piece; without finishers that is the header alone.
    flush();
    mend.read = survey.read;
    mend.record = survey.record;
    // An archive that could not be read must not replace the results, so the scratch goes and
    // `written` stays empty.
    if (!survey.read.ok) {
        std::filesystem::remove(scratch, ignored);
        return mend;
    }
    if (written.ok) {
        written = platform::replaceFile(scratch, results);
    }
    if (!written.ok) {
        std::filesystem::remove(scratch, ignored);
        mend.failedPath = results;
        mend.failure = written;
        return mend;
    }
    mend.written.push_back(results);
    // Its rows waiting for the file are in the archive, so in the file now.
    std::filesystem::remove(waitingResultsPathFor(archive), ignored);

    std::set<std::string> days = changedDays(before.value_or(SavedRecord{}), survey.record);
    days.insert(alsoDays.begin(), alsoDays.end());
    if (latestDay) {
        days.insert(mend.latestDay);
    }
    // latestDay is empty when no row had a day, and an empty day has no ranking.
    days.erase(std::string());
    if (days.empty()) {
        return mend;
    }
    // The plan beside the archive is its latest day's.
    const DayFiles files = writeRankingFiles(
        archive, days, list, planRolesFor(archive.parent_path(), list, mend.latestDay));
    mend.written.insert(mend.written.end(), files.written.begin(), files.written.end());
    // Set even when a ranking failed; mendText therefore looks at `failure` before it names the
    // days.
    mend.days = days;
    if (!files.failure.ok) {
        mend.failedPath = files.failedPath;
        mend.failure = files.failure;
    }
    return mend;
}

std::string mendText(const Mend& mend, const std::string& archiveName, bool mended) {
    std::string text =
        mended ? archiveName + " \xE8 cambiato dall'ultimo salvataggio (corretto a mano?)"
               : "L'ultimo salvataggio non ha potuto scrivere tutti i file fatti da " + archiveName;
    if (!mend.read.ok) {
        return text + ", ma non si pu\xF2 leggere: " + fileErrorText(mend.read.error) +
               ". I risultati e le classifiche restano come erano.";
    }
    std::string made;
    if (!mend.written.empty()) {
        made = "rifatto per intero " + std::string(resultsFileName);
        if (!mend.days.empty() && mend.failure.ok) {
            made += " e le classifiche del";
            std::size_t i = 0;
            for (const std::string& day : mend.days) {
                // Three days read "del 12/03/2003, del 13/03/2003 e del 14/03/2003". The first day
                // is tested before the last, so a single day gets a plain space.
                made += (i == 0                      ? " "
                         : i + 1 == mend.days.size() ? " e del "
                                                     : ", del ") +
                        dayText(day);
                ++i;
            }
        }
    }
    text += made.empty() ? "." : ": " + made + ".";
    if (!mend.failure.ok) {
        text += "\r\n\r\nNon si pu\xF2 scrivere \"" +
                platform::pathText(mend.failedPath.filename()) +
                "\": " + fileErrorText(mend.failure.error) +
                ". Si riprova al prossimo avvio (chiudere il file se \xE8 aperto in un altro "
                "programma).";
    }
    if (mend.lineFeedsOnly) {
        text += "\r\n\r\nLe righe di " + archiveName +
                " finiscono con LF e non con CR LF, come le salva un editor: il programma ne "
                "legge solo una parte. Salvarlo con i fine riga di Windows (CR LF).";
    }
    if (!mend.damagedLines.empty()) {
        text += "\r\n\r\nQueste righe di " + archiveName + " non trovano posto in una gara:";
        for (std::size_t i = 0; i < mend.damagedLines.size() && i < linesListed; ++i) {
            text += "\r\n" + damagedLineText(mend.damagedLines[i]);
        }
        // With 18 damaged lines, 15 are listed and 3 are counted here.
        if (mend.damagedCount > linesListed) {
            text +=
                "\r\n... e altre " + std::to_string(mend.damagedCount - linesListed) + " righe.";
        }
    }
    return text;
}

}  // namespace zanto
