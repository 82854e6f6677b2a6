// --riservato: whatever the operator typed, wherever it landed (a race's title, a note after a
// bib, a name typed alone or glued to a time, "SURNAME NAME", the sheet's heading), no surname
// of the start list reaches the network, on any route; the runners of the list are «Marco R.»
// on every page.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "fake_timer.h"
#include "http_exchange.h"
#include "led/font_source.h"
#include "platform/windows1252.h"
#include "temp_folder.h"
#include "web/live_results.h"
#include "web/live_snapshot.h"
#include "web/site.h"

namespace zanto {
namespace {

using Clock = std::chrono::steady_clock;

// Two lists: surname and name in their columns, and the whole name in the only name column.
struct List {
    const char* what;
    const char* csv;  // UTF-8, as a spreadsheet saves it
    std::vector<std::string> surnames;
    const char* bibOneShown;  // runner 1 as every page shows it
};

const List lists[] = {
    {"surname and name",
     "Pettorale;Cognome;Nome;Classe\r\n1;ROSSETTI;Marco;2A\r\n"
     "2;Contini;Zo\xC3\xAB;2A\r\n3;Colombo;Anna;2B\r\n4;D'Amico;Nicol\xC3\xB2;2B\r\n",
     {"rossetti", "contini", "colombo", "d'amico"},
     "Marco R."},
    {"the whole name in one column",
     "Pettorale;Nome\r\n1;ROSSETTI MARCO\r\n2;CONTINI ZO\xC3\x8B\r\n",
     {"rossetti", "contini"},
     "R. M."},
};

// A text as the search sees it: small letters without accents, entities read back.
std::string folded(std::string_view bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == 0xC3 && i + 1 < bytes.size()) {
            static constexpr std::string_view bases = "aaaaaaaceeeeiiiidnooooo*ouuuuyts";
            const unsigned char next = static_cast<unsigned char>(bytes[++i]) & 0x1F;
            out += next < bases.size() ? bases[next] : '?';
        } else {
            out += static_cast<char>(std::tolower(c));
        }
    }
    for (std::size_t at = out.find("&#39;"); at != std::string::npos; at = out.find("&#39;")) {
        out.replace(at, 5, "'");
    }
    return out;
}

// Each way a surname can be typed: as the list has it, in small letters, capitalised, before
// or after the name, after a bib of the list or of nobody, glued.
std::vector<std::string> formsOf(const std::string& surname, const std::string& name) {
    std::string upper, lower, capital;
    for (const char c : surname) {
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    capital = lower;
    capital[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(capital[0])));
    return {upper,
            lower,
            capital,
            upper + " " + name,
            name + " " + upper,
            lower + " " + name,
            capital + "-" + capital,
            "X" + upper + "X"};
}

// One race, as the operator may have typed it, with `text` in every free field.
std::string raceWith(const std::string& start, const std::string& text) {
    return "START>14-05-2026 " + start + "\r\n60 M FINALE " + text + "\r\n" +
           "STOP  1]     9.12 1 " + text + "\r\n" +            // a note after a bib of the list
           "STOP  2]     9.40    +0.28 " + text + "\r\n" +     // a typed name alone
           "STOP  3]     9.50    +0.10  5 " + text + "\r\n" +  // after a bib of nobody
           "STOP  4]     9.60    +0.10" + text + "\r\n";       // glued to the gap
}

std::string gluedRace(const std::string& start, const std::string& text) {
    return "START>14-05-2026 " + start + "\r\nSTOP  1]     2.36" + text + "\r\n";
}

struct Route {
    const char* method;
    const char* target;
};
const Route routes[] = {
    {"GET", "/"},
    {"GET", "/?tabellone"},
    {"GET", "/dati.json"},
    {"GET", "/gare"},
    {"GET", "/classifica"},
    {"HEAD", "/"},
    {"HEAD", "/classifica"},
    {"GET", "/x"},
    {"GET", "/dati.json?riservato=0"},
};

std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// No surname in what the route answers, beyond the page's own words that hold one («contininue»
// in a script holds «contini»): those are in the answer of a day with nothing in it too.
void expectNoSurname(const std::string& bytes, const std::string& empty, const List& list) {
    const std::string seen = folded(bytes);
    for (const std::string& surname : list.surnames) {
        const std::size_t at = seen.find(surname);
        EXPECT_LE(countOf(seen, surname), countOf(folded(empty), surname))
            << surname << " in: " << seen.substr(at < 80 ? 0 : at - 80, 160);
    }
}

TEST(PrivateNames, NoSurnameOfTheListOnAnyRouteWhateverWasTyped) {
    GlyphTable glyphs;
    glyphs.load(fontSource());
    const web::Site site(glyphs);
    const web::LiveSnapshot nothing;
    for (const List& list : lists) {
        SCOPED_TRACE(list.what);
        const std::vector<std::pair<std::string, std::string>> people = {
            {"ROSSETTI", "MARCO"}, {"CONTINI", "ZO\xCB"}, {"Contini", "Zoe"}};
        for (const auto& [surname, name] : people) {
            for (const std::string& typed : formsOf(surname, name)) {
                SCOPED_TRACE(typed);
                testing::TempFolder folder;
                folder.write("iscritti.csv", list.csv);
                folder.write("titolo.txt", "Scuola " + typed + "\r\nGara di " + typed + "\r\n");
                // A race of today already saved, and the session's races in the log box.
                folder.write("zanto.dat",
                             raceWith("09:00:00", typed) + gluedRace("09:05:00", typed) + "\r\n");
                const std::string log = gluedRace("10:00:00", typed) + raceWith("10:05:00", typed);
                web::SnapshotMaker maker(folder.path() / "zanto.dat", true);
                web::TimerFacts facts;
                facts.state.lastStopped = 3;
                facts.laneTexts = {"    9.12", "    9.40", "    9.50", "    9.60"};
                facts.log.read = std::make_shared<const std::string>(log);
                facts.log.added = std::make_shared<const std::vector<std::string>>();
                facts.timeOfDay = 36000;
                facts.localTime = {2026, 5, 14, 10, 6, 0, 0};
                // The race under way, and the day's races and rankings as a page asks for them.
                web::LiveSnapshot snapshot = maker.current(facts);
                web::SnapshotMaker::Day day = maker.day(facts, true);
                snapshot.races = std::move(day.races);
                snapshot.rankingsHtml = std::move(day.rankingsHtml);
                for (const Route& route : routes) {
                    SCOPED_TRACE(std::string(route.method) + " " + route.target);
                    const web::Answer answer =
                        site.answer(route.method, route.target, snapshot, snapshot.madeAt);
                    expectNoSurname(
                        answer.body,
                        site.answer(route.method, route.target, nothing, nothing.madeAt).body,
                        list);
                }
                // One style on every page: runner 1 by its bib.
                for (const char* page : {"/", "/dati.json", "/gare", "/classifica"}) {
                    SCOPED_TRACE(page);
                    EXPECT_NE(site.answer("GET", page, snapshot, snapshot.madeAt)
                                      .body.find(std::string(">") + list.bibOneShown + "<") +
                                  site.answer("GET", page, snapshot, snapshot.madeAt)
                                      .body.find(std::string("\"") + list.bibOneShown + "\""),
                              2 * std::string::npos)
                        << list.bibOneShown;
                }
            }
        }
    }
}

TEST(PrivateNames, NoSurnameThroughTheRealServer) {
    std::mutex mutex;
    TimerSettings settings = testing::withoutStartSplash();
    settings.web = web::WebOptions{0, true, "127.0.0.1"};
    testing::FakeTimer timer({2026, 5, 14, 10, 0, 0, 0}, settings);
    const List& list = lists[0];
    timer.folder.write("iscritti.csv", list.csv);
    timer.folder.write("titolo.txt", "Scuola Rossetti\r\n");
    timer.folder.write("zanto.dat", raceWith("09:00:00", "CONTINI ZO\xCB") +
                                        gluedRace("09:05:00", "ROSSETTI") + "\r\n");
    ASSERT_TRUE(timer.startUp());
    ASSERT_NE(timer.app.liveResults(), nullptr);
    timer.key(0, 'V');
    timer.key(9'120, 'S');
    timer.key(9'400, 'S');
    ASSERT_TRUE(timer.runUntil(10'000));
    std::string text = timer.logText();
    text.insert(text.find("\r\n", text.find("STOP  1]")), " 1 colombo anna");
    text.insert(text.find("\r\n", text.find("STOP  2]")), "D'AMICO");
    timer.app.mainWindow().setText(400, text);
    ASSERT_TRUE(timer.runUntil(12'000));
    const std::uint16_t port = timer.app.liveResults()->port();
    GlyphTable glyphs;
    glyphs.load(fontSource());
    const web::Site site(glyphs);
    const web::LiveSnapshot nothing;
    for (const Route& route : routes) {
        SCOPED_TRACE(std::string(route.method) + " " + route.target);
        const auto reply = testing::request(port, route.method, route.target);
        EXPECT_NE(reply.status, 0);
        expectNoSurname(reply.raw, site.answer("GET", route.target, nothing, nothing.madeAt).body,
                        list);
    }
    const std::string data = testing::request(port, "GET", "/dati.json").body;
    EXPECT_NE(data.find("\"nome\":\"Marco R.\""), std::string::npos) << data;
    EXPECT_NE(data.find("\"nome\":\"Zo\xC3\xAB C.\""), std::string::npos)
        << "typed in either order";
    EXPECT_NE(data.find("\"nome\":\"D.\""), std::string::npos) << "glued to the time";
}

}  // namespace
}  // namespace zanto
