/*
 * Builds one HTML page for a day's prize-giving: a table per ranking to read aloud, followed by a
 * certificate for each runner in the first three places. podiumRankings() chooses the rankings
 * once, and both parts walk that same list, so a runner placed in two of them gets two
 * certificates. Names, classes, ranking titles and heading lines go through the NameStyle first
 * and are then escaped by shown(), which keeps a reserved style in force over the whole body.
 */
#include "results/podiums.h"

#include <vector>

#include "platform/windows1252.h"
#include "results/markup.h"
#include "results/result_texts.h"
#include "results/sheet_heading.h"

namespace zanto {

namespace {

constexpr int podiumPlaces = 3;

Markup shown(const ShownText& text) {
    return htmlText(text.utf8());
}

// A text the program writes itself, in 1252.
Markup ours(std::string_view text1252) {
    return htmlText(platform::utf8From1252(text1252));
}

// The rankings the podiums are given for: the groups, and the whole day where there are none
// or where the plan ran a final open to everyone.
std::vector<const Ranking*> podiumRankings(const DayRankings& day) {
    // The pointers lead into day.rankings, so the day must outlive this list and stay unchanged
    // while it is used.
    std::vector<const Ranking*> out;
    for (const Ranking& ranking : day.rankings) {
        if (ranking.kind == Ranking::Kind::group) {
            out.push_back(&ranking);
        }
    }
    const bool groups = !out.empty();
    // A second pass, because whether a day ranking belongs here depends on there being no group
    // anywhere in the list. It also puts the groups first, whatever their order in the day.
    for (const Ranking& ranking : day.rankings) {
        if (ranking.kind == Ranking::Kind::day && (!groups || ranking.byFinal)) {
            out.push_back(&ranking);
        }
    }
    return out;
}

// The runner as the style names them, name then surname; a bib the list lacks by its number.
Markup calledName(const Runner& runner, const NameStyle& names) {
    const ShownText name = names.runner(runner);
    return name.empty() ? "Pettorale " + htmlNumber(runner.bib) : shown(name);
}

Markup classOf(const Runner& runner, const NameStyle& names) {
    // A runner without an entrant gives empty markup: the table then shows a blank cell and the
    // certificate leaves out its class line.
    return runner.entrant ? shown(names.listText(runner.entrant->className)) : Markup();
}

Markup placeText(int place) {
    // C2 B0 is the degree sign in UTF-8, spelled as bytes because a literal enters the markup
    // without conversion: 1 gives «1° posto».
    return htmlNumber(place) + "\xC2\xB0 posto";
}

// On paper two certificates of 148mm fill one A4 sheet (296 of 297mm), which needs the zero margin
// of the page named certificates. The break follows every second child of its parent, so
// section.certificates must hold nothing but certificates or the pairs shift. In print the border
// moves from .certificate to the .frame inside it.
constexpr char style[] = R"(
:root { font-family: "Liberation Sans", Arial, Helvetica, sans-serif; color: #000; }
body { margin: 0 auto; padding: 0.5em; max-width: 50em; font-size: 13pt; }
h1 { font-size: 1.4em; margin: 0.2em 0; }
h2 { font-size: 1.25em; margin: 1em 0 0.3em; }
p.day { margin: 0 0 0.6em; }
section.awards { break-inside: avoid; }
table { width: 100%; border-collapse: collapse; }
th, td { border-bottom: 1px solid #888; padding: 0.3em 0.4em; text-align: left; }
th { border-bottom: 2px solid #000; }
td.n, th.n { text-align: right; white-space: nowrap; }
.certificate { box-sizing: border-box; border: 3px double #000; margin: 1em 0; padding: 1.2em;
  text-align: center; break-inside: avoid; page-break-inside: avoid; }
.certificate .heading { font-size: 1.1em; }
.certificate .heading p { margin: 0.1em 0; }
.certificate .what { font-size: 1.6em; font-weight: bold; margin: 0.6em 0 0.3em; }
.certificate .name { font-size: 2.2em; font-weight: bold; margin: 0.2em 0; }
.certificate .place { font-size: 1.8em; font-weight: bold; margin: 0.3em 0; }
.certificate p { margin: 0.25em 0; }
@page { size: A4; margin: 15mm 12mm; }
@page certificates { size: A4 portrait; margin: 0; }
@media print {
  body { max-width: none; padding: 0; }
  section.certificates { page: certificates; break-before: page; }
  .certificate { width: 210mm; height: 148mm; margin: 0; padding: 12mm 18mm; font-size: 15pt;
    overflow: hidden;
    border: none; outline: none; display: flex; flex-direction: column;
    justify-content: center; }
  .certificate .frame { border: 3px double #000; height: 100%; box-sizing: border-box;
    padding: 6mm; display: flex; flex-direction: column; justify-content: center; }
  .certificate:nth-child(2n) { break-after: page; }
}
@media (max-width: 40em) {
  body { font-size: 11pt; padding: 0.3em; }
  .certificate .name { font-size: 1.6em; }
}
)";

}  // namespace

std::string podiumsHtml(const DayRankings& day, std::string_view heading, const NameStyle& names) {
    const Markup title = ours("Premiazioni del " + italianDate(day.date));
    Markup out = sheetPageStart(title, style, heading, names);
    const std::vector<const Ranking*> rankings = podiumRankings(day);
    // The page is still finished in this case: both loops below do nothing and the certificates
    // section is left out.
    if (rankings.empty()) {
        out += "<p>Nessun arrivo in questo giorno.</p>\n";
    }
    // The list to read out: each podium from its third place up.
    for (const Ranking* ranking : rankings) {
        out +=
            "<section class=\"awards\">\n<h2>" + shown(names.listText(ranking->title)) + "</h2>\n";
        out +=
            "<table>\n<thead><tr><th>Posto</th><th>Nome</th><th>Classe</th>"
            "<th class=\"n\">Pett.</th><th class=\"n\">Tempo</th></tr></thead>\n<tbody>\n";
        // Rows are expected in rising order of place. Reading backwards begins with the last
        // runner, so a place past the third is skipped rather than ending the loop: places 1, 2,
        // 3, 3, 5 are read out as 3, 3, 2, 1.
        for (auto row = ranking->rows.rbegin(); row != ranking->rows.rend(); ++row) {
            if (row->place > podiumPlaces) {
                continue;
            }
            out += "<tr><td>" + placeText(row->place) + "</td><td>" +
                   calledName(row->runner, names) + "</td><td>" + classOf(row->runner, names) +
                   "</td><td class=\"n\">" +
                   (row->runner.bib > 0 ? htmlNumber(row->runner.bib) : Markup()) +
                   "</td><td class=\"n\">" + htmlText(timeText(row->best)) + "</td></tr>\n";
        }
        out += "</tbody>\n</table>\n</section>\n";
    }
    // Built once and repeated on each certificate; an empty heading leaves it empty, and the
    // certificates then omit that block.
    Markup headingText;
    for (const std::string& line : headingLines(heading)) {
        headingText += "<p>" + shown(names.text(line)) + "</p>";
    }
    Markup certificates;
    for (const Ranking* ranking : rankings) {
        for (const RankedRunner& row : ranking->rows) {
            if (row.place > podiumPlaces) {
                // Going forwards, the first place past the third ends the ranking. The test is on
                // the place and not on a count, so two runners sharing third place both get a
                // certificate.
                break;
            }
            certificates += "<div class=\"certificate\"><div class=\"frame\">\n";
            if (!headingText.empty()) {
                certificates += "<div class=\"heading\">" + headingText + "</div>\n";
            }
            certificates += "<p class=\"what\">ATTESTATO</p>\n<p class=\"name\">" +
                            calledName(row.runner, names) + "</p>\n";
            const Markup className = classOf(row.runner, names);
            if (!className.empty()) {
                certificates += "<p>classe " + className + "</p>\n";
            }
            certificates += "<p>" + shown(names.listText(ranking->title)) +
                            "</p>\n<p class=\"place\">" + placeText(row.place) + "</p>\n<p>tempo " +
                            htmlText(timeText(row.best)) + "</p>\n<p>" +
                            htmlText(italianDate(day.date)) + "</p>\n</div></div>\n";
        }
    }
    // In print this section forces a new page, so it is written only when it has something to
    // hold.
    if (!certificates.empty()) {
        out += "<section class=\"certificates\">\n" + certificates + "</section>\n";
    }
    out += "</body>\n</html>\n";
    // The move selects the bytes() overload that hands over the buffer, which spares copying the
    // whole page.
    return std::move(out).bytes();
}

}  // namespace zanto
