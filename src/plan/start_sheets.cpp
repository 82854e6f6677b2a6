/*
 * Builds the day's start sheets as one HTML page held in memory; saving it is left to the caller.
 * startSheetsHtml opens the page with the style and heading, has raceSheet append a section for
 * each race in the plan's order, then closes the page. raceSheet takes lanes and bibs from the
 * plan, and names and classes from the start list by bib. Both append to the same Markup, so the
 * order of calls is the order on paper.
 */
#include "plan/start_sheets.h"

#include "platform/windows1252.h"
#include "results/markup.h"
#include "results/result_texts.h"
#include "results/results_sheet.h"
#include "results/sheet_heading.h"

namespace zanto {

namespace {

// With the fixed layout the header cells set the column widths, and the name column, which has
// none, takes what is left.
constexpr char style[] = R"(
:root { font-family: "Liberation Sans", Arial, Helvetica, sans-serif; color: #000; }
body { margin: 0 auto; padding: 0.5em; max-width: 50em; font-size: 14pt; }
h1 { font-size: 1.4em; margin: 0.2em 0; }
p.day { margin: 0 0 0.6em; }
section.race { break-inside: avoid; page-break-inside: avoid; margin: 0 0 1.2em; }
h2 { font-size: 1.35em; margin: 0.4em 0 0.1em; }
p.what { margin: 0 0 0.3em; font-size: 0.85em; }
table { width: 100%; border-collapse: collapse; table-layout: fixed; }
th, td { border: 1px solid #000; padding: 0.3em 0.4em; text-align: left; overflow-wrap: anywhere; }
th { font-size: 0.8em; }
td { height: 1.5em; }
th.lane, th.bib { width: 3.8em; }
th.class { width: 4.5em; }
th.finish { width: 6em; }
td.n { text-align: right; font-weight: bold; }
@page { size: A4; margin: 12mm; }
@media print {
  body { max-width: none; padding: 0; }
}
@media (max-width: 40em) {
  body { font-size: 11pt; padding: 0.3em; }
  th.finish { width: 4em; }
}
)";

std::string raceHeading(const PlannedRace& race) {
    return race.title.empty() ? "Gara " + std::to_string(race.number) : race.title;
}

// Every text of a plan is UTF-8, as the start list's.
void raceSheet(Markup& out, const PlannedRace& race, const StartList& list) {
    out += "<section class=\"race\">\n<h2>" + htmlText(raceHeading(race)) + "</h2>\n";
    // The bytes C2 B7 are a middle dot in UTF-8; the blank after them also ends the hex escape.
    std::string what = "Gara " + std::to_string(race.number) + " \xC2\xB7 " + roundName(race.round);
    if (!race.category.empty()) {
        what += " \xC2\xB7 " + race.category;
    }
    out += "<p class=\"what\">" + htmlText(what) + "</p>\n";
    out +=
        "<table>\n<thead><tr><th class=\"lane\">Corsia</th><th class=\"bib\">Pett.</th>"
        "<th>Cognome e nome</th><th class=\"class\">Classe</th>"
        "<th class=\"finish\">Arrivo</th></tr></thead>\n<tbody>\n";
    for (const PlannedRunner& runner : race.runners) {
        out += "<tr><td class=\"n\">";
        // A runner without a lane keeps an empty cell, so the later columns stay in place.
        if (runner.lane > 0) {
            out += htmlNumber(runner.lane);
        }
        out += "</td><td class=\"n\">" + htmlNumber(runner.bib) + "</td><td>";
        // A bib missing from the list still gets its row. Both branches leave the class cell open
        // for the closing tag below.
        if (const Entrant* entrant = list.find(runner.bib)) {
            std::string name = entrant->surname;
            // The blank goes in only between two parts that are both there.
            name += (name.empty() || entrant->name.empty() ? "" : " ") + entrant->name;
            out += htmlText(name) + "</td><td>" + htmlText(entrant->className);
        } else {
            out += "<em>non in elenco</em></td><td>";
        }
        out += "</td><td></td></tr>\n";
    }
    out += "</tbody>\n</table>\n</section>\n";
}

}  // namespace

std::filesystem::path startSheetsPathFor(const std::filesystem::path& folder,
                                         const std::string& day) {
    return folder / ("batterie-" + day + ".html");
}

std::string startSheetsHtml(const DayPlan& plan, const StartList& list, std::string_view heading,
                            const std::string& day) {
    Markup out = sheetPageStart(htmlText("Batterie del " + italianDate(day)), style, heading,
                                NameStyle::full());
    // An empty plan still gives a complete page, with this line instead of races.
    if (plan.empty()) {
        out += "<p>Nessuna gara in programma.</p>\n";
    }
    for (const PlannedRace& race : plan.races()) {
        raceSheet(out, race, list);
    }
    out += "</body>\n</html>\n";
    // The move gives up the Markup's contents, so this must stay its last use.
    return std::move(out).bytes();
}

}  // namespace zanto
