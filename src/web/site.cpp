#include "web/site.h"

#include <charconv>
#include <system_error>

#include "results/markup.h"
#include "results/result_texts.h"
#include "web/scoreboard_script.h"

namespace zanto::web {

namespace {

using Clock = std::chrono::steady_clock;

std::string html(std::string_view utf8) {
    return htmlText(utf8).bytes();
}

std::string html(const ShownText& text) {
    return html(text.utf8());
}

std::string jsonString(const ShownText& text) {
    return zanto::jsonString(text.utf8());
}

using zanto::jsonString;

// Seconds with three decimals, whatever the process's locale says of the decimal point.
std::string decimal(double value) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 3);
    return result.ec == std::errc() ? std::string(text, result.ptr) : std::string("0");
}

double secondsSince(const LiveSnapshot& snapshot, Clock::time_point now) {
    if (now <= snapshot.madeAt) {
        return 0;
    }
    return std::chrono::duration<double>(now - snapshot.madeAt).count();
}

const char* yesNo(bool value) {
    return value ? "true" : "false";
}

std::string navigation(std::string_view here) {
    std::string out = "<nav>";
    const std::pair<const char*, const char*> links[] = {
        {"/", "Tabellone"}, {"/gare", "Gare del giorno"}, {"/classifica", "Classifica"}};
    for (const auto& [path, name] : links) {
        if (here == path) {
            out += std::string("<strong>") + name + "</strong>";
        } else {
            out += std::string("<a href=\"") + path + "\">" + name + "</a>";
        }
    }
    return out + "</nav>";
}

// The frame of the pages that are read rather than watched. They ask for themselves again
// every few seconds, without any script.
std::string scoreboardNavigation() {
    std::string nav = navigation("/");
    nav.insert(nav.size() - std::string_view("</nav>").size(),
               "<button id=\"intero\" type=\"button\">Schermo intero</button>");
    return nav;
}

std::string readingPage(std::string_view path, std::string_view title, const std::string& body) {
    return "<!DOCTYPE html>\n<html lang=\"it\"><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
           "<meta http-equiv=\"refresh\" content=\"10\">"
           "<title>" +
           html(title) +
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
           navigation(path) + "<h1>" + html(title) + "</h1>\n" + body + "</body></html>\n";
}

std::string raceHeading(const RaceNow& race) {
    if (race.date.empty()) {
        return "Gara senza partenza";
    }
    return "Gara " + std::to_string(race.raceOfDay) + " del " + italianDate(race.date) +
           ", partenza ore " + race.startTime;
}

std::string laneRows(const LiveSnapshot& snapshot) {
    std::string out;
    for (std::size_t lane = 0; lane < snapshot.lanes.size(); ++lane) {
        const LaneNow& shown = snapshot.lanes[lane];
        const std::string number = std::to_string(lane + 1);
        out += "<div class=\"corsia\"><span class=\"numero\">" + number +
               "</span><canvas class=\"led\" width=\"207\" height=\"46\"></canvas>"
               "<span class=\"tempo\">" +
               html(shown.running ? "in corsa" : shown.time) + "</span><span class=\"nome\">" +
               html(shown.name) + "</span></div>\n";
    }
    return out;
}

}  // namespace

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

std::string dataJson(const LiveSnapshot& snapshot, Clock::time_point now) {
    const double later = secondsSince(snapshot, now);
    std::string out = "{\"versione\":" + std::to_string(snapshot.version) +
                      ",\"riservato\":" + yesNo(snapshot.privateNames) +
                      ",\"titolo\":" + jsonString(snapshot.heading) +
                      ",\"corre\":" + yesNo(snapshot.anyRunning) +
                      ",\"tempo\":" + decimal(snapshot.elapsed + later) +
                      ",\"oraDelGiorno\":" + decimal(snapshot.timeOfDay + later) + ",\"corsie\":[";
    for (std::size_t lane = 0; lane < snapshot.lanes.size(); ++lane) {
        const LaneNow& shown = snapshot.lanes[lane];
        out += lane == 0 ? "" : ",";
        out += "{\"corsia\":" + std::to_string(lane + 1) + ",\"corre\":" + yesNo(shown.running) +
               ",\"tempo\":" + jsonString(shown.time) + ",\"nome\":" + jsonString(shown.name) + "}";
    }
    out += "],\"gare\":[";
    for (std::size_t r = 0; r < snapshot.races.size(); ++r) {
        const RaceNow& race = snapshot.races[r];
        out += r == 0 ? "" : ",";
        out += "{\"data\":" + jsonString(race.date) +
               ",\"partenza\":" + jsonString(race.startTime) +
               ",\"numero\":" + std::to_string(race.raceOfDay) + ",\"arrivati\":[";
        for (std::size_t f = 0; f < race.finishers.size(); ++f) {
            const FinisherNow& finisher = race.finishers[f];
            out += f == 0 ? "" : ",";
            out += "{\"posizione\":" + std::to_string(finisher.position) +
                   ",\"tempo\":" + jsonString(finisher.time) +
                   ",\"distacco\":" + jsonString(finisher.gap) +
                   ",\"nome\":" + jsonString(finisher.name) + "}";
        }
        out += "]}";
    }
    out += "],\"indirizzi\":[";
    for (std::size_t a = 0; a < snapshot.addresses.size(); ++a) {
        out += (a == 0 ? "" : ",") + jsonString(snapshot.addresses[a]);
    }
    return out + "]}\n";
}

std::string racesPage(const LiveSnapshot& snapshot) {
    std::string body;
    if (snapshot.races.empty()) {
        body = "<p>Ancora nessun arrivo oggi.</p>\n";
    }
    for (const RaceNow& race : snapshot.races) {
        body += "<section><h2>" + html(raceHeading(race)) +
                "</h2><table><thead><tr><th>Pos.</th><th>Tempo (s)</th><th>Distacco</th>"
                "<th>Nome</th></tr></thead><tbody>";
        for (const FinisherNow& finisher : race.finishers) {
            body += "<tr><td class=\"n\">" + std::to_string(finisher.position) +
                    "</td><td class=\"n\">" + html(finisher.time) + "</td><td class=\"n\">" +
                    (finisher.gap.empty() ? "" : "+" + html(finisher.gap)) + "</td><td>" +
                    html(finisher.name) + "</td></tr>";
        }
        body += "</tbody></table></section>\n";
    }
    return readingPage("/gare", "Gare del giorno", body);
}

std::string rankingsPage(const LiveSnapshot& snapshot) {
    // The day's sheet is a page of its own, made by the program from escaped texts.
    if (!snapshot.rankingsHtml.empty()) {
        return snapshot.rankingsHtml;
    }
    return readingPage("/classifica", "Classifica della giornata",
                       "<p>La classifica della giornata non \xC3\xA8 ancora disponibile: "
                       "nessun arrivo oggi.</p>\n");
}

Site::Site(const GlyphTable& glyphs) {
    scoreboardHead_ = std::string(
                          "<!DOCTYPE html>\n<html lang=\"it\"><head><meta charset=\"utf-8\">"
                          "<meta name=\"viewport\" content=\"width=device-width, "
                          "initial-scale=1\"><title>Tabellone - Cronometro Zanto</title><style>") +
                      scoreboardStyle +
                      "</style></head><body>\n<header><canvas id=\"titolo\"></canvas>"
                      "<canvas id=\"orologio\"></canvas></header>\n<main>\n";
    scoreboardTail_ = std::string("<script>") + qrcodeScript +
                      "</script>\n<script>var GLIFI = " + glyphJson(glyphs) + ";\n" +
                      scoreboardScript + "</script>\n</body></html>\n";
}

Answer Site::answer(std::string_view method, std::string_view target, const LiveSnapshot& snapshot,
                    Clock::time_point now) const {
    if (method != "GET" && method != "HEAD") {
        return {405, "text/plain; charset=utf-8", "Solo GET e HEAD.\n", false};
    }
    const std::string_view path = target.substr(0, target.find('?'));
    if (path == "/") {
        std::string page = scoreboardHead_ + laneRows(snapshot) +
                           "</main>\n<footer><canvas id=\"qr\" width=\"1\" height=\"1\"></canvas>"
                           "<span>Risultati in diretta: <span id=\"indirizzo\">" +
                           html(snapshot.addresses.empty() ? "" : snapshot.addresses.front()) +
                           "</span></span><span id=\"stato\"></span>" + scoreboardNavigation() +
                           "</footer>\n<script type=\"application/json\" id=\"dati\">" +
                           dataJson(snapshot, now) + "</script>\n" + scoreboardTail_;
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
