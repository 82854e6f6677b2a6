/*
 * Renders a day's rankings as an HTML page and as CSV. The page grows in a single Markup:
 * rankingsHtml opens it with sheetPageStart, passes it to a helper for each ranking, race and list
 * of stops to mend, then closes the tags left open and moves the bytes out. Text that varies is
 * escaped by htmlText, after the name style has chosen what to show or after conversion from 1252.
 * The CSV takes no name style: it writes surname and name as the start list has them.
 */
#include "results/results_sheet.h"

#include "platform/windows1252.h"
#include "results/markup.h"
#include "results/result_texts.h"
#include "results/results_csv.h"
#include "results/sheet_heading.h"

namespace zanto {

namespace {

// Names, notes and titles come this way: the style has already settled what may be seen, and its
// UTF-8 text is escaped here.
Markup shown(const ShownText& text) {
    return htmlText(text.utf8());
}

// A text the program writes itself, in 1252.
Markup ours(std::string_view text1252) {
    return htmlText(platform::utf8From1252(text1252));
}

// A number of 0 or less stands for arrivals without a start: 3 gives "Gara 3", 0 gives "Gara senza
// partenza".
std::string raceName(int number) {
    return number > 0 ? "Gara " + std::to_string(number) : std::string("Gara senza partenza");
}

// What a stop's runner shows in the name column.
Markup nameCell(const Runner& runner, const NameStyle& names) {
    switch (runner.kind) {
        case Runner::Kind::entrant:
        case Runner::Kind::text:
            return shown(names.runner(runner));
        case Runner::Kind::unknownBib:
            // The bib typed for this stop still shows in its own column, since bibCell asks only
            // for a number above 0.
            return Markup("<em>non in elenco</em>");
        case Runner::Kind::none:
            break;
    }
    return Markup("<em>nessun pettorale</em>");
}

Markup bibCell(const Runner& runner) {
    return runner.bib > 0 ? htmlNumber(runner.bib) : Markup();
}

// The separator goes before each time except the first, so three times get two dots and an empty
// list gives an empty cell.
Markup otherTimes(const RankedRunner& ranked) {
    Markup out;
    for (const std::int64_t time : ranked.others) {
        if (!out.empty()) {
            out += " &middot; ";
        }
        out += htmlText(timeText(time));
    }
    return out;
}

// With `table-layout: fixed` the header row sets the column widths, so the widths are given on the
// th classes; the name column has none and takes what is left. A new column needs a class here, or
// it shares that remaining space with the name. Cells marked `wide` vanish on a narrow screen, so
// a column must carry the class on both its th and its td, or headers and cells no longer line up.
constexpr char style[] = R"(
:root { font-family: "Liberation Sans", Arial, Helvetica, sans-serif; color: #000; }
body { margin: 0 auto; padding: 0.5em; max-width: 60em; font-size: 11pt; }
h1 { font-size: 1.5em; margin: 0.2em 0; }
h2 { font-size: 1.2em; margin: 1.2em 0 0.3em; }
p.day { margin: 0 0 0.8em; }
table { width: 100%; border-collapse: collapse; table-layout: fixed; }
th.place, th.bib, th.runs, th.pos { width: 3.6em; }
th.time, th.gap { width: 4.8em; }
th.class { width: 4.5em; }
th.others { width: 9em; }
th.note { width: 10em; }
.others { padding-left: 1em; }
th, td { border-bottom: 1px solid #888; padding: 0.2em 0.35em; text-align: left;
  vertical-align: top; overflow-wrap: anywhere; }
th { border-bottom: 2px solid #000; }
td.n, th.n { text-align: right; white-space: nowrap; }
thead { display: table-header-group; }
tr { break-inside: avoid; }
h2, h3 { break-after: avoid; }
section.race, section.ranking.whole { break-inside: avoid; }
@page { size: A4; margin: 15mm 12mm; }
@media print {
  body { max-width: none; padding: 0; font-size: 10pt; }
  section.races, section.mend { break-before: page; }
}
@media (max-width: 40em) {
  body { font-size: 10pt; padding: 0.3em; }
  th, td { padding: 0.15em 0.2em; }
  .wide { display: none; }
}
)";

// The most rows of a ranking that an A4 page holds with room to spare (about 45 at 10 pt): one
// that short is kept on one page; a longer one starts where it is and goes on over the next.
constexpr std::size_t rowsKeptOnOnePage = 42;

// The class `whole` is what the style's `break-inside: avoid` looks for: a ranking of 42 rows gets
// it and moves to the next page if it does not fit, one of 43 does not and is split where the page
// ends.
void rankingSection(Markup& out, const Ranking& ranking, const NameStyle& names) {
    out += ranking.rows.size() <= rowsKeptOnOnePage
               ? Markup("<section class=\"ranking whole\">\n<h2>")
               : Markup("<section class=\"ranking\">\n<h2>");
    out += shown(names.listText(ranking.title)) + "</h2>\n";
    out +=
        "<table>\n<thead><tr><th class=\"n place\">Posto</th><th class=\"n bib\">Pett.</th>"
        "<th>Nome</th><th class=\"wide class\">Classe</th><th class=\"n time\">Tempo</th>"
        "<th class=\"n runs\">Prove</th><th class=\"wide others\">Altri "
        "tempi</th></tr></thead>\n<tbody>\n";
    for (const RankedRunner& row : ranking.rows) {
        // Null for a typed name or an unknown bib, which leaves the class cell empty; the name
        // cell has its own text for these.
        const Entrant* entrant = row.runner.entrant;
        out += "<tr><td class=\"n\">" + htmlNumber(row.place) + "</td><td class=\"n\">" +
               bibCell(row.runner) + "</td><td>" + nameCell(row.runner, names) +
               "</td><td class=\"wide\">" +
               (entrant ? shown(names.listText(entrant->className)) : Markup()) +
               "</td><td class=\"n\">" + htmlText(timeText(row.best)) + "</td><td class=\"n\">" +
               htmlNumber(row.runs()) + "</td><td class=\"wide others\">" + otherTimes(row) +
               "</td></tr>\n";
    }
    out += "</tbody>\n</table>\n</section>\n";
}

void raceSection(Markup& out, const SheetRace& race, const NameStyle& names) {
    out += "<section class=\"race\">\n<h3>" + ours(raceName(race.number));
    if (!race.startTime.empty()) {
        out += " &middot; partenza " + ours(race.startTime);
    }
    if (!race.title.empty()) {
        out += " &middot; " + shown(names.text(race.title));
    }
    out +=
        "</h3>\n<table>\n<thead><tr><th class=\"n pos\">Arrivo</th><th class=\"n time\">Tempo</th>"
        "<th class=\"n wide gap\">Distacco</th><th class=\"n bib\">Pett.</th><th>Nome</th>"
        "<th class=\"wide note\">Nota</th></tr></thead>\n<tbody>\n";
    for (const SheetStop& stop : race.stops) {
        // For a typed name the whole note already stands in the name cell, so it is not shown
        // twice. With a bib, runnerOf has split the note: "12 caduto" shows 12 as the bib and
        // "caduto" here.
        const Markup note = stop.runner.kind == Runner::Kind::text
                                ? Markup()
                                : shown(names.typed(stop.runner.note));
        // The plus sign is written only together with a gap; a stop that has none gets an empty
        // cell, not a bare "+".
        out += "<tr><td class=\"n\">" + htmlNumber(stop.stop.number) + "</td><td class=\"n\">" +
               htmlText(timeText(stop.stop.hundredths)) + "</td><td class=\"n wide\">" +
               (stop.stop.gapHundredths ? "+" + htmlText(timeText(*stop.stop.gapHundredths))
                                        : Markup()) +
               "</td><td class=\"n\">" + bibCell(stop.runner) + "</td><td>" +
               nameCell(stop.runner, names) + "</td><td class=\"wide\">" + note + "</td></tr>\n";
    }
    out += "</tbody>\n</table>\n</section>\n";
}

// An empty list writes nothing, not even its heading, so rankingsHtml can call this for each list
// without testing it first.
void mendList(Markup& out, Markup::Literal heading, const std::vector<StopToMend>& stops,
              const NameStyle& names) {
    if (stops.empty()) {
        return;
    }
    // The heading is the program's own text, escaped all the same (its apostrophe too).
    out += "<h3>" + ours(heading.text()) + "</h3>\n<ul>\n";
    for (const StopToMend& mend : stops) {
        out += "<li>" + ours(raceName(mend.raceNumber));
        if (!mend.startTime.empty()) {
            out += " (partenza " + ours(mend.startTime) + ")";
        }
        out += ", arrivo " + htmlNumber(mend.stop.stop.number) + ", " +
               htmlText(timeText(mend.stop.stop.hundredths));
        const Runner& runner = mend.stop.runner;
        // The parts follow from how runnerOf fills a runner: an unknown bib gives the number
        // alone, an entrant the number and the name in brackets, a typed name just the text, as
        // its bib is 0. An unassigned stop gets none of them.
        if (runner.bib > 0) {
            out += ": pettorale " + htmlNumber(runner.bib);
        }
        if (runner.kind == Runner::Kind::entrant) {
            out += " (" + shown(names.runner(runner)) + ")";
        } else if (runner.kind == Runner::Kind::text) {
            out += ": " + shown(names.runner(runner));
        }
        // A stop that carries a raceCategory must have an entrant, because the runner's own
        // category is read through that pointer. Lists of stops without an entrant have to leave
        // raceCategory empty.
        if (!mend.raceCategory.empty()) {
            out += ", categoria " + shown(names.listText(runner.entrant->category)) +
                   " in una gara di " + shown(names.listText(mend.raceCategory));
        }
        out += "</li>\n";
    }
    out += "</ul>\n";
}

}  // namespace

std::string rankingsHtml(const DayRankings& day, std::string_view heading, const NameStyle& names) {
    // Built once and used twice by sheetPageStart, as the document's title and as the bold line
    // under the heading.
    const Markup title = ours("Classifiche del " + italianDate(day.date));
    Markup out = sheetPageStart(title, style, heading, names);
    // This depends on the rankings alone; races and stops to mend are tested separately below and
    // can still follow the message.
    if (day.rankings.empty()) {
        out += "<p>Nessun arrivo in questo giorno.</p>\n";
    }
    for (const Ranking& ranking : day.rankings) {
        rankingSection(out, ranking, names);
    }
    if (!day.races.empty()) {
        out += "<section class=\"races\">\n<h2>Le gare</h2>\n";
        for (const SheetRace& race : day.races) {
            raceSection(out, race, names);
        }
        out += "</section>\n";
    }
    // The five lists share one section with one instruction, which appears as soon as one of them
    // has a stop. A sixth list must be added to this test as well as to the calls below, or it
    // would be lost on a day when it is the only one filled.
    if (!day.unassigned.empty() || !day.unknownBibs.empty() || !day.unknownNames.empty() ||
        !day.repeated.empty() || !day.otherCategory.empty()) {
        // The page is declared as UTF-8, so the accented letter in this markup is written as its
        // two bytes, C3 A0. Text passed to `ours` is in 1252 instead.
        out +=
            "<section class=\"mend\">\n<h2>Da sistemare</h2>\n"
            "<p>Correggere il pettorale dopo la riga dell'arrivo in zanto.dat: al prossimo "
            "avvio il cronometro rif\xC3\xA0 questa classifica.</p>\n";
        mendList(out, "Arrivi senza pettorale", day.unassigned, names);
        mendList(out, "Pettorali non in elenco", day.unknownBibs, names);
        mendList(out, "Nomi non in elenco", day.unknownNames, names);
        mendList(out, "Pettorali ripetuti nella stessa gara", day.repeated, names);
        mendList(out, "Corridori in una gara di un'altra categoria", day.otherCategory, names);
        out += "</section>\n";
    }
    out += "</body>\n</html>\n";
    return std::move(out).bytes();
}

std::string rankingsCsv(const DayRankings& day) {
    const CsvFormat format;
    std::string out(utf8ByteOrderMark);
    const char* const names[] = {"Data",      "Classifica", "Posto",  "Pettorale",
                                 "Cognome",   "Nome",       "Classe", "Sesso",
                                 "Categoria", "Tempo (s)",  "Prove",  "Altri tempi (s)"};
    for (const char* name : names) {
        out += name;
        // This compares pointers, not text: the last heading is recognised by its address. The
        // headings must therefore stay different from one another, as equal literals may share one
        // address and end the line too early.
        out += name == names[std::size(names) - 1] ? "\r\n" : ";";
    }
    const auto text = [&](std::string_view utf8) { return csvField(utf8, format); };
    for (const Ranking& ranking : day.rankings) {
        for (const RankedRunner& row : ranking.rows) {
            const Entrant* entrant = row.runner.entrant;
            // The other times share one field, separated by spaces, so a row has twelve fields
            // however many runs there were.
            std::string others;
            for (const std::int64_t time : row.others) {
                others += (others.empty() ? "" : " ") + secondsText(time, format.decimal);
            }
            // The order has to match the headings in `names`, twelve of each, as nothing here ties
            // one array to the other. A typed name cannot be split into its parts, so sortName
            // puts all of it under "Cognome" and the columns that need an entrant stay empty.
            const std::string fields[] = {
                day.date,
                text(ranking.title),
                std::to_string(row.place),
                row.runner.bib > 0 ? std::to_string(row.runner.bib) : std::string(),
                entrant ? text(entrant->surname) : text(row.runner.sortName()),
                entrant ? text(entrant->name) : "",
                entrant ? text(entrant->className) : "",
                entrant ? text(entrant->sex) : "",
                entrant ? text(entrant->category) : "",
                // Numbers as numbers: a negative time must not be taken for text.
                secondsText(row.best, format.decimal),
                std::to_string(row.runs()),
                others,
            };
            for (std::size_t i = 0; i < std::size(fields); ++i) {
                out += fields[i];
                out += i + 1 < std::size(fields) ? ";" : "\r\n";
            }
        }
    }
    return out;
}

std::string daySheetHtml(const RaceDay& day, const StartList& list, std::string_view heading,
                         const NameStyle& names) {
    // The rankings are a temporary that lasts until the page is finished, and `list` outlasts it,
    // so pointers from runners to its entrants hold throughout.
    return rankingsHtml(rankDay(day, list), heading, names);
}

}  // namespace zanto
