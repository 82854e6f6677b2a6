/*
 * Looks up each saved finisher's runner in the start list from the note, joins the finishers' CSV
 * rows into one text and appends that to the results file that belongs to the archive.
 */
#include "results/results_file.h"

#include "results/runner.h"

namespace zanto {

RunnerColumns runnerColumnsOf(const FinisherRow& row, const StartList& list) {
    const Runner runner = runnerOf(list, row.stop.note);
    if (runner.kind != Runner::Kind::entrant) {
        // All columns stay empty for an unassigned stop, an unknown bib or a typed name, as there
        // is no entrant to take them from.
        return {};
    }
    const Entrant& entrant = *runner.entrant;
    return {std::to_string(entrant.bib), entrant.surname, entrant.name,
            entrant.className,           entrant.sex,     entrant.category};
}

void addSavedResults(const std::filesystem::path& archive, const std::vector<FinisherRow>& rows,
                     const StartList& list, SaveReport& report) {
    std::string text;
    for (const FinisherRow& row : rows) {
        text += csvRow(row, {}, runnerColumnsOf(row, list));
    }
    const std::filesystem::path file = resultsPathFor(archive);
    const ResultsAppend added = appendResultsOrKeep(file, waitingResultsPathFor(archive), text);
    if (!added.result.ok) {
        report.fileNotWritten(file, added.result.error, added.kept);
    }
}

}  // namespace zanto
