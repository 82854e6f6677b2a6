#include "results/results_sheet.h"

#include <cstdio>

#include "log/results_csv.h"
#include "platform/windows1252.h"
#include "results/sheet_heading.h"

namespace zanto {

namespace {

// 1252 text of the log, escaped. Names of the start list are UTF-8 already: htmlText.
std::string html(std::string_view text1252) {
    return htmlText(platform::utf8From1252(text1252));
}

std::string raceName(int number) {
    return number > 0 ? "Gara " + std::to_string(number) : std::string("Gara senza partenza");
}

// What a stop's runner shows in the name column.
std::string nameCell(const Runner& runner) {
    switch (runner.kind) {
        case Runner::Kind::entrant:
        case Runner::Kind::text:
            return htmlText(runner.displayName());
        case Runner::Kind::unknownBib:
            return "<em>non in elenco</em>";
        case Runner::Kind::none:
            break;
    }
    return "<em>nessun pettorale</em>";
}

std::string bibCell(const Runner& runner) {
    return runner.bib > 0 ? std::to_string(runner.bib) : std::string();
}

std::string otherTimes(const RankedRunner& ranked, const char* separator) {
    std::string out;
    for (const std::int64_t time : ranked.others) {
        if (!out.empty()) {
            out += separator;
        }
        out += sheetTimeText(time);
    }
    return out;
}

constexpr std::string_view style = R"(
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

void rankingSection(std::string& out, const Ranking& ranking) {
    out += ranking.rows.size() <= rowsKeptOnOnePage ? "<section class=\"ranking whole\">\n<h2>"
                                                    : "<section class=\"ranking\">\n<h2>";
    out += htmlText(ranking.title) + "</h2>\n";
    out +=
        "<table>\n<thead><tr><th class=\"n place\">Posto</th><th class=\"n bib\">Pett.</th>"
        "<th>Nome</th><th class=\"wide class\">Classe</th><th class=\"n time\">Tempo</th>"
        "<th class=\"n runs\">Prove</th><th class=\"wide others\">Altri "
        "tempi</th></tr></thead>\n<tbody>\n";
    for (const RankedRunner& row : ranking.rows) {
        const Entrant* entrant = row.runner.entrant;
        out += "<tr><td class=\"n\">" + std::to_string(row.place) + "</td><td class=\"n\">" +
               bibCell(row.runner) + "</td><td>" + nameCell(row.runner) +
               "</td><td class=\"wide\">" + (entrant ? htmlText(entrant->className) : "") +
               "</td><td class=\"n\">" + sheetTimeText(row.best) + "</td><td class=\"n\">" +
               std::to_string(row.runs()) + "</td><td class=\"wide others\">" +
               otherTimes(row, " &middot; ") + "</td></tr>\n";
    }
    out += "</tbody>\n</table>\n</section>\n";
}

void raceSection(std::string& out, const SheetRace& race) {
    out += "<section class=\"race\">\n<h3>" + htmlText(raceName(race.number));
    if (!race.startTime.empty()) {
        out += " &middot; partenza " + htmlText(race.startTime);
    }
    if (!race.title.empty()) {
        out += " &middot; " + html(race.title);
    }
    out +=
        "</h3>\n<table>\n<thead><tr><th class=\"n pos\">Arrivo</th><th class=\"n time\">Tempo</th>"
        "<th class=\"n wide gap\">Distacco</th><th class=\"n bib\">Pett.</th><th>Nome</th>"
        "<th class=\"wide note\">Nota</th></tr></thead>\n<tbody>\n";
    for (const SheetStop& stop : race.stops) {
        const std::string note = stop.runner.kind == Runner::Kind::text ? "" : stop.runner.note;
        out += "<tr><td class=\"n\">" + std::to_string(stop.stop.number) + "</td><td class=\"n\">" +
               sheetTimeText(stop.stop.hundredths) + "</td><td class=\"n wide\">" +
               (stop.stop.gapHundredths ? "+" + sheetTimeText(*stop.stop.gapHundredths) : "") +
               "</td><td class=\"n\">" + bibCell(stop.runner) + "</td><td>" +
               nameCell(stop.runner) + "</td><td class=\"wide\">" + html(note) + "</td></tr>\n";
    }
    out += "</tbody>\n</table>\n</section>\n";
}

void mendList(std::string& out, const char* heading, const std::vector<StopToMend>& stops) {
    if (stops.empty()) {
        return;
    }
    out += "<h3>" + htmlText(heading) + "</h3>\n<ul>\n";
    for (const StopToMend& mend : stops) {
        out += "<li>" + htmlText(raceName(mend.raceNumber));
        if (!mend.startTime.empty()) {
            out += " (partenza " + htmlText(mend.startTime) + ")";
        }
        out += ", arrivo " + std::to_string(mend.stop.stop.number) + ", " +
               sheetTimeText(mend.stop.stop.hundredths);
        const Runner& runner = mend.stop.runner;
        if (runner.bib > 0) {
            out += ": pettorale " + std::to_string(runner.bib);
        }
        if (runner.kind == Runner::Kind::entrant) {
            out += " (" + htmlText(runner.displayName()) + ")";
        } else if (runner.kind == Runner::Kind::text) {
            out += ": " + htmlText(runner.displayName());
        }
        if (!mend.raceCategory.empty()) {
            out += ", categoria " + htmlText(runner.entrant->category) + " in una gara di " +
                   htmlText(mend.raceCategory);
        }
        out += "</li>\n";
    }
    out += "</ul>\n";
}

}  // namespace

std::string htmlText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (const char c : utf8) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string sheetTimeText(std::int64_t hundredths) {
    const bool negative = hundredths < 0;
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(hundredths)
                                             : static_cast<std::uint64_t>(hundredths);
    char text[48];
    if (magnitude < 6000) {
        std::snprintf(text, sizeof text, "%s%llu.%02llu", negative ? "-" : "",
                      static_cast<unsigned long long>(magnitude / 100),
                      static_cast<unsigned long long>(magnitude % 100));
    } else {
        std::snprintf(text, sizeof text, "%s%llu:%02llu.%02llu", negative ? "-" : "",
                      static_cast<unsigned long long>(magnitude / 6000),
                      static_cast<unsigned long long>(magnitude / 100 % 60),
                      static_cast<unsigned long long>(magnitude % 100));
    }
    return text;
}

std::string rankingsHtml(const DayRankings& day, std::string_view heading) {
    std::string out =
        "<!DOCTYPE html>\n<html lang=\"it\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
    out += htmlText("Classifiche del " + sheetDayText(day.date)) + "</title>\n<style>";
    out += style;
    out += "</style>\n</head>\n<body>\n<header>\n";
    out += headingHtml(heading);
    out += "<p class=\"day\"><strong>" + htmlText("Classifiche del " + sheetDayText(day.date)) +
           "</strong></p>\n</header>\n";
    if (day.rankings.empty()) {
        out += "<p>Nessun arrivo in questo giorno.</p>\n";
    }
    for (const Ranking& ranking : day.rankings) {
        rankingSection(out, ranking);
    }
    if (!day.races.empty()) {
        out += "<section class=\"races\">\n<h2>Le gare</h2>\n";
        for (const SheetRace& race : day.races) {
            raceSection(out, race);
        }
        out += "</section>\n";
    }
    if (!day.unassigned.empty() || !day.unknownBibs.empty() || !day.unknownNames.empty() ||
        !day.repeated.empty() || !day.otherCategory.empty()) {
        out +=
            "<section class=\"mend\">\n<h2>Da sistemare</h2>\n"
            "<p>Correggere il pettorale dopo la riga dell'arrivo in zanto.dat: al prossimo "
            "avvio il cronometro rif\xC3\xA0 questa classifica.</p>\n";
        mendList(out, "Arrivi senza pettorale", day.unassigned);
        mendList(out, "Pettorali non in elenco", day.unknownBibs);
        mendList(out, "Nomi non in elenco", day.unknownNames);
        mendList(out, "Pettorali ripetuti nella stessa gara", day.repeated);
        mendList(out, "Corridori in una gara di un'altra categoria", day.otherCategory);
        out += "</section>\n";
    }
    out += "</body>\n</html>\n";
    return out;
}

std::string rankingsCsv(const DayRankings& day) {
    const CsvFormat format;
    std::string out(utf8ByteOrderMark);
    const char* const names[] = {"Data",      "Classifica", "Posto",  "Pettorale",
                                 "Cognome",   "Nome",       "Classe", "Sesso",
                                 "Categoria", "Tempo (s)",  "Prove",  "Altri tempi (s)"};
    for (const char* name : names) {
        out += name;
        out += name == names[std::size(names) - 1] ? "\r\n" : ";";
    }
    const auto text = [&](std::string_view utf8) { return csvField(utf8, format); };
    for (const Ranking& ranking : day.rankings) {
        for (const RankedRunner& row : ranking.rows) {
            const Entrant* entrant = row.runner.entrant;
            std::string others;
            for (const std::int64_t time : row.others) {
                others += (others.empty() ? "" : " ") + secondsText(time, format.decimal);
            }
            const std::string fields[] = {
                day.date,
                text(ranking.title),
                std::to_string(row.place),
                bibCell(row.runner),
                entrant ? text(entrant->surname) : text(row.runner.displayName()),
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

std::string daySheetHtml(const RaceDay& day, const StartList& list, std::string_view heading) {
    return rankingsHtml(rankDay(day, list), heading);
}

}  // namespace zanto
