#include "results/podiums.h"

#include <vector>

#include "platform/windows1252.h"
#include "results/results_sheet.h"
#include "results/sheet_heading.h"

namespace zanto {

namespace {

constexpr int podiumPlaces = 3;

// Names, titles and classes are UTF-8, as the start list's.
std::string html(std::string_view utf8) {
    return htmlText(utf8);
}

// The rankings the podiums are given for: the groups, and the whole day where there are none
// or where the plan ran a final open to everyone.
std::vector<const Ranking*> podiumRankings(const DayRankings& day) {
    std::vector<const Ranking*> out;
    for (const Ranking& ranking : day.rankings) {
        if (ranking.kind == Ranking::Kind::group) {
            out.push_back(&ranking);
        }
    }
    const bool groups = !out.empty();
    for (const Ranking& ranking : day.rankings) {
        if (ranking.kind == Ranking::Kind::day && (!groups || ranking.byFinal)) {
            out.push_back(&ranking);
        }
    }
    return out;
}

// The name as a certificate calls the runner: name, then surname.
std::string calledName(const Runner& runner) {
    if (runner.kind != Runner::Kind::entrant) {
        return runner.displayName().empty() ? "Pettorale " + std::to_string(runner.bib)
                                            : runner.displayName();
    }
    const Entrant& entrant = *runner.entrant;
    return entrant.name + (entrant.name.empty() || entrant.surname.empty() ? "" : " ") +
           entrant.surname;
}

std::string classOf(const Runner& runner) {
    return runner.entrant ? runner.entrant->className : std::string();
}

std::string placeText(int place) {
    return std::to_string(place) + "\xC2\xB0 posto";
}

constexpr std::string_view style = R"(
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

std::string podiumsHtml(const DayRankings& day, std::string_view heading) {
    const std::string title = "Premiazioni del " + sheetDayText(day.date);
    std::string out =
        "<!DOCTYPE html>\n<html lang=\"it\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
    out += htmlText(title) + "</title>\n<style>";
    out += style;
    out += "</style>\n</head>\n<body>\n<header>\n" + headingHtml(heading);
    out += "<p class=\"day\"><strong>" + htmlText(title) + "</strong></p>\n</header>\n";
    const std::vector<const Ranking*> rankings = podiumRankings(day);
    if (rankings.empty()) {
        out += "<p>Nessun arrivo in questo giorno.</p>\n";
    }
    // The list to read out: each podium from its third place up.
    for (const Ranking* ranking : rankings) {
        out += "<section class=\"awards\">\n<h2>" + html(ranking->title) + "</h2>\n";
        out +=
            "<table>\n<thead><tr><th>Posto</th><th>Nome</th><th>Classe</th>"
            "<th class=\"n\">Pett.</th><th class=\"n\">Tempo</th></tr></thead>\n<tbody>\n";
        for (auto row = ranking->rows.rbegin(); row != ranking->rows.rend(); ++row) {
            if (row->place > podiumPlaces) {
                continue;
            }
            out += "<tr><td>" + html(placeText(row->place)) + "</td><td>" +
                   html(calledName(row->runner)) + "</td><td>" + html(classOf(row->runner)) +
                   "</td><td class=\"n\">" +
                   (row->runner.bib > 0 ? std::to_string(row->runner.bib) : "") +
                   "</td><td class=\"n\">" + sheetTimeText(row->best) + "</td></tr>\n";
        }
        out += "</tbody>\n</table>\n</section>\n";
    }
    std::string certificates;
    std::string headingText;
    for (const std::string& line : headingLines(heading)) {
        headingText += "<p>" + html(line) + "</p>";
    }
    for (const Ranking* ranking : rankings) {
        for (const RankedRunner& row : ranking->rows) {
            if (row.place > podiumPlaces) {
                break;
            }
            certificates += "<div class=\"certificate\"><div class=\"frame\">\n";
            if (!headingText.empty()) {
                certificates += "<div class=\"heading\">" + headingText + "</div>\n";
            }
            certificates += "<p class=\"what\">ATTESTATO</p>\n<p class=\"name\">" +
                            html(calledName(row.runner)) + "</p>\n";
            if (!classOf(row.runner).empty()) {
                certificates += "<p>classe " + html(classOf(row.runner)) + "</p>\n";
            }
            certificates += "<p>" + html(ranking->title) + "</p>\n<p class=\"place\">" +
                            html(placeText(row.place)) + "</p>\n<p>tempo " +
                            sheetTimeText(row.best) + "</p>\n<p>" +
                            htmlText(sheetDayText(day.date)) + "</p>\n</div></div>\n";
        }
    }
    if (!certificates.empty()) {
        out += "<section class=\"certificates\">\n" + certificates + "</section>\n";
    }
    out += "</body>\n</html>\n";
    return out;
}

}  // namespace zanto
