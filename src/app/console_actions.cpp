/*
 * Carries out the command-line actions that need no window and turns each into an exit status.
 * runConsoleAction chooses the handler; export and rankings leave its switch together, because
 * both first settle which archive to read. The export streams that archive through a reader into
 * CSV on `out`, while the rankings let remakeFromArchive do the work, then print its outcome and
 * save its record. The start list report reads no archive and puts both its findings and its
 * problems on `out`. Log texts arrive in Windows-1252 and are converted to UTF-8 before they are
 * printed.
 */
#include "app/console_actions.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/archive_mend.h"
#include "app/day_plan_files.h"
#include "app/plan_actions.h"
#include "app/save_report_text.h"
#include "app/timer_app.h"
#include "app/working_folder.h"
#include "log/archive_file.h"
#include "log/file_error_text.h"
#include "log/race_results.h"
#include "platform/native/system_clock.h"
#include "platform/windows1252.h"
#include "results/day_files.h"
#include "results/race_day.h"
#include "results/results_file.h"
#include "results/start_list.h"

namespace zanto {

namespace {

// Kept apart from 1, which the actions here return when they fail, so a caller can tell a mistyped
// command from a failed one.
constexpr int exitMistake = 2;
// 65536 bytes: the CSV text waiting in memory is written out once it reaches this size.
constexpr std::size_t flushBytes = 1 << 16;
// Damaged lines beyond this number are counted but not named one by one.
constexpr std::size_t damagedNamed = 20;

// "1 riga saltata", "2 righe saltate": the count with the words that agree with it.
std::string counted(std::size_t count, std::string_view one, std::string_view many) {
    // Only exactly 1 takes the singular, so zero finishers read "0 arrivati".
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// True means that the stream took every byte, not that they reached the disk: a buffered stream
// can still fail later, which is why exportResults also checks fflush.
bool write(std::FILE* out, std::string_view bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
}

void sayUnreadable(std::FILE* err, const std::filesystem::path& archive,
                   platform::FileError error) {
    std::fprintf(err, "zanto: l'archivio %s non si pu\xC3\xB2 leggere: %s.\n",
                 platform::pathText(archive).c_str(),
                 platform::utf8From1252(fileErrorText(error)).c_str());
}

}  // namespace

int exportResults(const std::filesystem::path& archive, CsvFormat format, std::FILE* out,
                  std::FILE* err) {
    // The byte-order mark and the header wait in the same buffer as the rows, so they leave with
    // the first write and stay ahead of every row.
    std::string pending(utf8ByteOrderMark);
    pending += csvHeader(format);
    bool written = true;
    RaceResultsReader reader;
    // The runners as the start list beside the archive names them today.
    const StartList list = StartList::load(archive.parent_path());
    // Stop lines that give no finisher are named, the first few, so that they can be mended.
    std::size_t damaged = 0;
    // The counter goes up for every damaged line, even when nothing is printed, because the
    // closing message needs the total.
    reader.onDamaged([&](const DamagedLine& line) {
        if (++damaged <= damagedNamed) {
            std::fprintf(err, "zanto: %s.\n",
                         platform::utf8From1252(damagedLineText(line)).c_str());
        }
    });
    // Called by the reader for each finisher, from feed and from finish alike. It gathers rows and
    // writes only in large pieces; what remains below the limit is left for the write after
    // finish.
    const RaceResultsReader::RowSink sink = [&](const FinisherRow& row) {
        pending += csvRow(row, format, runnerColumnsOf(row, list));
        if (pending.size() >= flushBytes) {
            // The write stands before `&& written` so that it is still tried after an earlier
            // failure; in the other order it would be skipped. Once false, `written` stays false
            // to the end.
            written = write(out, pending) && written;
            pending.clear();
        }
    };
    bool fromStart = true;
    // Read piece by piece: memory stays the same for an archive of any size.
    const FileResult read = readFile(
        archive, [&](std::string_view piece) { return reader.feed(piece, sink); }, fromStart,
        ReadLimits{UINT64_MAX});
    // Pieces flushed before a read error are already on `out` and stay there; the rows still in
    // `pending` are dropped, and status 1 tells the caller that the export is incomplete.
    if (!read.ok) {
        sayUnreadable(err, archive, read.error);
        return 1;
    }
    // The reader may still hand rows to the sink here, so this must come before the last write and
    // before its row and line counts are used.
    reader.finish(sink);
    // With 23 damaged lines, 20 have been named above and this one reports the other 3.
    if (damaged > damagedNamed) {
        std::fprintf(err, "zanto: ... e altre %zu righe di STOP che non si leggono.\n",
                     damaged - damagedNamed);
    }
    // Writes the rest of the buffer. An archive without finishers still yields the byte-order mark
    // and the header.
    written = write(out, pending) && written;
    // A full disk may show itself only when the stream's own buffer is emptied, so both the flush
    // and the earlier writes have to succeed.
    if (std::fflush(out) != 0 || !written) {
        std::fprintf(err, "zanto: i risultati non sono stati scritti per intero.\n");
        return 1;
    }
    // The summary goes to `err`, so it does not end up among the CSV rows when `out` is redirected
    // to a file.
    std::fprintf(err, "zanto: %s da %s", counted(reader.rows(), "arrivato", "arrivati").c_str(),
                 platform::pathText(archive).c_str());
    if (reader.skippedLines() > 0) {
        std::fprintf(err, "; %s (n\xC3\xA9 partenza n\xC3\xA9 arrivo)",
                     counted(reader.skippedLines(), "riga saltata", "righe saltate").c_str());
    }
    std::fputs(".\n", err);
    return 0;
}

int writeRankings(const std::filesystem::path& archive, const std::string& day, std::FILE* out,
                  std::FILE* err) {
    const StartList list = StartList::load(archive.parent_path());
    // What a start after a mend does: the results file whole, the rankings of every day that
    // changed since the last save, and those of the day asked for (or the latest).
    const std::optional<SavedRecord> before = SavedRecord::load(archive);
    // A day given becomes a set of one with the last argument false; an empty day becomes an empty
    // set with that argument true, which asks for the latest day instead.
    const Mend mend = remakeFromArchive(
        archive, list, before, day.empty() ? std::set<std::string>{} : std::set{day}, day.empty());
    if (!mend.read.ok) {
        sayUnreadable(err, archive, mend.read.error);
        return 1;
    }
    for (const DamagedLine& line : mend.damagedLines) {
        std::fprintf(err, "zanto: %s.\n", platform::utf8From1252(damagedLineText(line)).c_str());
    }
    // The mend may keep fewer damaged lines than it counted: 25 counted and 20 kept leave 5 to
    // mention here. The test also keeps the unsigned subtraction from wrapping.
    if (mend.damagedCount > mend.damagedLines.size()) {
        const std::size_t more = mend.damagedCount - mend.damagedLines.size();
        if (more == 1) {
            std::fputs("zanto: ... e un'altra riga che non trova posto in una gara.\n", err);
        } else {
            std::fprintf(err, "zanto: ... e altre %zu righe che non trovano posto in una gara.\n",
                         more);
        }
    }
    // Printed before the failure is looked at, so files written ahead of the one that failed are
    // still listed.
    for (const std::filesystem::path& path : mend.written) {
        std::fprintf(out, "%s\n", platform::pathText(path).c_str());
    }
    std::fflush(out);
    if (!mend.failure.ok) {
        std::fprintf(err, "zanto: %s non si pu\xC3\xB2 scrivere: %s.\n",
                     platform::pathText(mend.failedPath).c_str(),
                     platform::utf8From1252(fileErrorText(mend.failure.error)).c_str());
        return 1;
    }
    // Saved only after every file was written. The next mend compares days with this record, so
    // saving it after a failure would make days look up to date whose rankings never reached the
    // disk.
    mend.record.save(archive);
    // Reached without a write error, yet no day was found to rank. A file with bare LF line ends
    // gets its own message, because its races are there but cannot be recognised.
    if (day.empty() && mend.latestDay.empty()) {
        if (mend.lineFeedsOnly) {
            std::fprintf(err,
                         "zanto: le righe di %s finiscono con LF e non con CR LF, come le salva "
                         "un editor: il programma non ne legge le gare. Salvarlo con i fine riga "
                         "di Windows (CR LF).\n",
                         platform::pathText(archive).c_str());
        } else {
            std::fprintf(err, "zanto: in %s non c'\xC3\xA8 nessuna gara con arrivati.\n",
                         platform::pathText(archive).c_str());
        }
        return 1;
    }
    // Rows left out of the start list are only mentioned: the rankings were written, so the status
    // stays 0.
    if (list.problemCount() > 0) {
        const bool one = list.problemCount() == 1;
        std::fprintf(err, "zanto: %zu %s di %s %s; \"zanto --iscritti\" %s.\n", list.problemCount(),
                     one ? "riga" : "righe", StartList::fileName,
                     one ? "lasciata fuori" : "lasciate fuori", one ? "la elenca" : "le elenca");
    }
    return 0;
}

namespace {

// How many runners have each value of a column, in the order the list first gives each.
std::vector<std::pair<std::string, int>> countsOf(const StartList& list,
                                                  std::string Entrant::*column) {
    // A vector searched from the front keeps the order of first appearance, which a map would lose
    // by sorting. The values A, B, A give (A, 2), (B, 1). An empty value is counted like any
    // other.
    std::vector<std::pair<std::string, int>> counts;
    for (const Entrant& entrant : list.entrants()) {
        const std::string& value = entrant.*column;
        auto found = counts.begin();
        while (found != counts.end() && found->first != value) {
            ++found;
        }
        if (found == counts.end()) {
            counts.emplace_back(value, 1);
        } else {
            ++found->second;
        }
    }
    return counts;
}

}  // namespace

namespace {

// The text padded with blanks to `width` characters as a terminal shows them (UTF-8).
std::string padded(std::string text, std::size_t width) {
    std::size_t characters = 0;
    for (const char c : text) {
        // In UTF-8 the bytes after the first of a character have the form 10xxxxxx, so only the
        // others are counted: "Nicol\xC3\xB2" has 7 bytes but 6 characters, and a width of 8 adds
        // 2 blanks.
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }
    // Text already wider than the column is neither cut nor padded; comparing first keeps the
    // unsigned difference from wrapping to a huge count.
    return text.append(width > characters ? width - characters : 0, ' ');
}

// Every runner as the program understood the list, so that a teacher can see a name or a
// column read wrong before the race day.
void listRunners(const StartList& list, std::FILE* out) {
    if (list.entrants().empty()) {
        return;
    }
    // One runner with a heat is enough to give the whole table the extra column.
    bool heats = false;
    for (const Entrant& entrant : list.entrants()) {
        heats = heats || !entrant.heat.empty();
    }
    // The widths must match those of the rows below, where a name is padded to 31 plus a fixed
    // blank for this 32. That blank keeps a longer name apart from the class, though the rest of
    // its row shifts right.
    std::string text = "Iscritti come letti:\n  " + padded("Pett.", 7) + padded("Nome", 32) +
                       padded("Classe", 8) +
                       (heats ? padded("Categoria", 16) + "Batteria" : "Categoria") + "\n";
    for (const Entrant& entrant : list.entrants()) {
        std::string name = entrant.surname;
        name += name.empty() || entrant.name.empty() ? "" : " ";
        name += entrant.name;
        std::string line =
            "  " + padded(std::to_string(entrant.bib), 7) + padded(name, 31) + " " +
            padded(entrant.className, 7) + " " +
            (heats ? padded(entrant.category, 15) + " " + entrant.heat : entrant.category);
        // Empty last columns would otherwise leave the padding of the earlier ones at the end of
        // the line.
        while (line.ends_with(' ')) {
            line.pop_back();
        }
        text += line + "\n";
    }
    std::fputs(text.c_str(), out);
}

}  // namespace

int reportStartList(const std::filesystem::path& folder, std::FILE* out) {
    const StartList list = StartList::load(folder);
    const std::string path = platform::pathText(folder / StartList::fileName);
    if (!list.found()) {
        std::fprintf(out, "Cercato %s: non c'\xC3\xA8, nessun iscritto.\n", path.c_str());
        // Started from a terminal, the program looks in the current folder, not where the menu's
        // program keeps its files.
        std::fputs(
            "Il cronometro aperto dal menu lavora in Documenti/Zanto: l\xC3\xAC guarda "
            "\"zanto --documenti --iscritti\".\n",
            out);
        return 1;
    }
    std::fprintf(out, "%s: %zu iscritti\n", path.c_str(), list.entrants().size());
    const std::pair<const char*, std::string Entrant::*> columns[] = {
        {"categoria", &Entrant::category},
        {"sesso", &Entrant::sex},
        {"classe", &Entrant::className},
    };
    // Runs parallel to `columns`: the same index must mean the same column in both arrays.
    const bool present[] = {list.hasCategories(), list.hasSexes(), list.hasClasses()};
    for (std::size_t i = 0; i < std::size(columns); ++i) {
        // A column the list does not have is passed over, instead of showing every runner as "(non
        // indicata)".
        if (!present[i]) {
            continue;
        }
        std::fprintf(out, "Per %s:\n", columns[i].first);
        for (const auto& [value, count] : countsOf(list, columns[i].second)) {
            const std::string shown = value.empty() ? std::string("(non indicata)") : value;
            std::fprintf(out, "  %-20s %5d\n", shown.c_str(), count);
        }
    }
    listRunners(list, out);
    if (list.problemCount() == 0) {
        std::fputs("Nessun problema.\n", out);
        return 0;
    }
    std::fputs(rowProblemsText(list.problems(), list.problemCount()).c_str(), out);
    return 1;
}

std::optional<int> runConsoleAction(const CommandLine& command, std::FILE* out, std::FILE* err) {
    switch (command.action) {
        case CommandLine::Action::run:
            return std::nullopt;
        case CommandLine::Action::help:
            write(out, usageText());
            return 0;
        case CommandLine::Action::version:
            write(out, versionText());
            return 0;
        case CommandLine::Action::mistake:
            std::fprintf(err, "zanto: %s\nProvare \"zanto --help\".\n", command.mistake.c_str());
            return exitMistake;
        case CommandLine::Action::entrants:
            return reportStartList(chooseWorkingFolder(command, folderEnvironmentFromSystem()),
                                   out);
        case CommandLine::Action::plan:
            return reportPlan(chooseWorkingFolder(command, folderEnvironmentFromSystem()), out);
        case CommandLine::Action::drawHeats:
            return drawHeatsCommand(chooseWorkingFolder(command, folderEnvironmentFromSystem()),
                                    command, platform::SystemClock().localTime(), out, err);
        case CommandLine::Action::drawFinal:
            return drawFinalCommand(chooseWorkingFolder(command, folderEnvironmentFromSystem()),
                                    command, platform::SystemClock().localTime(), out, err);
        // These two work on an archive rather than a folder, so they go on below the switch, where
        // its path is settled.
        case CommandLine::Action::exportResults:
        case CommandLine::Action::rankings:
            break;
    }
    std::filesystem::path archive = command.archive;
    // An archive named on the command line wins; the working folder is looked up only when there
    // is none.
    if (archive.empty()) {
        archive =
            chooseWorkingFolder(command, folderEnvironmentFromSystem()) / TimerApp::archiveFileName;
    }
    if (command.action == CommandLine::Action::rankings) {
        return writeRankings(archive, command.day, out, err);
    }
    return exportResults(archive, command.format, out, err);
}

}  // namespace zanto
