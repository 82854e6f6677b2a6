/*
 * Turns a LiveSnapshot into the server's answers: HTML pages to read and JSON for the scoreboard's
 * script. Site's constructor prepares the parts of the scoreboard page that do not depend on the
 * race, and Site::answer picks by path and makes the rest from the snapshot it is given.
 * currentJson gives the whole state of the board, currentChange the differences from an earlier
 * snapshot, and sameOnScoreboard compares two snapshots for that page. Times in the JSON are moved
 * on from the moment of the snapshot to `now`, so an answer made later still tells the right time.
 */
#include "web/site.h"

#include <cmath>

#include "results/markup.h"
#include "results/result_texts.h"
#include "web/scoreboard_script.h"

namespace zanto::web {

namespace {

using Clock = std::chrono::steady_clock;

// A `now` at or before madeAt gives 0, so the shift is never negative. With madeAt at 100.0 s and
// now at 102.5 s it is 2.5.
double secondsSince(const LiveSnapshot& snapshot, Clock::time_point now) {
    if (now <= snapshot.madeAt) {
        return 0;
    }
    return std::chrono::duration<double>(now - snapshot.madeAt).count();
}

// The entry whose path equals `here` is written in bold without a link, the others as links.
// `extra` goes in as markup before the closing tag, which is why it is a literal and not a text
// from the race.
Markup navigation(std::string_view here, Markup::Literal extra = "") {
    Markup out("<nav>");
    struct Link {
        Markup::Literal path;
        Markup::Literal name;
    };
    const Link links[] = {
        {"/", "Tabellone"}, {"/gare", "Gare del giorno"}, {"/classifica", "Classifica"}};
    for (const auto& [path, name] : links) {
        if (here == path.text()) {
            out += "<strong>" + Markup(name) + "</strong>";
        } else {
            out += "<a href=\"" + Markup(path) + "\">" + Markup(name) + "</a>";
        }
    }
    return out + extra + "</nav>";
}

// The frame of the pages that are read rather than watched. They ask for themselves again
// every few seconds, without any script.
Markup scoreboardNavigation() {
    return navigation("/", "<button id=\"intero\" type=\"button\">Schermo intero</button>");
}

// `path` marks the current entry of the navigation; `title` serves both the head and the heading.
// `body` goes in as it is, so whoever builds it must have escaped its texts. The refresh value
// loads the page again after 10 seconds.
std::string readingPage(std::string_view path, Markup::Literal title, const Markup& body) {
    const Markup page =
        "<!DOCTYPE html>\n<html lang=\"it\"><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
        "<meta http-equiv=\"refresh\" content=\"10\">"
        "<title>" +
        Markup(title) +
        " - Cronometro Zanto</title><style>"
        "body{margin:0;padding:1em;background:rgb(120,179,155);color:#0f2a1c;"
        "font-family:\"Liberation Sans\",Arial,Helvetica,sans-serif;font-size:1.15em}"
        "nav{display:flex;gap:1.2em;margin-bottom:1em;font-weight:700}"
        "nav a{color:#0f2a1c}"
        "section{background:#eef6f0;border-radius:.4em;padding:.6em 1em;margin:0 0 1em}"
        "h1{margin:.2em 0 .6em}h2{margin:.2em 0 .4em;font-size:1.2em}"
        "table{border-collapse:collapse;width:100%}"
        "th,td{text-align:left;padding:.25em .5em;border-bottom:1px solid #9cc4ad}"
        "td.n{text-align:right;font-variant-numeric:tabular-nums;white-space:nowrap}"
        "</style></head><body>" +
        navigation(path) + "<h1>" + Markup(title) + "</h1>\n" + body + "</body></html>\n";
    return page.bytes();
}

// An empty date marks a race without a start, and number, date and time are then left out. With
// the title CADETTE and race 3 the text opens "CADETTE - Gara 3 del"; without a title it opens at
// "Gara 3".
Markup raceHeading(const RaceNow& race) {
    if (race.date.empty()) {
        return Markup("Gara senza partenza");
    }
    return (race.title.empty() ? Markup() : htmlText(race.title.utf8()) + " - ") + "Gara " +
           htmlNumber(race.raceOfDay) + " del " + htmlText(italianDate(race.date)) +
           ", partenza ore " + htmlText(race.startTime);
}

// Plain HTML rows, so names and times stand in the page before any script has run. The order of
// the choice matters: an empty lane shows no time even if it is marked as running, and a running
// one shows "in corsa" instead of its time.
Markup laneRows(const LiveSnapshot& snapshot) {
    Markup out;
    for (std::size_t lane = 0; lane < snapshot.lanes.size(); ++lane) {
        const LaneNow& shown = snapshot.lanes[lane];
        out += "<div class=\"corsia\"><span class=\"numero\">" +
               htmlNumber(static_cast<long long>(lane) + 1) +
               "</span><canvas class=\"led\" width=\"207\" height=\"46\"></canvas>"
               "<span class=\"tempo\">" +
               (shown.empty     ? Markup()
                : shown.running ? Markup("in corsa")
                                : htmlText(shown.time)) +
               "</span><span class=\"nome\">" + htmlText(shown.name.utf8()) + "</span></div>\n";
    }
    return out;
}

// The lane index counts from 0 and `corsia` from 1. `vuota` is written just for an empty lane, so
// a reader must take its absence as false; both branches of that choice also close the object.
JsonText laneJson(const LaneNow& shown, std::size_t lane) {
    return "{\"corsia\":" + jsonNumber(static_cast<long long>(lane) + 1) +
           ",\"corre\":" + jsonBool(shown.running) + ",\"tempo\":" + jsonText(shown.time) +
           ",\"nome\":" + jsonText(shown.name.utf8()) +
           (shown.empty ? JsonText(",\"vuota\":true}") : JsonText("}"));
}

JsonText addressesJson(const LiveSnapshot& snapshot) {
    JsonText out("[");
    for (std::size_t a = 0; a < snapshot.addresses.size(); ++a) {
        if (a > 0) {
            out += ",";
        }
        out += jsonText(snapshot.addresses[a]);
    }
    return out + "]";
}

// The fields every message of the scoreboard carries.
JsonText clockJson(const LiveSnapshot& snapshot, Clock::time_point now) {
    // The object is left open: currentOf and currentChange add fields, each with its leading
    // comma, and then the closing brace. With 12.0 s elapsed and an answer 0.5 s after the
    // snapshot, `tempo` is 12.5.
    const double later = secondsSince(snapshot, now);
    return "{\"versione\":" + jsonNumber(static_cast<long long>(snapshot.version)) +
           ",\"corre\":" + jsonBool(snapshot.anyRunning) +
           ",\"tempo\":" + jsonSeconds(snapshot.elapsed + later) +
           ",\"oraDelGiorno\":" + jsonSeconds(snapshot.timeOfDay + later);
}

// Compares the same four fields that laneJson writes. A field added there must be compared here
// too, or currentChange would leave out a lane where nothing else changed.
bool sameLane(const LaneNow& a, const LaneNow& b) {
    return a.running == b.running && a.time == b.time && a.name == b.name && a.empty == b.empty;
}

// `intero` tells this whole state from the partial message of currentChange, which does not have
// the key.
JsonText currentOf(const LiveSnapshot& snapshot, Clock::time_point now) {
    JsonText out = clockJson(snapshot, now) + ",\"intero\":true" +
                   ",\"riservato\":" + jsonBool(snapshot.privateNames) +
                   ",\"titolo\":" + jsonText(snapshot.heading.utf8()) + ",\"corsie\":[";
    for (std::size_t lane = 0; lane < snapshot.lanes.size(); ++lane) {
        if (lane > 0) {
            out += ",";
        }
        out += laneJson(snapshot.lanes[lane], lane);
    }
    return out + "],\"indirizzi\":" + addressesJson(snapshot) + "}";
}

// Writes the clock fields itself and not through clockJson, so a change to them has to be made in
// both places. Races and finishers keep the order of the snapshot; a race without finishers gets
// an empty `arrivati`.
JsonText dataOf(const LiveSnapshot& snapshot, Clock::time_point now) {
    const double later = secondsSince(snapshot, now);
    JsonText out = "{\"versione\":" + jsonNumber(static_cast<long long>(snapshot.version)) +
                   ",\"riservato\":" + jsonBool(snapshot.privateNames) +
                   ",\"titolo\":" + jsonText(snapshot.heading.utf8()) +
                   ",\"corre\":" + jsonBool(snapshot.anyRunning) +
                   ",\"tempo\":" + jsonSeconds(snapshot.elapsed + later) +
                   ",\"oraDelGiorno\":" + jsonSeconds(snapshot.timeOfDay + later) + ",\"corsie\":[";
    for (std::size_t lane = 0; lane < snapshot.lanes.size(); ++lane) {
        if (lane > 0) {
            out += ",";
        }
        out += laneJson(snapshot.lanes[lane], lane);
    }
    out += "],\"gare\":[";
    for (std::size_t r = 0; r < snapshot.races.size(); ++r) {
        const RaceNow& race = snapshot.races[r];
        if (r > 0) {
            out += ",";
        }
        out += "{\"data\":" + jsonText(race.date) + ",\"partenza\":" + jsonText(race.startTime) +
               ",\"numero\":" + jsonNumber(race.raceOfDay) +
               ",\"titolo\":" + jsonText(race.title.utf8()) + ",\"arrivati\":[";
        for (std::size_t f = 0; f < race.finishers.size(); ++f) {
            const FinisherNow& finisher = race.finishers[f];
            if (f > 0) {
                out += ",";
            }
            out += "{\"posizione\":" + jsonNumber(finisher.position) +
                   ",\"tempo\":" + jsonText(finisher.time) +
                   ",\"distacco\":" + jsonText(finisher.gap) +
                   ",\"nome\":" + jsonText(finisher.name.utf8()) + "}";
        }
        out += "]}";
    }
    return out + "],\"indirizzi\":" + addressesJson(snapshot) + "}\n";
}

}  // namespace

// The result is nested arrays of plain numbers, valid as JSON and as JavaScript, so the
// constructor can put it straight after the `=` of GLIFI. The position in the outer array is the
// character code: no code may be skipped.
std::string glyphJson(const GlyphTable& glyphs) {
    std::string out = "[";
    for (int code = 0; code < GlyphTable::codeCount; ++code) {
        out += code == 0 ? "[" : ",[";
        for (int col = 0; col < GlyphTable::dotCount; ++col) {
            if (col > 0) {
                out += ',';
            }
            out += std::to_string(glyphs.columnMask(static_cast<unsigned char>(code), col));
        }
        out += ']';
    }
    return out + "]";
}

// The comparison is exact, so a target that still has its query gives false, as does /dati.json.
bool isCachedPage(std::string_view path) {
    return path == "/" || isDayPage(path);
}

bool isDayPage(std::string_view path) {
    return path == "/gare" || path == "/classifica";
}

// Both snapshots must have the same number of lanes, since b is read at a's indexes. The version
// and the day's races are not compared: a change in those alone leaves the scoreboard the same.
bool sameOnScoreboard(const LiveSnapshot& a, const LiveSnapshot& b) {
    if (a.heading != b.heading || a.anyRunning != b.anyRunning || a.addresses != b.addresses ||
        a.privateNames != b.privateNames) {
        return false;
    }
    for (std::size_t lane = 0; lane < a.lanes.size(); ++lane) {
        if (!sameLane(a.lanes[lane], b.lanes[lane])) {
            return false;
        }
    }
    // Counting on from a new start is a change even where the lanes read the same.
    const double counted = std::chrono::duration<double>(a.madeAt - b.madeAt).count();
    // While a race runs, elapsed must have grown by the time between the snapshots. Made 2.00 s
    // apart, 5.00 and then 7.01 are 0.01 off and count as the same; a restart that reads 0.50 is
    // 6.50 off and is a change. With nothing running, elapsed plays no part.
    return !a.anyRunning || std::abs((a.elapsed - b.elapsed) - counted) < 0.05;
}

std::string currentJson(const LiveSnapshot& snapshot, Clock::time_point now) {
    return currentOf(snapshot, now).bytes();
}

// Lanes are compared by index, so `before` must have as many of them as `snapshot`.
std::string currentChange(const LiveSnapshot& snapshot, const LiveSnapshot& before,
                          Clock::time_point now) {
    JsonText out = clockJson(snapshot, now);
    if (snapshot.heading != before.heading) {
        out += ",\"titolo\":" + jsonText(snapshot.heading.utf8());
    }
    if (snapshot.addresses != before.addresses) {
        out += ",\"indirizzi\":" + addressesJson(snapshot);
    }
    JsonText lanes;
    bool anyLane = false;
    for (std::size_t lane = 0; lane < snapshot.lanes.size(); ++lane) {
        // Each lane carries its own number, so the list may have gaps: changes at indexes 1 and 4
        // send `corsia` 2 and 5.
        if (!sameLane(snapshot.lanes[lane], before.lanes[lane])) {
            if (anyLane) {
                lanes += ",";
            }
            lanes += laneJson(snapshot.lanes[lane], lane);
            anyLane = true;
        }
    }
    if (anyLane) {
        out += ",\"corsie\":[" + lanes + "]";
    }
    return std::move(out + "}").bytes();
}

std::string dataJson(const LiveSnapshot& snapshot, Clock::time_point now) {
    return dataOf(snapshot, now).bytes();
}

std::string racesPage(const LiveSnapshot& snapshot) {
    Markup body;
    if (snapshot.races.empty()) {
        body += "<p>Ancora nessun arrivo oggi.</p>\n";
    }
    for (const RaceNow& race : snapshot.races) {
        body += "<section><h2>" + raceHeading(race) +
                "</h2><table><thead><tr><th>Pos.</th><th>Tempo (s)</th><th>Distacco</th>"
                "<th>Nome</th></tr></thead><tbody>";
        for (const FinisherNow& finisher : race.finishers) {
            // The plus sign is added here, so an empty gap must leave the cell blank and not show
            // a lone plus.
            body += "<tr><td class=\"n\">" + htmlNumber(finisher.position) +
                    "</td><td class=\"n\">" + htmlText(finisher.time) + "</td><td class=\"n\">" +
                    (finisher.gap.empty() ? Markup() : "+" + htmlText(finisher.gap)) + "</td><td>" +
                    htmlText(finisher.name.utf8()) + "</td></tr>";
        }
        body += "</tbody></table></section>\n";
    }
    return readingPage("/gare", "Gare del giorno", body);
}

std::string rankingsPage(const LiveSnapshot& snapshot) {
    // The day's sheet is a page of its own, made by results/ in the pages' name style.
    if (!snapshot.rankingsHtml.empty()) {
        return snapshot.rankingsHtml;
    }
    // The two escapes are the UTF-8 bytes of "è". The space after them also ends the second one: a
    // hex digit there would be read as part of it.
    return readingPage("/classifica", "Classifica della giornata",
                       Markup("<p>La classifica della giornata non \xC3\xA8 ancora disponibile: "
                              "nessun arrivo oggi.</p>\n"));
}

// Joined once, so that each request adds just the race's part between head and tail. The first
// piece is made a std::string because two character arrays cannot be added with +.
Site::Site(const GlyphTable& glyphs) {
    scoreboardHead_ = std::string(
                          "<!DOCTYPE html>\n<html lang=\"it\"><head><meta charset=\"utf-8\">"
                          "<meta name=\"viewport\" content=\"width=device-width, "
                          "initial-scale=1\"><title>Tabellone - Cronometro Zanto</title><style>") +
                      scoreboardStyle +
                      "</style></head><body>\n<header><canvas id=\"titolo\"></canvas>"
                      "<canvas id=\"orologio\"></canvas></header>\n<main>\n";
    // The order matters: the QR code library and GLIFI come first, so both exist when the
    // scoreboard's script starts.
    scoreboardTail_ = std::string("<script>") + qrcodeScript +
                      "</script>\n<script>var GLIFI = " + glyphJson(glyphs) + ";\n" +
                      scoreboardScript + "</script>\n</body></html>\n";
}

// The method is checked before the path, so a POST to an unknown path gets 405 and not 404. etag
// and gzip keep their defaults in the answers made here.
Answer Site::answer(std::string_view method, std::string_view target, const LiveSnapshot& snapshot,
                    Clock::time_point now) const {
    if (method != "GET" && method != "HEAD") {
        return {405, "text/plain; charset=utf-8", "Solo GET e HEAD.\n", false};
    }
    // Without a query find gives npos and substr keeps the whole target; "/?tabellone" becomes
    // "/".
    const std::string_view path = target.substr(0, target.find('?'));
    if (path == "/") {
        // The state goes in twice, as readable rows and as JSON in the `dati` element. That
        // element stands before the tail, so it is already in the document when the scripts there
        // run.
        const Markup board =
            laneRows(snapshot) +
            "</main>\n<footer><canvas id=\"qr\" width=\"1\" height=\"1\"></canvas>"
            "<span>Risultati in diretta: <span id=\"indirizzo\">" +
            htmlText(snapshot.addresses.empty() ? "" : snapshot.addresses.front()) +
            "</span></span><span id=\"stato\"></span>" + scoreboardNavigation() +
            "</footer>\n<script type=\"application/json\" id=\"dati\">" +
            scriptData(currentOf(snapshot, now)) + "</script>\n";
        std::string page = scoreboardHead_ + board.bytes() + scoreboardTail_;
        return {200, "text/html; charset=utf-8", std::move(page), true};
    }
    if (path == "/dati.json") {
        return {200, "application/json; charset=utf-8", dataJson(snapshot, now), true};
    }
    if (path == "/gare") {
        return {200, "text/html; charset=utf-8", racesPage(snapshot), true};
    }
    if (path == "/classifica") {
        return {200, "text/html; charset=utf-8", rankingsPage(snapshot), true};
    }
    return {404, "text/plain; charset=utf-8", "Pagina non trovata.\n", false};
}

}  // namespace zanto::web
