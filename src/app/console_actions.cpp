#include "app/console_actions.h"

#include <string>
#include <string_view>

#include "app/save_report_text.h"
#include "app/timer_app.h"
#include "app/working_folder.h"
#include "log/archive_file.h"
#include "log/race_results.h"
#include "platform/windows1252.h"

namespace zanto {

namespace {

constexpr int exitMistake = 2;
constexpr std::size_t flushBytes = 1 << 16;
constexpr std::size_t damagedNamed = 20;

bool write(std::FILE* out, std::string_view bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
}

}  // namespace

int exportResults(const std::filesystem::path& archive, CsvFormat format, std::FILE* out,
                  std::FILE* err) {
    std::string pending(utf8ByteOrderMark);
    pending += csvHeader(format);
    bool written = true;
    RaceResultsReader reader;
    // Stop lines that give no finisher are named, the first few, so that they can be mended.
    std::size_t damaged = 0;
    reader.onDamaged([&](const DamagedLine& line) {
        if (++damaged <= damagedNamed) {
            std::fprintf(err, "zanto: %s, nessun arrivato nei risultati.\n",
                         platform::utf8From1252(damagedLineText(line)).c_str());
        }
    });
    const RaceResultsReader::RowSink sink = [&](const FinisherRow& row) {
        pending += csvRow(row, format);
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
        std::fprintf(err, "zanto: the archive %s cannot be read (%s).\n",
                     platform::pathText(archive).c_str(), platform::describe(read.error));
        return 1;
    }
    reader.finish(sink);
    if (damaged > damagedNamed) {
        std::fprintf(err, "zanto: ... e altre %zu righe di STOP che non si leggono.\n",
                     damaged - damagedNamed);
    }
    written = write(out, pending) && written;
    if (std::fflush(out) != 0 || !written) {
        std::fprintf(err, "zanto: the results could not be written out.\n");
        return 1;
    }
    std::fprintf(err, "zanto: %zu finishers from %s", reader.rows(),
                 platform::pathText(archive).c_str());
    if (reader.skippedLines() > 0) {
        std::fprintf(err, "; %zu lines are neither a start nor a stop and were skipped",
                     reader.skippedLines());
    }
    std::fputs(".\n", err);
    return 0;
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
        case CommandLine::Action::exportResults:
            break;
    }
    std::filesystem::path archive = command.archive;
    if (archive.empty()) {
        archive =
            chooseWorkingFolder(command, folderEnvironmentFromSystem()) / TimerApp::archiveFileName;
    }
    return exportResults(archive, command.format, out, err);
}

}  // namespace zanto
