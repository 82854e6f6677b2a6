#include "app/console_actions.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/save_report_text.h"
#include "app/timer_app.h"
#include "app/working_folder.h"
#include "log/archive_file.h"
#include "log/file_error_text.h"
#include "log/race_results.h"
#include "platform/windows1252.h"
#include "results/day_files.h"
#include "results/race_day.h"
#include "results/results_file.h"
#include "results/start_list.h"

namespace zanto {

namespace {

constexpr int exitMistake = 2;
constexpr std::size_t flushBytes = 1 << 16;
constexpr std::size_t damagedNamed = 20;

// "1 riga saltata", "2 righe saltate": the count with the words that agree with it.
std::string counted(std::size_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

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
    std::string pending(utf8ByteOrderMark);
    pending += csvHeader(format);
    bool written = true;
    RaceResultsReader reader;
    // The runners as the start list beside the archive names them today.
    const StartList list = StartList::load(archive.parent_path());
    // Stop lines that give no finisher are named, the first few, so that they can be mended.
    std::size_t damaged = 0;
    reader.onDamaged([&](const DamagedLine& line) {
        if (++damaged <= damagedNamed) {
            std::fprintf(err, "zanto: %s.\n",
                         platform::utf8From1252(damagedLineText(line)).c_str());
        }
    });
    const RaceResultsReader::RowSink sink = [&](const FinisherRow& row) {
        pending += csvRow(row, format, runnerColumnsOf(row, list));
        if (pending.size() >= flushBytes) {
            written = write(out, pending) && written;
            pending.clear();
        }
    };
    bool fromStart = true;
    // Read piece by piece: memory stays the same for an archive of any size.
    const FileResult read = readFile(
        archive, [&](std::string_view piece) { return reader.feed(piece, sink); }, fromStart,
        ReadLimits{UINT64_MAX});
    if (!read.ok) {
        sayUnreadable(err, archive, read.error);
        return 1;
    }
    reader.finish(sink);
    if (damaged > damagedNamed) {
        std::fprintf(err, "zanto: ... e altre %zu righe di STOP che non si leggono.\n",
                     damaged - damagedNamed);
    }
    written = write(out, pending) && written;
    if (std::fflush(out) != 0 || !written) {
        std::fprintf(err, "zanto: i risultati non sono stati scritti per intero.\n");
        return 1;
    }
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
    std::string chosen = day;
    if (chosen.empty()) {
        if (const FileResult read = latestRaceDay(archive, chosen); !read.ok) {
            sayUnreadable(err, archive, read.error);
            return 1;
        }
        if (chosen.empty()) {
            std::fprintf(err, "zanto: in %s non c'\xC3\xA8 nessuna gara con arrivati.\n",
                         platform::pathText(archive).c_str());
            return 1;
        }
    }
    const StartList list = StartList::load(archive.parent_path());
    const DayFiles files = writeRankingFiles(archive, {chosen}, list);
    for (const std::filesystem::path& path : files.written) {
        std::fprintf(out, "%s\n", platform::pathText(path).c_str());
    }
    std::fflush(out);
    if (!files.failure.ok) {
        std::fprintf(err, "zanto: %s non si pu\xC3\xB2 scrivere: %s.\n",
                     platform::pathText(files.failedPath).c_str(),
                     platform::utf8From1252(fileErrorText(files.failure.error)).c_str());
        return 1;
    }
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

int reportStartList(const std::filesystem::path& folder, std::FILE* out) {
    const StartList list = StartList::load(folder);
    const std::string path = platform::pathText(folder / StartList::fileName);
    if (!list.found()) {
        std::fprintf(out, "%s non c'\xC3\xA8: nessun iscritto.\n", path.c_str());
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
    const bool present[] = {list.hasCategories(), list.hasSexes(), list.hasClasses()};
    for (std::size_t i = 0; i < std::size(columns); ++i) {
        if (!present[i]) {
            continue;
        }
        std::fprintf(out, "Per %s:\n", columns[i].first);
        for (const auto& [value, count] : countsOf(list, columns[i].second)) {
            const std::string shown =
                value.empty() ? std::string("(non indicata)") : platform::utf8From1252(value);
            std::fprintf(out, "  %-20s %5d\n", shown.c_str(), count);
        }
    }
    if (list.problemCount() == 0) {
        std::fputs("Nessun problema.\n", out);
        return 0;
    }
    std::fprintf(out, "Problemi: %zu\n", list.problemCount());
    for (const StartListProblem& problem : list.problems()) {
        const std::string text = platform::utf8From1252(problem.text);
        if (problem.line > 0) {
            std::fprintf(out, "  riga %zu: %s\n", problem.line, text.c_str());
        } else {
            std::fprintf(out, "  %s\n", text.c_str());
        }
    }
    if (list.problemCount() > list.problems().size()) {
        std::fprintf(out, "  ... e altri %zu\n", list.problemCount() - list.problems().size());
    }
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
        case CommandLine::Action::exportResults:
        case CommandLine::Action::rankings:
            break;
    }
    std::filesystem::path archive = command.archive;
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
