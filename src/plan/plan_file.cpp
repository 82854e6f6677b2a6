/*
 * Writes a day plan as CSV text, with runner details looked up in the start list by bib, and saves
 * it in a folder. Rows follow the order in which the plan holds its races and runners; nothing is
 * sorted here.
 */
#include "plan/plan_file.h"

#include "platform/windows1252.h"
#include "results/results_csv.h"
#include "results/text_file.h"

namespace zanto {

std::string planCsv(const DayPlan& plan, const StartList& list) {
    const CsvFormat format;
    std::string out(utf8ByteOrderMark);
    out += "Gara;Turno;Titolo;Categoria;Corsia;Pettorale;Cognome;Nome;Classe\r\n";
    // The plan's texts and the list's are UTF-8.
    const auto text = [&](std::string_view utf8) {
        std::string field = csvField(utf8, format);
        // Blanks at the ends are kept only inside quotes, as the reader keeps them.
        const bool blankEnds = !utf8.empty() && (utf8.front() == ' ' || utf8.front() == '\t' ||
                                                 utf8.back() == ' ' || utf8.back() == '\t');
        // A field that csvField has already quoted is left alone, as a second pair of quotes would
        // become part of the text.
        return blankEnds && !field.starts_with('"') ? '"' + field + '"' : field;
    };
    // The start list's names are UTF-8 already.
    const auto name = [&](std::string_view utf8) { return csvField(std::string(utf8), format); };
    for (const PlannedRace& race : plan.races()) {
        const std::string raceColumns = std::to_string(race.number) + ";" + roundName(race.round) +
                                        ";" + text(race.title) + ";" + text(race.category) + ";";
        if (race.runners.empty()) {
            // The race columns end in a separator, so four more complete the nine columns of the
            // header.
            out += raceColumns + ";;;;\r\n";
        }
        for (const PlannedRunner& runner : race.runners) {
            // A bib the list does not have still gets its row, with surname, name and class empty;
            // a lane of 0 is left blank too.
            const Entrant* entrant = list.find(runner.bib);
            out += raceColumns + (runner.lane > 0 ? std::to_string(runner.lane) : "") + ";" +
                   std::to_string(runner.bib) + ";" + (entrant ? name(entrant->surname) : "") +
                   ";" + (entrant ? name(entrant->name) : "") + ";" +
                   (entrant ? name(entrant->className) : "") + "\r\n";
        }
    }
    return out;
}

FileResult savePlan(const std::filesystem::path& folder, const DayPlan& plan,
                    const StartList& list) {
    // The whole text is built before the file is touched, and the outcome of the write goes back
    // to the caller.
    return replaceWholeFile(folder / DayPlan::fileName, planCsv(plan, list));
}

}  // namespace zanto
